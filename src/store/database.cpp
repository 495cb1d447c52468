#include "database.h"

#include "common/outlet_gate.h"
#include "common/safe_write.h"
#include "con_class.h"
#include "file_check.h"
#include "file_news.h"
#include "leftover_log.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QThread>
#include <future>
#include <mutex>
#include <optional>

namespace tervox {

namespace {

QAtomicInteger<quint64> listenerCounter;

// Only a file found usable is switched to the write-ahead journal, which lets
// several connections read while one writes. The switch is a write.
Result<> useWriteAheadLog(const QSqlDatabase& db)
{
    if (onServer(db)) return {};
    const Result<QSqlQuery> q = runSql(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!q) return q.failure();
    return {};
}

// The engine's word for a damaged file, said plainly.
Result<> plainDamage(const Result<>& r)
{
    if (!r && !r.damaged() && r.error().contains(QStringLiteral("malformed")) &&
        !r.error().contains(QStringLiteral("damaged")))
        return damageFailure(r.error());
    return r;
}

// What an existing database file is, read without writing to it.
struct FileFacts {
    bool created = false; // it was missing and has just been made
    int version = 0;
    bool writeAheadLog = false;
    bool readOnly = false;
};

// Creates a missing file with every table (nothing in it can be damaged), or
// reads what an existing one is: a Tervox database of a schema this program
// reads, in which journal mode. An existing file is opened for reading only
// where it can be read so, so that nothing reaches it before its check.
Result<FileFacts> inspectFile(const QString& path, int version)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return Failure{QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath())};
    FileFacts facts;
    if (!info.exists()) {
        if (!QFileInfo(info.absolutePath()).isWritable())
            return Failure{
                QStringLiteral("The folder %1 is read-only: the database cannot be created there.")
                    .arg(QDir::toNativeSeparators(info.absolutePath()))};
        facts.created = true;
        facts.version = version;
        facts.writeAheadLog = true;
        const Result<> made = withDatabase(path, Access::Create, [&](QSqlDatabase db) {
            Result<> r = migrate(db, version);
            if (r) r = useWriteAheadLog(db);
            return r;
        });
        if (!made) return made.failure();
        return facts;
    }
    facts.readOnly = isReadOnlyDatabase(path);
    const auto read = [&facts](QSqlDatabase db) -> Result<> {
        const Result<int> found = inspectSchema(db);
        if (!found) return found.failure();
        facts.version = *found;
        const Result<QVariant> mode = scalar(db, QStringLiteral("PRAGMA journal_mode"));
        if (!mode) return mode.failure();
        facts.writeAheadLog =
            mode->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
        return {};
    };
    Result<> inspected = withDatabase(path, Access::ReadOnly, read);
    // A journal left by an interrupted write must be rolled back before the
    // file can be read, which only a connection that may write can do.
    if (!inspected && !inspected.damaged() && !facts.readOnly)
        inspected = withDatabase(path, Access::ReadWrite, read);
    if (!inspected) return plainDamage(inspected).failure();
    return facts;
}

// The writes that bring a checked file up to date: its schema's upgrade and
// the switch to the write-ahead journal.
Result<> bringUpToDate(const QString& path, int version)
{
    return withDatabase(path, Access::ReadWrite, [version](QSqlDatabase db) {
        Result<> r = migrate(db, version);
        if (r) r = useWriteAheadLog(db);
        return r;
    });
}

const QString kUpgradeReadOnly =
    QStringLiteral("The database has to be upgraded, but it can only be read here (its file or "
                   "folder is read-only).");

// createDatabaseAtVersion, with or without the check of the whole file: the
// file is checked before anything is written to it.
Result<> createOrUpgrade(const QString& path, int version, bool checkWholeFile)
{
    const Result<FileFacts> facts = inspectFile(path, version);
    if (!facts) return facts.failure();
    if (facts->created) return {};
    if (checkWholeFile) {
        const Result<> sound = checkFile(path, Check::Full);
        if (!sound) return sound;
    }
    if (facts->readOnly)
        return facts->version < version ? Result<>(Failure{kUpgradeReadOnly}) : Result<>();
    if (facts->version >= version && facts->writeAheadLog) return {};
    return plainDamage(bringUpToDate(path, version));
}

} // namespace

// The preparation of an existing file that runs beside the program's own
// work, on a thread of its own: the check of the whole file, and only once it
// passed the writes that bring the file up to date. Its outcome is kept once
// known; the program's news hears of it.
class Database::FileCheck {
public:
    FileCheck(const QString& path, int version, bool upgrade, DatabaseEvents* events)
        : upgrade_(upgrade),
          running_(std::async(std::launch::async, [this, path, version, upgrade, events] {
              Result<> r = checkFile(path, Check::Full);
              // What waits at the outlet gate goes on now; the upgrade's own
              // commits pass the gate that way too.
              checked_.set_value(r);
              if (r && upgrade) r = plainDamage(bringUpToDate(path, version));
              const QString error = r.error();
              QMetaObject::invokeMethod(
                  events, [events, error] { Q_EMIT events->fileChecked(error); },
                  Qt::QueuedConnection);
              return r;
          }))
    {
    }

    // Whether it writes to the file once the check passed.
    bool upgrades() const { return upgrade_; }

    // How the check of the whole file ended.
    Result<> checkOutcome() const { return checkedOutcome_.get(); }

    // How the check and the upgrade after it ended.
    Result<> outcome()
    {
        const std::lock_guard lock(mutex_);
        if (!outcome_) outcome_ = running_.get();
        return *outcome_;
    }

    bool ended()
    {
        const std::lock_guard lock(mutex_);
        return outcome_ || running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    bool upgrade_;
    std::promise<Result<>> checked_;
    std::shared_future<Result<>> checkedOutcome_ = checked_.get_future().share();
    std::mutex mutex_;
    std::future<Result<>> running_;
    std::optional<Result<>> outcome_;
};

Database::Database(DatabaseLocation location)
    : location_(std::move(location)), events_(std::make_unique<DatabaseEvents>())
{
}

Database::~Database()
{
    endFileCheck(); // its thread ends before its database
    // A handle outliving its database finds it gone and stays closed.
    for (ConClass* handle : std::as_const(handles_))
        handle->forgetDatabase();
    if (!listener_.isEmpty()) closeConnection(listener_);
    fileNews_.reset();
}

Result<> Database::prepare() const
{
    if (!onServer()) return createOrUpgradeDatabase(location_.filePath);
    return tervox::withConnection(location_, Access::ReadWrite, [](QSqlDatabase db) {
        return migrate(db, currentSchemaVersion());
    });
}

Result<> Database::prepareCheckingBeside()
{
    if (onServer()) return prepare();
    if (damage_) return *damage_;
    if (fileCheck_ || prepared_) return {}; // prepared and being checked already
    const QString& path = location_.filePath;
    const int version = currentSchemaVersion();
    // What interrupted writes (a killed backup, export or restore) left
    // beside the database and among its snapshots goes at every start.
    removeLeftovers(QFileInfo(path).absolutePath());
    removeLeftovers(snapshotFolder(path));
    // A log that no program closed is kept before anything opens the file.
    notice_ = keepLeftoverLog(path, QDateTime::currentDateTime());
    const Result<FileFacts> facts = inspectFile(path, version);
    if (!facts && facts.damaged()) {
        // Found damaged before any check: it holds back what leaves as a
        // failed check would, and fileCheck() tells of it.
        damage_ = facts.failure();
        prepared_ = true;
        setOutletGate([text = facts.error()] { return text; }, path);
    }
    if (!facts) return facts.failure();
    if (facts->readOnly && facts->version < version) return Failure{kUpgradeReadOnly};
    const bool upgrade = !facts->created && !facts->readOnly &&
                         (facts->version < version || !facts->writeAheadLog);
    if (facts->created || checkedBefore(path, Check::Full)) {
        if (upgrade) {
            const Result<> done = plainDamage(bringUpToDate(path, version));
            if (!done) return done;
        }
        prepared_ = true;
        return {};
    }
    fileCheck_ = std::make_unique<FileCheck>(path, version, upgrade, events_.get());
    prepared_ = true;
    setOutletGate(
        [check = fileCheck_.get()] {
            const Result<> sound = check->checkOutcome();
            return sound ? QString() : sound.error();
        },
        path);
    return {};
}

Result<> Database::fileCheck() const
{
    if (damage_) return *damage_;
    return fileCheck_ ? fileCheck_->outcome() : Result<>();
}

bool Database::fileCheckEnded() const
{
    return !fileCheck_ || fileCheck_->ended();
}

void Database::endFileCheck()
{
    if (!fileCheck_ && !damage_) return;
    clearOutletGate();
    fileCheck_.reset(); // waits for its thread
    damage_.reset();
}

void Database::fileReplaced()
{
    endFileCheck();
    // The file put in place was checked whole as it was built; connections
    // opened from now on bring it to the write-ahead journal.
    prepared_ = false;
}

bool Database::isReadOnly() const
{
    return !onServer() && isReadOnlyDatabase(location_.filePath);
}

Result<QSqlDatabase> Database::open(const QString& name)
{
    // A file that is upgraded once its check passed is opened after that.
    if (fileCheck_ && fileCheck_->upgrades()) {
        const Result<> ready = fileCheck_->outcome();
        if (!ready) return ready.failure();
    }
    Result<QSqlDatabase> db =
        openConnection(name, location_, isReadOnly() ? Access::ReadOnly : Access::ReadWrite);
    if (!db) return db;
    // The schema was looked at once when the database was prepared.
    if (!prepared_) {
        Result<> schema = migrate(*db, currentSchemaVersion());
        if (schema && !isReadOnly()) schema = useWriteAheadLog(*db);
        if (!schema) return schema.failure();
    }
    setNewsReceiver(*db, this);
    return db;
}

Result<> Database::withConnection(const std::function<Result<>(QSqlDatabase)>& work)
{
    return tervox::withConnection(location_, isReadOnly() ? Access::ReadOnly : Access::ReadWrite,
                                  [&](QSqlDatabase db) {
                                      setNewsReceiver(db, this);
                                      return work(db);
                                  });
}

Result<> Database::listen()
{
    if (!listener_.isEmpty() || fileNews_) return {};
    const QString name =
        QStringLiteral("tervox-news-%1").arg(listenerCounter.fetchAndAddRelaxed(1));
    if (!onServer()) {
        auto watcher = std::make_unique<FileNewsWatcher>(
            location_.filePath, name, [this](const DataNews& news) { receive(news); });
        if (const Result<> started = watcher->start(); !started) return started;
        fileNews_ = std::move(watcher);
        return {};
    }
    const Result<QSqlDatabase> db = openConnection(name, location_, Access::ReadWrite);
    if (!db) {
        closeConnection(name);
        return db.failure();
    }
    QSqlDriver* driver = db->driver();
    if (!driver->subscribeToNotification(kNewsChannel)) {
        closeConnection(name);
        return Failure{QStringLiteral("The server's news of other users' changes cannot be "
                                      "heard: ") +
                       failureOf(driver->lastError()).text};
    }
    listener_ = name;
    QObject::connect(
        driver, &QSqlDriver::notification, events_.get(),
        [this](const QString&, QSqlDriver::NotificationSource, const QVariant& payload) {
            if (const auto news = newsOfPayload(payload.toString())) receive(*news);
        });
    return {};
}

void Database::announceReplaced()
{
    Q_EMIT events_->databaseReplaced();
    if (onServer())
        (void)withConnection([](QSqlDatabase db) { return announce(db, DataTopic::Replaced); });
}

void Database::receive(const DataNews& news)
{
    // Work on a thread of its own (a rebuild beside a window) tells the
    // windows on theirs.
    if (QThread::currentThread() != events_->thread()) {
        QMetaObject::invokeMethod(
            events_.get(), [this, news] { receive(news); }, Qt::QueuedConnection);
        return;
    }
    if (news.topic != DataTopic::Replaced) {
        Q_EMIT events_->dataChanged(news);
        return;
    }
    // This program's own restore told its windows already.
    if (!fromThisProgram(news.origin)) Q_EMIT events_->databaseReplaced();
}

ConnectionPause::ConnectionPause(Database& database) : database_(database)
{
    for (ConClass* con : database.handles()) {
        if (!con->isOpen()) continue;
        con->conclose();
        paused_.append(con);
    }
}

ConnectionPause::~ConnectionPause()
{
    (void)resume();
}

Result<> ConnectionPause::resume()
{
    QStringList errors;
    for (ConClass* con : std::as_const(paused_)) {
        if (!database_.handles().contains(con)) continue;
        const Result<> opened = con->conopen(nullptr);
        if (!opened && !errors.contains(opened.error())) errors << opened.error();
    }
    paused_.clear();
    if (errors.isEmpty()) return {};
    return Failure{errors.join(QStringLiteral("; "))};
}

Result<> createDatabaseAtVersion(const QString& path, int version)
{
    return createOrUpgrade(path, version, true);
}

Result<> createOrUpgradeDatabase(const QString& path)
{
    return createDatabaseAtVersion(path, currentSchemaVersion());
}

Result<> upgradeCheckedDatabase(const QString& path)
{
    return createOrUpgrade(path, currentSchemaVersion(), false);
}

Result<> checkDatabaseFile(const QString& path, Check check)
{
    if (!QFileInfo(path).isFile())
        return Failure{QStringLiteral("The file %1 does not exist.").arg(path)};
    const Result<> usable = withDatabase(path, Access::ReadOnly, [](QSqlDatabase db) -> Result<> {
        const Result<int> version = inspectSchema(db);
        if (!version) return version.failure();
        if (*version == 0) return Failure{QStringLiteral("The file is not a Tervox database.")};
        return {};
    });
    if (!usable) return plainDamage(usable);
    return checkFile(path, check);
}

} // namespace tervox

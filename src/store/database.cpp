#include "database.h"

#include "common/outlet_gate.h"
#include "con_class.h"
#include "file_news.h"

#include <QAtomicInteger>
#include <QCoreApplication>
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
// several connections read while one writes.
void useWriteAheadLog(const QSqlDatabase& db)
{
    if (!onServer(db)) (void)runSql(db, QStringLiteral("PRAGMA journal_mode=WAL"));
}

// The engine's word for a damaged file, said plainly.
Result<> plainDamage(const Result<>& r)
{
    if (!r && r.error().contains(QStringLiteral("malformed")) &&
        !r.error().contains(QStringLiteral("damaged")))
        return Failure{QStringLiteral("The database file is damaged (%1).").arg(r.error())};
    return r;
}

// createDatabaseAtVersion, with or without the check of the whole file.
Result<> createOrUpgrade(const QString& path, int version, bool checkWholeFile)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return Failure{QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath())};
    const bool readOnly = isReadOnlyDatabase(path);
    if (!info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        return Failure{
            QStringLiteral("The folder %1 is read-only: the database cannot be created there.")
                .arg(QDir::toNativeSeparators(info.absolutePath()))};
    const Result<> made =
        withDatabase(path, readOnly ? Access::ReadOnly : Access::Create, [&](QSqlDatabase db) {
            Result<> r = migrate(db, version);
            if (r && !readOnly) useWriteAheadLog(db);
            if (r && checkWholeFile) r = checkIntegrity(db, Check::Quick);
            return r;
        });
    return plainDamage(made);
}

} // namespace

// The check of the whole file on a thread of its own, through a read-only
// connection of that thread; its outcome is kept once known.
class Database::FileCheck {
public:
    explicit FileCheck(const QString& path)
        : running_(std::async(std::launch::async, [path] {
              return plainDamage(withDatabase(path, Access::ReadOnly, [](QSqlDatabase db) {
                  return checkIntegrity(db, Check::Quick);
              }));
          }))
    {
    }

    Result<> outcome()
    {
        const std::lock_guard lock(mutex_);
        if (!outcome_) outcome_ = running_.get();
        return *outcome_;
    }

private:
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
    if (fileCheck_) return {}; // prepared and being checked already
    const Result<> made = createOrUpgrade(location_.filePath, currentSchemaVersion(), false);
    if (!made) return made;
    fileCheck_ = std::make_unique<FileCheck>(location_.filePath);
    setOutletGate([check = fileCheck_.get()] {
        const Result<> sound = check->outcome();
        return sound ? QString() : sound.error();
    });
    return {};
}

Result<> Database::fileCheck() const
{
    return fileCheck_ ? fileCheck_->outcome() : Result<>();
}

void Database::endFileCheck()
{
    if (!fileCheck_) return;
    clearOutletGate();
    fileCheck_.reset(); // waits for its thread
}

bool Database::isReadOnly() const
{
    return !onServer() && isReadOnlyDatabase(location_.filePath);
}

Result<QSqlDatabase> Database::open(const QString& name)
{
    Result<QSqlDatabase> db =
        openConnection(name, location_, isReadOnly() ? Access::ReadOnly : Access::ReadWrite);
    if (!db) return db;
    Result<> schema = migrate(*db, currentSchemaVersion());
    if (!schema) return schema.failure();
    if (!isReadOnly()) useWriteAheadLog(*db);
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

Result<> checkDatabaseFile(const QString& path, Check check)
{
    if (!QFileInfo(path).isFile())
        return Failure{QStringLiteral("The file %1 does not exist.").arg(path)};
    return withDatabase(path, Access::ReadOnly, [check](QSqlDatabase db) -> Result<> {
        const Result<int> version = inspectSchema(db);
        if (!version) return version.failure();
        if (*version == 0) return Failure{QStringLiteral("The file is not a Tervox database.")};
        return checkIntegrity(db, check);
    });
}

} // namespace tervox

#include "database.h"

#include "common/factor_defaults.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

namespace tervox {

namespace {

QAtomicInteger<quint64> ownConnectionCounter;

// Migrations are numbered resources :/schema/NNN.sql; each is applied in one
// transaction that also records the new version.
QStringList migrationFiles()
{
    QStringList files = QDir(QStringLiteral(":/schema"))
                            .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return files;
}

QString uriFor(const QString& path, const QString& mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + mode;
}

const QString kReadOnlyText = QStringLiteral("The database can only be read here (its file or "
                                             "folder is read-only); nothing can be stored.");

// The engine's text, said plainly where the user can act on it.
QString errorText(const QSqlError& e)
{
    if (e.nativeErrorCode() == QStringLiteral("8")) return kReadOnlyText;
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// Statements of a migration file, split at ";" line ends; "--" lines are comments.
QStringList statementsOf(const QString& sql)
{
    QStringList statements;
    QString current;
    for (const QString& line : sql.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QStringLiteral("--")) || t.isEmpty()) continue;
        current += line + u'\n';
        if (t.endsWith(u';')) {
            statements << current.trimmed().chopped(1);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

QString seedFactorWeights(QSqlDatabase db)
{
    QStringList columns;
    QStringList marks;
    for (int i = 1; i <= kTechnicalFactors; ++i)
        columns << QStringLiteral("ucwts_tf%1").arg(i) << QStringLiteral("ucwts_tw%1").arg(i);
    for (int i = 1; i <= kEnvironmentalFactors; ++i)
        columns << QStringLiteral("ucwts_ef%1").arg(i) << QStringLiteral("ucwts_ew%1").arg(i);
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO tmcqv_ucwts (%1) VALUES (%2)")
                  .arg(columns.join(u','), marks.join(u',')));
    for (const auto& f : kTechnicalDefaults) {
        q.addBindValue(QString::fromUtf8(f.description));
        q.addBindValue(f.weight);
    }
    for (const auto& f : kEnvironmentalDefaults) {
        q.addBindValue(QString::fromUtf8(f.description));
        q.addBindValue(f.weight);
    }
    QString error;
    run(q, &error);
    return error;
}

// Seeds that come from tables in code rather than from SQL text.
QString afterMigration(QSqlDatabase db, int version)
{
    if (version == 1) return seedFactorWeights(db);
    return {};
}

// The schema version recorded in the file; false with `error` set when it
// cannot be read. Any number may come back, negative ones too.
bool userVersion(QSqlDatabase db, int* version, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *error = errorText(q.lastError());
        if (error->isEmpty()) *error = QStringLiteral("file is not a database");
        return false;
    }
    *version = q.value(0).toInt();
    return true;
}

bool hasTable(QSqlDatabase db, const QString& table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                             "upper(name)=upper(?)"));
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

int tableCount(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'")) ||
        !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

QString inspectDatabase(QSqlDatabase db, int* version)
{
    QString error;
    if (!userVersion(db, version, &error)) return error;
    if (*version < 0)
        return QStringLiteral("The file has the unknown schema version %1; it is not a Tervox "
                              "database.")
            .arg(*version);
    if (*version > currentSchemaVersion())
        return QStringLiteral("The database was written by a newer version of Tervox (schema "
                              "version %1); this version reads up to %2.")
            .arg(*version)
            .arg(currentSchemaVersion());
    if (*version == 0 && tableCount(db) > 0)
        return QStringLiteral("The file is not a Tervox database.");
    if (*version > 0 && !hasTable(db, QStringLiteral("project")))
        return QStringLiteral("The file is not a Tervox database.");
    return {};
}

namespace {

// Brings the schema up to `target` (at most the current version), one step
// per transaction.
QString migrate(QSqlDatabase db, int target)
{
    int version = 0;
    QString reason = inspectDatabase(db, &version);
    if (!reason.isEmpty()) return reason;
    if (version >= target) return {};
    if (db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY")))
        return QStringLiteral("The database has to be upgraded, but it can only be read here "
                              "(its file or folder is read-only).");

    const QStringList files = migrationFiles();
    for (int v = version + 1; v <= target; ++v) {
        QFile file(QStringLiteral(":/schema/") + files.at(v - 1));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Schema step %1 is missing.").arg(v);
        const QString sql = QString::fromUtf8(file.readAll());
        QString error;
        // Another connection upgrading at the same moment waits for this one.
        ScopedTransaction tx(db);
        if (!tx.begin(&error)) return error;
        // Someone else may have upgraded while we waited for the lock.
        int now = 0;
        if (!userVersion(db, &now, &error)) return error;
        if (now >= v) continue;
        for (const QString& statement : statementsOf(sql))
            if (!run(db, statement, &error)) return error;
        error = afterMigration(db, v);
        if (error.isEmpty()) run(db, QStringLiteral("PRAGMA user_version = %1").arg(v), &error);
        if (!error.isEmpty() || !tx.commit(&error)) return error;
    }
    return {};
}

bool canWrite(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

// Opens a connection of the given access. Every connection distrusts what a
// file's schema might ask the engine to run. A read-only one falls back to
// treating the file as unchanging when the engine cannot share it without
// writing beside it (a read-only folder without the journal's shared memory).
QSqlDatabase addConnection(const QString& name, const QString& path, Access access, QString* error)
{
    const bool readOnly = access == Access::ReadOnly;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000;"
                                                   "QSQLITE_OPEN_READONLY")
                                  : QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    const QString mode = access == Access::Create ? QStringLiteral("rwc")
                         : readOnly               ? QStringLiteral("ro")
                                                  : QStringLiteral("rw");
    for (const QString& extra : {QString(), QStringLiteral("&immutable=1")}) {
        db.setDatabaseName(uriFor(path, mode) + extra);
        if (!db.open()) {
            *error = errorText(db.lastError());
            if (error->isEmpty()) *error = QStringLiteral("unable to open database file");
            return db;
        }
        if (run(db, QStringLiteral("PRAGMA trusted_schema = OFF"), error) &&
            run(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), error)) {
            error->clear();
            return db;
        }
        if (!readOnly || !extra.isEmpty()) break;
        db.close();
    }
    return db;
}

constexpr int kBusyAttempts = 3;

// The engine could not get the lock within its busy timeout.
bool isBusy(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    return code == QStringLiteral("5") || code == QStringLiteral("6") ||
           e.databaseText().contains(QStringLiteral("locked")) ||
           e.databaseText().contains(QStringLiteral("busy"));
}

QString transactionFailure(const QSqlError& e)
{
    if (isBusy(e))
        return QStringLiteral("The database is busy: another window or program is writing to it. "
                              "Nothing was stored; try again.");
    return errorText(e);
}

} // namespace

int currentSchemaVersion()
{
    return static_cast<int>(migrationFiles().size());
}

QString resolveDataDir(const QStringList& arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--data-dir"));
    if (at >= 0 && at + 1 < arguments.size()) return QDir(arguments.at(at + 1)).absolutePath();
    for (const QString& a : arguments)
        if (a.startsWith(QStringLiteral("--data-dir=")))
            return QDir(a.mid(int(qstrlen("--data-dir=")))).absolutePath();
    const QString env = qEnvironmentVariable("TERVOX_DATA_DIR");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool isReadOnlyDatabase(const QString& path)
{
    return QFileInfo(path).isFile() && !canWrite(path);
}

QString withDatabase(const QString& path, Access access,
                     const std::function<QString(QSqlDatabase)>& work)
{
    const QString name =
        QStringLiteral("tervox-own-%1").arg(ownConnectionCounter.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase db = addConnection(name, path, access, &error);
        if (error.isEmpty()) error = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString createDatabaseAtVersion(const QString& path, int version)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath());
    const bool readOnly = isReadOnlyDatabase(path);
    if (!info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("The folder %1 is read-only: the database cannot be created there.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    const QString error =
        withDatabase(path, readOnly ? Access::ReadOnly : Access::Create, [&](QSqlDatabase db) {
            QString failure = migrate(db, std::min(version, currentSchemaVersion()));
            // Only a file found usable is switched to the WAL journal.
            if (failure.isEmpty() && !readOnly)
                run(db, QStringLiteral("PRAGMA journal_mode=WAL"), nullptr);
            if (failure.isEmpty()) failure = checkIntegrity(db, Check::Quick);
            return failure;
        });
    // The engine's word for a damaged file, said plainly.
    if (error.contains(QStringLiteral("malformed")) && !error.contains(QStringLiteral("damaged")))
        return QStringLiteral("The database file is damaged (%1).").arg(error);
    return error;
}

QString createOrUpgradeDatabase(const QString& path)
{
    return createDatabaseAtVersion(path, currentSchemaVersion());
}

QSqlDatabase openConnection(const QString& connectionName, const QString& path, QString* error)
{
    error->clear();
    const bool readOnly = isReadOnlyDatabase(path);
    QSqlDatabase db =
        addConnection(connectionName, path, readOnly ? Access::ReadOnly : Access::ReadWrite, error);
    if (!error->isEmpty()) return db;
    *error = migrate(db, currentSchemaVersion());
    if (error->isEmpty() && !readOnly) run(db, QStringLiteral("PRAGMA journal_mode=WAL"), nullptr);
    return db;
}

QString checkIntegrity(QSqlDatabase db, Check check)
{
    QSqlQuery q(db);
    const QString sql = check == Check::Full ? QStringLiteral("PRAGMA integrity_check(20)")
                                             : QStringLiteral("PRAGMA quick_check(20)");
    QStringList problems;
    if (!q.exec(sql)) {
        problems << errorText(q.lastError());
    } else {
        while (q.next())
            problems << q.value(0).toString().split(u'\n', Qt::SkipEmptyParts);
    }
    if (problems == QStringList{QStringLiteral("ok")}) return {};
    // "*** in database main ***" heads the problems it found.
    problems.removeIf([](const QString& p) { return p.startsWith(QStringLiteral("***")); });
    return QStringLiteral("The database file is damaged (%1).")
        .arg(problems.isEmpty() ? QStringLiteral("no answer") : problems.first());
}

QString checkDatabaseFile(const QString& path, Check check)
{
    if (!QFileInfo(path).isFile()) return QStringLiteral("The file %1 does not exist.").arg(path);
    return withDatabase(path, Access::ReadOnly, [check](QSqlDatabase db) {
        int version = 0;
        QString reason = inspectDatabase(db, &version);
        if (reason.isEmpty() && version == 0)
            reason = QStringLiteral("The file is not a Tervox database.");
        if (reason.isEmpty()) reason = checkIntegrity(db, check);
        return reason;
    });
}

bool run(QSqlQuery& query, QString* error)
{
    if (query.exec()) return true;
    if (error) *error = errorText(query.lastError());
    return false;
}

bool run(QSqlDatabase db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = errorText(q.lastError());
    return false;
}

bool prepareQuery(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.prepare(sql)) return true;
    if (error) *error = errorText(query.lastError());
    return false;
}

bool runBound(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error)
{
    if (!prepareQuery(query, sql, error)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return run(query, error);
}

ScopedTransaction::ScopedTransaction(QSqlDatabase db) : db_(std::move(db)) {}

ScopedTransaction::~ScopedTransaction()
{
    rollback();
}

bool ScopedTransaction::begin(QString* error)
{
    const bool sqlite = db_.driverName() == QStringLiteral("QSQLITE");
    QSqlError last;
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        // IMMEDIATE takes the write lock before the first read, so a writer
        // waits its turn (the busy timeout) instead of failing when another
        // connection wrote between its read and its write.
        QSqlQuery q(db_);
        const bool started = sqlite ? q.exec(QStringLiteral("BEGIN IMMEDIATE")) : db_.transaction();
        if (started) {
            active_ = true;
            return true;
        }
        last = sqlite ? q.lastError() : db_.lastError();
        if (!isBusy(last)) break;
    }
    if (error) *error = transactionFailure(last);
    return false;
}

bool ScopedTransaction::commit(QString* error)
{
    if (!active_) return false;
    QSqlError last;
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        // A commit refused as busy leaves the transaction open to try again.
        if (db_.commit()) {
            active_ = false;
            return true;
        }
        last = db_.lastError();
        if (!isBusy(last)) break;
    }
    if (error) *error = transactionFailure(last);
    rollback();
    return false;
}

void ScopedTransaction::rollback()
{
    if (active_) db_.rollback();
    active_ = false;
}

} // namespace tervox

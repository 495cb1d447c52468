#include "database.h"

#include "common/factor_defaults.h"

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

// Migrations are numbered resources :/schema/NNN.sql; each is applied in one
// transaction that also records the new version.
QStringList migrationFiles()
{
    QStringList files = QDir(QStringLiteral(":/schema"))
                            .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return files;
}

QString uriFor(const QString& path, bool create)
{
    QString uri =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri += create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw");
    return uri;
}

QString errorText(const QSqlError& e)
{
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

int userVersion(QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *error = errorText(q.lastError());
        if (error->isEmpty()) *error = QStringLiteral("file is not a database");
        return -1;
    }
    return q.value(0).toInt();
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

// Reason the file cannot be used, or empty. `version` gets its schema version.
QString inspect(QSqlDatabase db, int* version)
{
    QString error;
    *version = userVersion(db, &error);
    if (*version < 0) return error;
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

QString migrate(QSqlDatabase db)
{
    int version = 0;
    QString reason = inspect(db, &version);
    if (!reason.isEmpty()) return reason;
    if (version == currentSchemaVersion()) return {};

    const QStringList files = migrationFiles();
    for (int v = version + 1; v <= currentSchemaVersion(); ++v) {
        QFile file(QStringLiteral(":/schema/") + files.at(v - 1));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Schema step %1 is missing.").arg(v);
        const QString sql = QString::fromUtf8(file.readAll());
        QString error;
        // BEGIN IMMEDIATE: another connection upgrading at the same moment waits.
        if (!run(db, QStringLiteral("BEGIN IMMEDIATE"), &error)) return error;
        // Someone else may have upgraded while we waited for the lock.
        int now = userVersion(db, &error);
        if (now >= v) {
            run(db, QStringLiteral("COMMIT"), &error);
            continue;
        }
        for (const QString& statement : statementsOf(sql)) {
            if (!run(db, statement, &error)) {
                run(db, QStringLiteral("ROLLBACK"), nullptr);
                return error;
            }
        }
        error = afterMigration(db, v);
        if (error.isEmpty()) run(db, QStringLiteral("PRAGMA user_version = %1").arg(v), &error);
        if (!error.isEmpty()) {
            run(db, QStringLiteral("ROLLBACK"), nullptr);
            return error;
        }
        if (!run(db, QStringLiteral("COMMIT"), &error)) return error;
    }
    return {};
}

QSqlDatabase addConnection(const QString& name, const QString& path, bool create, QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(uriFor(path, create));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        *error = errorText(db.lastError());
        if (error->isEmpty()) *error = QStringLiteral("unable to open database file");
        return db;
    }
    return db;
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

QString createOrUpgradeDatabase(const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath());
    const QString name = QStringLiteral("tervox-setup");
    QString error;
    {
        QSqlDatabase db = addConnection(name, path, true, &error);
        if (error.isEmpty()) error = migrate(db);
        // Only a file found usable is switched to the WAL journal.
        if (error.isEmpty()) run(db, QStringLiteral("PRAGMA journal_mode=WAL"), nullptr);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QSqlDatabase openConnection(const QString& connectionName, const QString& path, QString* error)
{
    error->clear();
    QSqlDatabase db = addConnection(connectionName, path, false, error);
    if (!error->isEmpty()) return db;
    *error = migrate(db);
    if (error->isEmpty()) run(db, QStringLiteral("PRAGMA journal_mode=WAL"), nullptr);
    return db;
}

QString checkDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) return QStringLiteral("The file %1 does not exist.").arg(path);
    const QString name = QStringLiteral("tervox-check");
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            reason = errorText(db.lastError());
        } else {
            int version = 0;
            reason = inspect(db, &version);
            if (reason.isEmpty() && version == 0)
                reason = QStringLiteral("The file is not a Tervox database.");
            if (reason.isEmpty()) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
                    q.value(0).toString() != QStringLiteral("ok"))
                    reason = QStringLiteral("The database file is damaged.");
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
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
    if (!db_.transaction()) {
        if (error) *error = errorText(db_.lastError());
        return false;
    }
    active_ = true;
    return true;
}

bool ScopedTransaction::commit(QString* error)
{
    if (!active_) return false;
    if (!db_.commit()) {
        if (error) *error = errorText(db_.lastError());
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void ScopedTransaction::rollback()
{
    if (active_) db_.rollback();
    active_ = false;
}

} // namespace tervox

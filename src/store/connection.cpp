#include "connection.h"

#include "common/outlet_gate.h"
#include "sql.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

namespace tervox {

namespace {

QAtomicInteger<quint64> ownConnectionCounter;

QString uriFor(const QString& path, const QString& mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + mode;
}

bool canWrite(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

// Every commit on a connection that writes the gated database file passes
// the program's outlet gate first, statements the engine commits by itself
// included: a refusal turns the commit into a rollback, so nothing reaches a
// file not yet known sound.
QString heldBack(sqlite3* engine)
{
    const char* file = sqlite3_db_filename(engine, "main");
    if (!file || !gatesCommitsTo(QString::fromUtf8(file))) return {};
    return passOutletGate();
}

int passGateBeforeCommit(void* engine)
{
    return heldBack(static_cast<sqlite3*>(engine)).isEmpty() ? 0 : 1;
}

sqlite3* engineHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

void gateCommits(const QSqlDatabase& db)
{
    if (sqlite3* engine = engineHandle(db)) sqlite3_commit_hook(engine, passGateBeforeCommit, engine);
}

// Opens a database file. A read-only connection falls back to treating the
// file as unchanging when the engine cannot share it without writing beside
// it (a read-only folder without the journal's shared memory).
Result<QSqlDatabase> openFile(const QString& name, const QString& path, Access access)
{
    const bool readOnly = access == Access::ReadOnly;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000;"
                                                   "QSQLITE_OPEN_READONLY")
                                  : QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    const QString mode = access == Access::Create ? QStringLiteral("rwc")
                         : readOnly               ? QStringLiteral("ro")
                                                  : QStringLiteral("rw");
    Failure last;
    for (const QString& extra : {QString(), QStringLiteral("&immutable=1")}) {
        // Treated as unchanging, the file would be read without the commits
        // its write-ahead log still holds.
        if (!extra.isEmpty() && QFileInfo(path + QStringLiteral("-wal")).size() > 0)
            return Failure{QStringLiteral("The log of %1 (its -wal file) cannot be read here: the "
                                          "folder is read-only and the log's index (-shm) is "
                                          "missing. Open it once where it can be written, or "
                                          "copy the file with its -wal to a folder that can.")
                               .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))};
        db.setDatabaseName(uriFor(path, mode) + extra);
        if (!db.open()) {
            last = failureOf(db.lastError());
            if (last.text.isEmpty()) last.text = QStringLiteral("unable to open database file");
            return last;
        }
        Result<QSqlQuery> q = runSql(db, QStringLiteral("PRAGMA trusted_schema = OFF"));
        if (q) q = runSql(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (q && !readOnly) gateCommits(db);
        if (q) return db;
        last = q.failure();
        if (!readOnly || !extra.isEmpty()) break;
        db.close();
    }
    return last;
}

// libpq's connection keyword value, quoted as its connection strings want.
QString quotedValue(const QString& value)
{
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

bool hasParameter(const DatabaseLocation& l, const QString& key)
{
    for (const auto& [k, v] : l.parameters)
        if (k == key) return true;
    return false;
}

// What libpq says when a server cannot be reached or refuses us, in words
// that name the cause and what to do about it.
QString serverRefusal(const DatabaseLocation& l, const QString& engineText)
{
    const QString text = engineText.simplified();
    const QString where = l.shown();
    auto after = [&text](const QString& marker) {
        const qsizetype at = text.indexOf(marker);
        return at < 0 ? QString() : text.mid(at + marker.size()).trimmed();
    };
    QString cause;
    if (text.contains(QStringLiteral("password authentication failed")))
        cause = QStringLiteral("the server refused the password of the user %1; give the right "
                               "one in PGPASSWORD, ~/.pgpass or the URL")
                    .arg(after(QStringLiteral("for user ")));
    else if (text.contains(QStringLiteral("no password supplied")) ||
             text.contains(QStringLiteral("password is required")))
        cause = QStringLiteral("the server asks for a password; give it in PGPASSWORD, "
                               "~/.pgpass or the URL");
    else if (text.contains(QStringLiteral("does not exist")) &&
             text.contains(QStringLiteral("database")))
        cause = QStringLiteral("the server has no database %1; create it first (see the README, "
                               "\"A team database\")")
                    .arg(after(QStringLiteral("database ")).section(u' ', 0, 0));
    else if (text.contains(QStringLiteral("role")) &&
             text.contains(QStringLiteral("does not exist")))
        cause = QStringLiteral("the server knows no user %1")
                    .arg(after(QStringLiteral("role ")).section(u' ', 0, 0));
    else if (text.contains(QStringLiteral("Connection refused")) ||
             text.contains(QStringLiteral("No such file or directory")) ||
             text.contains(QStringLiteral("could not translate host name")) ||
             text.contains(QStringLiteral("timeout expired")) ||
             text.contains(QStringLiteral("Network is unreachable")) ||
             text.contains(QStringLiteral("No route to host")))
        cause =
            QStringLiteral("no PostgreSQL server answers there (%1)")
                .arg(text.section(QStringLiteral("failed: "), -1).section(u'?', 0, 0).trimmed());
    else
        cause = text.section(QStringLiteral("failed: "), -1)
                    .remove(QStringLiteral("FATAL: "))
                    .trimmed();
    return QStringLiteral("The database %1 cannot be opened: %2.").arg(where, cause);
}

Result<QSqlDatabase> openServer(const QString& name, const DatabaseLocation& l)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return Failure{QStringLiteral("Tervox cannot reach a PostgreSQL server here: Qt's "
                                      "PostgreSQL driver is missing (Debian package "
                                      "libqt6sql6-psql).")};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(l.host);
    if (l.port > 0) db.setPort(l.port);
    db.setDatabaseName(l.database);
    db.setUserName(l.user);
    db.setPassword(l.password);
    QStringList options;
    for (const auto& [key, value] : l.parameters)
        options << key + u'=' + quotedValue(value);
    if (!hasParameter(l, QStringLiteral("application_name")))
        options << QStringLiteral("application_name=tervox");
    // An unreachable server is reported instead of waited for.
    if (!hasParameter(l, QStringLiteral("connect_timeout")) &&
        qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
        options << QStringLiteral("connect_timeout=10");
    db.setConnectOptions(options.join(u';'));
    if (!db.open()) return Failure{serverRefusal(l, db.lastError().databaseText())};
    // The writer lock is waited for as long as SQLite waits for a writer;
    // the server's notices (a table that already exists, and the like) would
    // only clutter a terminal; floating-point values are sent in full
    // (shortest exact text), whatever the server's own setting, so that a
    // figure reads back to its last digit as it does from a file.
    for (const QString& setting : {QStringLiteral("SET lock_timeout = 10000"),
                                   QStringLiteral("SET client_min_messages = warning"),
                                   QStringLiteral("SET extra_float_digits = 3")}) {
        const Result<> set = runCommand(db, setting);
        if (!set) return set.failure();
    }
    return db;
}

} // namespace

Result<QSqlDatabase> openConnection(const QString& name, const DatabaseLocation& location,
                                    Access access)
{
    return location.onServer() ? openServer(name, location)
                               : openFile(name, location.filePath, access);
}

void closeConnection(const QString& name)
{
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

Result<> withConnection(const DatabaseLocation& location, Access access,
                        const std::function<Result<>(QSqlDatabase)>& work)
{
    const QString name =
        QStringLiteral("tervox-own-%1").arg(ownConnectionCounter.fetchAndAddRelaxed(1));
    Result<> result;
    {
        const Result<QSqlDatabase> db = openConnection(name, location, access);
        result = db ? work(*db) : Result<>(db.failure());
    }
    closeConnection(name);
    return result;
}

Result<> withDatabase(const QString& path, Access access,
                      const std::function<Result<>(QSqlDatabase)>& work)
{
    return withConnection(fileLocation(path), access, work);
}

QString commitHeldBack(const QSqlDatabase& db)
{
    sqlite3* engine = engineHandle(db);
    return engine ? heldBack(engine) : QString();
}

void keepLogAtClose(const QSqlDatabase& db)
{
    if (sqlite3* engine = engineHandle(db))
        sqlite3_db_config(engine, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool isReadOnlyDatabase(const QString& path)
{
    return QFileInfo(path).isFile() && !canWrite(path);
}

Result<> checkIntegrity(const QSqlDatabase& db, Check check)
{
    if (onServer(db)) return {};
    const QString sql = check == Check::Full ? QStringLiteral("PRAGMA integrity_check(20)")
                                             : QStringLiteral("PRAGMA quick_check(20)");
    QStringList problems;
    Result<QSqlQuery> q = runSql(db, sql);
    // A check that cannot run (a file too damaged to open it, a writer
    // holding it) says why; that is no finding of sound pages either.
    if (!q) return q.failure();
    while (q->next())
        problems << q->value(0).toString().split(u'\n', Qt::SkipEmptyParts);
    if (q->lastError().isValid()) return failureOf(q->lastError());
    if (problems == QStringList{QStringLiteral("ok")}) return {};
    // "*** in database main ***" heads the problems it found.
    problems.removeIf([](const QString& p) { return p.startsWith(QStringLiteral("***")); });
    return damageFailure(problems.isEmpty() ? QString() : problems.first());
}

} // namespace tervox

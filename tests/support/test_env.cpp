/*
 * Sets up the database side of tests. TestDataFolder owns a temporary folder and, on the server
 * pass, a fresh server database that it registers under the folder's path, so withTestDatabase can
 * add --database to any command naming that folder. TestEnv builds on one folder: it sets the
 * locale, prepares the database, opens a ConClass connection for the test's own queries, and hands
 * windows an AppContext pointing at its prompter, clock and status list. Setup errors end the
 * program through qFatal, while must() fails only the running case.
 */
#include "test_env.h"

#include "store/connection.h"
#include "store/database.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QtTest>

namespace tervox::test {

namespace {
// The server pass's databases by the data folder of their TestEnv.
QMutex serverDatabasesLock;
// Maps a folder path to its database URL; every read and write holds serverDatabasesLock.
QHash<QString, QString> serverDatabases;
} // namespace

void failStoreCall(const QString& reason, const std::source_location& at)
{
    QTest::qFail(qPrintable(QStringLiteral("store call failed: ") + reason), at.file_name(),
                 static_cast<int>(at.line()));
}

QStringList withTestDatabase(const QStringList& args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--data-dir"));
    // Arguments stay unchanged without --data-dir, when --data-dir is last and has no value, or
    // when --database is already given. For {"--data-dir", "/tmp/x", "list"} the result is
    // {"--data-dir", "/tmp/x", "--database", URL, "list"}: the URL goes in first and the flag at
    // the same index lands ahead of it.
    if (at < 0 || at + 1 >= args.size() || args.contains(QStringLiteral("--database"))) return args;
    const QMutexLocker lock(&serverDatabasesLock);
    const QString url = serverDatabases.value(args[at + 1]);
    // A path that was never registered, as on the file pass, keeps its arguments.
    if (url.isEmpty()) return args;
    QStringList given = args;
    given.insert(at + 2, url);
    given.insert(at + 2, QStringLiteral("--database"));
    return given;
}

TestDataFolder::TestDataFolder()
{
    if (!TestEnv::onServer()) return;
    server_ = std::make_unique<ServerDatabase>();
    if (!server_->error().isEmpty()) {
        // serverUnavailable's explanation of why the server cannot be used is preferred over the
        // raw CREATE DATABASE error when it has one.
        const QString unavailable = serverUnavailable();
        qFatal("test database: %s",
               qPrintable(unavailable.isEmpty() ? server_->error() : unavailable));
    }
    const QMutexLocker lock(&serverDatabasesLock);
    serverDatabases.insert(path(), server_->url());
}

TestDataFolder::~TestDataFolder()
{
    // The destructor body runs before the members are destroyed, so path() is still valid here,
    // and the entry is gone before server_ drops its database.
    if (!server_) return;
    const QMutexLocker lock(&serverDatabasesLock);
    serverDatabases.remove(path());
}

DatabaseLocation TestDataFolder::location() const
{
    // A server URL that does not parse fails the running case rather than the program.
    return server_ ? must(parseLocation(server_->url()))
                   : fileLocation(filePath(kDatabaseFileName));
}

QStringList TestDataFolder::environment() const
{
    if (!server_) return {};
    return {kDatabaseVariable + u'=' + server_->url()};
}

void TestDataFolder::run(const QStringList& statements) const
{
    // On the server the statements run over a separate short-lived connection; on the file they
    // share one read-write connection and stop at the first failure, reported with the statement's
    // text.
    const QString error =
        server_ ? runOn(server_->name(), statements)
                : withConnection(location(), Access::ReadWrite, [&](QSqlDatabase db) -> Result<> {
                      for (const QString& sql : statements)
                          if (QSqlQuery q(db); !q.exec(sql))
                              return Failure{sql + QStringLiteral(": ") + q.lastError().text()};
                      return {};
                  }).error();
    if (!error.isEmpty()) qFatal("%s", qPrintable(error));
}

TestEnv::TestEnv(QDate today) : clock(today)
{
    // Shown dates follow the locale; tests expect the US short form (1/2/26).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    database_ = std::make_unique<Database>(folder_.location());
    if (const Result<> prepared = database_->prepare(); !prepared)
        qFatal("test database: %s", qPrintable(prepared.error()));
    // Windows hear each other's saves on a server as the program's do.
    if (database_->onServer()) {
        if (const Result<> heard = database_->listen(); !heard)
            qFatal("test database: %s", qPrintable(heard.error()));
    }
    // The test's own connection is opened only after the database is prepared.
    con_ = std::make_unique<ConClass>(database_.get());
    if (const Result<> opened = con_->conopen(nullptr); !opened)
        qFatal("test connection: %s", qPrintable(opened.error()));
}

TestEnv::~TestEnv()
{
    // The connection goes before the Database it was opened on; folder_, declared first, goes
    // last.
    con_.reset();
    database_.reset();
}

bool TestEnv::onServer()
{
    // Read on every call from the environment of the test program.
    return qEnvironmentVariable("TERVOX_TEST_ENGINE") == QStringLiteral("postgresql");
}

QString TestEnv::databasePath() const
{
    if (onServer()) return {};
    return folder_.filePath(kDatabaseFileName);
}

AppContext TestEnv::context()
{
    AppContext ctx;
    ctx.prompter = &prompter;
    ctx.clock = &clock;
    ctx.dataDir = dataDir();
    ctx.databasePath = databasePath();
    ctx.database = database_.get();
    ctx.databaseEvents = &database_->events();
    // The lambda captures this, so the context must not be used after the TestEnv is gone.
    ctx.showStatus = [this](const QString& text) { statusMessages << text; };
    return ctx;
}

QSqlDatabase TestEnv::db()
{
    return con_->cn();
}

QSqlQuery TestEnv::exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db());
    // The server prepares no schema statements: those run as they are.
    if (params.isEmpty()) {
        if (!q.exec(sql)) qFatal("exec %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    // With parameters the statement is prepared and the values are bound in order to its ?
    // placeholders.
    if (!q.prepare(sql))
        qFatal("prepare %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) qFatal("exec %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant TestEnv::scalar(const QString& sql, const QVariantList& params)
{
    // Only the first row is read; further rows are ignored.
    QSqlQuery q = exec(sql, params);
    // Null is no value on either engine (the server's driver types it).
    return q.next() && !q.isNull(0) ? q.value(0) : QVariant();
}

QStringList TestEnv::values(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(sql, params);
    QStringList found;
    while (q.next())
        if (!q.isNull(0)) found << q.value(0).toString();
    return found;
}

void TestEnv::refuseInserts(const QString& table, const QString& message)
{
    refuseStatements(QStringLiteral("INSERT"), table, message);
}

void TestEnv::refuseDeletes(const QString& table, const QString& message)
{
    refuseStatements(QStringLiteral("DELETE"), table, message);
}

void TestEnv::refuseStatements(const QString& event, const QString& table, const QString& message)
{
    // Statements cannot take parameters: the message is the test's own text.
    QString quoted = message;
    // Quotes are doubled as in an SQL literal: it's becomes 'it''s'.
    quoted.replace(u'\'', QStringLiteral("''"));
    quoted = u'\'' + quoted + u'\'';
    if (!database_->onServer()) {
        // Numbered arg fills %1, %2 and %3 by number, so %3 takes the event though it stands
        // before %2 in the text; the table name goes in unquoted.
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %3 ON %1 "
                            "BEGIN SELECT RAISE(ABORT, %2); END")
                 .arg(table, quoted, event));
        return;
    }
    // PostgreSQL raises only through a plpgsql trigger function, which the per-row trigger below
    // calls.
    exec(QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$ BEGIN RAISE EXCEPTION %2; END $$")
             .arg(table, quoted));
    exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_%1()")
             .arg(table, event));
}

void TestEnv::addProject(const QString& id, const QString& name, const QString& technique,
                         const QString& type)
{
    // Start and end dates are constant strings a month apart; values bind in column order, so type
    // goes third and technique last.
    exec(QStringLiteral("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, "
                        "fmc_qv_project_type, fmc_qv_project_start_date, "
                        "fmc_qv_project_end_date, fmc_et_est_tech) VALUES (?,?,?,?,?,?)"),
         {id, name, type, QStringLiteral("2026-01-02"), QStringLiteral("2026-02-02"), technique});
}

} // namespace tervox::test

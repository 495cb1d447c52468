/*
 * Talks to the throwaway PostgreSQL server of the server pass, reached as user tervox over the
 * socket folder named by TERVOX_TEST_SERVER. runOn and valueOn each add a named connection, use
 * it, close it and remove it again. ServerDatabase creates a uniquely named database through the
 * postgres database on construction and drops it on destruction, while serverUnavailable puts into
 * words why the server cannot be used.
 */
#include "test_server.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tervox::test {

namespace {
// Together with the process id, numbers databases so names stay distinct within a program and
// across test programs running at once.
QAtomicInteger<int> databaseCounter;
} // namespace

QString serverFolder()
{
    return qEnvironmentVariable("TERVOX_TEST_SERVER");
}

QString serverUnavailable()
{
    if (serverFolder().isEmpty())
        return QStringLiteral("TERVOX_TEST_SERVER is not set: run this test through ctest, which "
                              "starts the throwaway PostgreSQL server (scripts/test-postgresql) "
                              "first");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("Qt's PostgreSQL driver is missing: install libqt6sql6-psql "
                              "(scripts/install-deps does)");
    // A working server answers "1"; anything else is the driver's error text, quoted in the
    // message.
    const QString reached = valueOn(QStringLiteral("postgres"), QStringLiteral("SELECT 1"));
    if (reached != QStringLiteral("1"))
        return QStringLiteral("the throwaway PostgreSQL server in %1 does not answer: %2")
            .arg(serverFolder(), reached);
    return {};
}

QSqlDatabase connectTo(const QString& connection, const QString& database)
{
    // The open result is not checked here; callers look at isOpen or at the query's error.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(serverFolder());
    db.setUserName(QStringLiteral("tervox"));
    db.setDatabaseName(database);
    db.open();
    return db;
}

QString runOn(const QString& database, const QStringList& statements)
{
    QString error;
    {
        // The inner block ends every QSqlDatabase and QSqlQuery copy before removeDatabase, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase db = connectTo(QStringLiteral("setup"), database);
        if (!db.isOpen()) error = db.lastError().text();
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            // After the first error, and on a connection that did not open, the remaining
            // statements are skipped.
            if (error.isEmpty() && !q.exec(sql))
                error = sql + QStringLiteral(": ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    return error;
}

QString valueOn(const QString& database, const QString& sql)
{
    QString value;
    {
        QSqlDatabase db = connectTo(QStringLiteral("probe"), database);
        QSqlQuery q(db);
        value = q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

ServerDatabase::ServerDatabase()
    : name_(QStringLiteral("tervox_test_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(databaseCounter.fetchAndAddRelaxed(1)))
{
    // CREATE DATABASE takes no parameters; the name is built only from a constant prefix and
    // numbers.
    error_ = runOn(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE ") + name_});
}

ServerDatabase::~ServerDatabase()
{
    (void)runOn(QStringLiteral("postgres"),
                {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_)});
}

QString ServerDatabase::url(const QString& user) const
{
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, name_, serverFolder());
}

} // namespace tervox::test

#pragma once
// The test run's throwaway PostgreSQL server (scripts/test-postgresql, started
// by CTest before the tests that need it): a database of its own for each
// test, and the cluster's superuser for the test's own checks.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tervox::test {

// The socket folder of the throwaway server.
QString serverFolder();

// Why the server cannot be used by this test program (TERVOX_TEST_SERVER
// unset, the driver missing, the server not answering); empty when it can.
QString serverUnavailable();

// A connection named `connection` as the cluster's superuser to `database`.
QSqlDatabase connectTo(const QString& connection, const QString& database);

// Runs fixed statements on `database`; the first failure's text.
QString runOn(const QString& database, const QStringList& statements);

// The first value of `sql` on `database`, as text.
QString valueOn(const QString& database, const QString& sql);

// A new empty database on the server, dropped at the end.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const QString& name() const { return name_; }
    // Why it could not be made; empty when it was.
    const QString& error() const { return error_; }
    QString url(const QString& user = QStringLiteral("tervox")) const;

private:
    QString name_;
    QString error_;
};

} // namespace tervox::test

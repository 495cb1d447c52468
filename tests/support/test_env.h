#pragma once
// A fresh database in a temporary folder (on the server pass, a fresh database
// on the test run's PostgreSQL server instead), the seams a window needs, and a
// connection for the test's own checks.

#include "common/app_context.h"
#include "recording_prompter.h"
#include "store/con_class.h"
#include "store/database.h"
#include "test_server.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace tervox::test {

// The value of a store call that the test expects to succeed; a failure ends
// the test program with its reason.
template <typename T> T must(Result<T> r)
{
    if (!r) qFatal("store call failed: %s", qPrintable(r.error()));
    return std::move(r).value();
}
inline void must(const Result<>& r)
{
    if (!r) qFatal("store call failed: %s", qPrintable(r.error()));
}

class TestEnv {
public:
    // Creates the database by the real migrations; "today" is fixed.
    explicit TestEnv(QDate today = QDate(2026, 1, 2));
    ~TestEnv();

    AppContext context();
    RecordingPrompter prompter;
    FixedClock clock;

    QString dataDir() const { return dir_.path(); }
    // The database file; empty on the server pass, as for the programs.
    QString databasePath() const;
    // Whether this test program runs on the server (its second pass).
    static bool onServer();
    // The database service the windows' connections are handles onto.
    Database& database() { return *database_; }

    // The test's own connection.
    QSqlDatabase db();
    // Runs SQL with positional parameters; fails the test on an error.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Adds a project row with the given identifier, name and technique.
    void addProject(const QString& id, const QString& name,
                    const QString& technique = QStringLiteral("Use Case Points"),
                    const QString& type = QStringLiteral("Development"));

private:
    QTemporaryDir dir_;
    // The server pass's database; dropped after every connection onto it.
    std::unique_ptr<ServerDatabase> server_;
    QByteArray shownLocation_; // $TERVOX_DATABASE before this database
    std::unique_ptr<Database> database_;
    std::unique_ptr<ConClass> con_;
};

} // namespace tervox::test

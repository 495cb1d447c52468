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
#include <source_location>

namespace tervox::test {

// The value of a store call that the test expects to succeed. A failure fails
// the running test case with its reason (the program goes on with the next
// case) and gives an empty value, so the case's later checks fail too rather
// than pass on a value nobody stored.
void failStoreCall(const QString& reason, const std::source_location& at);
template <typename T>
T must(Result<T> r, const std::source_location& at = std::source_location::current())
{
    if (!r) {
        failStoreCall(r.error(), at);
        return T{};
    }
    return std::move(r).value();
}
inline void must(const Result<>& r,
                 const std::source_location& at = std::source_location::current())
{
    if (!r) failStoreCall(r.error(), at);
}

// On the server pass, `args` of tervox-cli or tervox with the database of the
// TestDataFolder they name (`--data-dir DIR`) added, as a team member gives
// it; unchanged otherwise.
QStringList withTestDatabase(const QStringList& args);

// A temporary data folder. On the server pass it comes with a fresh database
// of the server, dropped at the end, that the programs given the folder work
// on instead of its file.
class TestDataFolder {
public:
    TestDataFolder();
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // The folder's database: its file, or the server's database.
    DatabaseLocation location() const;
    // The server pass's database name (for connections of the test's own,
    // test_server.h); empty on the file.
    QString serverName() const { return server_ ? server_->name() : QString(); }
    // For a program started by a shell: the variable that names the server's
    // database ("TERVOX_DATABASE=URL"); none on the file.
    QStringList environment() const;
    // Runs fixed statements on the folder's database; fails the test on an
    // error.
    void run(const QStringList& statements) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<ServerDatabase> server_;
};

class TestEnv {
public:
    // Creates the database by the real migrations; "today" is fixed.
    explicit TestEnv(QDate today = QDate(2026, 1, 2));
    ~TestEnv();

    AppContext context();
    RecordingPrompter prompter;
    FixedClock clock;
    // What the windows said in the status bar, in order.
    QStringList statusMessages;

    QString dataDir() const { return folder_.path(); }
    // The database file; empty on the server pass, as for the programs.
    QString databasePath() const;
    // Whether this test program runs on the server (its second pass).
    static bool onServer();
    // The server pass's database name (for connections of the test's own,
    // test_server.h); empty on the file.
    QString serverName() const { return folder_.serverName(); }
    // The database service the windows' connections are handles onto.
    Database& database() { return *database_; }

    // The test's own connection.
    QSqlDatabase db();
    // Runs SQL with positional parameters; fails the test on an error.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant (also for Null).
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The values of the first column that are not Null, as text, in the
    // order the rows come.
    QStringList values(const QString& sql, const QVariantList& params = {});
    // Makes every insert into `table` fail with `message`, as a full disk or
    // a broken server would.
    void refuseInserts(const QString& table, const QString& message);
    // The same for every delete from `table` (one refusal per table).
    void refuseDeletes(const QString& table, const QString& message);
    // Adds a project row with the given identifier, name and technique.
    void addProject(const QString& id, const QString& name,
                    const QString& technique = QStringLiteral("Use Case Points"),
                    const QString& type = QStringLiteral("Development"));

private:
    void refuseStatements(const QString& event, const QString& table, const QString& message);
    // Its server database is dropped after every connection onto it.
    TestDataFolder folder_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<ConClass> con_;
};

} // namespace tervox::test

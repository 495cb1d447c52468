// The connection class, the schema and the safety of the database file.

#include "common/factor_defaults.h"
#include "store/con_class.h"
#include "store/database.h"
#include "store/organisation.h"
#include "store/settings.h"
#include "support/test_env.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <chrono>
#include <future>
#include <thread>

using namespace tervox;
using namespace tervox::test;

namespace {

// Another writer on its own thread and connection: takes the write lock,
// reports that it has it, holds it for `holdMs`, adds a holiday and commits.
std::thread otherWriter(const QString& path, int holdMs, std::promise<void>& locked)
{
    // The lambda copies the path and the hold time but keeps only a reference to `locked`, so the
    // caller must keep the promise alive until it has joined the thread.
    return std::thread([path, holdMs, &locked] {
        {
            // The connection is made inside the thread under its own name, because a Qt SQL
            // connection is meant to be used only on the thread that created it and must not clash
            // with the test's connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so
            // the lock is already held by the time the promise below is set.
            q.exec("BEGIN IMMEDIATE");
            // The promise is set only after the lock is taken, and the test waits on its future,
            // so the main thread always starts writing against a held lock.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            // This row is committed only after the hold, so whether the main thread's read sees it
            // shows whether that thread waited for the commit.
            q.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-12-25')");
            q.exec("COMMIT");
            // Finishing the query and closing inside the inner block lets `db` go out of scope
            // before removeDatabase, which would otherwise find the connection still in use.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("other-writer");
    });
}

} // namespace

// Each slot builds its own TestEnv or temporary directory, so no case depends on rows or files
// left by another.
class TestStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A second conopen on the same ConClass must reuse the open connection: Qt's count of named
    // connections stays the same and the prompter records nothing.
    void conopenTwiceLeavesOneOpenConnection()
    {
        TestEnv env;
        ConClass con(&env.database());
        QVERIFY(con.conopen(&env.prompter).ok());
        // The count is taken after the first open, so it already includes the connection that open
        // registered.
        const int before = QSqlDatabase::connectionNames().size();
        QVERIFY(con.conopen(&env.prompter).ok());
        QCOMPARE(QSqlDatabase::connectionNames().size(), before);
        QVERIFY(con.isOpen());
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    void conclosingAnUnopenedConnectionDoesNothing()
    {
        // The directory in this path does not exist, so the ConClass can never have opened, and
        // conclose must still leave it closed without failing.
        Database database(fileLocation(QStringLiteral("/nonexistent/Tervox.mdb")));
        ConClass con(&database);
        con.conclose();
        QVERIFY(!con.isOpen());
    }

    void openingAMissingFileShowsTheEngineTextOnce()
    {
        RecordingPrompter prompter;
        QTemporaryDir dir;
        // The temporary directory exists but the file inside it does not, so the only reason the
        // open fails is the missing file.
        const QString path = dir.filePath(QStringLiteral("Tervox.mdb"));
        Database database(fileLocation(path));
        ConClass con(&database);
        QVERIFY(!con.conopen(&prompter).ok());
        QCOMPARE(prompter.prompts.size(), 1);
        QCOMPARE(prompter.prompts.first().kind, Prompt::Plain);
        QCOMPARE(prompter.prompts.first().title, QStringLiteral("Tervox"));
        QVERIFY(!prompter.prompts.first().text.isEmpty());
        QVERIFY(!con.isOpen());
        QVERIFY(!QFileInfo::exists(path)); // never created by a window's connection
    }

    // A version of -1 marks the row whose content is written as raw bytes instead of a database.
    // The other rows build a real SQLite file that holds one unrelated table and the given
    // user_version.
    void unusableFilesAreRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("version");
        QTest::newRow("a text file") << QByteArray("just some notes\n") << -1;
        QTest::newRow("a newer schema") << QByteArray() << 99;
        QTest::newRow("another program's database") << QByteArray() << 0;
    }
    void unusableFilesAreRefusedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tervox.mdb"));
        if (version < 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else {
            // The "maker" connection is removed only after the else block has closed, so the `db`
            // handle is already destroyed by the time removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "maker");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE other (x)")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
            db.close();
        }
        QSqlDatabase::removeDatabase("maker");
        // The bytes are kept so the comparison at the end can show that none of the three refused
        // calls wrote anything to the file.
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        // All three entry points must refuse the file: the upgrade, a window's open, which must
        // prompt exactly once, and the file check.
        QVERIFY(!createOrUpgradeDatabase(path).ok());
        RecordingPrompter prompter;
        Database database(fileLocation(path));
        ConClass con(&database);
        QVERIFY(!con.conopen(&prompter).ok());
        QCOMPARE(prompter.prompts.size(), 1);
        QVERIFY(!con.isOpen());
        QVERIFY(!checkDatabaseFile(path).ok());

        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    void negativeSchemaVersionsAreRefusedWithoutACrash_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("minus one") << -1;
        QTest::newRow("minus five") << -5;
        // The lowest int is included because negating it overflows, and the refusal must still
        // print it as it stands in "unknown schema version %1".
        QTest::newRow("the lowest number") << std::numeric_limits<int>::min();
    }
    void negativeSchemaVersionsAreRefusedWithoutACrash()
    {
        QFETCH(int, version);
        // user_version lives in the SQLite file header, so a server backend has no such value to
        // set.
        if (TestEnv::onServer()) QSKIP("the version a database file keeps in its header");
        TestEnv env;
        env.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        const QString expected = QStringLiteral("unknown schema version %1").arg(version);
        QVERIFY(createOrUpgradeDatabase(env.databasePath()).error().contains(expected));
        QVERIFY(checkDatabaseFile(env.databasePath()).error().contains(expected));
        ConClass con(&env.database());
        // Without a prompter, conopen can only report the refusal through the error text it
        // returns.
        QVERIFY(con.conopen(nullptr).error().contains(expected));
        QVERIFY(!con.isOpen());
    }

    void aWriterWaitsForAnotherToFinishInsteadOfFailing()
    {
        if (TestEnv::onServer()) QSKIP("the write lock of a database file");
        TestEnv env;
        std::promise<void> locked;
        std::thread other = otherWriter(env.databasePath(), 300, locked);
        // The transaction starts only once the other thread holds the lock, so it meets that lock
        // every time the test runs.
        locked.get_future().wait();
        // Read, then write, in one transaction, while the other holds the lock.
        ScopedTransaction tx(env.db());
        const Result<> begun = tx.begin();
        // The other writer commits its 2026-12-25 row after 300 ms. A begin that waits for that
        // commit reads a count of 1, so the add stores 2026-12-(26+1) = 2026-12-27. A read made
        // before the commit would give 0 and store 2026-12-26, and the final comparison would
        // fail.
        const int seen = env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt();
        const Result<QSqlQuery> added =
            runSql(env.db(), "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES (?)",
                   {QStringLiteral("2026-12-%1").arg(26 + seen)});
        // Commit runs only when the add succeeded; otherwise the add's failure is carried forward,
        // so the check below has one value per step.
        const Result<> committed = added ? tx.commit() : Result<>(added.failure());
        // The join comes before any check, because a failing QVERIFY returns from the slot, and a
        // still-joinable std::thread calls std::terminate when it is destroyed.
        other.join();
        QVERIFY2(begun && added && committed,
                 qPrintable(begun.error() + added.error() + committed.error()));
        QCOMPARE(seen, 1);
        QCOMPARE(env.values("SELECT fmc_qv_holiday FROM tmcqv_holidays").join(u','),
                 QStringLiteral("2026-12-25,2026-12-27"));
    }

    void aWriterThatCannotStartIsToldTheDatabaseIsBusy()
    {
        if (TestEnv::onServer()) QSKIP("the write lock of a database file and its busy timeout");
        TestEnv env;
        ConClass other(&env.database());
        QVERIFY(other.conopen(nullptr).ok());
        QSqlQuery hold(other.cn());
        // The second connection holds the write lock and has an uncommitted holiday, so any write
        // through the test's connection must wait on it.
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));
        QVERIFY(hold.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-12-25')"));
        // busy_timeout is set per connection in milliseconds, so only the test's connection gives
        // up after 50 ms instead of waiting for the lock.
        QVERIFY(QSqlQuery(env.db()).exec("PRAGMA busy_timeout = 50"));

        // The organisation is saved as a delete and an add in one transaction.
        const QString error = saveOrganisation(env.db(), "Never", "stored").error();
        QVERIFY2(error.contains("The database is busy") && error.contains("try again"),
                 qPrintable(error));
        QVERIFY(hold.exec("COMMIT"));
        // After the holder commits, the organisation table is still empty, so the refused save
        // left nothing behind. The holiday count of 1 is the holder's own row.
        QCOMPARE(env.scalar("SELECT count(*) FROM Tmcqv_CompanyDetails").toInt(), 0);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 1);
        // Once the lock is released, the same save succeeds and its error text is empty.
        QCOMPARE(saveOrganisation(env.db(), "Now", "stored").error(), QString());
    }

    void aRowAddedThroughOneConnectionIsSeenByAnother()
    {
        TestEnv env;
        ConClass a(&env.database());
        ConClass b(&env.database());
        QVERIFY(a.conopen(nullptr).ok());
        QVERIFY(b.conopen(nullptr).ok());
        // The first read on b runs before the add and is then finished, so no statement stays open
        // on b to keep it on an earlier view of the table.
        QSqlQuery readFirst(b.cn());
        QVERIFY(readFirst.exec("SELECT count(*) FROM project"));
        QVERIFY(readFirst.next());
        QCOMPARE(readFirst.value(0).toInt(), 0);
        readFirst.finish();

        QSqlQuery add(a.cn());
        QVERIFY(add.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name) "
                         "VALUES ('P1', 'Alpha')"));
        QSqlQuery read(b.cn());
        QVERIFY(read.exec("SELECT fmc_qv_project_name FROM project"));
        QVERIFY(read.next());
        QCOMPARE(read.value(0).toString(), QStringLiteral("Alpha"));
        // Exactly one project row is visible through b: the one added through a.
        QCOMPARE(read.next(), false);
        QCOMPARE(readFirst.isActive(), false);
    }

    // Each row names a table as the schema writes it and some of its columns, and each of those
    // columns must exist.
    void theSchemaHasEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // clang-format off
        QTest::newRow("project") << "project" << QStringList{"fmc_qv_project_id",  "fmc_qv_estime", "fmc_qv_pd_cost",     "fmc_qv_cost10", "fmc_qv_qt10",        "fmc_qv_utrt10", "fmc_qv_productivity"};
        QTest::newRow("organisation") << "Tmcqv_CompanyDetails" << QStringList{"fmc_qv_companyname", "fmc_qv_address"};
        QTest::newRow("use cases") << "tmcqv_usecase_list" << QStringList{"fmc_qv_use_module", "fmc_qv_Usecase_Desc", "fmc_qv_Usecase_Type", "fmc_qv_productivity"};
        QTest::newRow("technical ratings") << "tmcqv_tf" << QStringList{"fmc_qv_secuirity", "fmc_qv_spl_training"};
        QTest::newRow("environmental ratings") << "tmcqv_ef" << QStringList{"fmc_qv_rup", "fmc_qv_dpl"};
        QTest::newRow("use case summary") << "Report_UseCase" << QStringList{"Project_Id", "Effort_Req", "Product"};
        QTest::newRow("weights") << "tmcqv_ucwts" << QStringList{"ucwts_tf13", "ucwts_ew8"};
        QTest::newRow("schedule") << "schedule" << QStringList{"fmc_qv_kickoff", "fmc_qv_anals", "fmc_qv_eff_pd"};
        QTest::newRow("activity template") << "tmcqv_sched_master" << QStringList{"fmc_qv_task", "fmc_qv_percentage"};
        QTest::newRow("holidays") << "tmcqv_holidays" << QStringList{"fmc_qv_holiday"};
        QTest::newRow("cost items") << "tmcqv_cost_items" << QStringList{"fmc_qv_cst_itm_desc", "fmc_qv_cst_itm_utrt"};
        QTest::newRow("cost report") << "Report_costing" << QStringList{"fmc_qv_amt10", "fmc_qv_tot_cost"};
        QTest::newRow("summary") << "Report_EstimationData" << QStringList{"fmcqv_prjid", "fmcqv_size", "fmcqv_pd"};
        QTest::newRow("FPA Mark II result") << "Report_fpa2" << QStringList{"fmc_qv_etrs", "fmc_qv_fpi"};
        QTest::newRow("function points") << "Report_FP" << QStringList{"T_AdjFP", "PerDays"};
        QTest::newRow("object points") << "Report_ObjectPoints" << QStringList{"TotalObjectPoints", "EffortPerMonth"};
        QTest::newRow("task based") << "Report_TaskEstimator" << QStringList{"Project_ID", "effort"};
        QTest::newRow("lines of code") << "Tmcqv_loc" << QStringList{"Projid", "fmc_qv_exp_loc"};
        QTest::newRow("COCOMO-I") << "Tmcqv_cocomo1" << QStringList{"fmc_qv_prjno", "fmc_qv_effort", "fmc_qv_loc"};
        QTest::newRow("FPA Mark II input") << "tmcqv_fpamk2" << QStringList{"fmc_qv_etr10", "fmc_qv_odets"};
        QTest::newRow("FPA Mark II factors") << "tmcqv_tcaf" << QStringList{"fmc_qv_data_comm", "fmc_qv_trg_needs"};
        // clang-format on
    }
    void theSchemaHasEveryTable()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TestEnv env;
        // A server folds the names of the schema to lower case.
        const QSqlRecord record = env.db().record(TestEnv::onServer() ? table.toLower() : table);
        QVERIFY2(!record.isEmpty(), qPrintable(table));
        // Every listed table must have rowkey as its first column.
        QCOMPARE(record.fieldName(0), QStringLiteral("rowkey"));
        for (const QString& c : columns)
            QVERIFY2(record.contains(c), qPrintable(c));
    }

    void theWeightsRowIsSeededFromTheDefaults()
    {
        TestEnv env;
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_ucwts").toInt(), 1);
        QSqlQuery q = env.exec("SELECT * FROM tmcqv_ucwts");
        QVERIFY(q.next());
        QCOMPARE(q.value("ucwts_tf1").toString(), QStringLiteral("Distributed System"));
        QCOMPARE(q.value("ucwts_tw6").toDouble(), 0.5);
        QCOMPARE(q.value("ucwts_ef8").toString(), QStringLiteral("Difficult Programming Language"));
        QCOMPARE(q.value("ucwts_ew7").toDouble(), -1.0);
        // Index i is checked against column ucwts_tw(i+1); for example, i = 5 checks ucwts_tw6,
        // the same column as the explicit 0.5 check above.
        for (int i = 0; i < kTechnicalFactors; ++i)
            QCOMPARE(q.value(QStringLiteral("ucwts_tw%1").arg(i + 1)).toDouble(),
                     kTechnicalDefaults[i].weight);
    }

    void upgradingTwiceChangesNothing()
    {
        if (TestEnv::onServer()) QSKIP("the version a database file keeps in its header");
        TestEnv env;
        // The environment's file is already at the current version, so this second upgrade must
        // not seed another weights row or change the version.
        QVERIFY(createOrUpgradeDatabase(env.databasePath()).ok());
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_ucwts").toInt(), 1);
        QCOMPARE(env.scalar("PRAGMA user_version").toInt(), currentSchemaVersion());
        QVERIFY(checkDatabaseFile(env.databasePath()).ok());
    }

    void organisationSaveReplacesTheRow()
    {
        TestEnv env;
        QVERIFY(saveOrganisation(env.db(), "First", "a").ok());
        // The second save carries a three-line address to show that line breaks survive being
        // stored and loaded.
        QVERIFY(saveOrganisation(env.db(), "Second", "Line 1\nLine 2\nLine 3").ok());
        // One row after two saves shows that each save replaces the row instead of adding to it.
        QCOMPARE(env.scalar("SELECT count(*) FROM Tmcqv_CompanyDetails").toInt(), 1);
        const Organisation org = must(loadOrganisation(env.db()));
        QCOMPARE(org.name, QStringLiteral("Second"));
        QCOMPARE(org.address, QStringLiteral("Line 1\nLine 2\nLine 3"));
    }

    void settingsHaveTheirDefaultsAndAreReplacedWhenStored()
    {
        TestEnv env;
        // The fallback "0" is not returned for the two known keys, which shows their stored
        // defaults of 8 and 7 are rows in the table.
        QCOMPARE(must(settingValue(env.db(), kSettingHoursPerDay, "0")), QStringLiteral("8"));
        QCOMPARE(must(settingValue(env.db(), kSettingSnapshotsKept, "0")), QStringLiteral("7"));
        QCOMPARE(must(settingValue(env.db(), "no such key", "fallback")),
                 QStringLiteral("fallback"));
        QVERIFY(setSetting(env.db(), kSettingHoursPerDay, "7.5").ok());
        QCOMPARE(must(settingValue(env.db(), kSettingHoursPerDay, "0")), QStringLiteral("7.5"));
        // Storing a value under an existing key replaces it, so the key still has exactly one row.
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_settings WHERE fmc_qv_key = ?",
                            {kSettingHoursPerDay})
                     .toInt(),
                 1);
    }

    void aFailedOrganisationSaveKeepsTheOldRow()
    {
        TestEnv env;
        QVERIFY(saveOrganisation(env.db(), "Kept", "").ok());
        // A trigger makes the add fail after the delete has run.
        env.refuseInserts("Tmcqv_CompanyDetails", "disk full");
        // The save reports the trigger's failure, and the delete that ran before it is undone
        // along with it.
        QVERIFY(!saveOrganisation(env.db(), "Lost", "").ok());
        QCOMPARE(env.scalar("SELECT fmc_qv_companyname FROM Tmcqv_CompanyDetails").toString(),
                 QStringLiteral("Kept"));
    }
};

// The test runs under a QCoreApplication, without a GUI, which is enough for Qt SQL.
QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"

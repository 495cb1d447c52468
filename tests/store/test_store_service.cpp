// The store service: the project lists' rules, the one way a statement runs,
// whole-or-nothing transactions and the connections paused around a restore.

#include "store/database.h"
#include "store/project_directory.h"
#include "store/schema.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::test;

class TestStoreService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registered in this order: a name, the same name in capitals, a row
    // without a name, an empty name, a name before the first alphabetically,
    // the first name again.
    void projectListsFollowTheirRule_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QStringList>("names");
        // clang-format off
        QTest::newRow("as registered: every row, no name as empty") << int(projects::Names::AsRegistered) << QStringList{"beta", "BETA", "", "", "Alpha", "beta"};
        QTest::newRow("distinct: first registration order, rows without a name left out") << int(projects::Names::Distinct) << QStringList{"beta", "BETA", "", "Alpha"};
        QTest::newRow("distinct ignoring case: the first spelling stands for the others") << int(projects::Names::DistinctIgnoringCase) << QStringList{"beta", "", "Alpha"};
        QTest::newRow("alphabetical without regard to case, capitals first among equals") << int(projects::Names::Alphabetical) << QStringList{"", "Alpha", "BETA", "beta"};
        // clang-format on
    }
    void projectListsFollowTheirRule()
    {
        QFETCH(int, rule);
        QFETCH(QStringList, names);
        TestEnv env;
        env.addProject("P1", "beta");
        env.addProject("P2", "BETA");
        env.exec("INSERT INTO project (fmc_qv_project_id) VALUES ('P3')");
        env.addProject("P4", "");
        env.addProject("P5", "Alpha");
        env.addProject("P6", "beta");
        const Result<QStringList> listed =
            projects::names(env.db(), static_cast<projects::Names>(rule));
        QVERIFY2(listed, qPrintable(listed.error()));
        QCOMPARE(*listed, names);
    }

    void aProjectIsFoundByTheFirstRegistrationOfItsName()
    {
        TestEnv env;
        env.addProject("P1", "beta");
        env.addProject("P2", "Beta");
        env.addProject("P3", "Beta");
        QCOMPARE(must(projects::byName(env.db(), "Beta"))->id, QStringLiteral("P2"));
        QCOMPARE(must(projects::byNameIgnoringCase(env.db(), "BETA"))->id, QStringLiteral("P1"));
        QVERIFY(!must(projects::byName(env.db(), "BETA")));
    }

    // No statement is left unchecked: one the engine cannot prepare fails with
    // the engine's reason, as one that fails when run does.
    void aStatementThatCannotRunFailsWithTheEnginesReason_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("a missing table") << "SELECT x FROM no_such_table" << "no_such_table";
        QTest::newRow("a syntax error") << "SELEC 1" << "syntax error";
        QTest::newRow("a broken constraint") << "INSERT INTO project (rowkey) VALUES (1), (1)" << "UNIQUE";
        // clang-format on
    }
    void aStatementThatCannotRunFailsWithTheEnginesReason()
    {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        TestEnv env;
        const Result<QSqlQuery> q = runSql(env.db(), sql);
        QVERIFY(!q);
        // Each engine words it in its own way and case.
        QVERIFY2(q.error().contains(reason, Qt::CaseInsensitive), qPrintable(q.error()));
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 0);
    }

    // Rows stored with keys of their own (a rebuilt summary, a copy) leave
    // the next key after the largest, however the table is named.
    void rowKeysFollowRowsStoredWithTheirOwnKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("named as the schema writes it") << "Report_EstimationData";
        QTest::newRow("named as a server keeps it") << "report_estimationdata";
    }
    void rowKeysFollowRowsStoredWithTheirOwnKeys()
    {
        QFETCH(QString, table);
        TestEnv env;
        env.exec("INSERT INTO Report_EstimationData (rowkey, fmcqv_prjid) VALUES (?, ?)", {5, "A"});
        QCOMPARE(syncRowKeys(env.db(), {table}).error(), QString());
        env.exec("INSERT INTO Report_EstimationData (fmcqv_prjid) VALUES (?)", {"B"});
        QCOMPARE(env.values("SELECT rowkey FROM Report_EstimationData ORDER BY rowkey"),
                 QStringList({"5", "6"}));
    }

    void aFailedTransactionLeavesNothingAndAJoinedOneCommitsWithTheOuter()
    {
        TestEnv env;
        const Result<> failed = transact(env.db(), [&]() -> Result<> {
            env.addProject("P1", "Lost");
            return Failure{QStringLiteral("stopped")};
        });
        QCOMPARE(failed.error(), QStringLiteral("stopped"));
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 0);

        const Result<> done = transact(env.db(), [&]() -> Result<> {
            env.addProject("P1", "Outer");
            return transact(env.db(), [&]() -> Result<> {
                if (!inTransaction(env.db())) return Failure{QStringLiteral("not joined")};
                env.addProject("P2", "Inner");
                return {};
            });
        });
        QVERIFY2(done, qPrintable(done.error()));
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 2);
        QVERIFY(!inTransaction(env.db()));
    }

    // Every handle of the program is closed while a file is replaced and
    // opened again afterwards.
    void connectionsArePausedAndResumed()
    {
        TestEnv env;
        ConClass window(&env.database());
        QVERIFY(window.conopen(nullptr));
        {
            ConnectionPause pause(env.database());
            QVERIFY(!window.isOpen());
            QVERIFY(pause.pausedCount() >= 2); // the window's and the test's own
        }
        QVERIFY(window.isOpen());
        env.addProject("P1", "After");
        QCOMPARE(must(projects::names(window.cn(), projects::Names::AsRegistered)),
                 QStringList{"After"});
    }
};

QTEST_GUILESS_MAIN(TestStoreService)
#include "test_store_service.moc"

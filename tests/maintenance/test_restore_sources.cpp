// What a restore lets in: files that are not usable Tervox databases are
// refused, and of the files it accepts only the rows of the known tables
// enter, whatever else their schema holds. Fixtures are made with the real
// sqlite3 program, as a hostile user would make them.

#include "maintenance/backup_restore.h"
#include "store/database.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Changes `from` to `to` on the first page of the b-tree named `object`:
// the file stays well-formed, but an index no longer matches its table.
void changeOnPageOf(const QString& file, const QString& object, const QByteArray& from,
                    const QByteArray& to)
{
    const int pageSize = sqlite(file, "PRAGMA page_size").toInt();
    const int root =
        sqlite(file, QString("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(object))
            .toInt();
    QByteArray bytes = contentOf(file);
    const qsizetype at = bytes.indexOf(from, qsizetype(root - 1) * pageSize);
    if (root < 1 || at < 0 || at >= qsizetype(root) * pageSize)
        qFatal("no %s on the page", from.data());
    bytes.replace(at, to.size(), to);
    put(file, bytes);
}

// Project names in a database file, in insertion order.
QString projectsIn(const QString& file)
{
    return sqlite(file, "SELECT group_concat(fmc_qv_project_name, ',') FROM "
                        "(SELECT fmc_qv_project_name FROM project ORDER BY rowkey)");
}

// Every schema object of a file but the tables' data: what a file brings
// besides rows.
QString schemaOf(const QString& file)
{
    return sqlite(file, "SELECT group_concat(type || ' ' || name || ': ' || ifnull(sql, ''), "
                        "char(10)) FROM (SELECT * FROM sqlite_master ORDER BY type, name)");
}

// A backup of a database holding two projects with a use case, changed by
// `sql` (run by the sqlite3 program) unless it is empty.
QString sourceFile(TestEnv& env, const QString& dir, const QString& sql)
{
    const QString file = QDir(dir).filePath("source.mdb");
    if (!backupDatabase(env.database(), file).error().isEmpty()) qFatal("backup failed");
    if (!sql.isEmpty()) sqlite(file, sql);
    return file;
}

void addTwoProjects(TestEnv& env)
{
    env.addProject("A", "Alpha");
    env.addProject("B", "Beta");
    env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
             "fmc_qv_Usecase_Desc, fmc_qv_complexity) VALUES ('A', 'Billing', 'Pay', 'Simple')");
}

} // namespace

class TestRestoreSources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unusableSourcesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("sql"); // run on a good backup; "<index byte>", "<new file>"
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("a negative schema version") << "PRAGMA user_version = -1" << "unknown schema version -1";
        QTest::newRow("a very negative schema version") << "PRAGMA user_version = -5" << "unknown schema version -5";
        QTest::newRow("a newer schema version") << "PRAGMA user_version = 99" << "newer version";
        QTest::newRow("no schema version") << "PRAGMA user_version = 0" << "not a Tervox database";
        QTest::newRow("only a table named project, of an early version") << "<new file>CREATE TABLE project (rowkey INTEGER PRIMARY KEY, fmc_qv_project_id, fmc_qv_project_name); INSERT INTO project VALUES (1, 'X', 'Lone'); PRAGMA user_version = 1" << "the tables Report_costing, Report_EstimationData,";
        QTest::newRow("a missing table") << "DROP TABLE tmcqv_holidays" << "the table tmcqv_holidays is missing";
        QTest::newRow("a view in place of a table") << "DROP TABLE tmcqv_holidays; CREATE VIEW tmcqv_holidays AS SELECT 1 AS rowkey, '2026-05-01' AS fmc_qv_holiday" << "the table tmcqv_holidays is missing";
        QTest::newRow("a project table lacking a column") << "ALTER TABLE project DROP COLUMN fmc_qv_estime" << "lacks the column(s) fmc_qv_estime";
        QTest::newRow("an index that no longer matches its table") << "<index byte>" << "damaged";
        // clang-format on
    }
    void unusableSourcesAreRefusedAndChangeNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, cause);
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        QString source;
        if (sql.startsWith("<new file>")) {
            source = dir.filePath("source.mdb");
            sqlite(source, sql.mid(10));
        } else if (sql == "<index byte>") {
            source = sourceFile(env, dir.path(), QString());
            changeOnPageOf(source, "ix_project_fmc_qv_project_name", "Alpha", "Alphb");
            // The quick check the old restore ran does not see it.
            QCOMPARE(sqlite(source, "PRAGMA quick_check"), QStringLiteral("ok"));
        } else {
            source = sourceFile(env, dir.path(), sql);
        }
        const QByteArray before = contentOf(source);

        const QString error = restoreDatabase(env.database(), source, env.dataDir()).error();
        QVERIFY2(error.contains(cause), qPrintable(error));
        QVERIFY2(error.contains("cannot be restored"), qPrintable(error));
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 2);
        QVERIFY(!QFileInfo::exists(safetyCopyPath(env.databasePath())));
        QCOMPARE(QDir(env.dataDir()).entryList({"*partial*"}, QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(contentOf(source), before);
        // Whatever was refused, the live database still opens.
        QCOMPARE(createOrUpgradeDatabase(env.databasePath()).error(), QString());
    }

    void acceptedSourcesBringTheirRowsAndNothingElse_data()
    {
        QTest::addColumn<QString>("sql"); // run on a good backup
        // clang-format off
        QTest::newRow("a trigger that empties the projects when the summary is rebuilt") << "CREATE TRIGGER evil AFTER INSERT ON Report_EstimationData BEGIN DELETE FROM project; DELETE FROM tmcqv_usecase_list; END";
        QTest::newRow("a trigger that empties the projects when a use case is added") << "CREATE TRIGGER evil AFTER INSERT ON tmcqv_usecase_list BEGIN DELETE FROM project; END";
        QTest::newRow("a view of its own") << "CREATE VIEW everything AS SELECT * FROM project";
        QTest::newRow("an index of its own") << "CREATE INDEX extra ON project (fmc_qv_estime)";
        QTest::newRow("a table of another program") << "CREATE TABLE invoices (amount); INSERT INTO invoices VALUES (12.5)";
        QTest::newRow("a column of another program") << "ALTER TABLE project ADD COLUMN secret DEFAULT 'x'";
        QTest::newRow("the file of an older version") << "DROP TABLE tmcqv_settings; PRAGMA user_version = 2";
        // clang-format on
    }
    void acceptedSourcesBringTheirRowsAndNothingElse()
    {
        QFETCH(QString, sql);
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        const QString source = sourceFile(env, dir.path(), sql);
        env.addProject("C", "Gamma");

        QCOMPARE(restoreDatabase(env.database(), source, env.dataDir()).error(), QString());
        // The schema is exactly that of a database Tervox makes itself.
        const QString fresh = dir.filePath("fresh.mdb");
        QCOMPARE(createOrUpgradeDatabase(fresh).error(), QString());
        QCOMPARE(schemaOf(env.databasePath()), schemaOf(fresh));
        QCOMPARE(env.scalar("PRAGMA user_version").toInt(), currentSchemaVersion());
        QCOMPARE(env.scalar("SELECT fmc_qv_value FROM tmcqv_settings WHERE fmc_qv_key = "
                            "'snapshots_kept'")
                     .toString(),
                 QStringLiteral("7"));
        // The rows came, in their order, and writing them starts nothing.
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        env.exec("INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname) "
                 "VALUES ('A', 'Alpha')");
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_Usecase_Desc) "
                 "VALUES ('A', 'Refund')");
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 2);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 2);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_ucwts").toInt(), 1);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_sched_master").toInt(), 54);
        QCOMPARE(projectsIn(safetyCopyPath(env.databasePath())),
                 QStringLiteral("Alpha,Beta,Gamma"));
    }

    void aDamagedDatabaseIsReplacedAndKeptAsItsBytes()
    {
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        const QString source = sourceFile(env, dir.path(), QString());
        // The live file is folded into one file and then damaged: the first
        // page of the project table no longer reads as a b-tree page.
        QCOMPARE(sqlite(env.databasePath(), "PRAGMA wal_checkpoint(TRUNCATE)").left(1), "0");
        const int pageSize = sqlite(env.databasePath(), "PRAGMA page_size").toInt();
        const int root =
            sqlite(env.databasePath(), "SELECT rootpage FROM sqlite_master WHERE name = 'project'")
                .toInt();
        QByteArray bytes = contentOf(env.databasePath());
        bytes.replace(qsizetype(root - 1) * pageSize, 8, QByteArray(8, '\x7f'));
        put(env.databasePath(), bytes);
        QVERIFY(checkDatabaseFile(env.databasePath()).error().contains("damaged"));
        QVERIFY(createOrUpgradeDatabase(env.databasePath()).error().contains("damaged"));

        QCOMPARE(restoreDatabase(env.database(), source, env.dataDir()).error(), QString());
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        QCOMPARE(contentOf(safetyCopyPath(env.databasePath())), bytes);
        QCOMPARE(checkDatabaseFile(env.databasePath(), Check::Full).error(), QString());
    }
};

QTEST_GUILESS_MAIN(TestRestoreSources)
#include "test_restore_sources.moc"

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

#include <sys/stat.h>

using namespace tervox;
using namespace tervox::test;

namespace {

// Changes `from` to `to` on the first page of the b-tree named `object`:
// the file stays well-formed, but an index no longer matches its table.
void changeOnPageOf(const QString& file, const QString& object, const QByteArray& from,
                    const QByteArray& to)
{
    // Reads the page size so that a page number can become a byte offset: pages count from 1, so
    // page n begins at (n - 1) * pageSize. For example, root page 5 with 4096-byte pages begins at
    // byte 16384.
    const int pageSize = sqlite(file, "PRAGMA page_size").toInt();
    // Looks up the root page of the named table or index. A name that is not in the schema gives
    // no row, which toInt turns into 0, and the check below rejects that.
    const int root =
        sqlite(file, QString("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(object))
            .toInt();
    QByteArray bytes = contentOf(file);
    // The search begins at the first byte of the root page, so an earlier copy of `from` elsewhere
    // in the file is never taken. A copy found only on a later page is rejected below.
    const qsizetype at = bytes.indexOf(from, qsizetype(root - 1) * pageSize);
    // Stops the whole run on a missing object (root 0), on a value not found, or on a value found
    // only past the root page. A fixture that was left unchanged would prove nothing about
    // refusal.
    if (root < 1 || at < 0 || at >= qsizetype(root) * pageSize)
        qFatal("no %s on the page", from.data());
    // Overwrites exactly to.size() bytes where the value was found, so the file keeps its length
    // and every other page stays where it was.
    bytes.replace(at, to.size(), to);
    put(file, bytes);
}

// Project names in a database file, in insertion order.
QString projectsIn(const QString& file)
{
    // The ordered subquery makes group_concat join the names in rowkey order. The fixture gives
    // "Alpha,Beta", which the tests compare against.
    return sqlite(file, "SELECT group_concat(fmc_qv_project_name, ',') FROM "
                        "(SELECT fmc_qv_project_name FROM project ORDER BY rowkey)");
}

// Every schema object of a file but the tables' data: what a file brings
// besides rows.
QString schemaOf(const QString& file)
{
    // Sorting by type and then name makes the text independent of the order in which objects were
    // created, so two files with the same schema compare equal. ifnull covers entries whose sql is
    // NULL, such as automatic indexes. char(10) puts each object on its own line.
    return sqlite(file, "SELECT group_concat(type || ' ' || name || ': ' || ifnull(sql, ''), "
                        "char(10)) FROM (SELECT * FROM sqlite_master ORDER BY type, name)");
}

// A backup of a database holding two projects with a use case, changed by
// `sql` (run by the sqlite3 program) unless it is empty.
QString sourceFile(TestEnv& env, const QString& dir, const QString& sql)
{
    // Always the same file name inside the given folder, so each test calls this once per
    // temporary folder.
    const QString file = QDir(dir).filePath("source.mdb");
    // The backup of the live test database gives a known-good file before any change. A failure
    // here stops the run instead of failing one case.
    if (!backupDatabase(env.database(), file).error().isEmpty()) qFatal("backup failed");
    // An empty `sql` leaves the backup as it is. Cases that change bytes afterwards use this.
    if (!sql.isEmpty()) sqlite(file, sql);
    return file;
}

// Adds A and then B, so they get rowkeys 1 and 2; the "project row 1" and "row 2" messages rely on
// this. A's single use case becomes row 1 of tmcqv_usecase_list.
void addTwoProjects(TestEnv& env)
{
    env.addProject("A", "Alpha");
    env.addProject("B", "Beta");
    // Names only the columns the rule checks look at; the others keep their defaults.
    env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
             "fmc_qv_Usecase_Desc, fmc_qv_complexity) VALUES ('A', 'Billing', 'Pay', 'Simple')");
}

} // namespace

class TestRestoreSources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a change applied to a good backup, or one of two markers, with a fragment
    // that the refusal text must contain.
    void unusableSourcesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("sql"); // run on a good backup; "<index byte>", "<new file>"
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("a negative schema version") << "PRAGMA user_version = -1" << "unknown schema version -1";
        QTest::newRow("a very negative schema version") << "PRAGMA user_version = -5" << "unknown schema version -5";
        // Version 99 is above what the code makes, so the message speaks of a newer version rather
        // than an unknown one.
        QTest::newRow("a newer schema version") << "PRAGMA user_version = 99" << "newer version";
        // A user_version of 0 is reported as not being a Tervox database at all. The negative
        // values are reported with their number.
        QTest::newRow("no schema version") << "PRAGMA user_version = 0" << "not a Tervox database";
        // The marker makes a file from nothing that holds only a project table. The cause checks
        // that the missing tables are named, beginning with Report_costing.
        QTest::newRow("only a table named project, of an early version") << "<new file>CREATE TABLE project (rowkey INTEGER PRIMARY KEY, fmc_qv_project_id, fmc_qv_project_name); INSERT INTO project VALUES (1, 'X', 'Lone'); PRAGMA user_version = 1" << "the tables Report_costing, Report_EstimationData,";
        QTest::newRow("a missing table") << "DROP TABLE tmcqv_holidays" << "the table tmcqv_holidays is missing";
        // A view under a table's name counts as a missing table; the name alone is not enough.
        QTest::newRow("a view in place of a table") << "DROP TABLE tmcqv_holidays; CREATE VIEW tmcqv_holidays AS SELECT 1 AS rowkey, '2026-05-01' AS fmc_qv_holiday" << "the table tmcqv_holidays is missing";
        QTest::newRow("a project table lacking a column") << "ALTER TABLE project DROP COLUMN fmc_qv_estime" << "lacks the column(s) fmc_qv_estime";
        // The marker changes bytes in an index page instead of running SQL, so the schema itself
        // stays correct.
        QTest::newRow("an index that no longer matches its table") << "<index byte>" << "damaged";
        // clang-format on
    }
    // Builds the source one of three ways, restores it, then checks that the live database, the
    // data folder and the source are all unchanged.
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
            // mid(10) drops the 10-character "<new file>" marker. The rest of the SQL builds a
            // fresh file instead of changing a backup.
            sqlite(source, sql.mid(10));
        } else if (sql == "<index byte>") {
            source = sourceFile(env, dir.path(), QString());
            // Same-length bytes keep the page well-formed, but the index entry no longer matches
            // the project row it points to.
            changeOnPageOf(source, "ix_project_fmc_qv_project_name", "Alpha", "Alphb");
            // The quick check the old restore ran does not see it.
            QCOMPARE(sqlite(source, "PRAGMA quick_check"), QStringLiteral("ok"));
        } else {
            source = sourceFile(env, dir.path(), sql);
        }
        // Taken before the restore so the last comparison can show that a refused source is read
        // and never written.
        const QByteArray before = contentOf(source);

        const QString error = restoreDatabase(env.database(), source, env.dataDir()).error();
        QVERIFY2(error.contains(cause), qPrintable(error));
        // Every refusal carries this general phrase as well as its specific cause.
        QVERIFY2(error.contains("cannot be restored"), qPrintable(error));
        // The live file still holds both projects in their order, checked through the file and
        // then through the environment's own connection.
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 2);
        // A refused restore leaves no safety copy of the live file behind.
        QCOMPARE(safetyCopiesOf(env.databasePath()), QStringList());
        // It also leaves no partial file in the data folder, hidden files included.
        QCOMPARE(QDir(env.dataDir()).entryList({"*partial*"}, QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(contentOf(source), before);
        // Whatever was refused, the live database still opens.
        QCOMPARE(createOrUpgradeDatabase(env.databasePath()).error(), QString());
    }

    // Each row is a change that a restore must accept while dropping everything but the rows of
    // the known tables.
    void acceptedSourcesBringTheirRowsAndNothingElse_data()
    {
        QTest::addColumn<QString>("sql"); // run on a good backup
        // clang-format off
        QTest::newRow("a trigger that empties the projects when the summary is rebuilt") << "CREATE TRIGGER evil AFTER INSERT ON Report_EstimationData BEGIN DELETE FROM project; DELETE FROM tmcqv_usecase_list; END";
        QTest::newRow("a trigger that empties the projects when a use case is added") << "CREATE TRIGGER evil AFTER INSERT ON tmcqv_usecase_list BEGIN DELETE FROM project; END";
        QTest::newRow("a view of its own") << "CREATE VIEW everything AS SELECT * FROM project";
        QTest::newRow("an index of its own") << "CREATE INDEX extra ON project (fmc_qv_estime)";
        QTest::newRow("a table of another program") << "CREATE TABLE invoices (amount); INSERT INTO invoices VALUES (12.5)";
        // An extra column must not survive; the schema comparison below would show it.
        QTest::newRow("a column of another program") << "ALTER TABLE project ADD COLUMN secret DEFAULT 'x'";
        // An older schema version without tmcqv_settings is accepted and brought up to the current
        // schema. The settings check below shows this.
        QTest::newRow("the file of an older version") << "DROP TABLE tmcqv_settings; PRAGMA user_version = 2";
        // clang-format on
    }
    void acceptedSourcesBringTheirRowsAndNothingElse()
    {
        QFETCH(QString, sql);
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        // The source is taken before Gamma is added. A restore that worked therefore drops Gamma,
        // and the safety copy keeps it.
        const QString source = sourceFile(env, dir.path(), sql);
        env.addProject("C", "Gamma");

        QCOMPARE(restoreDatabase(env.database(), source, env.dataDir()).error(), QString());
        // The schema is exactly that of a database Tervox makes itself.
        const QString fresh = dir.filePath("fresh.mdb");
        QCOMPARE(createOrUpgradeDatabase(fresh).error(), QString());
        // Comparing with a freshly made file shows that no trigger, view, index, table or column
        // from the source remained.
        QCOMPARE(schemaOf(env.databasePath()), schemaOf(fresh));
        QCOMPARE(env.scalar("PRAGMA user_version").toInt(), currentSchemaVersion());
        // The setting is present with 7 even for the older-version source that had no
        // tmcqv_settings table.
        QCOMPARE(env.scalar("SELECT fmc_qv_value FROM tmcqv_settings WHERE fmc_qv_key = "
                            "'snapshots_kept'")
                     .toString(),
                 QStringLiteral("7"));
        // The rows came, in their order, and writing them starts nothing.
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        // These two inserts are the events that the source's triggers listened for; the counts
        // after them show that no trigger ran.
        env.exec("INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname) "
                 "VALUES ('A', 'Alpha')");
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_Usecase_Desc) "
                 "VALUES ('A', 'Refund')");
        // Still two projects, and two use cases: Pay from the source plus Refund added here.
        QCOMPARE(env.scalar("SELECT count(*) FROM project").toInt(), 2);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 2);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_ucwts").toInt(), 1);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_sched_master").toInt(), 54);
        // The restore made exactly one safety copy, and it holds the three projects the live file
        // had just before.
        QCOMPARE(safetyCopiesOf(env.databasePath()).size(), 1);
        QCOMPARE(projectsIn(safetyCopiesOf(env.databasePath()).last()),
                 QStringLiteral("Alpha,Beta,Gamma"));
    }

    // Every row of a source is held to the rules of the windows and imports
    // that store it: a value they refuse refuses the source, naming the
    // first bad rows (table, row key, column, the value cut to 60
    // characters); rows that are merely odd are left out and named.
    void rowsTheWindowsWouldRefuseRefuseTheSource_data()
    {
        // The `named` fragment shows the form of the message: table, row key, column, quoted value
        // and the rule in brackets.
        QTest::addColumn<QString>("sql"); // run on a good backup
        QTest::addColumn<QString>("named");
        // clang-format off
        QTest::newRow("a use case name of a million characters") << "UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = printf('%.*c', 1000000, 'x')" << QString("tmcqv_usecase_list row 1, fmc_qv_Usecase_Desc \"%1…\" (not blank, at most 25 characters)").arg(QString(60, 'x'));
        QTest::newRow("a blank use case name") << "UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = '  '" << "fmc_qv_Usecase_Desc \"  \" (not blank";
        QTest::newRow("a complexity no window offers") << "UPDATE tmcqv_usecase_list SET fmc_qv_complexity = 'Huge'" << "tmcqv_usecase_list row 1, fmc_qv_complexity \"Huge\" (Simple, Average, Complex)";
        QTest::newRow("an actor count that is a word") << "UPDATE tmcqv_usecase_list SET fmc_qv_actors_simple = 'many'" << "fmc_qv_actors_simple \"many\" (a whole number from 0 to 999)";
        // The count must be whole, so 1.5 is refused although it lies within 0 to 999.
        QTest::newRow("an actor count with a fraction") << "UPDATE tmcqv_usecase_list SET fmc_qv_actors_complex = 1.5" << "fmc_qv_actors_complex \"1.5\"";
        QTest::newRow("a holiday that is not a date") << "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('not a date')" << "tmcqv_holidays row 1, fmc_qv_holiday \"not a date\" (a date YYYY-MM-DD from 1900-01-01 to 9999-12-31)";
        // It has the YYYY-MM-DD shape but is no real day, so it is refused.
        QTest::newRow("a holiday on a day no month has") << "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-02-30')" << "fmc_qv_holiday \"2026-02-30\"";
        // One day before the earliest allowed date of 1900-01-01.
        QTest::newRow("a holiday before the calendar") << "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('1899-12-31')" << "fmc_qv_holiday \"1899-12-31\"";
        // 2e6 is stored as a real, shown as "2000000.0", and is above the limit of 1000000 person
        // days.
        QTest::newRow("an effort beyond a million person days") << "UPDATE project SET fmc_qv_estime = 2e6 WHERE fmc_qv_project_id = 'A'" << "project row 1, fmc_qv_estime \"2000000.0\" (from 0 to 1000000 person days)";
        QTest::newRow("a rating of 6") << "INSERT INTO tmcqv_tf (fmc_qv_project_id, fmc_qv_eue) VALUES ('A', 6)" << "tmcqv_tf row 1, fmc_qv_eue \"6.0\" (a rating from 0 to 5)";
        QTest::newRow("a figure that is a word") << "UPDATE project SET fmc_qv_productivity = 'fast' WHERE fmc_qv_project_id = 'B'" << "project row 2, fmc_qv_productivity \"fast\" (a number from 0)";
        // The literal 9e999 overflows to infinity when SQLite reads it, so the message shows
        // "Inf".
        QTest::newRow("an endless figure") << "UPDATE Report_UseCase SET AUCP = 9e999" << "AUCP \"Inf\" (a number)";
        // clang-format on
    }
    void rowsTheWindowsWouldRefuseRefuseTheSource()
    {
        QFETCH(QString, sql);
        QFETCH(QString, named);
        TestEnv env;
        addTwoProjects(env);
        // Gives the UPDATE of the AUCP case a row to act on; without it nothing would change.
        env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP) VALUES ('A', 10)");
        QTemporaryDir dir;
        const QString source = sourceFile(env, dir.path(), sql);
        const Result<QString> restored = restoreDatabase(env.database(), source, env.dataDir());
        // Only the first 500 characters are printed on failure, because the million-character case
        // makes a very long message.
        QVERIFY2(restored.error().contains("holds values Tervox does not store: ") &&
                     restored.error().contains(named),
                 qPrintable(restored.error().left(500)));
        // A refusal because of values is not reported as damage to the file.
        QVERIFY(!restored.damaged());
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        // Nothing was replaced, so no safety copy exists.
        QCOMPARE(safetyCopiesOf(env.databasePath()), QStringList());
    }

    void oddRowsAreLeftOutAndNamed()
    {
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        // One use case belongs to a project, GONE, that does not exist, and the third holiday
        // repeats the first.
        const QString source = sourceFile(
            env, dir.path(),
            "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
            "fmc_qv_Usecase_Desc, fmc_qv_complexity) VALUES ('GONE', 'Billing', 'Lost', 'Simple'); "
            "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-05-01'), ('2026-12-25'), "
            "('2026-05-01')");
        // Planning looks at the source and lists what will be left out before anything is written.
        // carryOutRestore then applies that plan.
        Result<RestorePlan> plan = planRestore(env.database(), source);
        QCOMPARE(plan.error(), QString());
        // The stray use case is row 2 because A's use case is row 1, and the repeated holiday is
        // row 3.
        QCOMPARE(plan->leftOut,
                 (QStringList{"1 rows of projects that do not exist (tmcqv_usecase_list rows 2)",
                              "1 holidays without a date or held twice (tmcqv_holidays rows 3)"}));
        QCOMPARE(carryOutRestore(env.database(), *plan, env.dataDir(), QDateTime::currentDateTime())
                     .error(),
                 QString());
        // Only A's use case is left after the restore.
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 1);
        // The duplicate is dropped, and the remaining holidays keep their rowkey order.
        QCOMPARE(env.values("SELECT fmc_qv_holiday FROM tmcqv_holidays ORDER BY rowkey"),
                 (QStringList{"2026-05-01", "2026-12-25"}));
    }

    void sourcesBeyondTheSizesTervoxWorksWithAreRefused_data()
    {
        QTest::addColumn<QString>("sql"); // run on a good backup
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("holidays") << "WITH RECURSIVE d(i) AS (VALUES (0) UNION ALL SELECT i + 1 FROM d WHERE i < 100000) INSERT INTO tmcqv_holidays (fmc_qv_holiday) SELECT date('1950-01-01', '+' || i || ' days') FROM d" << "it holds 100001 holidays; Tervox works with at most 100000";
        // Counting from 1 to 100000 adds 100000 use cases to project A. With the use case it
        // already had, A holds 100001.
        QTest::newRow("use cases of one project") << "WITH RECURSIVE d(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM d WHERE i < 100000) INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_complexity) SELECT 'A', 'M', 'U' || i, 'Simple' FROM d" << "it holds 100001 use cases in one project; Tervox works with at most 100000";
        // clang-format on
    }
    void sourcesBeyondTheSizesTervoxWorksWithAreRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, cause);
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        const QString source = sourceFile(env, dir.path(), sql);
        const QString error = restoreDatabase(env.database(), source, env.dataDir()).error();
        QVERIFY2(error.contains(cause), qPrintable(error));
        // The live file keeps its two projects after the refusal.
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
    }

    // A source is read from a private copy with the journal files beside it:
    // a log that holds its last commits is read even in a folder that cannot
    // be written, nothing appears beside it, and what is not a file is named.
    void aSourceIsReadWithItsLogAndNothingIsWrittenBesideIt_data()
    {
        QTest::addColumn<QString>("kind");
        // An empty cause means the restore must succeed.
        QTest::addColumn<QString>("cause"); // empty: restored
        // clang-format off
        QTest::newRow("a file whose last commit is in its log") << "log" << "";
        QTest::newRow("the same in a folder that cannot be written") << "log, read-only folder" << "";
        QTest::newRow("a pipe") << "pipe" << "is not a regular file (it is a pipe)";
        QTest::newRow("a folder") << "folder" << "is not a regular file (it is a folder)";
        QTest::newRow("a device") << "device" << "is not a regular file (it is a device)";
        // clang-format on
    }
    void aSourceIsReadWithItsLogAndNothingIsWrittenBesideIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        const QString folder = dir.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        QString source = QDir(folder).filePath("source.mdb");
        // Builds a source whose last commit exists only in its write-ahead log.
        if (kind.startsWith("log")) {
            // A program that wrote its last commit to the log and was then
            // stopped: the file, its log, no index of the log.
            QVERIFY(backupDatabase(env.database(), source).ok());
            // In WAL mode, commits go to the -wal file before they reach the main file.
            sqlite(source, "PRAGMA journal_mode = WAL");
            QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "writer");
            writer.setDatabaseName(source);
            QVERIFY(writer.open());
            QSqlQuery q(writer);
            // With automatic checkpoints off, the Gamma insert stays in the log and does not reach
            // the main file.
            QVERIFY(q.exec("PRAGMA wal_autocheckpoint = 0"));
            QVERIFY(q.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name) "
                           "VALUES ('C', 'Gamma')"));
            // The file and its log are copied while the writer is still open. Closing the last
            // connection would checkpoint the log into the file, so the copy is what a stopped
            // program leaves.
            const QString left = dir.filePath("left");
            QVERIFY(QDir().mkpath(left));
            QVERIFY(QFile::copy(source, QDir(left).filePath("source.mdb")));
            // No -shm file is copied, so the log has no index.
            QVERIFY(QFile::copy(source + "-wal", QDir(left).filePath("source.mdb-wal")));
            q.finish();
            writer.close();
            writer = QSqlDatabase();
            QSqlDatabase::removeDatabase("writer");
            // The original folder is replaced by the copies, leaving source.mdb and source.mdb-wal
            // as its only files.
            QVERIFY(QDir(folder).removeRecursively() && QDir().rename(left, folder));
            // Owner read and execute only, so no file can be created in the folder.
            if (kind.endsWith("read-only folder"))
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else if (kind == "pipe") {
            // Creates a named pipe at the source path; mkfifo returns 0 on success.
            QCOMPARE(::mkfifo(QFile::encodeName(source), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(source));
        } else if (kind == "device") {
            source = "/dev/zero";
        }
        // Listed before the restore so the last check shows that no -wal, -shm or journal file
        // appeared beside the source.
        const QStringList before = filesIn(folder);

        const QString error = restoreDatabase(env.database(), source, env.dataDir()).error();
        // Write permission is given back before the checks, so the temporary folder can still be
        // removed when a check fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (cause.isEmpty()) {
            QCOMPARE(error, QString());
            // Gamma comes only from the log, so its presence shows the log was read.
            QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta,Gamma"));
        } else {
            QVERIFY2(error.contains(cause), qPrintable(error));
            QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        }
        QCOMPARE(filesIn(folder), before);
    }

    void aDamagedDatabaseIsReplacedAndKeptAsItsBytes()
    {
        TestEnv env;
        addTwoProjects(env);
        QTemporaryDir dir;
        // The good backup is taken while the live file is still intact.
        const QString source = sourceFile(env, dir.path(), QString());
        // The live file is folded into one file and then damaged: the first
        // page of the project table no longer reads as a b-tree page.
        QCOMPARE(sqlite(env.databasePath(), "PRAGMA wal_checkpoint(TRUNCATE)").left(1), "0");
        // Reads the live file's page size to find the byte offset of the project table's root
        // page.
        const int pageSize = sqlite(env.databasePath(), "PRAGMA page_size").toInt();
        const int root =
            sqlite(env.databasePath(), "SELECT rootpage FROM sqlite_master WHERE name = 'project'")
                .toInt();
        QByteArray bytes = contentOf(env.databasePath());
        // Overwrites the first 8 bytes of that page, which hold its b-tree page header.
        bytes.replace(qsizetype(root - 1) * pageSize, 8, QByteArray(8, '\x7f'));
        put(env.databasePath(), bytes);
        // Both the file check and the normal open now report damage.
        QVERIFY(checkDatabaseFile(env.databasePath()).error().contains("damaged"));
        QVERIFY(createOrUpgradeDatabase(env.databasePath()).error().contains("damaged"));

        // The restore still works when the live file cannot be opened normally.
        QCOMPARE(restoreDatabase(env.database(), source, env.dataDir()).error(), QString());
        QCOMPARE(projectsIn(env.databasePath()), QStringLiteral("Alpha,Beta"));
        // The safety copy matches the damaged bytes exactly, so the file was kept without being
        // opened and rewritten.
        QCOMPARE(contentOf(safetyCopiesOf(env.databasePath()).last()), bytes);
        // The full check passes on the restored file.
        QCOMPARE(checkDatabaseFile(env.databasePath(), Check::Full).error(), QString());
    }
};

// Uses no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestRestoreSources)
#include "test_restore_sources.moc"

// The command line on a team's PostgreSQL database: the same figures as on a
// database file, a server's backup that opens as a file, and bad servers
// named without anything written. The server is the test run's throwaway
// cluster (see CMakeLists.txt), each test on a database of its own.

#include "support/process_run.h"
#include "support/test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

using namespace tervox::test;

namespace {

// Each run gets its own data dir, and --database only when one is named. With none, the program
// works on Tervox.mdb in the data dir, as the restore and migrate tests rely on. TERVOX_DATABASE
// is set empty ahead of the caller's own entries.
ProcessRun cli(const QString& dataDir, const QString& database, const QStringList& args,
               const QStringList& environment = {})
{
    QStringList all{QStringLiteral("--data-dir"), dataDir};
    if (!database.isEmpty()) all << QStringLiteral("--database") << database;
    // TERVOX_CLI is the program's path, given when the test is built.
    return runProcess(QStringLiteral(TERVOX_CLI), all + args,
                      QStringList{QStringLiteral("TERVOX_DATABASE=")} + environment);
}

} // namespace

class TestPostgresqlCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A server that cannot be used fails the whole run with its reason.
    void initTestCase()
    {
        const QString unavailable = serverUnavailable();
        QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
    }

    // The sample data stored on each engine reads back the same, to the
    // last digit.
    void theSameFiguresOnBothEngines_data()
    {
        QTest::addColumn<QStringList>("args");
        // clang-format off
        QTest::newRow("the summary of all projects") << QStringList{"summary"};
        QTest::newRow("a project's estimate") << QStringList{"estimate", "--project", "Billing System"};
        QTest::newRow("its costing") << QStringList{"costing", "show", "--project", "Billing System"};
        QTest::newRow("the holiday calendar") << QStringList{"holidays", "list"};
        QTest::newRow("the project register") << QStringList{"project", "list"};
        QTest::newRow("the cost item catalogue") << QStringList{"cost-item", "list"};
        // clang-format on
    }
    // Each engine has its own data dir, so nothing the program writes beside its data is shared
    // between the two runs.
    void theSameFiguresOnBothEngines()
    {
        QFETCH(QStringList, args);
        QTemporaryDir fileDir, serverDir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        for (const auto& [dir, database] :
             {std::pair{fileDir.path(), QString()}, std::pair{serverDir.path(), server.url()}}) {
            const ProcessRun demo = cli(dir, database, {"demo"});
            QVERIFY2(demo.status == 0, qPrintable(demo.err));
        }
        const ProcessRun onFile = cli(fileDir.path(), QString(), args);
        const ProcessRun onServer = cli(serverDir.path(), server.url(), args);
        // The error texts are compared first, so a server failure shows its message rather than
        // just unequal output.
        QCOMPARE(onServer.err, onFile.err);
        QCOMPARE(onServer.status, 0);
        QCOMPARE(onServer.out, onFile.out);
    }

    // The application starts on the server's data and shows the sheet.
    void theApplicationStartsOnTheServer()
    {
        QTemporaryDir dir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        QCOMPARE(cli(dir.path(), server.url(), {"demo"}).status, 0);
        const ProcessRun app =
            runProcess(QStringLiteral(TERVOX_APP),
                       {"--data-dir", dir.path(), "--database", server.url(), "--startup-check"},
                       QStringList{"QT_QPA_PLATFORM=offscreen"});
        QCOMPARE(app.status, 0);
        QVERIFY2(app.out.contains("sheet visible"), qPrintable(app.out + app.err));
        // A server keeps its own backups: no snapshot file is made.
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("backups")));
    }

    // A team's backup is a database file that a single user opens.
    void aServerBackupOpensAsAFile()
    {
        QTemporaryDir dir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        QCOMPARE(cli(dir.path(), server.url(), {"demo"}).status, 0);
        // The backup is written into the same data dir and then opened by naming the file as
        // --database.
        const QString file = dir.filePath("team.mdb");
        const ProcessRun backup = cli(dir.path(), server.url(), {"backup", file});
        QVERIFY2(backup.status == 0, qPrintable(backup.err));
        const ProcessRun fromServer = cli(dir.path(), server.url(), {"summary"});
        const ProcessRun fromFile = cli(dir.path(), file, {"summary"});
        QCOMPARE(fromFile.err, QString());
        QCOMPARE(fromFile.out, fromServer.out);
        // Guards against both summaries being empty and equal for that reason.
        QVERIFY(fromFile.out.contains("Billing System"));
    }

    // A file restored onto the server replaces its rows in one transaction,
    // after the server's rows were kept in a file; new rows follow the
    // restored ones.
    void aFileRestoresOntoTheServer()
    {
        QTemporaryDir fileDir, serverDir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        // The file gets the demo data; the server gets only a project "OLD" named "Replaced",
        // which the restore must remove.
        QCOMPARE(cli(fileDir.path(), QString(), {"demo"}).status, 0);
        QCOMPARE(cli(serverDir.path(), server.url(),
                     {"project", "add", "--id", "OLD", "--name", "Replaced", "--start",
                      "2026-01-01", "--end", "2026-02-01"})
                     .status,
                 0);
        const QString file = QDir(fileDir.path()).filePath("Tervox.mdb");
        const ProcessRun restore = cli(serverDir.path(), server.url(), {"restore", file});
        QVERIFY2(restore.status == 0, qPrintable(restore.err));
        // Kept under a name with the time of the restore.
        const QStringList kept = QDir(serverDir.path())
                                     .entryList({QStringLiteral("server-%1.mdb.before-restore-*")
                                                     .arg(server.name())},
                                                QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString safety = QDir(serverDir.path()).filePath(kept.first());
        QVERIFY2(restore.out.contains(safety), qPrintable(restore.out));
        // The kept file still holds the replaced project, once.
        QCOMPARE(cli(serverDir.path(), safety, {"project", "list"}).out.count("Replaced"), 1);
        QCOMPARE(cli(serverDir.path(), server.url(), {"summary"}).out,
                 cli(fileDir.path(), QString(), {"summary"}).out);
        const ProcessRun added = cli(serverDir.path(), server.url(),
                                     {"project", "add", "--id", "NEW", "--name", "After", "--start",
                                      "2026-01-01", "--end", "2026-02-01"});
        QVERIFY2(added.status == 0, qPrintable(added.err));
        // "BILL-01,NEW" in rowkey order says that OLD is gone, that the restored rows hold only
        // the demo's project, and that NEW's rowkey is above it.
        QCOMPARE(valueOn(server.name(), "SELECT string_agg(fmc_qv_project_id, ',' ORDER BY rowkey) "
                                        "FROM project"),
                 QStringLiteral("BILL-01,NEW"));
    }

    // A single user's file moves onto the team's server and back into a new
    // file, every table counted on the way, and reads the same.
    void aWholeDatabaseMovesBetweenEnginesAndBack()
    {
        QTemporaryDir dir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        QCOMPARE(cli(dir.path(), QString(), {"demo"}).status, 0);
        const QString file = dir.filePath("Tervox.mdb");
        const QString back = dir.filePath("back.mdb");
        const ProcessRun there =
            cli(dir.path(), QString(), {"--json", "migrate", "--from", file, "--to", server.url()});
        QVERIFY2(there.status == 0, qPrintable(there.err));
        const ProcessRun again =
            cli(dir.path(), QString(), {"--json", "migrate", "--from", server.url(), "--to", back});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        // Each table becomes "name rows", lower-cased so that the two engines' spellings of a name
        // compare equal, then sorted so that order does not matter; e.g. {"table":
        // "TMCQV_USECASE_LIST", "rows": 8} gives "tmcqv_usecase_list 8".
        const auto counts = [](const QString& json) {
            QStringList rows;
            for (const QJsonValue t : QJsonDocument::fromJson(json.toUtf8())["tables"].toArray())
                rows << t["table"].toString().toLower() + u' ' +
                            QString::number(t["rows"].toInteger());
            rows.sort();
            return rows;
        };
        // The demo data stores 8 use cases; the check also proves that the JSON held tables at
        // all.
        QVERIFY(counts(there.out).contains("tmcqv_usecase_list 8"));
        QCOMPARE(counts(again.out), counts(there.out));
        for (const QStringList& args :
             {QStringList{"summary"}, QStringList{"estimate", "--project", "Billing System"}}) {
            const ProcessRun original = cli(dir.path(), file, args);
            QCOMPARE(cli(dir.path(), server.url(), args).out, original.out);
            QCOMPARE(cli(dir.path(), back, args).out, original.out);
        }
        // Nothing is copied over a database that holds one already.
        const ProcessRun refused =
            cli(dir.path(), QString(), {"migrate", "--from", file, "--to", back});
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains("exists already"), qPrintable(refused.err));
    }

    // Four estimators' programs store use cases into one project and rebuild
    // the summary at the same time: every row arrives, none reports an error,
    // and the stored figures are those a recount gives.
    void fourWritersAtOnceLoseNothing()
    {
        QTemporaryDir dir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        QCOMPARE(cli(dir.path(), server.url(), {"demo"}).status, 0);
        // The demo's use cases are counted so that only the writers' rows are expected on top.
        const int before =
            valueOn(server.name(), "SELECT count(*) FROM tmcqv_usecase_list").toInt();
        constexpr int kWriters = 4;
        constexpr int kRounds = 12;
        // Every writer finds the server and the data dir through the environment rather than
        // through flags.
        const ProcessSetup setup(
            QStringList{"TERVOX_DATABASE=" + server.url(), "TERVOX_DATA_DIR=" + dir.path()} +
            utf8Environment());
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < kWriters; ++w) {
            const QString cliPath = QStringLiteral(TERVOX_CLI);
            // Use case names hold both the writer and the round, e.g. "Writer 2 case 7", so the
            // duplicate rule never refuses one. set -e ends a writer at its first failing command,
            // which shows as a nonzero status.
            writers.push_back(startProcess(
                "bash",
                {"-c", QStringLiteral("set -e; for i in $(seq 1 %1); do \"%2\" use-case add "
                                      "--project 'Billing System' --module Load --name "
                                      "\"Writer %3 case $i\" --complexity Average --actors "
                                      "1,1,0 >/dev/null; \"%2\" summary >/dev/null; done")
                           .arg(kRounds)
                           .arg(cliPath)
                           .arg(w)},
                setup));
        }
        for (const auto& p : writers) {
            // Each writer gets up to 300000 ms, five minutes, to finish.
            const ProcessRun written = finishProcess(*p, 300000);
            QVERIFY(written.finished);
            QCOMPARE(written.err, QString());
            QCOMPARE(written.status, 0);
        }
        QCOMPARE(valueOn(server.name(), "SELECT count(*) FROM tmcqv_usecase_list").toInt(),
                 before + kWriters * kRounds);
        const ProcessRun stored = cli(dir.path(), server.url(), {"summary"});
        // The estimate runs between the two summaries; the stored summary must be unchanged by it.
        QCOMPARE(cli(dir.path(), server.url(), {"estimate", "--project", "Billing System"}).status,
                 0);
        const ProcessRun recounted = cli(dir.path(), server.url(), {"summary"});
        QCOMPARE(recounted.err, QString());
        QCOMPARE(stored.out, recounted.out);
    }

    // Each is refused with its cause named, and the database is left as it
    // was (the probe's value before and after).
    void badServersAreNamedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("probe");
        // Lists the public tables, comma-joined. The same text before and after means that no
        // table was made or dropped.
        const QString tables =
            QStringLiteral("SELECT string_agg(table_name, ',' ORDER BY table_name) FROM "
                           "information_schema.tables WHERE table_schema = 'public'");
        // clang-format off
        QTest::newRow("a wrong password") << "tervox_password" << QStringList{"PGPASSWORD=wrong"} << QStringList() << 2 << "the server refused the password of the user \"tervox_password\"" << tables;
        // A table of another program in the public schema is enough to refuse the database.
        QTest::newRow("a database of another program") << "tervox" << QStringList() << QStringList{"CREATE TABLE invoices (id INTEGER PRIMARY KEY, amount NUMERIC)"} << 2 << "The database holds tables of another program" << tables;
        // Schema version 99 is set above the program's own, with a project table beside it.
        QTest::newRow("a schema newer than the program") << "tervox" << QStringList() << QStringList{"CREATE TABLE tmcqv_schema_version (fmc_qv_version INTEGER NOT NULL)", "INSERT INTO tmcqv_schema_version VALUES (99)", "CREATE TABLE project (rowkey BIGINT PRIMARY KEY)"} << 2 << "written by a newer version of Tervox (schema version 99)" << tables;
        // clang-format on
    }
    void badServersAreNamedAndNothingIsWritten()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, environment);
        QFETCH(QStringList, setup);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, probe);
        QTemporaryDir dir;
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        // The setup runs straight on the server, before the program is started.
        const QString setupError = runOn(server.name(), setup);
        QVERIFY2(setupError.isEmpty(), qPrintable(setupError));
        const QString before = valueOn(server.name(), probe);
        // demo writes sample data, so it is the attempt to write that must be refused.
        // server.url(user) names the user, and PGPASSWORD reaches the program through its
        // environment.
        const ProcessRun r = cli(dir.path(), server.url(user), {"demo"}, environment);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused run prints nothing on standard output.
        QCOMPARE(r.out, QString());
        QCOMPARE(valueOn(server.name(), probe), before);
    }
};

QTEST_GUILESS_MAIN(TestPostgresqlCli)
#include "test_postgresql_cli.moc"

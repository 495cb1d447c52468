// tervox-cli schedule and export-schedule.

#include "support/process_run.h"
#include "support/test_env.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = tervox::test::ProcessRun;

// Runs the built CLI, found through the TERVOX_CLI definition. It puts --data-dir with the test
// folder in front of the command's own arguments.
Run cli(const QString& dataDir, const QStringList& args)
{
    return tervox::test::runProcess(QStringLiteral(TERVOX_CLI),
                                    QStringList{"--data-dir", dataDir} + args);
}

// The worked example from the phase tests: 10 person days, one analyst, two programmers, starting
// Friday 2 January 2026, with the output as JSON.
const QStringList kWorkedExample{"--json", "schedule",      "--effort", "10",      "--analysts",
                                 "1",      "--programmers", "2",        "--start", "2026-01-02"};

} // namespace

class TestScheduleCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWorkedExample_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("designEnd");
        QTest::addColumn<QString>("closeOutEnd");
        // clang-format off
        QTest::newRow("without holidays") << QStringList() << "2026-01-13" << "2026-01-30";
        // The holiday on Tuesday 13 moves the end of design from 13 to 14. Close-out then ends on
        // Monday 2 February instead of 30 January.
        QTest::newRow("with Tuesday 13 January off") << QStringList{"--holiday", "2026-01-13"} << "2026-01-14" << "2026-02-02";
        // clang-format on
    }
    void theWorkedExample()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, designEnd);
        QFETCH(QString, closeOutEnd);
        tervox::test::TestDataFolder dir;
        QCOMPARE(cli(dir.path(), {"init"}).status, 0); // a command needs a database
        const Run r = cli(dir.path(), kWorkedExample + extra);
        QCOMPARE(r.status, 0);
        // A parse failure gives an empty object, so the checks below fail instead of crashing.
        const QJsonObject plan = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonArray phases = plan.value("phases").toArray();
        QCOMPARE(phases.size(), 8);
        // All numbers in a phase come out as strings, and the dates as ISO text.
        QCOMPARE(phases.at(0).toObject(), QJsonObject({{"name", "Project Kick Off"},
                                                       {"effort", "3"},
                                                       {"duration", "3"},
                                                       {"start", "2026-01-05"},
                                                       {"end", "2026-01-07"}}));
        QCOMPARE(phases.at(2).toObject().value("end").toString(), designEnd);
        QCOMPARE(phases.at(7).toObject().value("end").toString(), closeOutEnd);
        // 23 is the sum 3+2+2+4+2+0+5+5 of the default split. Without --detail, the detail key is
        // left out.
        QCOMPARE(plan.value("total").toString(), QStringLiteral("23"));
        QVERIFY(!plan.contains("detail"));
    }

    void editedEffortsAndTheDetailedSchedule()
    {
        tervox::test::TestDataFolder dir;
        QCOMPARE(cli(dir.path(), {"init"}).status, 0); // a command needs a database
        const Run r = cli(
            dir.path(), kWorkedExample + QStringList{"--efforts", "2.5,2,2,4,2,0,5,5", "--detail"});
        QCOMPARE(r.status, 0);
        const QJsonObject plan = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // 2.5 days of kick-off from Monday 5 end at noon on the 6th.
        QCOMPARE(plan.value("phases").toArray().at(0).toObject().value("end").toString(),
                 QStringLiteral("2026-01-06T12:00:00"));
        // The efforts add up to 22.5, and the total is reported as 22.
        QCOMPARE(plan.value("total").toString(), QStringLiteral("22"));
        const QJsonArray detail = plan.value("detail").toArray();
        // The detail has 54 rows. The second names the one analyst as "Analysts -1". The last has
        // predecessors 50 and 53 and the serial number 54, counting from 1.
        QCOMPARE(detail.size(), 54);
        QCOMPARE(detail.at(0).toObject().value("duration").toString(), QStringLiteral("2.5"));
        QCOMPARE(detail.at(1).toObject().value("resources").toString(),
                 QStringLiteral("Analysts -1"));
        QCOMPARE(detail.at(53).toObject().value("predecessor").toString(),
                 QStringLiteral("50, 53"));
        QCOMPARE(detail.at(53).toObject().value("sl_no").toInt(), 54);
    }

    void badInputGivesOneLineAndStatusTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        const QStringList base{"schedule", "--analysts", "1",         "--programmers",
                               "2",        "--start",    "2026-01-02"};
        // clang-format off
        QTest::newRow("no effort") << base;
        QTest::newRow("an effort that is no number") << base + QStringList{"--effort", "ten"};
        QTest::newRow("a negative effort") << base + QStringList{"--effort", "-1"};
        QTest::newRow("letters among the analysts") << QStringList{"schedule",      "--effort", "10",      "--analysts", "1a", "--programmers", "2",        "--start", "2026-01-02"};
        // 30 February is not a real date.
        QTest::newRow("a start that is no date") << QStringList{"schedule",      "--effort", "10",      "--analysts", "1", "--programmers", "2",        "--start", "2026-02-30"};
        // Seven values are given where the plan has eight phases.
        QTest::newRow("seven efforts") << base + QStringList{"--effort", "10", "--efforts", "1,2,3,4,5,6,7"};
        QTest::newRow("a holiday that is no date") << base + QStringList{"--effort", "10", "--holiday", "13/01/2026"};
        // A fresh database holds no project of that name.
        QTest::newRow("an unknown project to export") << QStringList{"export-schedule", "--project", "Nobody", "--folder", "."};
        // clang-format on
    }
    void badInputGivesOneLineAndStatusTwo()
    {
        QFETCH(QStringList, args);
        tervox::test::TestDataFolder dir;
        QCOMPARE(cli(dir.path(), {"init"}).status, 0); // a command needs a database
        const Run r = cli(dir.path(), args);
        // Each case exits with status 2, writes exactly one line to stderr starting with the
        // program's prefix, and writes nothing to stdout.
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY(r.err.startsWith("tervox-cli: "));
        QVERIFY(r.out.isEmpty());
    }

    void exportingAStoredProject()
    {
        tervox::test::TestDataFolder dir;
        QCOMPARE(cli(dir.path(), {"init"}).status, 0);
        // The project row is written straight into the database that init created.
        dir.run({"INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_qv_estime) "
                 "VALUES ('P1', 'Alpha/Beta', 100)"});
        const QString out = dir.filePath("out");
        QVERIFY(QDir().mkpath(out));
        const Run r =
            cli(dir.path(), {"export-schedule", "--project", "Alpha/Beta", "--folder", out});
        QCOMPARE(r.status, 0);
        // The slash in the name is percent-encoded, so the file stays inside out. Stdout gives the
        // full path of the file.
        QCOMPARE(r.out.trimmed(), QDir(out).filePath("Alpha%2FBeta.xlsx"));
        QVERIFY(QFileInfo(r.out.trimmed()).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestScheduleCli)
#include "test_schedule_cli.moc"

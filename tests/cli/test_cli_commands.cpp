// tervox-cli's commands on the sample data: numbers and dates outside their
// ranges refused with one line and status 2 (never a hang, an infinite figure
// or a plan without dates), output that does not grow with one long name, the
// stored holidays in the schedule, export files that never overwrite another
// project's.

#include "support/process_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace tervox::test;

namespace {

// --data-dir always comes before the command, so every call names its folder explicitly.
ProcessRun cli(const QString& dataDir, const QStringList& args)
{
    return runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", dataDir} + args);
}

// A data folder holding the sample project.
struct Sample {
    // A failed demo stops the whole test program through qFatal, since no test can run without the
    // sample.
    Sample()
    {
        const ProcessRun r = cli(dir.path(), {"demo"});
        if (r.status != 0) qFatal("demo failed: %s", qPrintable(r.err));
    }
    QString path() const { return dir.path(); }
    // Runs SQL on the sample's database from the test's own connection.
    void exec(const QString& sql) const { dir.run({sql}); }
    // Built before the constructor body runs, so the folder exists when demo fills it.
    TestDataFolder dir;
};

// A plan with 1 analyst and 2 programmers; each row appends its own --start and --effort.
const QStringList kPlan{"schedule", "--analysts", "1", "--programmers", "2"};

} // namespace

// Refusals share one sample because none of them may change it; the "sample twice" row relies on
// the sample already holding data.
class TestCliCommands : public QObject {
    Q_OBJECT
    // The sample the refusals run on; a refused command changes nothing.
    std::unique_ptr<Sample> refusing_;
private Q_SLOTS:
    // Built once for every row of outOfRangeInputIsRefused.
    void initTestCase() { refusing_ = std::make_unique<Sample>(); }
    void cleanupTestCase() { refusing_.reset(); }

    void outOfRangeInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The same message serves all three oversized efforts.
        const QString effort = "--effort must be from 0 to 1000000 person days";
        // clang-format off
        QTest::newRow("an effort past 2^53 days, which once never returned") << kPlan + QStringList{"--start", "2026-01-02", "--effort", "99999999999999999999"} << effort;
        QTest::newRow("a 400-digit effort, which once printed inf") << kPlan + QStringList{"--start", "2026-01-02", "--effort", QString(400, u'9')} << effort;
        // 2147483648 is 2^31, one past the largest 32-bit signed integer.
        QTest::newRow("an effort of 2^31 days, which once gave phases without dates") << kPlan + QStringList{"--start", "2026-01-02", "--effort", "2147483648"} << effort;
        QTest::newRow("a phase effort over a million") << kPlan + QStringList{"--start", "2026-01-02", "--effort", "10", "--efforts", "3,2,2,1000001,2,0,5,5"} << "--efforts: Construction must be from 0 to 1000000 person days";
        // One past 2147483647, the upper limit the message states.
        QTest::newRow("analysts beyond 32 bits") << QStringList{"schedule", "--analysts", "2147483648", "--programmers", "2", "--start", "2026-01-02", "--effort", "10"} << "--analysts must be a whole number from 0 to 2147483647";
        // Starting on the last date the range allows, any effort at all runs past it.
        QTest::newRow("a plan from the last day of the calendar, which once had no dates") << kPlan + QStringList{"--start", "9999-12-31", "--effort", "10"} << "the plan runs past 9999-12-31: give a smaller effort, more resources or an earlier --start";
        QTest::newRow("a start before 1900") << kPlan + QStringList{"--start", "1899-12-31", "--effort", "10"} << "--start must be a date from 1900-01-01 to 9999-12-31";
        QTest::newRow("a holiday before 1900") << QStringList{"holidays", "add", "1066-10-14"} << "the holiday must be a date from 1900-01-01 to 9999-12-31";
        QTest::newRow("a project ending after 9999") << QStringList{"project", "add", "--id", "X", "--name", "X", "--start", "2026-01-01", "--end", "10000-01-01"} << "--end needs a date YYYY-MM-DD, not \"10000-01-01\"";
        QTest::newRow("a name the window's box could not take") << QStringList{"project", "add", "--id", "X", "--name", "O'Neil", "--start", "2026-01-01", "--end", "2026-02-01"} << "--name may hold letters A-Z and a-z, digits, blanks and - . / _ only, at most 50 characters";
        QTest::newRow("an unknown project type") << QStringList{"project", "add", "--id", "X", "--name", "X", "--type", "Research", "--start", "2026-01-01", "--end", "2026-02-01"} << "--type needs one of: Development, Testing & QA, Maintenance, Conversion, Reengineering, Implementation";
        QTest::newRow("a copy of a project nobody registered") << QStringList{"project", "copy", "--from", "Nothing", "--id", "X", "--name", "X"} << "no project named \"Nothing\"";
        QTest::newRow("a thousand actors") << QStringList{"use-case", "add", "--project", "Billing System", "--module", "Billing", "--name", "Huge", "--complexity", "Simple", "--actors", "1000,0,0"} << "--actors: each count takes digits and points, at most 3 characters";
        QTest::newRow("an unknown complexity") << QStringList{"use-case", "add", "--project", "Billing System", "--module", "Billing", "--name", "Odd", "--complexity", "Huge", "--actors", "1,0,0"} << "--complexity needs one of: Simple, Average, Complex";
        QTest::newRow("a use case number past the list") << QStringList{"use-case", "delete", "--project", "Billing System", "--number", "9"} << "no use case number \"9\" in the project; see use-case list";
        // Twelve values where thirteen are needed.
        QTest::newRow("twelve technical ratings") << QStringList{"rate", "--project", "Billing System", "--tf", "1,1,1,1,1,1,1,1,1,1,1,1"} << "--tf needs 13 ratings separated by commas";
        QTest::newRow("a rating of 6, in the sheet's own words for E1") << QStringList{"rate", "--project", "Billing System", "--ef", "6,1,1,1,1,1,1,1"} << "E1: Please enter less than or equal to 5 only";
        // The message is compared as printed, with two blanks after "less than".
        QTest::newRow("a rating of 6, in the sheet's own words for T2") << QStringList{"rate", "--project", "Billing System", "--tf", "1,6,1,1,1,1,1,1,1,1,1,1,1"} << "T2: Please enter less than  or equal to 5 only";
        QTest::newRow("a productivity longer than its box") << QStringList{"productivity", "--project", "Billing System", "123456"} << "the productivity takes digits and points, at most 5 characters: 123456";
        QTest::newRow("a zero productivity") << QStringList{"productivity", "--project", "Billing System", "0"} << "Productivity can not be zero!!";
        QTest::newRow("a rate the catalogue's box could not take") << QStringList{"cost-item", "add", "--description", "Disk", "--rate", "1.2.3"} << "--rate takes digits and one point, at most 8 characters";
        QTest::newRow("an item missing from the catalogue") << QStringList{"costing", "set", "--project", "Billing System", "--cost-per-day", "400", "--item", "Yacht,1"} << "no cost item \"Yacht\" in the catalogue; add it with cost-item add";
        QTest::newRow("a quantity longer than its box") << QStringList{"costing", "set", "--project", "Billing System", "--cost-per-day", "400", "--item", "Travel,1000"} << "--item: the quantity takes digits and one point, at most 3 characters: Travel,1000";
        QTest::newRow("a costing of a project nobody registered") << QStringList{"costing", "set", "--project", "Nothing", "--cost-per-day", "400"} << "Wrong Project Name";
        QTest::newRow("a holiday deleted that was never kept") << QStringList{"holidays", "delete", "2026-07-04"} << "Non-existent Holiday!!";
        // An empty message marks this row; the real message contains the data folder's path and is
        // checked by its fixed part below.
        QTest::newRow("the sample twice") << QStringList{"demo"} << "";
        // clang-format on
    }
    void outOfRangeInputIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const ProcessRun r = cli(refusing_->path(), args);
        QCOMPARE(r.status, 2);
        // A refused command prints its single line on stderr only.
        QVERIFY(r.out.isEmpty());
        if (message.isEmpty()) // the data folder's path is part of it
            QVERIFY2(r.err.contains("already holds projects, holidays, cost items, an "
                                    "organisation; give --data-dir a new folder"),
                     qPrintable(r.err));
        else
            QCOMPARE(r.err, "tervox-cli: " + message + "\n");
    }

    // 1000000 person days is the top of the accepted effort range, so it must still be planned.
    void theLargestEffortIsPlanned()
    {
        TestDataFolder dir;
        // A fresh folder with an empty database rather than the sample.
        QCOMPARE(cli(dir.path(), {"init"}).status, 0); // a command needs a database
        const ProcessRun r = cli(dir.path(), kPlan + QStringList{"--start", "2026-01-02",
                                                                 "--effort", "1000000", "--json"});
        QCOMPARE(r.status, 0);
        // The JSON end date must begin with 3, that is, fall in the years 3000 to 3999, and the
        // next check rules out an empty date.
        QVERIFY2(r.out.contains("\"end\":\"3"), qPrintable(r.out)); // in the 3000s
        QVERIFY(!r.out.contains("\"end\":\"\""));
    }

    // Each of the eleven catalogue items is accepted on its own; the costing then names all
    // eleven, one more than a costing accepts, and is refused as a whole.
    void anEleventhCostItemIsRefusedAsTheWindowRefusesIt()
    {
        Sample sample;
        QStringList args{"costing", "set", "--project", "Billing System", "--cost-per-day", "400"};
        for (int k = 1; k <= 11; ++k) {
            QVERIFY(cli(sample.path(), {"cost-item", "add", "--description",
                                        QString("Item %1").arg(k), "--rate", "10"})
                        .status == 0);
            args << "--item" << QString("Item %1,1").arg(k);
        }
        const ProcessRun r = cli(sample.path(), args);
        QCOMPARE(r.err,
                 "tervox-cli: You can enter maximum of only ten materials per Category Item\n");
        QCOMPARE(r.status, 2);
    }

    void aLongNameDoesNotWidenEveryLine()
    {
        Sample sample;
        const QString longName(5000, u'L');
        // Inserted straight through SQL, which bypasses the 50-character limit of --name.
        sample.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_et_est_tech) "
                    "VALUES ('LONG', '" +
                    longName + "', 'Use Case Points')");
        const ProcessRun r = cli(sample.path(), {"summary"});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // The summary prints a heading and one line per project: the sample's and the long one.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(2).contains(longName)); // shown whole
        // The heading and the sample's row stay as wide as their own texts
        // and the other columns need (cost and end date among them).
        for (int i : {0, 1})
            QVERIFY2(lines.at(i).size() < 120, qPrintable(lines.at(i)));
    }

    // A worked case: without holidays phase 5 ends on 8 April; skipping the stored 3 and 6 April
    // moves it to 10 April, and skipping only 3 April moves it to 9 April.
    void theScheduleSkipsTheStoredHolidays_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("ends"); // of the eight phases
        // The sample keeps Good Friday and Easter Monday 2026 (3 and 6 April).
        // clang-format off
        QTest::newRow("the stored ones by default") << QStringList() << "2026-03-05,2026-03-12,2026-03-25,2026-04-02,2026-04-10,2026-04-07,2026-04-17,2026-04-24";
        QTest::newRow("none with --no-stored-holidays") << QStringList{"--no-stored-holidays"} << "2026-03-05,2026-03-12,2026-03-25,2026-04-02,2026-04-08,2026-04-03,2026-04-15,2026-04-22";
        QTest::newRow("a given one on top of the stored ones") << QStringList{"--holiday", "2026-03-04"} << "2026-03-06,2026-03-13,2026-03-26,2026-04-04,2026-04-10,2026-04-07,2026-04-17,2026-04-24";
        QTest::newRow("a given one that is stored counts once") << QStringList{"--holiday", "2026-04-03"} << "2026-03-05,2026-03-12,2026-03-25,2026-04-02,2026-04-10,2026-04-07,2026-04-17,2026-04-24";
        QTest::newRow("only the given one with --no-stored-holidays") << QStringList{"--holiday", "2026-04-03", "--no-stored-holidays"} << "2026-03-05,2026-03-12,2026-03-25,2026-04-02,2026-04-09,2026-04-06,2026-04-16,2026-04-23";
        // clang-format on
    }
    void theScheduleSkipsTheStoredHolidays()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, ends);
        // Each row gets a fresh sample.
        Sample sample;
        const ProcessRun r =
            cli(sample.path(),
                kPlan + QStringList{"--effort", "35.32", "--start", "2026-03-02"} + extra);
        QCOMPARE(r.status, 0);
        QStringList shown;
        for (const QString& line : r.out.split(u'\n').mid(1, 8))
            shown << line.section(u' ', -1);
        QCOMPARE(shown.join(u','), ends);
    }

    // The names hold a slash, a dot alone, a blank alone and a percent sign, none of which can
    // serve as a file name as they stand.
    void exportFilesNeverOverwriteAnotherProjects()
    {
        Sample sample;
        const QStringList names{"a/b", "a_b", ".", " ", "50%"};
        for (const QString& name : names)
            sample.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name) VALUES ('" +
                        name + "', '" + name + "')");
        QTemporaryDir out;
        QStringList written;
        for (const QString& name : names) {
            const ProcessRun r =
                cli(sample.path(), {"export-schedule", "--project", name, "--folder", out.path()});
            QCOMPARE(r.status, 0);
            written << QFileInfo(r.out.trimmed()).fileName();
        }
        // Unsafe characters are percent-encoded, and so is % itself, as in 50%25, so "a/b" and
        // "a_b" give different files.
        QCOMPARE(written,
                 QStringList({"a%2Fb.xlsx", "a_b.xlsx", "%2E.xlsx", "%20.xlsx", "50%25.xlsx"}));
        // Five names give five files, so no export replaced another.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), names.size());
    }

    void aFolderIsUsedAsGiven()
    {
        // A line break is a folder name, not nothing: nothing lands in the
        // current folder.
        Sample sample;
        QTemporaryDir cwd;
        // The folder argument is a single newline, passed inside single quotes so the shell keeps
        // it.
        const ProcessRun r =
            runProcess("/bin/sh",
                       {"-c", QString("cd '%1' && '%2' --data-dir '%3' export-schedule --project "
                                      "'Billing System' --folder '\n'")
                                  .arg(cwd.path(), TERVOX_CLI, sample.path())},
                       sample.dir.environment());
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("does not exist"), qPrintable(r.err));
        // The current folder must still be empty, so nothing was written there in place of the
        // missing folder.
        QCOMPARE(QDir(cwd.path()).entryList(QDir::Files), QStringList());
    }

    void theSampleIsRecountedAsTheSheetRecountsIt()
    {
        Sample sample;
        const ProcessRun r =
            cli(sample.path(), {"--json", "estimate", "--project", "Billing System"});
        QCOMPARE(r.status, 0);
        // Both figures must match to two decimals; 35.32 is also the effort given to the schedule
        // tests above.
        QVERIFY2(r.out.contains("\"aucp\":\"70.63\"") && r.out.contains("\"effort\":\"35.32\""),
                 qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TestCliCommands)
#include "test_cli_commands.moc"

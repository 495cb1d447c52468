// tervox-cli import-use-cases, export-use-cases, holidays import and export,
// export-plan: files in and out through the command line, bad files refused
// with exit status 2 and nothing stored, outputs read by the real programs.

#include "external_programs.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <QtTest>

using namespace tervox;
using tervox::test::contentOf;
using tervox::test::ProcessRun;
using tervox::test::put;
using tervox::test::TestEnv;

namespace {

// Each run gets the test environment's --data-dir, so the CLI works on that data and database
// only.
ProcessRun cli(TestEnv& env, const QStringList& args)
{
    return tervox::test::runProcess(QStringLiteral(TERVOX_CLI),
                                    QStringList{"--data-dir", env.dataDir()} + args);
}

// The file goes into the data directory, and its path is returned for use as a command argument.
QString writeText(TestEnv& env, const QString& name, const QByteArray& bytes)
{
    const QString path = env.dataDir() + u'/' + name;
    put(path, bytes);
    return path;
}

int useCaseCount(TestEnv& env)
{
    return env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt();
}

// The input uses semicolons, a header in other letter case, a quoted name with doubled quotes and
// a semicolon, empty actor fields and mixed-case complexities. The expected export normalises all
// of these.
const QByteArray kUseCases =
    "Module;Name;Complexity;Simple actors;Average actors;Complex actors\r\n"
    "billing;Login;simple;1;;\r\n"
    "billing;\"Invoice; \"\"draft\"\"\";Average;0;2;0\r\n"
    "reports;<Monthly> & more;COMPLEX;0;0;1\r\n";

const char* kReadCalendar = R"(
import json, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
print(json.dumps([[e.decoded('dtstart').isoformat(), str(e['summary'])] for e in cal.walk('VEVENT')]))
)";

} // namespace

class TestInterchangeCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both Python's icalendar library and tj3 are needed, and either one missing fails the whole
    // class.
    void initTestCase()
    {
        for (const QString& missing :
             {tervox::test::missingPythonIcalendar(), tervox::test::missingTj3()})
            if (!missing.isEmpty()) QFAIL(qPrintable(missing));
    }

    void useCasesInAndOut()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        env.addProject("P2", "Copy");
        const QString in = writeText(env, "in.csv", kUseCases);
        ProcessRun run = cli(env, {"--json", "import-use-cases", "--project", "Billing", in});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8())["imported"].toInt(), 3);

        const QString out = env.dataDir() + "/out.csv";
        run = cli(env, {"export-use-cases", "--project", "Billing", out});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The export starts with a UTF-8 BOM and uses commas. It upper-cases the modules,
        // capitalises the complexity and writes empty actor counts as 0, while the quoting with
        // doubled quotes is kept.
        QCOMPARE(contentOf(out),
                 QByteArray("\xEF\xBB\xBFmodule,use case,complexity,simple actors,average actors,"
                            "complex actors\r\n"
                            "BILLING,Login,Simple,1,0,0\r\n"
                            "BILLING,\"Invoice; \"\"draft\"\"\",Average,0,2,0\r\n"
                            "REPORTS,<Monthly> & more,Complex,0,0,1\r\n"));

        // The export imported into an empty project gives the same figures.
        run = cli(env, {"import-use-cases", "--project", "Copy", out});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString figures = "SELECT Actors_UAW, UseCase_UAW, Total_UUCP, AUCP FROM "
                                "Report_UseCase WHERE Project_Id = ?";
        // The figures of the copy must equal those of the original, so the round trip loses
        // nothing.
        QCOMPARE(env.scalar(figures, {"P2"}), env.scalar(figures, {"P1"}));
        QCOMPARE(env.scalar(figures, {"P1"}).toDouble(), 8.0); // 1 simple, 2 average, 1 complex
    }

    void refusedRowsStoreNothing()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        const QString in = writeText(env, "bad.csv",
                                     kUseCases + "billing,LOGIN,Simple,1,0,0\r\n"
                                                 "billing;Nobody;Simple;0;0;0\r\n");
        const ProcessRun run = cli(env, {"import-use-cases", "--project", "Billing", in});
        QCOMPARE(run.status, 2);
        // Two of the five data rows are refused. Importing the other three would break the
        // all-or-nothing rule, so the count below must stay at 0.
        QCOMPARE(run.err, QStringLiteral("tervox-cli: ") + in +
                              ": 2 of 5 rows refused; nothing was imported\n"
                              "  Line 5: The row has 1 fields; the header has 6.\n"
                              "  Line 6: All actors can not be zero\n");
        QCOMPARE(useCaseCount(env), 0);
    }

    void useCaseCommandsRefuse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // clang-format off
        QTest::newRow("an unknown project") << QStringList{"import-use-cases", "--project", "Nope", "IN"} << "tervox-cli: no project named \"Nope\"\n";
        QTest::newRow("a file that is not there") << QStringList{"import-use-cases", "--project", "Billing", "MISSING"} << "There is no file";
        QTest::newRow("an export over the database itself") << QStringList{"export-use-cases", "--project", "Billing", "DB"} << "it is the database itself";
        QTest::newRow("a plan format that does not exist") << QStringList{"export-plan", "--project", "Billing", "--format", "xls", "OUT"} << "tervox-cli: --format must be mspdi or tjp\n";
        // clang-format on
    }
    void useCaseCommandsRefuse()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        // This row would write over the database file, which a server setup does not have.
        if (TestEnv::onServer() && args.contains("DB"))
            QSKIP("a server's database is no file to write over");
        TestEnv env;
        env.addProject("P1", "Billing");
        const QString in = writeText(env, "in.csv", kUseCases);
        // MISSING must be replaced before IN, because "MISSING" contains "IN". In the other order
        // it would become a mangled path.
        args.replaceInStrings("MISSING", env.dataDir() + "/missing.csv")
            .replaceInStrings("IN", in)
            .replaceInStrings("DB", env.databasePath())
            .replaceInStrings("OUT", env.dataDir() + "/out");
        const ProcessRun run = cli(env, args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // No refusal may leave use cases behind, not even the one whose input file is valid.
        QCOMPARE(useCaseCount(env), 0);
    }

    void holidaysInAndOut()
    {
        TestEnv env;
        // The New Year rule with COUNT=2 gives 2026 and 2027, and Christmas covers three days
        // because DTEND is exclusive. That makes five holidays in all.
        const QString ics = writeText(
            env, "in.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\n"
            "RRULE:FREQ=YEARLY;COUNT=2\r\nSUMMARY:New Year\\, \"first\"\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261224\r\nDTEND;VALUE=DATE:20261227\r\n"
            "SUMMARY:Christmas\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        ProcessRun run =
            cli(env, {"--json", "holidays", "import", ics, "--from", "2026", "--to", "2027"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8())["added"].toInt(), 5);
        // Importing the same file again adds nothing and reports the five holidays as already
        // held.
        run = cli(env, {"holidays", "import", ics, "--from", "2026", "--to", "2027"});
        QCOMPARE(run.out, QStringLiteral("0 holidays added, 5 already held (2026 to 2027)\n"));

        const QString out = env.dataDir() + "/out.ics";
        run = cli(env, {"holidays", "export", out});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        run = tervox::test::runProcess(tervox::test::kPython,
                                       {"-c", QString::fromUtf8(kReadCalendar), out});
        const QString newYear = QStringLiteral("New Year, \"first\"");
        const QJsonArray expected{
            QJsonArray{"2026-01-01", newYear}, QJsonArray{"2026-12-24", "Christmas"},
            QJsonArray{"2026-12-25", "Christmas"}, QJsonArray{"2026-12-26", "Christmas"},
            QJsonArray{"2027-01-01", newYear}};
        // Python reads the escaped comma back as a plain comma, and it lists the events in date
        // order.
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).array(), expected);
    }

    void holidayImportRefuses_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<QString>("says");
        const QByteArray daily =
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\n"
            "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // clang-format off
        QTest::newRow("a daily rule names its line") << daily << QStringList{} << "Line 4: RRULE:FREQ=DAILY cannot be read";
        // 60 bytes is 17 + 14 + 29, which ends exactly after the DTSTART line. The file is cut
        // inside the event, before its RRULE.
        QTest::newRow("a file cut off") << daily.left(60) << QStringList{} << "cut off";
        // Only --from is given here, so the refusal comes from that value alone.
        QTest::newRow("a year out of range") << daily << QStringList{"--from", "1800"} << "--from must be a year from 1900 to 2200";
        QTest::newRow("years the wrong way round") << daily << QStringList{"--from", "2030", "--to", "2026"} << "The years must run";
        // clang-format on
    }
    void holidayImportRefuses()
    {
        QFETCH(QByteArray, ics);
        QFETCH(QStringList, years);
        QFETCH(QString, says);
        TestEnv env;
        const QString path = writeText(env, "bad.ics", ics);
        const ProcessRun run = cli(env, QStringList{"holidays", "import", path} + years);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // A refused import stores no holidays at all.
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 0);
    }

    void planForSchedulers()
    {
        TestEnv env;
        // The name's <, " and > have to be escaped correctly in both the tjp and the XML output.
        env.addProject("P1", "Billing <\"North\">");
        env.exec("UPDATE project SET fmc_qv_estime = 120 WHERE fmc_qv_project_id = 'P1'");
        // The holiday is written straight into the table, so the export must pick it up from the
        // database.
        env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday, fmc_qv_holiday_desc) "
                 "VALUES ('2026-01-13', 'Company day')");
        const QString tjp = env.dataDir() + "/plan.tjp";
        ProcessRun run =
            cli(env, {"export-plan", "--project", "Billing <\"North\">", "--format", "tjp", tjp});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        run = tervox::test::runTj3(tjp, env.dataDir());
        // tj3 can exit with status 0 and still print errors, so its output is searched for "Error"
        // as well.
        QVERIFY2(run.status == 0 && !run.err.contains("Error"), qPrintable(run.out + run.err));
        QVERIFY(contentOf(tjp).contains("leaves holiday \"Company day\" 2026-01-13"));

        const QString xml = env.dataDir() + "/plan.xml";
        run =
            cli(env, {"export-plan", "--project", "Billing <\"North\">", "--format", "mspdi", xml});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // Every Task start element is counted. hasError is checked after the loop, so the whole
        // file must be well-formed XML, not just the part before the last task.
        QXmlStreamReader reader(contentOf(xml));
        int tasks = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Task")
                ++tasks;
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The phase plan with its eight phases, the detailed plan with a
        // summary of each phase's activities, and the 54 activities.
        QCOMPARE(tasks, 1 + 8 + 1 + 8 + 54);
    }
};

QTEST_GUILESS_MAIN(TestInterchangeCli)
#include "test_interchange_cli.moc"

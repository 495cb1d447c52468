// The evidence commands of tervox-cli on a real database: actual, history
// import, calibrate, range, sensitivity and the suggestion of ucp and
// estimate, with their JSON keys and their refusals (exit status 2).

#include "evidence_fixture.h"
#include "support/process_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

ProcessRun runCli(const TestEnv& env, const QStringList& args)
{
    // Puts --data-dir and the environment's data directory in front of the given arguments, so
    // every run uses this test's own database. Options that come first in args, such as "--json",
    // therefore still come before the command name.
    return runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", env.dataDir()} + args);
}

QJsonObject jsonOf(const ProcessRun& run)
{
    // A run that printed no JSON, or printed something other than an object, parses to a null
    // document, and its object() is empty. A missing key then fails the comparison that reads it,
    // instead of crashing the test.
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

bool near(double actual, double expected)
{
    // The tolerance is relative to the expected value, with a floor of 1e-9 when |expected| is
    // below 1. For example, 0.4 allows an error of 1e-9 and 104.5 allows 1.045e-7.
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// "status: first line of stderr" for a refused run.
QString refusal(const ProcessRun& run)
{
    // Only the first stderr line is kept, so a refusal compares as one string such as "2:
    // tervox-cli: no project named Nobody".
    return QStringLiteral("%1: %2").arg(run.status).arg(run.err.section(u'\n', 0, 0));
}

} // namespace

class TestEvidenceCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actualStoredShownReplacedAndCleared()
    {
        TestEnv env;
        env.addProject("P1", "Alpha");
        // The first stored actual carries a note. The replacing run gives none, so its JSON shows
        // note "" instead of keeping "first".
        runCli(env, {"actual", "--project", "Alpha", "--effort", "12", "--note", "first"});
        const ProcessRun replaced = runCli(env, {"--json", "actual", "--project", "Alpha",
                                                 "--effort", "14.5", "--completed", "2025-06-30"});
        // Without --effort or --clear the command only prints the stored actual. The text has no
        // note line because the replacement left the note empty.
        const ProcessRun shown = runCli(env, {"actual", "--project", "Alpha"});
        // After --clear, the JSON keeps id, name and project but sets effort, completed and note
        // to null. The row count compared below must be 0.
        const ProcessRun cleared =
            runCli(env, {"--json", "actual", "--project", "Alpha", "--clear"});
        // All four results are compared as one list, so a failure shows every output at once.
        QCOMPARE(QStringList({replaced.out, shown.out, cleared.out,
                              env.scalar("SELECT COUNT(*) FROM tmcqv_actuals").toString()}),
                 QStringList({"{\"completed\":\"2025-06-30\",\"effort\":14.5,\"id\":\"P1\","
                              "\"name\":\"Alpha\",\"note\":\"\",\"project\":\"Alpha\"}\n",
                              "project    Alpha\neffort     14.5 person days\n"
                              "completed  2025-06-30\n",
                              "{\"completed\":null,\"effort\":null,\"id\":\"P1\",\"name\":"
                              "\"Alpha\",\"note\":null,\"project\":\"Alpha\"}\n",
                              "0"}));
    }

    void actualRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("zero effort") << QStringList{"--effort", "0"} << "2: tervox-cli: The actual effort must be above 0 person days.";
        QTest::newRow("negative effort") << QStringList{"--effort", "-4"} << "2: tervox-cli: The actual effort must be above 0 person days.";
        QTest::newRow("an effort that is not a number") << QStringList{"--effort", "ten"} << "2: tervox-cli: --effort must be a number of person days: ten";
        // The value has the YYYY-MM-DD shape, but February has no 30th day, so the date itself
        // must be checked and not only its format.
        QTest::newRow("a date that is not one") << QStringList{"--effort", "4", "--completed", "2025-02-30"} << "2: tervox-cli: --completed needs a date YYYY-MM-DD, not \"2025-02-30\"";
        QTest::newRow("clear with an effort") << QStringList{"--effort", "4", "--clear"} << "2: tervox-cli: --clear takes no --effort, --completed or --note";
        // clang-format on
    }
    void actualRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        TestEnv env;
        env.addProject("P1", "Alpha");
        // The refusing arguments go after the project name. Each row appends its own options to
        // the same "actual --project Alpha" command.
        const ProcessRun run = runCli(env, QStringList{"actual", "--project", "Alpha"} + args);
        // The appended row count must be 0, which shows that a refused run writes nothing to
        // tmcqv_actuals.
        QCOMPARE(refusal(run) + u' ' + env.scalar("SELECT COUNT(*) FROM tmcqv_actuals").toString(),
                 expected + QStringLiteral(" 0"));
    }

    void unknownProjectIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("actual") << QStringList{"actual", "--project", "Nobody", "--effort", "3"};
        QTest::newRow("range") << QStringList{"range", "--project", "Nobody"};
        QTest::newRow("sensitivity") << QStringList{"sensitivity", "--project", "Nobody"};
    }
    void unknownProjectIsRefused()
    {
        QFETCH(QStringList, args);
        TestEnv env;
        // No project is added, so each of the three commands fails to find "Nobody" and gives the
        // same refusal.
        QCOMPARE(refusal(runCli(env, args)),
                 QStringLiteral("2: tervox-cli: no project named Nobody"));
    }

    void historyImport()
    {
        TestEnv env;
        QTemporaryDir dir;
        QFile good(dir.filePath("good.csv")), bad(dir.filePath("bad.csv"));
        QVERIFY(good.open(QIODevice::WriteOnly) && bad.open(QIODevice::WriteOnly));
        good.write("name;aucp;actual_days\nA;10;20\nB;20,5;41\n");
        bad.write("name,aucp,actual_days\nC,10,0\nD,x,3\n");
        good.close();
        bad.close();
        const ProcessRun imported = runCli(env, {"history", "import", good.fileName()});
        const ProcessRun refused = runCli(env, {"history", "import", bad.fileName()});
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out, QStringLiteral("Imported 2 history rows.\n"));
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.err, "tervox-cli: " + bad.fileName() +
                                  ": Nothing was imported: 2 lines are bad.\n"
                                  "  line 2: actual_days must be above 0: 0\n"
                                  "  line 3: aucp is not a number: \"x\"\n");
        // The count stays at the 2 good rows, because the bad file is refused as a whole and not
        // even its valid lines are stored.
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_history").toString(), QStringLiteral("2"));

        // (40 + 60) x 8240000000000000 x 1 is far beyond any project: once
        // written as 8.24E+17 and read back as 8.24, it was stored as such.
        QFile huge(dir.filePath("huge.csv"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The AUCP comes from parts: (uaw 40 + uucw 60) × tcf × ecf, which is 100 ×
        // 8240000000000000 × 1.
        huge.write("name,uaw,uucw,tcf,ecf,actual_days\nHuge,40,60,8240000000000000,1,10\n");
        huge.close();
        const ProcessRun tooLarge = runCli(env, {"history", "import", huge.fileName()});
        QCOMPARE(tooLarge.status, 2);
        // Only the start of the message is checked. The rest of the text is not fixed by this
        // test.
        QVERIFY2(tooLarge.err.contains("line 2: the adjusted use case points pass"),
                 qPrintable(tooLarge.err));
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_history").toString(), QStringLiteral("2"));
    }

    // Names are matched as project names are, letter case ignored: a file
    // naming a project twice is refused, and replacing stored rows is told.
    void historyImportOfNamesStoredBeforeOrRepeated()
    {
        TestEnv env;
        QTemporaryDir dir;
        auto file = [&](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            // qFatal stops the whole test run if the file cannot be opened or is written short, so
            // no later check runs on a partial file.
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("write");
            return f.fileName();
        };
        const QString first = file("first.csv", "name,aucp,actual_days\nAlpha,10,20\nBeta,5,5\n");
        const QString again =
            file("again.csv", "name,aucp,actual_days\nALPHA,1,1\nbeta,2,2\nC,3,3\n");
        // "A" and "a" are the same name with case ignored, so this file is refused as a whole.
        const QString twice = file("twice.csv", "name,aucp,actual_days\nA,1,1\na,2,2\n");
        const ProcessRun stored = runCli(env, {"history", "import", first});
        const ProcessRun replaced = runCli(env, {"--json", "history", "import", again});
        const ProcessRun refused = runCli(env, {"history", "import", twice});
        QCOMPARE(QStringList({stored.out, replaced.out,
                              QString::number(refused.status) + ": " + refused.err}),
                 QStringList({"Imported 2 history rows.\n",
                              "{\"file\":\"" + again + "\",\"imported\":3,\"replaced\":2}\n",
                              "2: tervox-cli: " + twice +
                                  ": Nothing was imported: 1 line is bad.\n"
                                  "  line 3: name \"a\" repeats line 2 (\"A\"), letter case "
                                  "ignored\n"}));
        // Three rows remain: Alpha and Beta replaced in place, plus C. The refused file added
        // none.
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_history").toString(), QStringLiteral("3"));
    }

    void calibrateJson_data()
    {
        QTest::addColumn<QString>("path"); // key, or key/method, or key/index
        QTest::addColumn<double>("expected");
        // clang-format off
        QTest::newRow("n") << "n" << 5.0;
        // Per the range test's comment, the five took 2, 2.5, 2, 2.5 and 4 days per AUCP, so their
        // productivities are 0.5, 0.4, 0.5, 0.4 and 0.25. Ratio of sums is total AUCP over total
        // days.
        QTest::newRow("ratio of sums") << "ratio_of_sums" << 11.0 / 27;
        QTest::newRow("through the origin") << "through_origin" << 31.0 / 74;
        // The median of 0.25, 0.4, 0.4, 0.5 and 0.5 is 0.4.
        QTest::newRow("median ratio") << "median_ratio" << 0.4;
        const double seK = std::sqrt(104625.0) / 31 / std::sqrt(3100.0);
        // 74/31 is the through-origin slope in days per AUCP. The higher slope bound turns into
        // the lower productivity, so index 0 takes the plus sign.
        QTest::newRow("interval low as a productivity") << "through_origin_ci95/0" << 1 / (74.0 / 31 + studentT4(0.975) * seK);
        QTest::newRow("interval high as a productivity") << "through_origin_ci95/1" << 1 / (74.0 / 31 - studentT4(0.975) * seK);
        // Hours per use case point are the hours per day divided by the productivity: 8 / (11/27)
        // = 8 × 27 / 11.
        QTest::newRow("ratio of sums in hours per point at 8 hours") << "h_per_ucp/ratio_of_sums" << 8 * 27.0 / 11;
        // At 0.4 AUCP/PD the predicted days per AUCP is 2.5. The relative errors against 2, 2.5,
        // 2, 2.5 and 4 are 0.25, 0, 0.25, 0 and 0.375, and their mean is 0.175.
        QTest::newRow("MMRE of the median") << "mmre/median_ratio" << 0.175;
        // At 31/74 the prediction is about 2.387 days per AUCP. That is within 25 % of 2 and 2.5,
        // but off by 40 % from 4, so 4 of 5 projects pass, giving 0.8.
        QTest::newRow("PRED(25) through the origin") << "pred25/through_origin" << 0.8;
        QTest::newRow("leave-one-out MMRE of the median") << "loo_mmre/median_ratio" << 7.0 / 30;
        // clang-format on
    }
    void calibrateJson()
    {
        QFETCH(QString, path);
        QFETCH(double, expected);
        TestEnv env;
        addFiveCompleted(env);
        const QJsonObject o = jsonOf(runCli(env, {"--json", "calibrate"}));
        const QStringList p = path.split(u'/');
        QJsonValue v = o.value(p.at(0));
        if (p.size() > 1)
            v = v.isArray() ? v.toArray().at(p.at(1).toInt()) : v.toObject().value(p.at(1));
        QVERIFY2(near(v.toDouble(), expected),
                 qPrintable(QStringLiteral("%1 instead of %2").arg(v.toDouble()).arg(expected)));
    }

    void calibrateRefusalsAndTypes()
    {
        TestEnv env;
        // This run happens before any completed project exists, so it must be refused.
        const ProcessRun none = runCli(env, {"calibrate"});
        addFiveCompleted(env);
        // The type is given in capitals, and the JSON "n" must still be 2, so the type filter
        // ignores letter case.
        const ProcessRun maintenance =
            runCli(env, {"--json", "calibrate", "--type", "MAINTENANCE"});
        const ProcessRun other = runCli(env, {"calibrate", "--type", "Research"});
        QCOMPARE(
            QStringList({refusal(none), QString::number(jsonOf(maintenance).value("n").toInt()),
                         refusal(other)}),
            QStringList({"2: tervox-cli: no completed projects to calibrate on", "2",
                         "2: tervox-cli: no completed projects of type Research"}));
    }

    void range_data()
    {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("p50");
        QTest::addColumn<double>("p80");
        // clang-format off
        // The five took 2, 2.5, 2, 2.5 and 4 days per AUCP: geometric mean
        // 100^(1/5), deviation of the logarithms 0.28301 (see the calibration
        // tests), a new project's spread 0.28301 x sqrt(1 + 1/5).
        QTest::newRow("five completed projects give the prediction interval") << true << "calibration" << 41.61 * std::pow(100.0, 0.2) << 41.61 * std::pow(100.0, 0.2) * std::exp(studentT4(0.8) * 0.28300927801197595 * std::sqrt(1.2));
        // These two values are the exact results expected from the worked example's productivity
        // when there is no calibration. They are compared through near(), not rounded.
        QTest::newRow("none give the three-point range of the productivity 3") << false << "three-point" << 14.14496513991593 << 15.586409451569683;
        // clang-format on
    }
    void range()
    {
        QFETCH(bool, completed);
        QFETCH(QString, method);
        QFETCH(double, p50);
        QFETCH(double, p80);
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        // Without completed projects, range falls back to the three-point method built on the
        // worked example's own productivity.
        if (completed) addFiveCompleted(env);
        const QJsonObject o = jsonOf(runCli(env, {"--json", "range", "--project", "Worked"}));
        // QJsonObject keeps its keys sorted, so this checks the exact set of keys the command
        // prints, not the order it writes them.
        QCOMPARE(o.keys(), QStringList({"interval80", "method", "n", "p50", "p80", "p90"}));
        QCOMPARE(o.value("method").toString(), method);
        // For the calibration row, P50 is 41.61 × 100^(1/5) ≈ 41.61 × 2.512 ≈ 104.5 person days.
        QVERIFY(near(o.value("p50").toDouble(), p50) && near(o.value("p80").toDouble(), p80));
    }

    // Three projects of 100 AUCP that took 20, 80 and 50 days: the worked
    // example's 41.61 AUCP at their geometric mean of 0.4309 days per AUCP
    // is 17.93 days, and the spread of their logarithms (0.705, so 0.814 for
    // a new project) puts the 80 % interval at e^(-/+ 1.886 x 0.814) times
    // that: from 3.9 to 83.2 days, never below 0.
    void rangeOfAWideHistoryStaysAboveZero()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        QTemporaryDir dir;
        QFile history(dir.filePath("history.csv"));
        QVERIFY(history.open(QIODevice::WriteOnly));
        history.write("name,aucp,actual_days\nF,100,20\nG,100,80\nH,100,50\n");
        history.close();
        // The import must succeed. Otherwise the range would not come from these three projects.
        QCOMPARE(runCli(env, {"history", "import", history.fileName()}).status, 0);
        const ProcessRun text = runCli(env, {"range", "--project", "Worked"});
        const QJsonObject o = jsonOf(runCli(env, {"--json", "range", "--project", "Worked"}));
        const QJsonArray interval = o.value("interval80").toArray();
        // The upper end of the 80 % interval, 83.2, is the same number as P90 here.
        QCOMPARE(text.out, QStringLiteral("project        Worked\n"
                                          "aucp           41.61\n"
                                          "range          P50 17.9 - P80 42.5 - P90 83.2 person "
                                          "days (from 3 completed projects)\n"
                                          "80 % interval  3.9 to 83.2 person days\n"));
        // 41.61 × 0.0928 ≈ 3.86, which prints as 3.9, and 41.61 × 2.0 ≈ 83.2. These match the text
        // output above.
        QVERIFY(near(interval.at(0).toDouble(), 41.61 * 0.09283209955378304) &&
                near(interval.at(1).toDouble(), 41.61 * 1.9999930437525597));
    }

    void rangeWithoutProductivityOrCalibrationIsRefused()
    {
        TestEnv env;
        // No completed projects are added, so there are fewer than 3 to calibrate on. The refusal
        // also states that the project has no productivity.
        addWorkedExample(env, "W1", "Worked", "3", 0);
        QCOMPARE(refusal(runCli(env, {"range", "--project", "Worked"})),
                 QStringLiteral("2: tervox-cli: Worked has no productivity and fewer than 3 "
                                "completed projects to go by"));
    }

    void sensitivityOfTheWorkedExample()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        const QJsonObject o = jsonOf(runCli(env, {"--json", "sensitivity", "--project", "Worked"}));
        const QJsonArray factors = o.value("factors").toArray();
        // The first factor listed is E6 with 14.71 and 13.03 days, the same swing that the rules
        // test computes for the worked example.
        QCOMPARE(QVariantList({o.keys(), o.value("effort").toDouble(), factors.size(),
                               factors.at(0).toObject().toVariantMap()}),
                 QVariantList({QStringList{"effort", "factors"}, 13.87, 21,
                               QVariantMap{{"factor", "E6"},
                                           {"description", "Stable Requirements"},
                                           {"rating", 3.0},
                                           {"effort_down", 14.71},
                                           {"effort_up", 13.03}}}));
    }

    void suggestion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("estimate of a project rated 3 throughout") << QStringList{"estimate", "--project", "Worked", "--suggest"} << "3" << "{\"count\":0,\"h_per_ucp\":20,\"productivity\":0.4,\"warning\":null}";
        // E1 to E6 count as poor below 3, and E7 and E8 only above 3. With every rating at 1 that
        // makes 6 poor conditions, which gives a warning and no figure.
        QTest::newRow("estimate of a project rated 1 throughout: six poor conditions") << QStringList{"estimate", "--project", "Worked", "--suggest"} << "1" << "{\"count\":6,\"h_per_ucp\":null,\"productivity\":null,\"warning\":\"This project is at high risk with this team and should be restructured before it is estimated.\"}";
        // --ef 2,2,2,… has E1 to E3 below 3, so 3 conditions are poor, giving 28 h/UCP. At 7 hours
        // a day that is 7 / 28 = 0.25.
        QTest::newRow("ucp with three poor conditions and a 7-hour day") << QStringList{"ucp", "--ef", "2,2,2,3,3,3,3,3", "--suggest"} << "3" << "{\"count\":3,\"h_per_ucp\":28,\"productivity\":0.25,\"warning\":null}";
        // clang-format on
    }
    void suggestion()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, rating);
        QFETCH(QString, expected);
        TestEnv env;
        addWorkedExample(env, "W1", "Worked", rating);
        if (args.first() == "ucp")
            env.exec("UPDATE tmcqv_settings SET fmc_qv_value = '7' WHERE fmc_qv_key = "
                     "'hours_per_day'");
        const QJsonObject o = jsonOf(runCli(env, QStringList{"--json"} + args));
        // The suggestion object is serialized compactly with its keys sorted, so the expected
        // strings list count, h_per_ucp, productivity and warning in that order.
        QCOMPARE(
            QString::fromUtf8(
                QJsonDocument(o.value("suggestion").toObject()).toJson(QJsonDocument::Compact)),
            expected);
    }
};

QTEST_GUILESS_MAIN(TestEvidenceCli)
#include "test_evidence_cli.moc"

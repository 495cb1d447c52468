// How tervox-cli takes what a script gives it: one rule for each kind of
// value (dates only as YYYY-MM-DD, numbers below 0 and empty counts refused
// with their range, no control characters in names), use cases checked alike
// whether they are stored or only counted, names kept unique on a change,
// projects found by name letter case aside, and the figures that scripts
// read back (the summary's effort, cost and dates) the same as the commands
// and the report that show them one by one.

#include "support/process_run.h"
#include "support/sample_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using namespace tervox::test;

namespace {

// Path of the built CLI, shared by every SampleFolder these tests create.
const QString kCli = QStringLiteral(TERVOX_CLI);
// Name of the project the tests expect every SampleFolder to hold; its id shows as BILL-01 in the
// summary.
const QString kProject = QStringLiteral("Billing System");

// Reads stdout as JSON and returns either an array or an object, so callers choose toArray or
// toObject. Output that does not parse gives a null document, which yields an empty object rather
// than a failure here.
QJsonValue jsonOf(const ProcessRun& r)
{
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The use case add of the sample, with `complexity` and `actors`.
QStringList useCaseAdd(const QString& complexity, const QString& actors)
{
    // Options are in the order use-case add takes them; rows change the module or the name by
    // replacing "Billing" or "Refund" in the list.
    return {"use-case", "add",    "--project",    kProject,   "--module", "Billing",
            "--name",   "Refund", "--complexity", complexity, "--actors", actors};
}

} // namespace

// Commands that are refused, or that only read, share one sample folder, so it is not rebuilt for
// every row.
class TestCliInputRules : public QObject {
    Q_OBJECT
    // Refusals run on one sample: a refused command changes nothing.
    std::unique_ptr<SampleFolder> refusing_;
private Q_SLOTS:
    // The shared sample is built once before the first test and removed after the last one at
    // cleanupTestCase.
    void initTestCase() { refusing_ = std::make_unique<SampleFolder>(kCli); }
    void cleanupTestCase() { refusing_.reset(); }

    // ucp once counted "simple" and "Huge" use cases in no class and took
    // 0,0,0 and 1000,0,0: what it counts is now what use-case add stores.
    void ucpTakesTheUseCasesUseCaseAddTakes_data()
    {
        QTest::addColumn<QString>("complexity");
        QTest::addColumn<QString>("actors");
        // Both commands must end their refusal with this text; it is left empty where only the
        // status is checked.
        QTest::addColumn<QString>("sheetMessage"); // both end with it; empty when none
        // The six counts in order: simple, average and complex actors, then simple, average and
        // complex use cases; empty means ucp must refuse.
        QTest::addColumn<QString>("counted");      // ucp's six counts when taken
        // clang-format off
        QTest::newRow("a class in small letters is that class") << "simple" << "1,0,0" << "" << "1 0 0 1 0 0";
        // "COMPLEX" with actors 0,2,1 gives actor counts 0 2 1 and one complex use case: "0 2 1 0
        // 0 1".
        QTest::newRow("a class in capitals is that class") << "COMPLEX" << "0,2,1" << "" << "0 2 1 0 0 1";
        // A class outside the sheet's choices, or no class at all, is refused by both commands.
        QTest::newRow("a class the sheet does not offer") << "Huge" << "1,0,0" << "" << "";
        QTest::newRow("no class") << "" << "1,0,0" << "" << "";
        QTest::newRow("no actor at all") << "Simple" << "0,0,0" << "All actors can not be zero" << "";
        // 1000 actors, a negative count, and the rows with messages are all refused by ucp as well
        // as by use-case add.
        QTest::newRow("a thousand actors, more than the box holds") << "Simple" << "1000,0,0" << "" << "";
        QTest::newRow("half an actor") << "Average" << "1.5,0,0" << "Only Integers allowed for Actors" << "";
        QTest::newRow("an empty count") << "Average" << ",1,0" << "Please Enter Integers" << "";
        QTest::newRow("a negative count") << "Average" << "-1,1,0" << "" << "";
        // clang-format on
    }
    void ucpTakesTheUseCasesUseCaseAddTakes()
    {
        QFETCH(QString, complexity);
        QFETCH(QString, actors);
        QFETCH(QString, sheetMessage);
        QFETCH(QString, counted);
        SampleFolder sample(kCli);
        // The same values reach both commands: use-case add takes them as separate options, and
        // ucp takes them as one comma list, for example "simple,1,0,0".
        const ProcessRun stored = sample.run(useCaseAdd(complexity, actors));
        const ProcessRun figured =
            sample.run({"--json", "ucp", "--use-case", complexity + u',' + actors});
        // Both commands must give the same status, which shows that accepting a use case follows
        // one rule for both.
        QCOMPARE(figured.status, stored.status);
        if (!counted.isEmpty()) {
            QCOMPARE(figured.status, 0);
            const QJsonObject f = jsonOf(figured).toObject();
            QStringList counts;
            // QJsonValue::toString returns an empty string for numbers, so this passes only if ucp
            // writes the counts as JSON strings.
            for (const char* key : {"actors_simple", "actors_average", "actors_complex",
                                    "usecases_simple", "usecases_average", "usecases_complex"})
                counts << f.value(QLatin1String(key)).toString();
            QCOMPARE(counts.join(u' '), counted);
            return;
        }
        // Every row without counts must be refused as bad input, on a single line.
        QCOMPARE(figured.status, 2);
        QCOMPARE(figured.err.count(u'\n'), 1);
        if (!sheetMessage.isEmpty()) {
            // Without --json, use-case add prints the sheet's message after the program prefix
            // only.
            QCOMPARE(stored.err, "tervox-cli: " + sheetMessage + "\n");
            // Under --json the failure is a JSON object on stderr.
            const QString message = QJsonDocument::fromJson(figured.err.toUtf8())
                                        .object()
                                        .value("error")
                                        .toObject()
                                        .value("message")
                                        .toString();
            // endsWith, because the JSON message may carry text before the colon and the sheet's
            // message.
            QVERIFY2(message.endsWith(": " + sheetMessage), qPrintable(figured.err));
        }
    }

    // A second "Create invoice" once came in by a change; its export then
    // failed to import.
    void aChangeKeepsUseCaseNamesUnique_data()
    {
        // number picks the use case to rename; an empty refusal means the change must be accepted.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("another use case's name in other letters") << "2" << "create INVOICE" << "Use Case Name Already exists";
        QTest::newRow("another use case's name with blanks around it") << "2" << " Create invoice " << "Use Case Name Already exists";
        // Renaming a use case to its own name in other letters is allowed, since it clashes only
        // with itself.
        QTest::newRow("its own name in other letters") << "1" << "create INVOICE" << "";
        QTest::newRow("a new name") << "2" << "Amend invoice" << "";
        // clang-format on
    }
    void aChangeKeepsUseCaseNamesUnique()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        SampleFolder sample(kCli);
        // Listing before and after the change lets a refusal prove that nothing was stored.
        const ProcessRun before = sample.run({"use-case", "list", "--project", kProject});
        const ProcessRun r = sample.run(
            {"use-case", "change", "--project", kProject, "--number", number, "--name", name});
        const ProcessRun after = sample.run({"use-case", "list", "--project", kProject});
        if (!refusal.isEmpty()) {
            QCOMPARE(r.err, "tervox-cli: " + refusal + "\n");
            QCOMPARE(r.status, 2);
            QCOMPARE(after.out, before.out);
            return;
        }
        QCOMPARE(r.status, 0);
        // For the row that renames use case 1, "create INVOICE" must show in the list, so the new
        // letter case is stored as given.
        QVERIFY2(after.out.contains(name), qPrintable(after.out));
    }

    // Every value a command takes is refused by the same rule, whichever
    // command takes it.
    void valuesAreTakenByOneRule_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Shared ending of every control-character refusal; each row puts the option's name in
        // front of it.
        const QString control =
            " holds a control character (a tab, a line break or the like), which names never do";
        // A valid team size, so the schedule rows are refused only because of their date.
        const QStringList plan{"--analysts", "1", "--programmers", "2"};
        // clang-format off
        QTest::newRow("a date with slashes to project add") << QStringList{"project", "add", "--id", "X", "--name", "X", "--start", "2026/01/05", "--end", "2026-02-01"} << "--start needs a date YYYY-MM-DD, not \"2026/01/05\"";
        // A positional date has no option name, so the message calls it "the holiday".
        QTest::newRow("a date with slashes to holidays add") << QStringList{"holidays", "add", "2026/01/05"} << "the holiday needs a date YYYY-MM-DD, not \"2026/01/05\"";
        QTest::newRow("a date with slashes to schedule") << QStringList{"schedule", "--effort", "10", "--start", "2026/01/05"} + plan << "--start needs a date YYYY-MM-DD, not \"2026/01/05\"";
        QTest::newRow("a date with slashes to project schedule") << QStringList{"project", "schedule", "--project", kProject, "--start", "2026/01/05"} + plan << "--start needs a date YYYY-MM-DD, not \"2026/01/05\"";
        QTest::newRow("a date with slashes to actual") << QStringList{"actual", "--project", kProject, "--effort", "40", "--completed", "2026/01/05"} << "--completed needs a date YYYY-MM-DD, not \"2026/01/05\"";
        // Month and day need two digits each, so 2026-1-5 is refused.
        QTest::newRow("a date without its leading zeros") << QStringList{"holidays", "add", "2026-1-5"} << "the holiday needs a date YYYY-MM-DD, not \"2026-1-5\"";
        QTest::newRow("a date with a time") << QStringList{"holidays", "add", "2026-01-05T10:00"} << "the holiday needs a date YYYY-MM-DD, not \"2026-01-05T10:00\"";
        // The ranges differ: productivity's value must be above 0, while ucp's --productivity
        // accepts 0.
        QTest::newRow("a negative productivity, once an unknown option") << QStringList{"productivity", "--project", kProject, "-1"} << "the productivity must be above 0, not \"-1\"";
        QTest::newRow("a negative productivity to ucp") << QStringList{"ucp", "--productivity", "-2"} << "--productivity must be 0 or above, not \"-2\"";
        // 2147483647 is the largest 32-bit int, the upper end for team counts.
        QTest::newRow("a negative count of analysts") << QStringList{"schedule", "--effort", "10", "--start", "2026-01-05", "--analysts", "-1", "--programmers", "2"} << "--analysts must be a whole number from 0 to 2147483647";
        // An empty count is refused with the same range message instead of being read as 0.
        QTest::newRow("an empty count of programmers, once saved as 0") << QStringList{"project", "schedule", "--project", kProject, "--start", "2026-03-02", "--analysts", "1", "--programmers", ""} << "--programmers must be a whole number from 0 to 2147483647";
        QTest::newRow("a negative effort") << QStringList{"schedule", "--effort", "-5", "--start", "2026-01-05"} + plan << "--effort must be from 0 to 1000000 person days";
        QTest::newRow("a negative rate") << QStringList{"cost-item", "add", "--description", "Disk", "--rate", "-5"} << "--rate must be 0 or above, not \"-5\"";
        // --item takes "name,quantity", and the whole value is quoted back in the message.
        QTest::newRow("a negative quantity") << QStringList{"costing", "set", "--project", kProject, "--cost-per-day", "400", "--item", "Travel,-1"} << "--item: the quantity must be 0 or above, not \"Travel,-1\"";
        QTest::newRow("a tab in a use case name") << useCaseAdd("Simple", "1,0,0").replaceInStrings("Refund", "Refund\tpayment") << "--name" + control;
        QTest::newRow("a line break in a module") << useCaseAdd("Simple", "1,0,0").replaceInStrings("Billing", "Bill\ning") << "--module" + control;
        QTest::newRow("a line break in a changed name") << QStringList{"use-case", "change", "--project", kProject, "--number", "1", "--name", "Create\ninvoice"} << "--name" + control;
        QTest::newRow("a line break in a note") << QStringList{"actual", "--project", kProject, "--effort", "40", "--note", "late\nagain"} << "--note" + control;
        QTest::newRow("a tab in the organisation's name") << QStringList{"organisation", "set", "--name", "Riverside\tLtd"} << "--name" + control;
        QTest::newRow("a tab in the organisation's address") << QStringList{"organisation", "set", "--name", "Riverside", "--address", "Mill\tLane"} << "--address" + control;
        QTest::newRow("an escape in a cost item") << QStringList{"cost-item", "add", "--description", "Disk\x1b", "--rate", "5"} << "--description" + control;
        // U+2028 is refused too, so the rule covers Unicode line separators, not only ASCII
        // control codes.
        QTest::newRow("a line separator in a model's module") << QStringList{"import-model", "--project", kProject, "--module", QString("A") + QChar(0x2028) + "B", "model.puml"} << "--module" + control;
        // clang-format on
    }
    void valuesAreTakenByOneRule()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Refused commands run on the shared sample, which is why each of them must change
        // nothing.
        const ProcessRun r = refusing_->run(args);
        QCOMPARE(r.err, "tervox-cli: " + message + "\n");
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
    }

    // The address is the one value that may keep a line break; a tab in it is still refused, as a
    // row above shows.
    void anAddressKeepsItsLineBreaks()
    {
        SampleFolder sample(kCli);
        const ProcessRun r = sample.run({"--json", "organisation", "set", "--name", "Riverside",
                                         "--address", "12 Mill Lane\nRS1"});
        QCOMPARE(r.status, 0);
        QCOMPARE(jsonOf(sample.run({"--json", "organisation", "show"}))
                     .toObject()
                     .value("address")
                     .toString(),
                 QStringLiteral("12 Mill Lane\nRS1"));
    }

    // Found as the names' uniqueness rule compares them; a project of exactly
    // the name given goes first.
    void projectsAreFoundByNameLetterCaseAside_data()
    {
        // Each row runs once with the exact name and once with other letter case in place of %P.
        QTest::addColumn<QStringList>("args"); // %P stands for the name
        // clang-format off
        QTest::newRow("estimate") << QStringList{"--json", "estimate", "--project", "%P"};
        QTest::newRow("use-case list") << QStringList{"use-case", "list", "--project", "%P"};
        QTest::newRow("costing show") << QStringList{"costing", "show", "--project", "%P"};
        QTest::newRow("range") << QStringList{"--json", "range", "--project", "%P"};
        QTest::newRow("actual") << QStringList{"actual", "--project", "%P"};
        QTest::newRow("project show") << QStringList{"project", "show", "--project", "%P"};
        QTest::newRow("schedule show") << QStringList{"schedule", "show", "--project", "%P"};
        // clang-format on
    }
    void projectsAreFoundByNameLetterCaseAside()
    {
        QFETCH(QStringList, args);
        const auto named = [&](const QString& name) {
            // args is copied before replaceInStrings, which changes the list in place; without the
            // copy the second call would find no %P.
            return refusing_->run(QStringList(args).replaceInStrings("%P", name));
        };
        const ProcessRun exact = named(kProject);
        QCOMPARE(exact.status, 0);
        const ProcessRun other = named("billing SYSTEM");
        // The other letter case must print no error and exactly the same stdout as the exact name.
        QCOMPARE(other.err, QString());
        QCOMPARE(other.out, exact.out);
    }

    void anExactNameGoesFirst()
    {
        // BS-2 has one use case and the sample project has eight, so the count listed shows which
        // project was chosen.
        SampleFolder sample(kCli);
        // Another program registered a name that differs in letter case only.
        sample.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, "
                    "fmc_et_est_tech) VALUES ('BS-2', 'BILLING SYSTEM', 'Use Case Points')");
        sample.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                    "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                    "fmc_qv_actors_average, fmc_qv_actors_complex) VALUES ('BS-2', 'OTHER', "
                    "'Only one', 'Simple', 1, 0, 0)");
        const auto listed = [&](const QString& name) {
            return jsonOf(sample.run({"--json", "use-case", "list", "--project", name}))
                .toArray()
                .size();
        };
        // An exact match picks BS-2 even though the sample project was registered first.
        QCOMPARE(listed("BILLING SYSTEM"), 1);
        // With the sample's exact name its eight use cases are listed, not BS-2's one.
        QCOMPARE(listed(kProject), 8);
        QCOMPARE(listed("billing system"), 8); // the first registered
    }

    // The summary a script reads: every project's effort, cost and dates,
    // each the figure the command that shows it alone prints.
    void theSummaryCarriesCostAndEndDate()
    {
        // A second project, Portal, gets one simple use case but no productivity and no costing,
        // so its effort and cost stay empty.
        SampleFolder sample(kCli);
        QCOMPARE(sample
                     .run({"project", "add", "--id", "P-2", "--name", "Portal", "--start",
                           "2026-02-02", "--end", "2026-02-27"})
                     .status,
                 0);
        QCOMPARE(sample
                     .run({"use-case", "add", "--project", "Portal", "--module", "Web", "--name",
                           "Sign in", "--complexity", "Simple", "--actors", "1,0,0"})
                     .status,
                 0);
        const QJsonArray rows = jsonOf(sample.run({"--json", "summary"})).toArray();
        // The sample project comes first and Portal second, and the comparisons below depend on
        // that order.
        QCOMPARE(rows.size(), 2);
        const QJsonObject billing = rows.at(0).toObject();
        const QJsonObject portal = rows.at(1).toObject();
        // The summary's cost must equal costing show's project_cost. Each older key (prjid,
        // prjname, tech, pd) carries the same value as its newer one.
        const QJsonObject costing =
            jsonOf(sample.run({"--json", "costing", "show", "--project", kProject})).toObject();
        // clang-format off
        QCOMPARE(billing, (QJsonObject{{"id", "BILL-01"}, {"prjid", "BILL-01"}, {"name", kProject}, {"prjname", kProject}, {"technique", "Use Case Points"}, {"tech", "Use Case Points"}, {"size", "70.63"}, {"effort", "35.32"}, {"pd", "35.32"}, {"cost", costing.value("project_cost")}, {"end", "2026-01-30"}}));
        // No productivity: no effort, as estimate says; never costed: no cost.
        QCOMPARE(portal, (QJsonObject{{"id", "P-2"}, {"prjid", "P-2"}, {"name", "Portal"}, {"prjname", "Portal"}, {"technique", "Use Case Points"}, {"tech", "Use Case Points"}, {"size", "5.04"}, {"effort", QJsonValue()}, {"pd", QJsonValue()}, {"cost", QJsonValue()}, {"end", "2026-02-27"}}));
        // clang-format on
        QCOMPARE(jsonOf(sample.run({"--json", "estimate", "--project", "Portal"}))
                     .toObject()
                     .value("effort"),
                 QJsonValue());
        // SkipEmptyParts drops blank lines: index 0 is the header and index 2 is Portal's row.
        const QStringList text = sample.run({"summary"}).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(text.value(0).simplified(),
                 QStringLiteral("Id Name Technique Size Effort Cost End"));
        // simplified collapses the column padding, so Portal's empty effort and cost leave 5.04
        // next to 2026-02-27.
        QCOMPARE(text.value(2).simplified(),
                 QStringLiteral("P-2 Portal Use Case Points 5.04 2026-02-27"));
    }

    void theSummaryShowsTheColumnsAskedFor_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // On success this is the first line of text, or under --json the first row's compact JSON;
        // on failure it is stderr.
        QTest::addColumn<QString>("shown"); // the first row, or the message
        // clang-format off
        QTest::newRow("two columns as text") << QStringList{"summary", "--columns", "name,cost"} << 0 << "Name Cost";
        QTest::newRow("the start date") << QStringList{"summary", "--columns", "id,start"} << 0 << "Id Start";
        // Asking for pd shows the effort column with both of its keys; QJsonObject sorts keys, so
        // "effort" comes before "pd".
        QTest::newRow("an old key names its column, which keeps both keys") << QStringList{"--json", "summary", "--columns", "pd"} << 0 << "{\"effort\":\"35.32\",\"pd\":\"35.32\"}";
        // A column asked for twice appears once.
        QTest::newRow("a column named twice is shown once") << QStringList{"--json", "summary", "--columns", "end,end"} << 0 << "{\"end\":\"2026-01-30\"}";
        // An unknown name is refused, and the message lists the eight accepted columns.
        QTest::newRow("an unknown column") << QStringList{"summary", "--columns", "id,price"} << 2 << "tervox-cli: --columns takes id,name,technique,size,effort,cost,start,end, not \"price\"";
        // clang-format on
    }
    void theSummaryShowsTheColumnsAskedFor()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, shown);
        const ProcessRun r = refusing_->run(args);
        QCOMPARE(r.status, status);
        if (status != 0) {
            QCOMPARE(r.err.trimmed(), shown);
            return;
        }
        // Under --json the first row is serialised compactly, which gives the sorted key order in
        // the expected strings.
        if (args.contains("--json"))
            QCOMPARE(QJsonDocument(jsonOf(r).toArray().first().toObject())
                         .toJson(QJsonDocument::Compact),
                     shown.toUtf8());
        else
            QCOMPARE(r.out.section(u'\n', 0, 0).simplified(), shown);
    }

    // One cost for one project wherever it is shown: a cost per day of 0
    // once showed 2500 in the costing while the report priced the effort at 0.
    void theCostIsTheSameEverywhere_data()
    {
        // costPerDay is written directly into the database with SQL; an empty value leaves the
        // sample as it is costed.
        QTest::addColumn<QString>("costPerDay"); // stored as a number; empty: as costed
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("projectCost");
        // clang-format off
        QTest::newRow("as the sample is costed") << "" << "400" << "16528.00";
        // At 0 a day the labour part is 0, so only the 2400.00 remains.
        QTest::newRow("at 0 a day, stored by an earlier version") << "0" << "0" << "2400.00";
        // clang-format on
    }
    void theCostIsTheSameEverywhere()
    {
        QFETCH(QString, costPerDay);
        QFETCH(QString, shown);
        QFETCH(QString, projectCost);
        // The macro's first argument names the pdftotext program used at the end to read the
        // report back.
        TERVOX_REQUIRE_PROGRAM(pdftotext, "pdftotext", "poppler-utils");
        SampleFolder sample(kCli);
        // The UPDATE has no WHERE clause, so it sets the rate on every project row.
        if (!costPerDay.isEmpty()) sample.exec("UPDATE project SET fmc_qv_pd_cost = " + costPerDay);
        const QJsonObject costing =
            jsonOf(sample.run({"--json", "costing", "show", "--project", kProject})).toObject();
        // A stored rate of 0 must show as 0 and not be replaced by another figure.
        QCOMPARE(costing.value("cost_per_pd").toString(), shown);
        QCOMPARE(costing.value("project_cost").toString(), projectCost);
        const QJsonArray summary = jsonOf(sample.run({"--json", "summary"})).toArray();
        // The summary's cost for the first project must match the costing.
        QCOMPARE(summary.first().toObject().value("cost").toString(), projectCost);
        const QString pdf = sample.filePath("cost.pdf");
        QCOMPARE(sample.run({"report", "cost", "--project", kProject, "--pdf", pdf}).status, 0);
        // -layout keeps the report's columns in place, and "-" sends the text to stdout.
        const ProcessRun text = runProcess(pdftotext, {"-layout", pdf, "-"});
        QVERIFY2(text.out.contains("Total project Cost") && text.out.contains(projectCost),
                 qPrintable(text.out));
        // The figure 2500 must not appear anywhere in the report.
        QVERIFY(!text.out.contains("2500"));
    }
};

QTEST_GUILESS_MAIN(TestCliInputRules)
#include "test_cli_input_rules.moc"

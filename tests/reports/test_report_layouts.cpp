// The four report layouts over their data, drawn on a recording device:
// what is printed where, page numbers, grouping and empty values.

#include "recording_device.h"
#include "reports/cost_report_data.h"
#include "reports/report_data.h"
#include "reports/report_layouts.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Technique name passed to projectSummaryReport and projectDetailReport; the summary test also
// expects this same text to be drawn on the page.
const QString kUcp = QStringLiteral("Use Case Points");
// Offset added to a control's left position to give the x at which its text is drawn. Tests
// compare positions against kMargin plus a control offset, so this value has to match the margin
// the layouts use.
constexpr double kMargin = 1440;

// Inserts a company row with an empty address. A report draws this name in its header only when
// such a row exists, as the no-organisation case checks.
void addOrganisation(TestEnv& env, const QString& name)
{
    env.exec("INSERT INTO Tmcqv_CompanyDetails (fmc_qv_companyname, fmc_qv_address) VALUES (?, '')",
             {name});
}

// Inserts fixed figures for one project; only the required effort varies. The values are stored as
// given, not computed, and the tests look for them formatted. For example, Total_UUCP 204 is
// Actors_UAW 14 plus UseCase_UAW 190.
void addFigures(TestEnv& env, const QString& id, double effort)
{
    env.exec("INSERT INTO Report_UseCase (Project_Id, Actors_Simple, Actors_Avg, Actors_Complex, "
             "UseCase_Simple, UseCase_Avg, UseCase_Complex, Actors_UAW, UseCase_UAW, Total_UUCP, "
             "Tech_Factors, Envi_Factors, AUCP, Product, Effort_Req) "
             "VALUES (?, 1, 2, 3, 4, 5, 6, 14, 190, 204, 0.96, 1.04, 202.6128, 20, ?)",
             {id, effort});
}

// Inserts one use case with complexity Simple and actor counts 1, 0 and 2. The module value is
// what the detailed report groups by.
void addUseCase(TestEnv& env, const QString& id, const QString& module, const QString& name)
{
    env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
             "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
             "fmc_qv_actors_average, fmc_qv_actors_complex) VALUES (?, ?, ?, 'Simple', 1, 0, 2)",
             {id, module, name});
}

// Saves a costing as the costing window stores it: ten rows, empty ones as
// "", 0 and 0.
void saveCosting(TestEnv& env, const QString& name, double perDay,
                 const QList<std::tuple<QString, double, double>>& items)
{
    // Cost per person day. The cost report multiplies it by the effort on its effort line.
    env.exec("UPDATE project SET fmc_qv_pd_cost = ? WHERE fmc_qv_project_name = ?", {perDay, name});
    // All ten slots are written, so a slot with no item is explicitly cleared. Items past the
    // tenth are never stored.
    for (int k = 1; k <= 10; ++k) {
        const bool used = k <= items.size();
        // %1 becomes the slot number, giving column names fmc_qv_cost1 to fmc_qv_cost10 and
        // likewise for quantity and unit rate.
        env.exec(QStringLiteral("UPDATE project SET fmc_qv_cost%1 = ?, fmc_qv_qt%1 = ?, "
                                "fmc_qv_utrt%1 = ? WHERE fmc_qv_project_name = ?")
                     .arg(k),
                 {used ? std::get<0>(items[k - 1]) : QString(),
                  used ? std::get<1>(items[k - 1]) : 0.0, used ? std::get<2>(items[k - 1]) : 0.0,
                  name});
    }
}

// The texts drawn within the column of control `name`, top to bottom.
QStringList linesInColumnOf(const Drawing& d, const report::Layout& layout, const QString& name)
{
    // The search runs over every section without stopping, so if two controls share the name, the
    // last one found wins.
    const report::Control* control = nullptr;
    for (const report::Section& section : layout.sections)
        for (const report::Control& c : section.controls)
            if (c.name == name) control = &c;
    // qFatal aborts the whole test run instead of failing one check, since no column can be
    // measured without the control.
    if (!control) qFatal("no control %s", qPrintable(name));
    QList<DrawnText> texts;
    // Only page 1 counts. The column runs from one unit left of the control's left edge up to, but
    // not including, its right edge.
    for (const DrawnText& t : d.texts)
        if (t.page == 1 && t.at.x() >= layout.margin + control->left - 1 &&
            t.at.x() < layout.margin + control->left + control->width)
            texts << t;
    // A stable sort keeps the drawing order of texts on the same y, so pieces of one line stay in
    // the order they were drawn.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.at.y() < b.at.y(); });
    QStringList lines;
    for (const DrawnText& t : texts)
        lines << t.text;
    return lines;
}

// Replaces every value `from` in the report data; how many there were.
int replaceValue(report::RecordSet& set, const QString& from, const QString& to)
{
    int replaced = 0;
    for (report::Record& record : set.records) {
        for (QVariant& value : record.values) {
            // Compares the QVariant against a QString, so only values equal to that text are
            // replaced.
            if (value == from) {
                value = to;
                ++replaced;
            }
        }
        // Descends into nested record sets, so values in child records, such as grouped rows, are
        // replaced and counted too.
        for (report::RecordSet& child : record.children)
            replaced += replaceValue(child, from, to);
    }
    return replaced;
}

// Builds the cost report in two steps. prepareCostReport looks up the project by name, and its
// projectId and organisation feed costEstimationReport.
report::ReportJob costJob(TestEnv& env, const QString& name)
{
    const CostReportSource source = must(prepareCostReport(env.db(), name));
    return must(
        report::costEstimationReport(env.db(), source.projectId, source.organisation, name));
}

} // namespace

class TestReportLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Three rows: one with sized figures, one with NULL size and effort, and one with a zero size.
    void summaryPrintsOneLinePerRowWithFiguresInTwoDecimals()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.exec(
            "INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname, fmcqv_tech, "
            "fmcqv_size, fmcqv_pd) VALUES ('P1', 'Alpha', 'Use Case Points', 202.6128, 10.125),"
            "('P2', 'Beta', 'LOC', NULL, NULL), ('P3', 'Gamma', 'Task Based Estimation', 0, 7)");
        QString error;
        const Drawing d = draw(must(report::allProjectsReport(env.db(), "Acme Estimators")));
        QVERIFY(error.isEmpty());
        // Three lines and the header fit on a default page.
        QCOMPARE(d.pages, 1);

        // The header: organisation, title, date; then one line per row.
        QVERIFY(d.find("Acme Estimators"));
        QVERIFY(d.find("Summery Report Of All Project Estimates"));
        QVERIFY(d.find("1/2/26"));
        // Each name is drawn at the same x, 288 past the margin, and lower than the one before, so
        // rows come out in the order inserted.
        const QStringList names{"Alpha", "Beta", "Gamma"};
        double previous = 0;
        for (const QString& name : names) {
            const auto t = d.find(name);
            QVERIFY2(t, qPrintable(name));
            QCOMPARE(t->at.x(), kMargin + 288);
            QVERIFY(t->at.y() > previous);
            previous = t->at.y();
        }
        // Size and effort right-aligned in their columns, with two decimals;
        // empty values print nothing.
        QVERIFY(d.find("202.61"));
        // An effort of 10.125 is expected to print as "10.12".
        QVERIFY(d.find("10.12"));
        QVERIFY(d.find("0.00"));
        QVERIFY(d.find("7.00"));
        // Only Gamma's zero size gives "0.00"; Beta's NULL size and effort give no text at all.
        QCOMPARE(d.count("0.00"), 1);
        const auto beta = d.find("Beta");
        // Every text on Beta's line must be its name or its technique, which proves the NULLs drew
        // nothing.
        for (const DrawnText& t : d.texts)
            if (t.at.y() == beta->at.y())
                QVERIFY2(t.text == "Beta" || t.text == "LOC", qPrintable(t.text));
        const auto size = d.find("202.61");
        QVERIFY(qAbs(size->at.y() - d.find("Alpha")->at.y()) < 1);
        // The size lies inside the column that starts 4032 past the margin and is 1152 wide.
        QVERIFY(size->at.x() > kMargin + 4032 && size->at.x() < kMargin + 4032 + 1152);
    }

    void summaryOverTwoPagesRepeatsItsColumnHeadingsAndCountsPages()
    {
        TestEnv env;
        for (int i = 1; i <= 4; ++i)
            env.exec("INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname, fmcqv_tech, "
                     "fmcqv_size, fmcqv_pd) VALUES (?, ?, 'LOC', 1, 1)",
                     {QString("P%1").arg(i), QString("Project %1").arg(i)});
        QString error;
        // Room for the headers and three lines on the first page.
        const Drawing d =
            draw(must(report::allProjectsReport(env.db(), "Org")), QSizeF(11906, 6400));
        QCOMPARE(d.pages, 2);
        // The column heading repeats on each page, while the report title prints on the first page
        // only.
        QCOMPARE(d.textsOn(1).count("Project Name"), 1);
        QCOMPARE(d.textsOn(2).count("Project Name"), 1);
        QVERIFY(d.find("Summery Report Of All Project Estimates", 1));
        QVERIFY(!d.find("Summery Report Of All Project Estimates", 2));
        QVERIFY(d.find("Project 3", 1));
        QVERIFY(d.find("Project 4", 2));
        // "1 of 2" on the first page and "2 of 2" on the second.
        for (int page = 1; page <= 2; ++page) {
            const auto number = d.find(QString::number(page), page);
            const auto of = d.find("of", page);
            QVERIFY(number && of);
            QVERIFY(number->at.x() < of->at.x());
            QCOMPARE(d.textsOn(page).count("2"), page == 2 ? 2 : 1);
        }
    }

    void projectSummaryShowsItsHeaderAndFigures_data()
    {
        QTest::addColumn<bool>("withFigures");
        QTest::addColumn<bool>("withOrganisation");
        // The second row leaves P1 without figures, so only the header can print.
        QTest::newRow("a project with its figures") << true << true;
        QTest::newRow("a project never shown on the sheet prints its header only") << false << true;
        QTest::newRow("without an organisation the project still prints") << true << false;
    }
    void projectSummaryShowsItsHeaderAndFigures()
    {
        QFETCH(bool, withFigures);
        QFETCH(bool, withOrganisation);
        TestEnv env;
        if (withOrganisation) addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        env.addProject("P2", "Beta");
        if (withFigures) addFigures(env, "P1", 10.125);
        // P2 always has figures with effort 99. Since "99.00" must never appear, the report reads
        // only P1's row.
        addFigures(env, "P2", 99);
        QString error;
        const report::ReportJob job = must(report::projectSummaryReport(env.db(), kUcp, "P1"));
        QVERIFY(error.isEmpty());
        QCOMPARE(job.layout.caption, QString("REPORT ON USE CASE POINTS"));
        const Drawing d = draw(job);
        QCOMPARE(d.pages, 1);
        QVERIFY(d.find("Page 1 Of"));
        QVERIFY(d.find("Summary Estimate of Project : "));
        QVERIFY(d.find("Alpha"));
        QVERIFY(d.find("Use Case Points"));
        QCOMPARE(bool(d.find("Acme Estimators")), withOrganisation);
        // The project name sits 3312 past the margin.
        QCOMPARE(d.find("Alpha")->at.x(), kMargin + 3312);
        // Figure captions such as "Actors" are drawn only when the project has figures.
        QCOMPARE(bool(d.find("Actors")), withFigures);
        QCOMPARE(bool(d.find("Person Days")), withFigures);
        QVERIFY(!d.find("99.00"));
        if (withFigures) {
            // Counts and weights in general form, factors and effort in "0.00".
            for (const char* figure :
                 {"1", "2", "6", "14", "190", "204", "0.96", "1.04", "202.61", "20.00", "10.12"})
                QVERIFY2(d.find(figure), figure);
            QVERIFY(d.find("10.12")->at.y() > d.find("202.61")->at.y());
        }
    }

    // Module order follows insertion, not the alphabet: Billing comes before Accounts, and "Send
    // reminder", inserted after Accounts, still joins Billing.
    void detailedReportGroupsUseCasesByModuleInTheOrderStored()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        addFigures(env, "P1", 12);
        addUseCase(env, "P1", "Billing", "Raise invoice");
        addUseCase(env, "P1", "Accounts", "Open account");
        addUseCase(env, "P1", "Billing", "Send reminder");
        env.addProject("P2", "Beta");
        // A Billing use case of another project must not leak into P1's groups.
        addUseCase(env, "P2", "Billing", "Not of this project");
        QString error;
        const report::ReportJob job = must(report::projectDetailReport(env.db(), kUcp, "P1"));
        QVERIFY(error.isEmpty());
        const Drawing d = draw(job);
        // Three use cases in two modules give two module headings.
        QCOMPARE(d.count("Module Name :"), 2);
        QVERIFY(!d.find("Not of this project"));
        const double billing = d.find("Billing")->at.y();
        const double accounts = d.find("Accounts")->at.y();
        // Each use case lies between its own module heading and the next one.
        QVERIFY(billing < accounts);
        for (const char* useCase : {"Raise invoice", "Send reminder"}) {
            const auto t = d.find(useCase);
            QVERIFY2(t && t->at.y() > billing && t->at.y() < accounts, useCase);
        }
        QVERIFY(d.find("Open account")->at.y() > accounts);
        // The figures above the modules, with counts as whole numbers.
        QVERIFY(d.find("Detailed Estimate of Project :"));
        // The figures block with effort 12 is drawn above the first module.
        QVERIFY(d.find("12.00")->at.y() < billing);
        QVERIFY(d.find("204.00"));
        QVERIFY(d.find("Page 1 Of"));
    }

    void costReportPrintsTheSavedCostingWithAmountsAndTotal()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        addFigures(env, "P1", 10);
        // One item, Server: quantity 2 at 150, cost 50 per person day.
        saveCosting(env, "Alpha", 50, {{"Server", 2, 150}});
        const report::ReportJob job = costJob(env, "Alpha");
        QCOMPARE(job.layout.caption, QString("REPORT ON PROJECT COSTING"));
        const Drawing d = draw(job);
        QCOMPARE(d.pages, 1);
        for (const char* text : {"Acme Estimators", "Cost Estimation Report", "Alpha", "Page 1 Of",
                                 "Cost Item", "Quantity", "Unit Rate", "Amount"})
            QVERIFY2(d.find(text), text);
        // Effort line: effort, cost per person day, cost of effort.
        const auto effort = d.find("Estimated Effort");
        QVERIFY(effort);
        // Effort 10 times 50 per day gives a cost of effort of 500.00, all on the effort line.
        for (const char* text : {"10", "50", "500.00"})
            QVERIFY2(qAbs(d.find(text)->at.y() - effort->at.y()) < 1, text);
        const auto server = d.find("Server");
        QCOMPARE(server->at.x(), kMargin + 144);
        // The Server amount is 2 × 150 = 300.00, drawn on the item's line.
        QVERIFY(qAbs(d.find("300.00")->at.y() - server->at.y()) < 1);
        QVERIFY(qAbs(d.find("150")->at.y() - server->at.y()) < 1);
        // The nine unused slots each print an amount of "0.00".
        QCOMPARE(d.count("0.00"), 9);
        // Each of the nine unused slots prints "0" for both quantity and unit rate, giving 18.
        QCOMPARE(d.count("0"), 18);
        // The total, 500 + 300 = 800.00, is drawn no more than 100 above its label.
        QVERIFY(d.find("800.00")->at.y() > d.find("Total project Cost")->at.y() - 100);
    }

    void aProjectNeverCostedPrintsNoAmountsAndNoTotal()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        addFigures(env, "P1", 10);
        const Drawing d = draw(costJob(env, "Alpha"));
        // The effort still prints, but with no costing saved, no decimal amount and no "0" may
        // appear anywhere.
        QVERIFY(d.find("10"));
        QVERIFY(d.find("Total project Cost"));
        for (const DrawnText& t : d.texts)
            QVERIFY2(!t.text.contains('.') && t.text != "0", qPrintable(t.text));
    }

    // A text wider than its box is fitted into it, never printed over its
    // neighbours: the longest cost item and project name the windows allow,
    // and a module name beside its label.
    void longTextsStayWithinTheirBoxes_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("the cost report") << "cost";
        QTest::newRow("the detailed report") << "detail";
        QTest::newRow("the project summary") << "summary";
    }
    void longTextsStayWithinTheirBoxes()
    {
        QFETCH(QString, report);
        TestEnv env;
        // A long organisation name, a 50-character name and cost item, and large figures stress
        // every box the three reports share.
        addOrganisation(env, "Acme Estimators and Planners of Large Projects Ltd");
        const QString name = QString(50, u'W');
        env.addProject("P1", name);
        addFigures(env, "P1", 12345.67);
        addUseCase(env, "P1", QString(50, u'M'), QString(25, u'W'));
        saveCosting(env, name, 123456.78, {{QString(50, u'W'), 999, 99999.99}, {"Server", 2, 150}});
        QString error;
        const report::ReportJob job =
            report == "cost"     ? costJob(env, name)
            : report == "detail" ? must(report::projectDetailReport(env.db(), kUcp, "P1"))
                                 : must(report::projectSummaryReport(env.db(), kUcp, "P1"));
        QVERIFY(error.isEmpty());
        // collisions() lists texts drawn over each other or past an edge; it must be empty.
        QCOMPARE(draw(job).collisions(), QStringList());
    }

    // A caption wider than its box prints smaller before a word is broken:
    // "Environmental Factor" in a box narrower than "Environmental" at the
    // caption's size.
    void captionsBreakBetweenWordsOnly_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("the project summary's environmental factor") << "summary" << "lblEnviFactors" << QStringList{"Environmental", "Factor"};
        QTest::newRow("the detailed report's environmental factor") << "detail" << "lblEnviFactors" << QStringList{"Environmental", "Factor"};
        QTest::newRow("the technical factors") << "summary" << "lblTechFactors" << QStringList{"Technical", "Factors"};
        QTest::newRow("the effort in three lines") << "detail" << "lblEffort" << QStringList{"Effort", "Required in", "Person Days"};
        // clang-format on
    }
    void captionsBreakBetweenWordsOnly()
    {
        QFETCH(QString, report);
        QFETCH(QString, label);
        QFETCH(QStringList, lines);
        TestEnv env;
        env.addProject("P1", "Alpha");
        addFigures(env, "P1", 10);
        addUseCase(env, "P1", "Billing", "Raise invoice");
        const report::ReportJob job =
            report == "detail" ? must(report::projectDetailReport(env.db(), kUcp, "P1"))
                               : must(report::projectSummaryReport(env.db(), kUcp, "P1"));
        // The caption's lines are found in the label's column on page 1.
        const QStringList column = linesInColumnOf(draw(job), job.layout, label);
        const qsizetype at = column.indexOf(lines.first());
        // The expected lines must follow one another, starting where the first one appears; on
        // failure, the whole column is shown.
        QVERIFY2(at >= 0 && column.mid(at, lines.size()) == lines, qPrintable(column.join(" | ")));
    }

    // A name longer than a page's room: the summary's growing name field
    // takes the room down to the page's foot, a word wider than the column
    // breaks between its characters at the smallest size, and the last line
    // ends in an ellipsis; nothing is printed past the edge or over another
    // text, and the next project follows.
    void aNameLongerThanAPageEndsAtTheFootWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("name");
        // Many short words, or one 20000-character word that has to break between characters.
        QTest::newRow("words") << QString("word ").repeated(4000);
        QTest::newRow("one word") << QString(20000, u'x');
    }
    void aNameLongerThanAPageEndsAtTheFootWithAnEllipsis()
    {
        QFETCH(QString, name);
        TestEnv env;
        // P2 checks that a project still follows after the overflowing name.
        env.exec("INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname, fmcqv_tech) "
                 "VALUES ('P1', ?, 'Use Case Points'), ('P2', 'Next', 'Use Case Points')",
                 {name});
        const report::ReportJob job = must(report::allProjectsReport(env.db(), "Acme"));
        const Drawing d = draw(job);
        // The name's lines, below the column's heading.
        const QStringList column =
            linesInColumnOf(d, job.layout, "txtfmcqv_prjname").mid(1).filter(name.left(1));
        // The three facts are compared together, so a failure shows all of them: no collisions, a
        // final ellipsis (U+2026) and the next project.
        QCOMPARE(QStringList({d.collisions().join(", "), column.last().right(1),
                              d.find("Next") ? "Next" : "no next project"}),
                 QStringList({"", QString(QChar(0x2026)), "Next"}));
        // Every line but the last is the name's text in order.
        QString printed = column.mid(0, column.size() - 1).join(QString());
        // More than 20 lines shows that the field grew down the page.
        QVERIFY(column.size() > 20 && QString(name).remove(u' ').startsWith(printed.remove(u' ')));
    }

    // A one-line box given a million characters: the text is measured in
    // pieces (one measure of it all overflows and said it fitted), so it is
    // cut in its box at the smallest size. The name is put into the report's
    // data, as a server's index refuses to store it.
    void aMillionCharactersAreCutInAOneLineBox()
    {
        TestEnv env;
        env.addProject("P1", "Alpha");
        addFigures(env, "P1", 10);
        report::ReportJob job = must(report::projectSummaryReport(env.db(), kUcp, "P1"));
        // The long name is put into the already-built job data, replacing every "Alpha" value.
        QVERIFY(replaceValue(job.data, "Alpha", QString("word ").repeated(200000)) > 0);
        const Drawing d = draw(job);
        QStringList cut;
        for (const DrawnText& t : d.texts)
            if (t.text.startsWith("word")) cut << t.text;
        // The whole text must come out as a single cut piece, under 100 characters and ending in
        // an ellipsis.
        QCOMPARE(cut.size(), 1);
        QVERIFY2(cut.first().size() < 100 && cut.first().endsWith(QChar(0x2026)),
                 qPrintable(cut.first().left(100)));
        QCOMPARE(d.collisions(), QStringList());
    }

    void aGrowingFieldPushesTheControlsBelowItDown()
    {
        TestEnv env;
        const QString longName =
            "The Amalgamated Federation of Estimators, Planners and Costing Analysts";
        // A layout with no data, so only its fixed captions are drawn.
        report::ReportJob job{report::allProjectsSummaryLayout(), {}};
        // A caption long enough to wrap inside Label5's box.
        job.layout.setLabelCaption("Section4", "Label5", longName);
        const Drawing wrapped = draw(job);
        job.layout.setLabelCaption("Section4", "Label5", "Acme");
        const Drawing single = draw(job);
        const double title = single.find("Summery Report Of All Project Estimates")->at.y();
        // The wrapped caption pushes both the title and the column headings lower than with a
        // one-line caption.
        QVERIFY(wrapped.find("Summery Report Of All Project Estimates")->at.y() > title);
        QVERIFY(wrapped.find("Project Name")->at.y() > single.find("Project Name")->at.y());
        // The long caption is never found as one text, which shows it was split over lines.
        QVERIFY(!wrapped.find(longName)); // drawn on more than one line
    }
};

// Runs every test slot of TestReportLayouts as the program's entry point.
QTEST_MAIN(TestReportLayouts)
#include "test_report_layouts.moc"

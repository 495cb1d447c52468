// The report dialog and the cost report command, driven as the user does,
// with the preview windows they open.

#include "common/numbers.h"
#include "costing/frm_cost_estimation.h"
#include "recording_device.h"
#include "reports/cost_report.h"
#include "reports/frm_report.h"
#include "reports/report_preview.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// The address is left empty; the tests only look for the organisation name at the head of the
// drawn reports.
void addOrganisation(TestEnv& env, const QString& name)
{
    env.exec("INSERT INTO Tmcqv_CompanyDetails (fmc_qv_companyname, fmc_qv_address) VALUES (?, '')",
             {name});
}

// The UUCP and AUCP values are the same for every project, so projects are told apart by effort
// alone, e.g. 11 printed as "11.00".
void addFigures(TestEnv& env, const QString& id, double effort)
{
    env.exec("INSERT INTO Report_UseCase (Project_Id, Total_UUCP, AUCP, Effort_Req) "
             "VALUES (?, 10, 20, ?)",
             {id, effort});
}

// Every use case is added as Simple; the tests only look for the module and use case names.
void addUseCase(TestEnv& env, const QString& id, const QString& module, const QString& name)
{
    env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
             "fmc_qv_Usecase_Desc, fmc_qv_complexity) VALUES (?, ?, ?, 'Simple')",
             {id, module, name});
}

// Collects the item texts in index order, so the comparisons check order as well as content.
QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Draws the preview's job onto the recording device and returns only the texts placed on page 1.
QStringList drawnTexts(const ReportPreview* preview)
{
    return draw(preview->job()).textsOn(1);
}

} // namespace

class TestReportWindows : public QObject {
    Q_OBJECT

    struct Dialog {
        // env is declared before w, so the dialog is destroyed first and the environment whose
        // context it holds outlives it.
        TestEnv env;
        std::unique_ptr<Frm_Report> w;
        // Opening is a separate step, so a test can fill the database before the dialog reads it.
        void open() { w = std::make_unique<Frm_Report>(env.context()); }
        QComboBox* list(const char* name) { return w->findChild<QComboBox*>(name); }
        void generate()
        {
            // The click starts generation; summaryRebuilt then waits for the summary table to be
            // rebuilt before the test inspects the result.
            QTest::mouseClick(w->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
            QVERIFY(summaryRebuilt(w.get()));
        }
        // Previews are found by the object name of their layout, such as "DataReport9" for the
        // summary.
        ReportPreview* preview(const char* layout) { return w->findChild<ReportPreview*>(layout); }
    };

private Q_SLOTS:
    void opensOnTheSummaryOfAllProjectsAndGeneratesIt()
    {
        Dialog d;
        addOrganisation(d.env, "Acme Estimators");
        d.env.addProject("P1", "Alpha");
        // 10.125 is an exact tie in binary; the expected "10.12" shows the tie is not rounded up.
        addFigures(d.env, "P1", 10.125);
        d.open();
        QCOMPARE(d.w->windowTitle(), QString("Report Generation"));
        // The dialog opens on the summary entry, so both project lists start disabled and empty.
        QCOMPARE(itemsOf(d.list("cmb_projTech")),
                 QStringList({"Summery Of All Projects", "Use Case Points"}));
        QCOMPARE(d.list("cmb_projTech")->currentIndex(), 0);
        for (const char* name : {"cmb_projName", "cmb_ProjIndividualName"}) {
            QVERIFY(!d.list(name)->isEnabled());
            QCOMPARE(d.list(name)->count(), 0);
        }
        QVERIFY(d.w->findChild<QPushButton*>("cmdOk")->isEnabled());

        d.generate();
        // No prompt means generation passed its checks and went straight to the preview.
        QVERIFY(d.env.prompter.prompts.isEmpty());
        ReportPreview* preview = d.preview("DataReport9");
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QString("Summery Report of All project Estimates"));
        // The summary table was rebuilt first, so the project shows its effort.
        const QStringList texts = drawnTexts(preview);
        // "10.12" only appears if the summary table was rebuilt from Report_UseCase before
        // drawing.
        for (const char* text : {"Acme Estimators", "Alpha", "Use Case Points", "10.12"})
            QVERIFY2(texts.contains(text), text);
        // The dialog stays open for the next report.
        QVERIFY(d.w->findChild<QPushButton*>("cmdOk")->isEnabled());
    }

    void choosingUseCasePointsOffersItsProjects_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("reportTypes");
        // clang-format off
        QTest::newRow("no project of that technique leaves both lists empty") << QStringList{} << QStringList{};
        // Beta is added before Alpha, so this row shows the list follows stored order, not
        // alphabetical order.
        QTest::newRow("its projects in the order stored, with both report types") << QStringList{"Beta", "Alpha"} << QStringList{"Summary Report", "Detailed Report"};
        // clang-format on
    }
    void choosingUseCasePointsOffersItsProjects()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, reportTypes);
        Dialog d;
        // Each project's id is the first letter of its name, giving "B" and "A" for the
        // two-project row.
        for (const QString& name : projects)
            d.env.addProject(name.left(1), name);
        // A lines-of-code project is present in every row and must never appear among the Use Case
        // Points projects.
        d.env.addProject("G", "Gamma", "LOC");
        d.open();
        // Index 1 is "Use Case Points", the second entry in the technique list.
        d.list("cmb_projTech")->setCurrentIndex(1);
        QVERIFY(d.list("cmb_projName")->isEnabled());
        QVERIFY(d.list("cmb_ProjIndividualName")->isEnabled());
        QCOMPARE(itemsOf(d.list("cmb_projName")), projects);
        QCOMPARE(itemsOf(d.list("cmb_ProjIndividualName")), reportTypes);
        // An empty combo box reports -1; otherwise the first item is preselected.
        QCOMPARE(d.list("cmb_projName")->currentIndex(), projects.isEmpty() ? -1 : 0);
        QCOMPARE(d.list("cmb_ProjIndividualName")->currentIndex(), reportTypes.isEmpty() ? -1 : 0);
    }

    void generatingWithoutAProjectAsksForOne()
    {
        Dialog d;
        d.open();
        // No project exists at all, so the project list is empty when generate is clicked.
        d.list("cmb_projTech")->setCurrentIndex(1);
        d.generate();
        QCOMPARE(d.env.prompter.prompts.size(), 1);
        QCOMPARE(d.env.prompter.prompts[0].kind, Prompt::Information);
        QCOMPARE(d.env.prompter.prompts[0].title, QString("Information"));
        QCOMPARE(d.env.prompter.prompts[0].text, QString("Select Project Name from the list"));
        QVERIFY(!d.w->findChild<ReportPreview*>());
    }

    void eachGenerationShowsTheChosenProject_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("layout");
        // clang-format off
        QTest::newRow("the detailed report") << "Detailed Report" << "DataReport6";
        QTest::newRow("the summary report") << "Summary Report" << "DataReport3";
        // clang-format on
    }
    void eachGenerationShowsTheChosenProject()
    {
        QFETCH(QString, reportType);
        QFETCH(QString, layout);
        Dialog d;
        addOrganisation(d.env, "Acme Estimators");
        d.env.addProject("P1", "Alpha");
        d.env.addProject("P2", "Beta");
        addFigures(d.env, "P1", 11);
        addFigures(d.env, "P2", 22);
        addUseCase(d.env, "P1", "Billing", "Raise invoice");
        addUseCase(d.env, "P2", "Accounts", "Open account");
        d.open();
        d.list("cmb_projTech")->setCurrentIndex(1);
        // setCurrentText selects the item whose text matches, picking the layout for this row.
        d.list("cmb_ProjIndividualName")->setCurrentText(reportType);

        d.generate();
        // Alpha is the first stored project and is preselected, so the first preview shows Alpha
        // and its effort 11.
        ReportPreview* first = d.preview(qPrintable(layout));
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QString("REPORT ON USE CASE POINTS"));
        QVERIFY(drawnTexts(first).contains("Alpha"));
        QVERIFY(drawnTexts(first).contains("11.00"));

        // Choosing Beta and generating again must update the open preview, not open another one.
        d.list("cmb_projName")->setCurrentText("Beta");
        d.generate();
        ReportPreview* second = d.preview(qPrintable(layout));
        QCOMPARE(second, first); // the same window, showing the new choice
        const QStringList texts = drawnTexts(second);
        QVERIFY(texts.contains("Beta"));
        QVERIFY(texts.contains("22.00"));
        QVERIFY(!texts.contains("Alpha"));
        // Use case names are printed only by the detailed layout, DataReport6.
        QCOMPARE(texts.contains("Open account"), layout == "DataReport6");
        QVERIFY(d.env.prompter.prompts.isEmpty());
    }

    void insideTheMainWindowThePreviewIsOneMoreChildWindow()
    {
        TestEnv env;
        QMdiArea area;
        // The dialog is created without a parent; addSubWindow hands it to the area, which deletes
        // it.
        auto* dialog = new Frm_Report(env.context());
        area.addSubWindow(dialog)->show();
        area.show();
        QPushButton* generate = dialog->findChild<QPushButton*>("cmdOk");
        // A double click still yields one preview, because a second generation reuses the open
        // preview window.
        QTest::mouseClick(generate, Qt::LeftButton);
        QTest::mouseClick(generate, Qt::LeftButton);
        QVERIFY(summaryRebuilt(dialog));
        QStringList windows;
        for (QMdiSubWindow* sub : area.subWindowList())
            windows << sub->widget()->objectName();
        // The dialog's sub-window has no object name, hence the empty string before the one
        // preview.
        QCOMPARE(windows, QStringList({"", "DataReport9"}));
        // The preview opened by generation becomes the active sub-window.
        QCOMPARE(area.activeSubWindow()->windowTitle(),
                 QString("Summery Report of All project Estimates"));
    }

    void costReportRefusesAMissingOrUnknownProject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no project chosen") << "  " << "No project selected";
        QTest::newRow("a name no project has") << "Nobody" << "Wrong Project Name";
        // clang-format on
    }
    void costReportRefusesAMissingOrUnknownProject()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestEnv env;
        env.addProject("P1", "Alpha");
        ConClass con(&env.database());
        // The connection must be open before costreport_print runs its queries.
        QVERIFY(con.conopen(nullptr));
        QWidget host;
        // A refused print returns false after one information prompt, titled "Tervox" unlike the
        // dialog's "Information".
        QVERIFY(!costreport_print(env.context(), con, name, &host));
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts[0].kind, Prompt::Information);
        QCOMPARE(env.prompter.prompts[0].title, QString("Tervox"));
        QCOMPARE(env.prompter.prompts[0].text, message);
        QVERIFY(!host.findChild<ReportPreview*>());
        // A refusal writes nothing to Report_costing.
        QCOMPARE(env.scalar("SELECT count(*) FROM Report_costing").toInt(), 0);
    }

    void printingTwoProjectsKeepsOnlyTheSecondsRow()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        env.addProject("P2", "Beta");
        addFigures(env, "P1", 10);
        addFigures(env, "P2", 4);
        // With no WHERE clause, every project gets a cost of 50 per unit of effort.
        env.exec("UPDATE project SET fmc_qv_pd_cost = 50");
        ConClass con(&env.database());
        QVERIFY(con.conopen(nullptr));
        QWidget host;
        QVERIFY(costreport_print(env.context(), con, "Alpha", &host));
        QVERIFY(costreport_print(env.context(), con, "Beta", &host));
        // The second print replaces the first print's row, leaving one row, for P2.
        QCOMPARE(env.scalar("SELECT count(*) FROM Report_costing").toInt(), 1);
        QCOMPARE(env.scalar("SELECT fmc_qv_project_id FROM Report_costing").toString(),
                 QString("P2"));
        // Both prints share one DataReport15 preview under the host, which now shows Beta.
        const QList<ReportPreview*> previews = host.findChildren<ReportPreview*>("DataReport15");
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews[0]->windowTitle(), QString("REPORT ON PROJECT COSTING"));
        const QStringList texts = drawnTexts(previews[0]);
        // Beta's effort 4 at 50 gives the expected cost of effort 200.00.
        for (const char* text : {"Acme Estimators", "Beta", "4", "50", "200.00"})
            QVERIFY2(texts.contains(text), text);
        QVERIFY(!texts.contains("Alpha"));
    }

    void theCostingWindowPrintsWhatWasSavedNotItsUnsavedEdits()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        addFigures(env, "P1", 10);
        env.exec("UPDATE project SET fmc_qv_pd_cost = 50");
        frm_cost_estimation costing(env.context());
        QVERIFY(summaryRebuilt(&costing));
        // Typing 60 and recalculating shows 60 × 10 = 600.00 in the window, but nothing is saved.
        costing.findChild<QLineEdit*>("txt_cost_pd")->setText("60");
        costing.effortcost_calc();
        QCOMPARE(costing.findChild<QLineEdit*>("txt_cost_eff")->text(), QString("600.00"));
        // Printing uses the saved cost of 50, so the report shows 500.00 and none of the unsaved
        // figures.
        QTest::mouseClick(costing.findChild<QPushButton*>("cmd_prntcost"), Qt::LeftButton);
        QVERIFY(summaryRebuilt(&costing));
        const auto* preview = costing.findChild<ReportPreview*>("DataReport15");
        QVERIFY(preview);
        const QStringList texts = drawnTexts(preview);
        QVERIFY(texts.contains("50"));
        QVERIFY(texts.contains("500.00"));
        QVERIFY(!texts.contains("60"));
        QVERIFY(!texts.contains("600.00"));
    }
    // Another program on the same file (tervox-cli) changes the shown
    // project's estimate while the costing window is open: the window follows
    // within a second, with the program's own figure, and its report prints
    // the effort and cost of effort the window shows.
    void theCostingWindowFollowsAnotherProgramAndPrintsWhatItShows()
    {
        TestEnv env;
        addOrganisation(env, "Acme Estimators");
        env.addProject("P1", "Alpha");
        env.exec("UPDATE project SET fmc_qv_pd_cost = 100");
        // Listening starts before the other program writes, so its changes reach this process
        // while the window is open.
        must(env.database().listen());
        // Runs tervox-cli on the same data directory; the returned run gives the status, output
        // and error text.
        auto cli = [&](const QStringList& args) {
            return runProcess(TERVOX_CLI,
                              withTestDatabase(QStringList{"--data-dir", env.dataDir()} + args));
        };
        // This local lambda hides the file-level addUseCase; it always adds a Complex use case in
        // module M of Alpha.
        auto addUseCase = [&](const QString& name) {
            const ProcessRun run =
                cli({"use-case", "add", "--project", "Alpha", "--module", "M", "--name", name,
                     "--complexity", "Complex", "--actors", "1,1,1"});
            QVERIFY2(run.status == 0, qPrintable(run.err));
        };
        addUseCase("Pay");
        // A productivity of 20 is set before the window opens, and the next check requires a
        // positive effort.
        const ProcessRun rated = cli({"productivity", "--project", "Alpha", "20"});
        QVERIFY2(rated.status == 0, qPrintable(rated.err));
        frm_cost_estimation costing(env.context());
        QVERIFY(summaryRebuilt(&costing));
        auto* effort = costing.findChild<QLineEdit*>("txt_pd");
        // The effort shown before the second use case, used to detect when the window has picked
        // up the change.
        const QString before = effort->text();
        QVERIFY2(valueOf(before) > 0, qPrintable(before));

        addUseCase("Refund");
        // Polls for up to 2000 ms until the shown effort differs from the saved text.
        QTRY_VERIFY_WITH_TIMEOUT(effort->text() != before, 2000);
        const ProcessRun estimate = cli({"--json", "estimate", "--project", "Alpha"});
        QVERIFY2(estimate.status == 0, qPrintable(estimate.err));
        // The program's own estimate, read from the "effort" field of its JSON output as text.
        const QString current =
            QJsonDocument::fromJson(estimate.out.toUtf8()).object().value("effort").toString();
        QCOMPARE(valueOf(effort->text()), valueOf(current));
        const QString costOfEffort = costing.findChild<QLineEdit*>("txt_cost_eff")->text();
        // The cost of effort is the effort times the cost of 100, rounded half-even to two places.
        QCOMPARE(valueOf(costOfEffort), roundHalfEven(valueOf(current) * 100, 2));

        QTest::mouseClick(costing.findChild<QPushButton*>("cmd_prntcost"), Qt::LeftButton);
        QVERIFY(summaryRebuilt(&costing));
        const auto* preview = costing.findChild<ReportPreview*>("DataReport15");
        QVERIFY(preview);
        const QStringList texts = drawnTexts(preview);
        // The report must carry exactly the texts the window shows; on failure all drawn texts are
        // listed, joined by "|".
        QVERIFY2(texts.contains(effort->text()), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(costOfEffort), qPrintable(texts.join('|')));
    }
};

// A full application object is needed because the tests create and click widgets.
QTEST_MAIN(TestReportWindows)
#include "test_report_windows.moc"

// The evidence windows driven through their widgets: the calibration window's
// table, methods, scatter plot, project view and "Apply to project", and the
// actual effort window.

#include "evidence/chart_widgets.h"
#include "evidence/frm_actual_effort.h"
#include "evidence/frm_calibrate.h"
#include "evidence_fixture.h"
#include "reports/report_preview.h"
#include "support/widget_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Collects the text in column c of each top-level row, top to bottom. Child rows are not read, and
// an empty tree gives an empty list.
QStringList column(QTreeWidget* list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

} // namespace

// Each slot builds its own TestEnv and window, so no database rows or prompter answers carry over
// from one case to the next.
class TestEvidenceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calibrationWindowShowsTheHistoryAndItsFit()
    {
        TestEnv env;
        // The five completed projects give the calibration its history. The worked example W1 is
        // the open project that the calibration is applied to.
        addFiveCompleted(env);
        addWorkedExample(env, "W1", "Worked");
        frm_calibrate w(env.context());
        w.resize(1200, 700);
        w.show();
        auto* methods = w.findChild<QTreeWidget*>("lvw_methods");
        auto* projects = w.findChild<QTreeWidget*>("lvw_projects");
        auto* scatter = w.findChild<ScatterPlot*>("pic_scatter");
        // The screenshot is taken before any method is picked, so it shows the first choice,
        // through the origin.
        saveScreenshot(&w, "calibrate-productivity.png");
        // Through the origin is chosen first: its relative errors are 6/31,
        // 7/155, 6/31, 7/155 and 25/62.
        QCOMPARE(QVariantList({column(methods, 1), column(projects, 6), column(projects, 7),
                               w.findChild<QLabel*>("lbl_interval")->text(),
                               scatter->data().observations.size(), *scatter->data().k}),
                 QVariantList({QStringList{"0.407 AUCP/PD (19.6 h/UCP)",
                                           "0.419 AUCP/PD (19.1 h/UCP)", "0.4 AUCP/PD (20 h/UCP)"},
                               QStringList{"0.5", "0.4", "0.5", "0.4", "0.25"},
                               QStringList{"19.4 %", "4.5 %", "19.4 %", "4.5 %", "40.3 %"},
                               "95 % confidence interval through the origin: 0.344 to 0.536 "
                               "AUCP/PD",
                               5, 74.0 / 31}));
        // Choosing the median shows its errors and draws its line.
        methods->setCurrentItem(methods->topLevelItem(2));
        // The median method is the third row, with k = 2.5 person days per AUCP. That is 1/2.5 =
        // 0.4 AUCP/PD, or 8 / 0.4 = 20 h/UCP. Through the origin has k = 74/31 ≈ 2.387, and 31/74
        // ≈ 0.419 AUCP/PD. A project at 0.5 then has a relative error of (0.5 - 0.4) / 0.4 = 25 %.
        QCOMPARE(QVariantList({column(projects, 7), *scatter->data().k}),
                 QVariantList({QStringList{"25.0 %", "0.0 %", "25.0 %", "0.0 %", "37.5 %"}, 2.5}));
    }

    // With no completed projects there is nothing to calibrate, so the suggestion comes from the
    // rule (0.4 AUCP/PD). The figures line divides 41.61 AUCP by a productivity of 3 to get 13.87
    // person days.
    void projectViewShowsSuggestionRangeAndTornado()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        frm_calibrate w(env.context());
        w.findChild<QComboBox*>("cmb_project")->setCurrentText("Worked");
        // Index 1 is the project view. It is selected before the screenshot so the picture shows
        // the suggestion, the range and the tornado.
        w.findChild<QTabWidget*>("tab_evidence")->setCurrentIndex(1);
        w.resize(1000, 800);
        saveScreenshot(&w, "calibrate-project-view.png");
        const auto& tornado = w.findChild<TornadoChart*>("pic_tornado")->data();
        QCOMPARE(QStringList({w.findChild<QLabel*>("lbl_figures")->text(),
                              w.findChild<QLabel*>("lbl_suggestion")->text(),
                              w.findChild<QLabel*>("lbl_range")->text(),
                              tornado->factors.first().factor}),
                 QStringList({"AUCP 41.61, productivity 3 AUCP/PD, effort 13.87 person days",
                              "Suggested: 0.4 AUCP/PD (20 h/UCP), 0 of 8 conditions poor",
                              "P50 14.1 - P80 15.6 - P90 16.4 person days (three-point, from the "
                              "productivity)",
                              "E6"}));
    }

    // Each row gives the answer to the confirmation and the expected Product, effort and prompter
    // messages.
    void applyToProjectStoresAsTheSheetDoes_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QVariantList>("expected"); // Product, Effort_Req, messages
        // 0.419 AUCP/PD: 41.61 / 0.419 = 99.31 person days, recounted as the
        // sheet recounts when its productivity box is left.
        // clang-format off
        QTest::newRow("confirmed: stored and recounted") << true << QVariantList{0.419, 99.31, QStringList{"Apply the productivity 0.419 AUCP/PD (Through the origin) to Worked?", "Worked now has the productivity 0.419 AUCP/PD and an effort of 99.31 person days."}};
        // When the answer is cancel, Product keeps the worked example's 3. Effort_Req stays empty
        // and reads 0 through COALESCE, and only the question appears among the messages.
        QTest::newRow("cancelled: nothing changes") << false << QVariantList{3.0, 0.0, QStringList{"Apply the productivity 0.419 AUCP/PD (Through the origin) to Worked?"}};
        // clang-format on
    }
    void applyToProjectStoresAsTheSheetDoes()
    {
        QFETCH(bool, confirmed);
        QFETCH(QVariantList, expected);
        TestEnv env;
        addFiveCompleted(env);
        addWorkedExample(env, "W1", "Worked");
        // The answer has to be queued before the click, because the confirmation is asked while
        // the Apply click is being handled.
        env.prompter.answer(confirmed);
        frm_calibrate w(env.context());
        // The project has to be chosen before Apply, because that choice decides which project's
        // row is updated.
        w.findChild<QComboBox*>("cmb_project")->setCurrentText("Worked");
        QTest::mouseClick(w.findChild<QPushButton*>("cmd_apply"), Qt::LeftButton);
        // texts() returns every message the prompter showed, in order. The confirmed row therefore
        // expects the question followed by the result.
        QCOMPARE(QVariantList({env.scalar("SELECT Product FROM Report_UseCase WHERE Project_Id = "
                                          "'W1'"),
                               env.scalar("SELECT COALESCE(Effort_Req, 0) FROM Report_UseCase "
                                          "WHERE Project_Id = 'W1'"),
                               env.prompter.texts()}),
                 expected);
    }

    // The preview opens as a separate top-level window, so the loop searches all top-level widgets
    // for it. The loop keeps the last ReportPreview it finds.
    void evidenceReportOpensInAPreview()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        frm_calibrate w(env.context());
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>("cmd_report"), Qt::LeftButton);
        ReportPreview* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(top)) preview = p;
        QVERIFY(preview);
        // Joins the report layout's name and the first record's project_name with a space. This
        // checks in one comparison both which report opened and which project it describes.
        QCOMPARE(preview->job().layout.name + u' ' +
                     preview->job().data.records.front().value("project_name").toString(),
                 QStringLiteral("EvidenceReport Worked"));
        delete preview;
    }

    void importedHistoryJoinsTheCalibration()
    {
        TestEnv env;
        // QTemporaryDir deletes the directory and the CSV when the test ends.
        QTemporaryDir dir;
        QFile file(dir.filePath("history.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name,aucp,actual_days\nOld,10,25\n");
        file.close();
        frm_calibrate w(env.context());
        // The path is queued before the click, because the import asks for the file while the
        // click is being handled.
        env.prompter.choosePath(file.fileName());
        QTest::mouseClick(w.findChild<QPushButton*>("cmd_import"), Qt::LeftButton);
        // The single CSV row appears in the projects list with "History" in column 3. The count
        // label shows one completed project.
        QCOMPARE(QStringList({env.prompter.lastText(),
                              column(w.findChild<QTreeWidget*>("lvw_projects"), 3).join(u','),
                              w.findChild<QLabel*>("lbl_count")->text()}),
                 QStringList({"Imported 1 history row.", "History",
                              "1 completed project, 8 hours a person day"}));
    }

    // An empty message means the save shows no message. An invalid QVariant means no actuals row
    // is read back.
    void actualEffortWindowStoresAndRefuses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("stored");
        // clang-format off
        QTest::newRow("a positive effort is stored") << "14.5" << "" << QVariant(14.5);
        // A value of 0 parses as a number but is refused, because the effort must be above zero.
        QTest::newRow("zero is refused") << "0" << "The actual effort must be above 0 person days." << QVariant();
        QTest::newRow("words are refused") << "many" << "The actual effort must be a number of person days." << QVariant();
        // clang-format on
    }
    // Project P1 has to exist so the window has a project to store the actual effort against.
    void actualEffortWindowStoresAndRefuses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QVariant, stored);
        TestEnv env;
        env.addProject("P1", "Alpha");
        frm_actual_effort w(env.context());
        QTest::keyClicks(w.findChild<QLineEdit*>("txt_effort"), typed);
        QTest::mouseClick(w.findChild<QPushButton*>("cmd_save"), Qt::LeftButton);
        // For refused input the expected value is an invalid QVariant, meaning the query found no
        // row.
        QCOMPARE(QVariantList({env.prompter.lastText(),
                               env.scalar("SELECT fmc_qv_actual_days FROM tmcqv_actuals")}),
                 QVariantList({message, stored}));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, repeating a
// slot once for each of its data rows.
QTEST_MAIN(TestEvidenceWindows)
#include "test_evidence_windows.moc"

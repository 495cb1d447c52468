// "Schedule a Project" driven through its widgets.

#include "common/numbers.h"
#include "estimation/estimate.h"
#include "reports/estimation_summary.h"
#include "schedule/gantt.h"
#include "schedule/gantt_chart.h"
#include "schedule/schedule.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

struct Window {
    explicit Window(TestEnv& env) : w(env.context())
    {
        // The lambdas capture this so they can search w, which is already built when the
        // constructor body runs.
        auto edit = [this](const char* name) { return w.findChild<QLineEdit*>(name); };
        auto button = [this](const char* name) { return w.findChild<QPushButton*>(name); };
        projects = w.findChild<QComboBox*>("cmb_proj_name");
        effort = edit("txt_pd");
        analysts = edit("txt_analysts");
        programmers = edit("txt_pgmrs");
        start = w.findChild<QDateEdit*>("dt_prj_stdt");
        phase = edit("txt_phase");
        phaseEffort = edit("txt_ph_pd");
        total = edit("txt_tot_sch_pd");
        editPhase = button("cmd_sch_edt");
        resched = button("cmd_resch");
        save = button("cmd_save_sch");
        phases = w.findChild<QTreeWidget*>("lvw_sched");
        tabs = w.findChild<QTabWidget*>("Schedule");
        projectName = edit("txt_prjname");
        exportStart = button("cmd_exp_sch");
        exportGo = button("cmd_exp_go");
        drives = w.findChild<QComboBox*>("Drive1");
        folders = w.findChild<QTreeView*>("Dir1");
        detail = w.findChild<QTreeWidget*>("lvw_det_sch");
        gantt = w.findChild<GanttChart*>("gantt");
    }
    // Setting the index alone does not emit activated, which only user interaction raises, so the
    // signal is sent by hand to make the window react as to a pick. A name not in the list gives
    // index -1.
    void choose(const QString& project)
    {
        const int index = projects->findText(project);
        projects->setCurrentIndex(index);
        Q_EMIT projects->activated(index);
    }
    // Texts of column c for every top-level row, top to bottom.
    static QStringList column(QTreeWidget* list, int c)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    }
    // Column 2 is the effort and column 3 the duration. Joined with commas, they match expected
    // strings such as "3,6,10,14,8,2,5,5".
    QString efforts() const { return column(phases, 2).join(u','); }
    QString durations() const { return column(phases, 3).join(u','); }
    // Types straight into the phase name and effort fields, skipping the double-click, then
    // presses apply. The name must match a phase exactly, case included.
    void editEffort(const QString& name, const QString& value)
    {
        phase->setText(name);
        phaseEffort->setText(value);
        QTest::mouseClick(editPhase, Qt::LeftButton);
    }

    // Declared before every pointer member, so it is constructed before the constructor body looks
    // up its children.
    Schedule w;
    QComboBox* projects;
    QLineEdit *effort, *analysts, *programmers, *phase, *phaseEffort, *total, *projectName;
    QDateEdit* start;
    QPushButton *editPhase, *resched, *save, *exportStart, *exportGo;
    QTreeWidget *phases, *detail;
    QTabWidget* tabs;
    QComboBox* drives;
    QTreeView* folders;
    GanttChart* gantt;
};

// Reads the eight stored phase efforts from kick-off to close, in the list's order, so stored and
// shown splits compare as the same comma list. "no row" means the project has no schedule row.
QString storedEfforts(TestEnv& env, const QString& id)
{
    QSqlQuery q = env.exec("SELECT fmc_qv_kickoff, fmc_qv_reqs, fmc_qv_design, fmc_qv_const, "
                           "fmc_qv_test, fmc_qv_docs, fmc_qv_trg, fmc_qv_close FROM schedule "
                           "WHERE fmc_qv_project_id = ?",
                           {id});
    if (!q.next()) return QStringLiteral("no row");
    QStringList e;
    for (int i = 0; i < 8; ++i)
        e << QString::number(q.value(i).toDouble());
    return e.join(u',');
}

// The estimate is set by a separate UPDATE after the project is added; the missing-estimate case
// passes an empty QVariant here.
void addProject(TestEnv& env, const QString& id, const QString& name, const QVariant& estime)
{
    env.addProject(id, name);
    env.exec("UPDATE project SET fmc_qv_estime = ? WHERE fmc_qv_project_id = ?", {estime, id});
}

// Stores the split 3, 6, 10, 14, 8, 2, 5, 5, the default split of a 40-day estimate: 15, 25, 35,
// 20 and 5 percent of 40 for the five middle phases.
void addSchedule(TestEnv& env, const QString& id, int analysts, int programmers,
                 const QVariant& start)
{
    env.exec("INSERT INTO schedule (fmc_qv_project_id, fmc_qv_kickoff, fmc_qv_reqs, fmc_qv_design, "
             "fmc_qv_const, fmc_qv_test, fmc_qv_docs, fmc_qv_trg, fmc_qv_close, fmc_qv_anals, "
             "fmc_qv_pgmrs, fmc_qv_prj_stdt) VALUES (?, 3, 6, 10, 14, 8, 2, 5, 5, ?, ?, ?)",
             {id, analysts, programmers, start});
}

} // namespace

class TestScheduleWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The stored split 3,2,2,4,2,0,5,5 with 1 analyst and 2 programmers gives durations
    // 3,2,2,2,1,0,5,5, so Construction is 4 / 2 = 2 and Testing 2 / 2 = 1. The total of 23 is the
    // sum of the efforts.
    void theFirstProjectIsShownWithTheWorkedExample()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 10.0);
        // The start is Friday 2 January 2026, yet Kick-off begins on Monday 5 January: the first
        // phase starts on the next working day.
        addSchedule(env, "P1", 1, 2, "2026-01-02");
        env.exec("UPDATE schedule SET fmc_qv_reqs = 2, fmc_qv_design = 2, fmc_qv_const = 4, "
                 "fmc_qv_test = 2, fmc_qv_docs = 0");
        // The holiday on 13 January falls inside Design, which stretches its two days from 1/12 to
        // 1/14.
        env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-01-13')");
        Window win(env);
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Schedule a Project"));
        QCOMPARE(win.tabs->tabText(0), QStringLiteral("High Level Schedule"));
        QCOMPARE(win.tabs->tabText(1), QStringLiteral("Detailed Schedule"));
        QCOMPARE(win.effort->text(), QStringLiteral("10"));
        QCOMPARE(win.analysts->text() + u' ' + win.programmers->text(), QStringLiteral("1 2"));
        QCOMPARE(win.efforts(), QStringLiteral("3,2,2,4,2,0,5,5"));
        QCOMPARE(win.durations(), QStringLiteral("3,2,2,2,1,0,5,5"));
        QCOMPARE(Window::column(win.phases, 4).join(u','),
                 QStringLiteral("1/5/26,1/8/26,1/12/26,1/15/26,1/19/26,1/19/26,1/20/26,1/27/26"));
        // Documentation has zero effort, so it ends the day before it starts, 1/19 to 1/18, and
        // Training starts the next day.
        QCOMPARE(Window::column(win.phases, 5).join(u','),
                 QStringLiteral("1/7/26,1/9/26,1/14/26,1/16/26,1/19/26,1/18/26,1/26/26,2/2/26"));
        QCOMPARE(win.total->text(), QStringLiteral("23"));
        QVERIFY(env.prompter.prompts.isEmpty());

        // The chart as the reviewer sees it.
        win.w.resize(1280, 860);
        // Screenshots for inspection; the chart is also rendered on its own at a width of 1100
        // pixels.
        QVERIFY(win.w.grab().save(screenshotPath("schedule-window.png")));
        const QImage chart = renderGantt(win.gantt->data(), 1100, win.gantt->font());
        QVERIFY(chart.save(screenshotPath("schedule-gantt.png")));
        // The chart's data agrees with the list: Close-out ends on 2 February 2026.
        QCOMPARE(win.gantt->data().plan[CloseOut].end, serialOf(QDate(2026, 2, 2)));
    }

    void monthHeadingsOfTheChartNeverOverlap_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("first");
        // clang-format off
        QTest::newRow("a start on the last day of a month shows no heading over that day") << QDate(2027, 3, 31) << 1100 << "April 2027";
        QTest::newRow("a start on the last day of April") << QDate(2027, 4, 30) << 1100 << "May 2027";
        QTest::newRow("a narrow chart shortens the month names") << QDate(2027, 3, 31) << 300 << "Apr 2027";
        QTest::newRow("a start mid-month keeps its full heading") << QDate(2027, 3, 15) << 1100 << "March 2027";
        // clang-format on
    }
    void monthHeadingsOfTheChartNeverOverlap()
    {
        QFETCH(QDate, start);
        QFETCH(int, width);
        QFETCH(QString, first);
        GanttData data;
        // The chart covers the default split of a 40-day estimate, laid out from the given start.
        data.plan = schedule_phases(default_efforts(40), 2, 2, start, {});
        data.empty = false;
        QFont font;
        font.setPointSize(9);
        // The area is as tall as the chart needs for this font, so only the width changes between
        // rows.
        const QRect area(0, 0, width, ganttHeight(font));
        const QList<ChartLabel> labels = ganttMonthLabels(area, data, font);
        // Widths are measured with the bold form of the font, the form the check takes the
        // headings to be drawn in.
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF fm(bold);
        QStringList faults;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const ChartLabel& label = labels.at(i);
            // Each heading's text must fit inside the box of its month.
            if (fm.horizontalAdvance(label.text) > label.box.width())
                faults << label.text + QStringLiteral(" is wider than its month");
            // Each box must begin no earlier than the right edge of the one before.
            if (i > 0 && labels.at(i - 1).box.right() > label.box.left())
                faults << label.text + QStringLiteral(" overlaps the month before");
        }
        // value(0) returns a default label when the list is empty, so a chart with no headings
        // fails this comparison instead of reading past the end.
        QCOMPARE(labels.value(0).text, first);
        QCOMPARE(faults, QStringList());
    }

    // What the estimation sheet stores reaches the schedule at once: a
    // window opened afterwards and one open all along show the new effort.
    void aNewEstimateReachesTheScheduleAtOnce()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", QVariant());
        // Building the estimation summary must succeed, shown by an empty error text, before any
        // use case is stored.
        QCOMPARE(estimationdata(env.db()).error(), QString());
        Window open(env);
        // With no estimate stored, the effort field reads 0.
        QCOMPARE(open.effort->text(), QStringLiteral("0"));
        const estimation::Factors factors = must(estimation::storedFactors(env.db(), "P1"));
        // Stores one use case with the project's stored factors; the recount it returns holds the
        // new effort.
        const Result<estimation::ListWrite> written = estimation::storeUseCase(
            env.db(), "P1", {"BILLING", "Pay", "Complex", 4, 2, 3}, "0.25", factors);
        QVERIFY2(written && written->stored(), qPrintable(written.error()));
        // The expected text is the recounted effort rounded half to even at 2 decimals.
        const QString effort = textOf(roundHalfEven(valueOf(*written->recount.figures.effort), 2));
        // Above 13, so the new effort plainly differs from the 0 shown before.
        QVERIFY(valueOf(effort) > 13);
        // QTRY polls while the event loop runs, so the open window must pick up the change without
        // any input.
        QTRY_COMPARE(open.effort->text(), effort);
        // The split stored when the window opened stays, and says it no
        // longer follows the estimate.
        QTRY_VERIFY(!open.w.findChild<QLabel*>("lbl_split_note")->isHidden());
        // A window opened after the store reads the same effort at once.
        Window later(env);
        QCOMPARE(later.effort->text(), effort);
    }

    void aMissingOrNegativeEstimateGivesTheFixedPhasesOnly_data()
    {
        QTest::addColumn<QVariant>("estime");
        QTest::newRow("no estimate") << QVariant();
        QTest::newRow("a negative estimate") << QVariant(-5.0);
    }
    // Without a usable estimate, the five divided phases get 0 and only Kick-off 3, Training 5 and
    // Close-out 5 remain, for a total of 13. The split is stored as soon as the window opens.
    void aMissingOrNegativeEstimateGivesTheFixedPhasesOnly()
    {
        QFETCH(QVariant, estime);
        TestEnv env;
        addProject(env, "P1", "Alpha", estime);
        Window win(env);
        QCOMPARE(win.effort->text(), QStringLiteral("0"));
        QCOMPARE(win.efforts(), QStringLiteral("3,0,0,0,0,0,5,5"));
        QCOMPARE(win.total->text(), QStringLiteral("13"));
        QCOMPARE(storedEfforts(env, "P1"), QStringLiteral("3,0,0,0,0,0,5,5"));
    }

    void anAbsurdStoredEstimateIsSplitWithoutEndlessWork()
    {
        // 10^14 person days: the walks over the calendar stop at its last
        // day, and the dates past it are left empty.
        TestEnv env;
        // The shares are 15, 25, 35, 20 and 5 percent of 10^14, listed in full digits. Kick-off
        // still ends on 1/7/26.
        addProject(env, "P1", "Alpha", 1e14);
        Window win(env);
        QCOMPARE(win.efforts(), QStringLiteral("3,15000000000000,25000000000000,35000000000000,20000000000000,5000000000000,5,5"));
        QCOMPARE(Window::column(win.phases, 5).first(), QStringLiteral("1/7/26"));
        QCOMPARE(Window::column(win.phases, 5).last(), QString());
    }

    // Beta has no schedule row. Choosing it keeps Alpha's 2 analysts, 4 programmers and start
    // date, splits Beta's own 40-day estimate by default and stores that as a second row.
    void aProjectWithoutScheduleKeepsTheResourcesAndStartDateShown()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        addSchedule(env, "P1", 2, 4, "2026-03-02");
        addProject(env, "P2", "Beta", 40.0);
        Window win(env);
        win.choose("Beta");
        QCOMPARE(win.analysts->text() + u' ' + win.programmers->text(), QStringLiteral("2 4"));
        QCOMPARE(win.start->date(), QDate(2026, 3, 2));
        // With 2 analysts and 4 programmers: 6 / 2 = 3, 10 / 2 = 5, 14 / 4 = 3.5 shown as 4, and 8
        // / 4 = 2.
        QCOMPARE(win.durations(), QStringLiteral("3,3,5,4,2,0,5,5"));
        QCOMPARE(storedEfforts(env, "P2"), QStringLiteral("3,6,10,14,8,2,5,5"));
        QCOMPARE(env.scalar("SELECT count(*) FROM schedule").toInt(), 2);
    }

    // A stored row with no start date falls back to the test clock's today, not to the date shown
    // for the previous project.
    void aStoredScheduleWithoutStartDateStartsToday()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        addSchedule(env, "P1", 2, 4, "2026-03-02");
        addProject(env, "P2", "Beta", 40.0);
        addSchedule(env, "P2", 1, 1, QVariant());
        Window win(env);
        QCOMPARE(win.start->date(), QDate(2026, 3, 2));
        win.choose("Beta");
        QCOMPARE(win.start->date(), env.clock.today());
    }

    // Each row types into the effort box for a named phase. Divided phases show effort over
    // resources, so Construction gives 12 / 4 = 3, and -3 / 4 = -0.75 shows as -1.
    void editingAPhaseEffort_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("efforts");
        QTest::addColumn<QString>("durations");
        // clang-format off
        QTest::newRow("a number followed by letters stores the number") << "Construction" << "12abc" << "3,6,10,12,8,2,5,5" << "3,3,5,3,2,0,5,5";
        QTest::newRow("letters only store 0") << "Construction" << "abc" << "3,6,10,0,8,2,5,5" << "3,3,5,0,2,0,5,5";
        QTest::newRow("a minus sign is part of the number") << "Construction" << "-3" << "3,6,10,-3,8,2,5,5" << "3,3,5,-1,2,0,5,5";
        // User Training is not divided, so 2.5 stays 2.5 as both effort and duration.
        QTest::newRow("a fraction on an undivided phase is kept") << "User Training" << "2.5" << "3,6,10,14,8,2,2.5,5" << "3,3,5,4,2,0,2.5,5";
        // No phase is called "construction" in lower case, so nothing changes; the fields are
        // still cleared and nothing is prompted.
        QTest::newRow("a name in another case matches nothing") << "construction" << "12" << "3,6,10,14,8,2,5,5" << "3,3,5,4,2,0,5,5";
        // clang-format on
    }
    void editingAPhaseEffort()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, efforts);
        QFETCH(QString, durations);
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        addSchedule(env, "P1", 2, 4, "2026-03-02");
        Window win(env);
        win.editEffort(name, typed);
        QCOMPARE(win.efforts(), efforts);
        QCOMPARE(win.durations(), durations);
        QCOMPARE(storedEfforts(env, "P1"), efforts);
        QVERIFY(win.phase->text().isEmpty() && win.phaseEffort->text().isEmpty());
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    // Every recomputation shows the list and the chart from the same rows.
    void theListFollowsTheChart_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a single-phase edit") << "edit";
        QTest::newRow("the analysts left with a new count") << "analysts";
        QTest::newRow("the start date left with a new date") << "start";
        QTest::newRow("Re-Schedule") << "reschedule";
        QTest::newRow("the project chosen again") << "choose";
    }
    void theListFollowsTheChart()
    {
        QFETCH(QString, change);
        TestEnv env;
        // An estimate of 34.15 and a holiday on 26 January 2027 give uneven figures and a gap
        // inside the plan, so the list and the chart cannot agree by chance.
        addProject(env, "P1", "Alpha", 34.15);
        addSchedule(env, "P1", 2, 3, "2027-01-04");
        env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2027-01-26')");
        Window win(env);
        win.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win.w));
        if (change == "edit") {
            // Double-clicking Construction, row 3, loads it into the edit fields before the effort
            // is retyped.
            QTest::mouseDClick(win.phases->viewport(), Qt::LeftButton, {},
                               win.phases->visualItemRect(win.phases->topLevelItem(3)).center());
            win.phaseEffort->setFocus();
            win.phaseEffort->selectAll();
            QTest::keyClicks(win.phaseEffort, "20");
            QTest::mouseClick(win.editPhase, Qt::LeftButton);
        }
        if (change == "analysts") {
            win.analysts->setFocus();
            win.analysts->setText("4");
            // Moving focus away from the analysts box is what makes the window recompute; the
            // start date below works the same way.
            win.programmers->setFocus();
        }
        if (change == "start") {
            win.start->setFocus();
            win.start->setDate(QDate(2027, 2, 1));
            win.analysts->setFocus();
        }
        if (change == "reschedule") {
            // The answer is queued before the click, so the OK/Cancel prompt returns OK.
            env.prompter.answer(true);
            QTest::mouseClick(win.resched, Qt::LeftButton);
        }
        if (change == "choose") win.choose("Alpha");
        QStringList listed, charted;
        // Columns 2 to 5 of each listed phase are compared with the chart's own row turned into
        // text the same way: effort, duration, start and end.
        for (int i = 0; i < kPhaseCount; ++i) {
            QStringList cells;
            for (int c = 2; c <= 5; ++c)
                cells << win.phases->topLevelItem(i)->text(c);
            listed << cells.join(u' ');
            const PhaseRow& row = win.gantt->data().plan[i];
            charted << QStringList{textOf(row.effort), textOf(row.duration),
                                   shortDateText(row.start), shortDateText(row.end)}
                           .join(u' ');
        }
        QCOMPARE(listed, charted);
    }

    // A split made before the estimate changed is flagged beside the total,
    // and Re-Schedule lays the new estimate out.
    void aSplitThatNoLongerFollowsTheEstimateIsFlagged_data()
    {
        QTest::addColumn<double>("later");    // fmc_qv_estime once the summary is rebuilt
        QTest::addColumn<QString>("how");     // how the window meets it again
        QTest::addColumn<QString>("note");    // beside the total, before Re-Schedule
        QTest::addColumn<QString>("efforts"); // after Re-Schedule
        // clang-format off
        QTest::newRow("the estimate rebuilt from 0 to 34.15, the project chosen again") << 34.15 << "choose" << "The estimate is now 34.15 PD: Re-Schedule to split it afresh" << "3,5,9,12,7,2,5,5";
        QTest::newRow("the estimate rebuilt, the window entered again") << 34.15 << "enter" << "The estimate is now 34.15 PD: Re-Schedule to split it afresh" << "3,5,9,12,7,2,5,5";
        QTest::newRow("an estimate still 0 says nothing") << 0.0 << "enter" << "" << "3,0,0,0,0,0,5,5";
        // clang-format on
    }
    void aSplitThatNoLongerFollowsTheEstimateIsFlagged()
    {
        QFETCH(double, later);
        QFETCH(QString, how);
        QFETCH(QString, note);
        QFETCH(QString, efforts);
        TestEnv env;
        addProject(env, "P1", "Alpha", 0.0);
        // Another window is made active first, so in the "enter" rows the schedule window is
        // entered again only after the estimate changes.
        QLineEdit elsewhere;
        Window win(env);
        win.w.show();
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        const QString before = win.efforts();
        // The window is told nothing of this change; it can notice it only when the project is
        // chosen again or the window is entered again.
        env.exec("UPDATE project SET fmc_qv_estime = ?", {later});
        if (how == "choose") win.choose("Alpha");
        if (how == "enter") {
            win.w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&win.w));
            win.analysts->setFocus();
            QTRY_VERIFY(win.analysts->hasFocus());
        }
        auto* label = win.w.findChild<QLabel*>("lbl_split_note");
        // The note counts only while it is visible, so a hidden label still holding old text reads
        // as empty.
        const QStringList shown = {before, label->isVisible() ? label->text() : QString()};
        env.prompter.answer(true);
        QTest::mouseClick(win.resched, Qt::LeftButton);
        // After Re-Schedule the split follows the estimate: 34.15 gives 5.12, 8.54, 11.95, 6.83
        // and 1.71, shown as 5, 9, 12, 7 and 2, and the note is hidden.
        const QStringList after = {win.efforts(), QString::number(label->isVisible())};
        QCOMPARE(shown + after, QStringList({"3,0,0,0,0,0,5,5", note, efforts, "0"}));
    }

    void anEmptyEffortFieldIsRefused()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        Window win(env);
        // Spaces alone count as empty: the message appears and the phase name stays for another
        // try.
        win.editEffort("Construction", "  ");
        QCOMPARE(env.prompter.texts(), QStringList{"Effort in Person Days box is empty!!"});
        QCOMPARE(win.phase->text(), QStringLiteral("Construction"));
        // With no phase name and no effort, apply does nothing, so the prompt count stays at one.
        win.editEffort("", "");
        QCOMPARE(env.prompter.prompts.size(), 1);
    }

    void doubleClickingAPhasePicksItForEditing()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        Window win(env);
        QTreeWidgetItem* item = win.phases->topLevelItem(3);
        win.phases->setCurrentItem(item);
        // The signal is raised directly; Construction carries 14 in the default split of 40.
        Q_EMIT win.phases->itemDoubleClicked(item, 0);
        QCOMPARE(win.phase->text() + u'=' + win.phaseEffort->text(),
                 QStringLiteral("Construction=14"));
    }

    void resourcesRecomputeOnLeavingAndAreStoredOnSave()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        addSchedule(env, "P1", 2, 4, "2026-03-02");
        Window win(env);
        win.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.analysts->setFocus();
        QTRY_VERIFY(win.analysts->hasFocus());
        // Only the digit is kept from "4x", and the durations stay unchanged until focus leaves
        // the box.
        QTest::keyClicks(win.analysts, "4x");
        QCOMPARE(win.analysts->text(), QStringLiteral("4"));
        QCOMPARE(win.durations(), QStringLiteral("3,3,5,4,2,0,5,5"));
        win.programmers->setFocus();
        // With 4 analysts, 6 / 4 = 1.5 and 10 / 4 = 2.5 both show as 2. The stored count stays 2
        // until Save.
        QTRY_COMPARE(win.durations(), QStringLiteral("3,2,2,4,2,0,5,5"));
        QCOMPARE(env.scalar("SELECT fmc_qv_anals FROM schedule").toDouble(), 2.0);
        // A new start date takes effect when the picker is left.
        win.start->setFocus();
        QTRY_VERIFY(win.start->hasFocus());
        // A start of Friday 6 March is not applied while the picker has focus; once focus leaves
        // it, the first phase moves to Monday 9 March.
        win.start->setDate(QDate(2026, 3, 6));
        QCOMPARE(Window::column(win.phases, 4).first(), QStringLiteral("3/3/26"));
        win.programmers->setFocus();
        QTRY_COMPARE(Window::column(win.phases, 4).first(), QStringLiteral("3/9/26"));
        // The date is set back to 2 March while focus is elsewhere, then the picker is focused and
        // left again, so the saved date is 2026-03-02.
        win.start->setDate(QDate(2026, 3, 2));
        win.start->setFocus();
        QTRY_VERIFY(win.start->hasFocus());

        // What the total field shows is stored, typed or not.
        win.total->setFocus();
        QTRY_VERIFY(win.total->hasFocus());
        // The total is overwritten with 99 and saved as shown, not recomputed from the efforts.
        win.total->setText("99");
        QTest::mouseClick(win.save, Qt::LeftButton);
        QSqlQuery q = env.exec("SELECT fmc_qv_anals, fmc_qv_pgmrs, fmc_qv_prj_stdt, fmc_qv_eff_pd "
                               "FROM schedule");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 4.0);
        QCOMPARE(q.value(1).toDouble(), 4.0);
        QCOMPARE(q.value(2).toString(), QStringLiteral("2026-03-02"));
        QCOMPARE(q.value(3).toDouble(), 99.0);
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    void reschedule_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("efforts");
        // Construction is first edited to 20. Cancel keeps that, while OK brings back the default
        // 14 and stores it too.
        QTest::newRow("Cancel keeps the edited plan") << false << "3,6,10,20,8,2,5,5";
        QTest::newRow("OK restores the default split") << true << "3,6,10,14,8,2,5,5";
    }
    void reschedule()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, efforts);
        TestEnv env;
        addProject(env, "P1", "Alpha", 40.0);
        Window win(env);
        win.editEffort("Construction", "20");
        env.prompter.answer(confirm);
        QTest::mouseClick(win.resched, Qt::LeftButton);
        // Exactly one OK/Cancel prompt with the warning text appears, whichever answer is given.
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::OkCancel);
        QCOMPARE(env.prompter.lastText(),
                 QStringLiteral("Warning! - This will remove the existing schedule and makes "
                                "schedule afresh - Do you wish to continue?"));
        QCOMPARE(win.efforts(), efforts);
        QCOMPARE(storedEfforts(env, "P1"), efforts);
    }

    // With no projects, Save and Re-Schedule do nothing: no prompt, no schedule row, and both
    // lists stay empty even after switching tabs.
    void anEmptyProjectTableGivesAnEmptyWindow()
    {
        TestEnv env;
        Window win(env);
        QCOMPARE(win.projects->count(), 0);
        QTest::mouseClick(win.save, Qt::LeftButton);
        QTest::mouseClick(win.resched, Qt::LeftButton);
        win.tabs->setCurrentIndex(1);
        QCOMPARE(win.phases->topLevelItemCount() + win.detail->topLevelItemCount(), 0);
        QVERIFY(env.prompter.prompts.isEmpty());
        QCOMPARE(env.scalar("SELECT count(*) FROM schedule").toInt(), 0);
    }

    void theDetailedTabFollowsThePhasePlan()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 400.0);
        addSchedule(env, "P1", 2, 4, "2026-01-02");
        // An estimate of 400 with its default split of 60, 100, 140, 80 and 20 in the middle
        // phases.
        env.exec("UPDATE schedule SET fmc_qv_reqs = 60, fmc_qv_design = 100, fmc_qv_const = 140, "
                 "fmc_qv_test = 80, fmc_qv_docs = 20");
        Window win(env);
        QCOMPARE(win.detail->headerItem()->text(6), QStringLiteral("Resources"));
        win.tabs->setCurrentIndex(1);
        QCOMPARE(win.projectName->text(), QStringLiteral("Alpha"));
        QVERIFY(!win.projectName->isEnabled());
        const QStringList first = Window::column(win.detail, 3);
        // The detailed schedule has 54 activities. Its first row takes its dates from the first
        // phase, and the last row waits on activities 50 and 53.
        QCOMPARE(first.size(), 54);
        QCOMPARE(win.detail->topLevelItem(0)->text(3), win.phases->topLevelItem(0)->text(4));
        QCOMPARE(win.detail->topLevelItem(0)->text(4), win.phases->topLevelItem(0)->text(5));
        QCOMPARE(win.detail->topLevelItem(1)->text(6), QStringLiteral("Analysts -2"));
        QCOMPARE(win.detail->topLevelItem(53)->text(5), QStringLiteral("50, 53"));
        // Leaving the tab and coming back gives the same start dates and still 54 rows, not a
        // second copy.
        win.tabs->setCurrentIndex(0);
        win.tabs->setCurrentIndex(1);
        QCOMPARE(Window::column(win.detail, 3), first);
        QCOMPARE(Window::column(win.detail, 4).size(), 54);
        win.w.resize(1280, 860);
        QVERIFY(win.w.grab().save(screenshotPath("schedule-detail.png")));
    }

    void exportingFromTheDetailedTab()
    {
        TestEnv env;
        addProject(env, "P1", "Alpha", 400.0);
        addSchedule(env, "P1", 2, 4, "2026-01-02");
        QTemporaryDir out;
        Window win(env);
        win.tabs->setCurrentIndex(1);
        // The drive, folder and go controls stay hidden until Export is pressed, which swaps the
        // Export button for the go button.
        QVERIFY(!win.drives->isVisibleTo(&win.w) && !win.exportGo->isVisibleTo(&win.w));
        QTest::mouseClick(win.exportStart, Qt::LeftButton);
        QVERIFY(win.drives->isVisibleTo(&win.w) && win.folders->isVisibleTo(&win.w));
        QVERIFY(win.exportGo->isVisibleTo(&win.w) && !win.exportStart->isVisibleTo(&win.w));
        auto* model = qobject_cast<QFileSystemModel*>(win.folders->model());
        // The folder is picked through the view's file system model, so its current index names
        // the target directory.
        win.folders->setCurrentIndex(model->index(out.path()));
        QTest::mouseClick(win.exportGo, Qt::LeftButton);
        // The workbook is named after the project. After it is written, a message gives its full
        // path and the buttons swap back.
        const QString file = QDir(out.path()).filePath("Alpha.xlsx");
        QCOMPARE(env.prompter.texts(), QStringList{"Excel file is created at - " + file});
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(!win.exportGo->isVisibleTo(&win.w) && win.exportStart->isVisibleTo(&win.w));
    }

    void aDriveThatIsNotThereIsRefused()
    {
        TestEnv env;
        Window win(env);
        QVERIFY(win.drives->count() > 0);
        // Selecting a drive entry whose path does not exist is refused: the choice returns to the
        // first entry and the go button stays disabled.
        win.drives->addItem("/no-such-volume", "/no-such-volume");
        win.drives->setCurrentIndex(win.drives->count() - 1);
        QCOMPARE(env.prompter.texts(), QStringList{"Wrong Drive Selected"});
        QCOMPARE(win.drives->currentIndex(), 0);
        QVERIFY(!win.exportGo->isEnabled());
    }
};

// Widgets need a full application object, hence QTEST_MAIN here.
QTEST_MAIN(TestScheduleWindow)
#include "test_schedule_window.moc"

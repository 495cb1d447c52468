// The schedule window on a real X server (run under xvfb-run): what the
// screen shows after an edit is what the window holds. Offscreen rendering
// paints every widget afresh for a picture, which hides a list that does not
// repaint; here the X server's own pixels are read back and compared with the
// list drawn afresh, and the rows are read through the accessibility
// interface, as a screen reader gets them.

#include "schedule/schedule.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// The rows' texts as the accessibility interface gives them.
QStringList accessibleRows(QTreeWidget* list)
{
    QStringList rows;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    if (!table || !table->tableInterface()) return rows;
    QAccessibleTableInterface* cells = table->tableInterface();
    for (int r = 0; r < cells->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < cells->columnCount(); ++c) {
            QAccessibleInterface* cell = cells->cellAt(r, c);
            texts << (cell ? cell->text(QAccessible::Name) : QString());
        }
        rows << texts.join(u'|');
    }
    return rows;
}

// The list's rows as the X server shows them, and as the list draws them now.
QImage onScreen(QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()
        ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage drawnNow(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestScheduleOnScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QFAIL("runs on a real X server: xvfb-run -a with QT_QPA_PLATFORM=xcb "
                  "(Debian packages xvfb and xauth)");
    }

    void anEditedPhaseEffortMovesTheRowsBelowOnScreen_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("applied with the button") << false;
        QTest::newRow("applied with Enter in the effort box") << true;
    }
    void anEditedPhaseEffortMovesTheRowsBelowOnScreen()
    {
        QFETCH(bool, enter);
        TestEnv env;
        env.addProject("P1", "Alpha");
        env.exec("UPDATE project SET fmc_qv_estime = 240 WHERE fmc_qv_project_id = 'P1'");
        env.exec("INSERT INTO schedule (fmc_qv_project_id, fmc_qv_kickoff, fmc_qv_reqs, "
                 "fmc_qv_design, fmc_qv_const, fmc_qv_test, fmc_qv_docs, fmc_qv_trg, fmc_qv_close, "
                 "fmc_qv_anals, fmc_qv_pgmrs, fmc_qv_prj_stdt) "
                 "VALUES ('P1', 3, 36, 60, 84, 48, 12, 5, 5, 2, 4, '2026-01-02')");
        // Maximised in a main window's area, as the application shows it.
        QMdiArea area;
        area.resize(1280, 900);
        auto* schedule = new Schedule(env.context());
        Schedule& w = *schedule;
        area.addSubWindow(schedule)->showMaximized();
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        auto* list = w.findChild<QTreeWidget*>("lvw_sched");
        auto* effort = w.findChild<QLineEdit*>("txt_ph_pd");
        auto* apply = w.findChild<QPushButton*>("cmd_sch_edt");
        QVERIFY(list && effort && apply);
        QTRY_COMPARE(accessibleRows(list).size(), 8);
        const QStringList before = accessibleRows(list);

        // The estimator double-clicks "Construction", types 40 and applies it.
        QTreeWidgetItem* construction = list->topLevelItem(3);
        const QPoint cell = list->visualItemRect(construction).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(w.findChild<QLineEdit*>("txt_phase")->text(), QStringLiteral("Construction"));
        QTest::mouseClick(effort, Qt::LeftButton);
        effort->selectAll();
        QTest::keyClicks(effort, QStringLiteral("40"));
        if (enter)
            QTest::keyClick(effort, Qt::Key_Return);
        else
            QTest::mouseClick(apply, Qt::LeftButton);

        // The rows below Construction move: the list holds them...
        QTRY_COMPARE(accessibleRows(list).size(), 8);
        const QStringList after = accessibleRows(list);
        QVERIFY2(after.at(3).contains(QStringLiteral("|40|")), qPrintable(after.at(3)));
        for (int r = 4; r < 8; ++r)
            if (r != 5) QVERIFY2(after.at(r) != before.at(r), qPrintable(after.at(r)));
        // ...and the screen shows them as the list draws them.
        QWidget* rows = list->viewport();
        QTest::qWait(1000);
        onScreen(rows).save("/tmp/truth-x/screen.png");
        drawnNow(rows).save("/tmp/truth-x/drawn.png");
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(rows), drawnNow(rows), 2000);
        saveScreenshot(&area, "schedule-window-on-screen.png");
    }
};

QTEST_MAIN(TestScheduleOnScreen)
#include "test_schedule_on_screen.moc"

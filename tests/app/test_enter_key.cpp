// Enter in a field of a task window presses that window's default button,
// in the main window as the user meets them.

#include "app/estimator.h"
#include "app/window_catalog.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

class TestEnterKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab"); // of the window's first tab widget; -1 for none
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pressed");
        // clang-format off
        QTest::newRow("catalogue: the rate saves") << "matls" << -1 << "matrate" << "savematl";
        QTest::newRow("catalogue: the description saves") << "matls" << -1 << "cmb_matdesc" << "savematl";
        QTest::newRow("catalogue: the list keeps Enter for its line") << "matls" << -1 << "matlist1" << "";
        QTest::newRow("report dialog: the technique list generates") << "Frm_Report" << -1 << "cmb_projTech" << "cmdOk";
        QTest::newRow("new project: a date saves") << "Frm_AddNew_Project" << 0 << "DTPicker2" << "cmdok";
        QTest::newRow("new project: the type list saves") << "Frm_AddNew_Project" << 0 << "cmbprjtype" << "cmdok";
        QTest::newRow("copy of a project: a date saves the copy") << "Frm_AddNew_Project" << 1 << "DTPicker6" << "cmd_ext_ok";
        QTest::newRow("holidays: the date adds it") << "holidays" << -1 << "dt_hols" << "savematl";
        QTest::newRow("costing: the quantity adds the item") << "frm_cost_estimation" << -1 << "txt_qty" << "savematl";
        QTest::newRow("costing: the cost per day saves the costing") << "frm_cost_estimation" << -1 << "txt_cost_pd" << "Command1";
        QTest::newRow("schedule: a phase effort is applied") << "Schedule" << 0 << "txt_ph_pd" << "cmd_sch_edt";
        QTest::newRow("schedule: the analysts save the schedule") << "Schedule" << 0 << "txt_analysts" << "cmd_save_sch";
        QTest::newRow("factor weights: the weight saves") << "frm_ucwts" << -1 << "txt_wt" << "cmd_save";
        QTest::newRow("organisation: the name saves") << "Frm_CompanyDetails" << -1 << "txt_companyname" << "cmd_csave";
        QTest::newRow("backup: the restore path restores") << "frm_backup" << -1 << "txt_restore" << "cmd_restore";
        // clang-format on
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, pressed);
        TestEnv env;
        env.addProject("P1", "Alpha");
        Estimator e(env.context(), taskWindows());
        e.resize(1200, 800);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QWidget* w = e.showWindow(window);
        QVERIFY(w);
        if (tab >= 0) w->findChild<QTabWidget*>()->setCurrentIndex(tab);
        QStringList clicked;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            connect(b, &QPushButton::clicked, this, [&clicked, b] { clicked << b->objectName(); });
        auto* target = w->findChild<QWidget*>(field);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(clicked.join(u','), pressed);
    }
};

QTEST_MAIN(TestEnterKey)
#include "test_enter_key.moc"

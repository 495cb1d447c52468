// Enter in a field of a task window presses that window's default button,
// in the main window as the user meets them: in every field of every form.

#include "main_window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

// Holds two tests. The first checks a table of chosen fields against the button Enter must press
// in each. The second sweeps every editable field of each window and reports any field where Enter
// presses nothing.
class TestEnterKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab"); // of the window's first tab widget; -1 for none
        QTest::addColumn<QString>("field");
        // The objectName of the one button expected to be clicked, or empty for none. Clicks are
        // joined with commas, so two clicks fail the comparison.
        QTest::addColumn<QString>("pressed");
        // clang-format off
        QTest::newRow("catalogue: the rate saves") << "matls" << -1 << "matrate" << "savematl";
        QTest::newRow("catalogue: the description saves") << "matls" << -1 << "cmb_matdesc" << "savematl";
        // Enter in this list must press no button at all.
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
        QTest::newRow("sheet: the editable module list saves the use case") << "Frm_Use_Case" << 0 << "cmb_module" << "Cmd_Usave";
        QTest::newRow("sheet: the productivity saves the project") << "Frm_Use_Case" << 0 << "Txt_UAW7" << "Command1";
        QTest::newRow("sheet: a rating saves the ratings") << "Frm_Use_Case" << 2 << "Txt_Av1" << "Cmd_TSvae";
        QTest::newRow("actual effort: the effort saves it") << "frm_actual_effort" << -1 << "txt_effort" << "cmd_save";
        // clang-format on
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, pressed);
        MainWindow m;
        QWidget* w = m.open(window, tab);
        QStringList clicked;
        // Every push button of the window records its objectName into the local list when clicked.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            connect(b, &QPushButton::clicked, this, [&clicked, b] { clicked << b->objectName(); });
        auto* target = w->findChild<QWidget*>(field);
        QVERIFY(target);
        // The field takes focus as it would from tabbing, and processEvents lets that focus
        // settle.
        target->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // The key goes to the widget that actually holds focus, which can be a child of the target
        // field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // Comparing the joined list against an empty expectation also checks that nothing was
        // clicked.
        QCOMPARE(clicked.join(u','), pressed);
    }

    // Enter in any field a window's form has presses a button of it, the
    // default of the part of the form the field is in.
    void enterInAnyFieldPressesADefaultButton_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"Frm_Use_Case", "frm_cost_estimation", "matls", "holidays", "Schedule", "frm_ucwts",
              "Frm_CompanyDetails", "Frm_AddNew_Project", "Frm_Report", "frm_actual_effort"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void enterInAnyFieldPressesADefaultButton()
    {
        QFETCH(QString, window);
        MainWindow s;
        QWidget* w = s.open(window);
        QStringList silent;
        // Only the first tab widget found is used. Without one, the loop runs once over the window
        // as it stands.
        auto* tabs = w->findChild<QTabWidget*>();
        for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
            if (tabs) tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            QList<QWidget*> fields;
            // A line edit is kept only if it is writable, enabled and visible in the window.
            // Editors inside combo boxes and spin boxes (date edits among them) are skipped, since
            // their outer widget is tried instead.
            for (QLineEdit* box : w->findChildren<QLineEdit*>())
                if (!box->isReadOnly() && box->isEnabled() && box->isVisibleTo(w) &&
                    !qobject_cast<QComboBox*>(box->parentWidget()) &&
                    !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                    fields << box;
            // Combo boxes are taken whether they are editable or not.
            for (QComboBox* list : w->findChildren<QComboBox*>())
                if (list->isEnabled() && list->isVisibleTo(w)) fields << list;
            for (QDateEdit* date : w->findChildren<QDateEdit*>())
                if (date->isEnabled() && date->isVisibleTo(w)) fields << date;
            for (QWidget* field : fields) {
                // A press that would store or ask is refused by the prompter's No.
                s.env.prompter.defaultAnswer = false;
                QStringList clicked;
                QList<QMetaObject::Connection> hooks;
                // New connections are made for each field and dropped after it. Otherwise an older
                // lambda would keep writing into a list that has already gone out of scope.
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    hooks << connect(b, &QPushButton::clicked, this,
                                     [&clicked, b] { clicked << b->objectName(); });
                field->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                QWidget* focus = QApplication::focusWidget();
                // Enter is sent only if focus landed inside this window. A field that could not
                // take focus there counts as silent.
                if (focus && w->isAncestorOf(focus)) QTest::keyClick(focus, Qt::Key_Return);
                QCoreApplication::processEvents();
                for (const auto& hook : hooks)
                    disconnect(hook);
                // A field is silent only if nothing was clicked and the window is still open.
                if (clicked.isEmpty() && s.windows() > 0) silent << field->objectName();
                // Once no window is left, the remaining widgets of w are gone, so the sweep stops
                // here.
                if (s.windows() == 0) return; // a Save that closed the window
            }
        }
        // A failure message names every silent field.
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(u',')));
    }
};

QTEST_MAIN(TestEnterKey)
#include "test_enter_key.moc"

// The main window's commands that open the new-project window, with the real
// window catalogue.

#include "app/estimator.h"
#include "app/window_catalog.h"
#include "support/test_env.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

class TestNewProjectCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs the real main window with the real window catalogue: the menu command opens a fresh
    // sub-window on each trigger, while the toolbar command reuses the one it opened and resets
    // it.
    void theMainWindowOpensItAsDesigned()
    {
        TestEnv env;
        Estimator e(env.context(), taskWindows());
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QVERIFY(e.findChild<QAction*>("mnuFileNew")->isEnabled());
        e.findChild<QAction*>("mnuFileNew")->trigger();
        e.findChild<QAction*>("mnuFileNew")->trigger();
        QList<QMdiSubWindow*> subs = e.mdiArea()->subWindowList();
        QCOMPARE(subs.size(), 2);
        // Two triggers give two sub-windows, so mnuFileNew does not reuse an open one; the title
        // it gives keeps a trailing blank.
        for (QMdiSubWindow* sub : subs)
            QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Add New Project "));
        // Each activation puts the focus into the name box.
        auto* first = subs.first()->widget();
        // Focus starts in txtprjid, so focus arriving in Txt_prjname can only come from activating
        // the first window again.
        first->findChild<QLineEdit*>("txtprjid")->setFocus();
        e.mdiArea()->setActiveSubWindow(subs.last());
        e.mdiArea()->setActiveSubWindow(subs.first());
        QTRY_COMPARE(QApplication::focusWidget(), first->findChild<QLineEdit*>("Txt_prjname"));

        e.findChild<QAction*>("tbNew")->trigger();
        QWidget* standard = e.mdiArea()->activeSubWindow()->widget();
        QCOMPARE(standard->windowTitle(), QStringLiteral("Add New Project"));
        auto* name = standard->findChild<QLineEdit*>("Txt_prjname");
        name->setText("typed");
        // A second tbNew opens nothing new, so there are still three sub-windows; it resets the
        // open window, turning the typed name back to AddNew and leaving cmdok reading S&ave.
        e.findChild<QAction*>("tbNew")->trigger();
        QCOMPARE(e.mdiArea()->subWindowList().size(), 3);
        QCOMPARE(name->text(), QStringLiteral("AddNew"));
        QCOMPARE(standard->findChild<QPushButton*>("cmdok")->text(), QStringLiteral("S&ave"));
    }
};

QTEST_MAIN(TestNewProjectCommands)
#include "test_new_project_commands.moc"

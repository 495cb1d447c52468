// The main window's commands that open the backup window, with the real
// window catalogue.

#include "app/estimator.h"
#include "app/window_catalog.h"
#include "support/test_env.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

class TestBackupCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuAndToolBarShowTheOneFixedSizeBackupWindow()
    {
        TestEnv env;
        Estimator e(env.context(), taskWindows());
        e.show();
        // The menu command and then the toolbar command are both triggered. Because exactly one
        // subwindow exists afterwards, the second trigger must bring back the window the first one
        // opened rather than adding another.
        for (const char* command : {"mnubackup", "tbBackUp"}) {
            QAction* action = e.findChild<QAction*>(command);
            QVERIFY(action->isEnabled());
            action->trigger();
        }
        QCOMPARE(e.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* frame = e.mdiArea()->subWindowList().first();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->widget()->windowTitle(), QStringLiteral("Database Backup"));
        QVERIFY(!(frame->windowFlags() &
                  (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        // The hidden maximize and minimize buttons go with equal minimum and maximum sizes, so the
        // backup window's content cannot be resized.
        QCOMPARE(frame->widget()->minimumSize(), frame->widget()->maximumSize());
    }
};

QTEST_MAIN(TestBackupCommands)
#include "test_backup_commands.moc"

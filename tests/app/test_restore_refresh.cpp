// After a restore, every open window that lists projects shows the restored
// database's projects without being reopened.

#include "app/estimator.h"
#include "maintenance/backup_restore.h"
#include "store/database.h"
#include "store/database_events.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Returns every item's text in list order, for comparing a combo box's whole contents.
QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// The restore must refresh lists in windows that are already open, with no reopening in between.
class TestRestoreRefresh : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names a window and the object name of its combo box of projects.
    void openWindowsListTheRestoredProjects_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        // clang-format off
        QTest::newRow("the estimation sheet") << "Frm_Use_Case" << "Cbo_prj_Name";
        QTest::newRow("the schedule window") << "Schedule" << "cmb_proj_name";
        QTest::newRow("the costing window") << "frm_cost_estimation" << "cmb_proj_name";
        QTest::newRow("the copy tab of a new project") << "Frm_AddNew_Project" << "cmb_ext_prjname";
        // clang-format on
    }
    void openWindowsListTheRestoredProjects()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        TestEnv env;
        env.addProject("OLD", "Old Project");

        // A backup holding other projects.
        QTemporaryDir other;
        // The backup lives in a temporary directory that is removed when `other` goes out of
        // scope, after the restore has read it.
        const QString backup = other.filePath("tervox.mdb");
        // Builds the backup's tables first, so the inserts below find the project table.
        QVERIFY(createOrUpgradeDatabase(backup).ok());
        {
            // A separate named connection, so the test environment's own database connection is
            // left alone.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "backup-maker");
            db.setDatabaseName(backup);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, "
                           "fmc_et_est_tech) VALUES ('N1', 'New One', 'Use Case Points'), "
                           "('N2', 'New Two', 'Use Case Points')"));
            db.close();
        }
        // Removed only after the block, once `db` and the query no longer exist, since Qt warns
        // when a connection still in use is removed.
        QSqlDatabase::removeDatabase("backup-maker");

        Estimator e(env.context(), taskWindows());
        QWidget* w = e.showWindow(window);
        QVERIFY(w);
        // This window's project list sits on tab 1 of SSTab_New, so that tab is shown before the
        // list is read.
        if (window == "Frm_AddNew_Project") {
            auto* tabs = w->findChild<QTabWidget*>("SSTab_New");
            QVERIFY(tabs);
            tabs->setCurrentIndex(1);
        }
        auto* box = w->findChild<QComboBox*>(list);
        QVERIFY(box);
        // Before the restore the list holds exactly the one project added above.
        QCOMPARE(itemsOf(box), QStringList{"Old Project"});

        // The restore announces the replacement to every window itself.
        QVERIFY(restoreDatabase(env.database(), backup, env.dataDir()).error().isEmpty());
        // The same `box` pointer is read again, and its items now come from the restored database,
        // in this order.
        QCOMPARE(itemsOf(box), (QStringList{"New One", "New Two"}));
    }
};

QTEST_MAIN(TestRestoreRefresh)
#include "test_restore_refresh.moc"

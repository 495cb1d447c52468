// After a restore made in the application (the backup window), its
// connections are ordinary connections to the new file: another program that
// opens and closes the database meanwhile takes nothing away from what the
// application writes.

#include "maintenance/backup_restore.h"
#include "maintenance/frm_backup.h"
#include "store/con_class.h"
#include "store/database.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

class TestRestoreConnections : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesAfterARestoreReachOtherPrograms_data()
    {
        QTest::addColumn<QString>("between"); // what another program does after the restore
        QTest::newRow("another program opens and closes the database") << "init";
        QTest::newRow("another program writes and closes the database") << "summary";
    }
    void writesAfterARestoreReachOtherPrograms()
    {
        QFETCH(QString, between);
        TestEnv env;
        env.addProject("A", "Alpha");
        QTemporaryDir out;
        const QString backup = out.filePath("tervox.mdb");
        QCOMPARE(backupDatabase(env.database(), backup).error(), QString());
        env.addProject("B", "Beta");
        // An open window's connection, and the backup window restoring.
        ConClass window(&env.database());
        QCOMPARE(window.conopen(nullptr).error(), QString());
        frm_backup backupWindow(env.context());
        backupWindow.findChild<QLineEdit*>("txt_restore")->setText(backup);
        backupWindow.findChild<QPushButton*>("cmd_restore")->click();
        // The question, then the word that it is done.
        QCOMPARE(env.prompter.prompts.size(), 2);
        QVERIFY2(env.prompter.lastText().startsWith("The database was restored"),
                 qPrintable(env.prompter.lastText()));
        const ProcessRun second =
            runProcess(QStringLiteral(TERVOX_CLI), {"--data-dir", env.dataDir(), between});
        QVERIFY2(second.status == 0, qPrintable(second.err));

        QSqlQuery add(window.cn());
        QVERIFY(add.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-05-01')"));
        env.addProject("C", "Gamma");

        // What a third program finds.
        QString found;
        if (TestEnv::onServer()) {
            const QString db = env.serverName();
            found = valueOn(db, "SELECT count(*) FROM tmcqv_holidays") + "\n" +
                    valueOn(db, "SELECT string_agg(fmc_qv_project_name, ',' ORDER BY rowkey) "
                                "FROM project") +
                    "\n";
        } else {
            const ProcessRun third = runProcess(
                sqliteTool(), {env.databasePath(), "SELECT count(*) FROM tmcqv_holidays; "
                                                   "SELECT group_concat(fmc_qv_project_name) FROM "
                                                   "(SELECT fmc_qv_project_name FROM project "
                                                   "ORDER BY rowkey)"});
            QCOMPARE(third.err, QString());
            found = third.out;
        }
        QCOMPARE(found, QStringLiteral("1\nAlpha,Gamma\n"));
    }
};

QTEST_MAIN(TestRestoreConnections)
#include "test_restore_connections.moc"

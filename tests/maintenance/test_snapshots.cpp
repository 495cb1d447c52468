// Daily snapshots: taken on the first start of a day, the newest few kept,
// listed in the backup window for restore.

#include "app/estimator.h"
#include "app/startup.h"
#include "app/window_catalog.h"
#include "maintenance/backup_restore.h"
#include "maintenance/frm_backup.h"
#include "maintenance/snapshots.h"
#include "store/database.h"
#include "store/settings.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/widget_lookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Snapshot days as ISO text, in the order listSnapshots returns them; the tests expect newest
// first.
QStringList snapshotDays(const QString& databasePath)
{
    QStringList days;
    for (const Snapshot& s : listSnapshots(databasePath))
        days << s.day.toString(Qt::ISODate);
    return days;
}

// Opens the file read-only. The result of withDatabase is dropped, so a file that cannot be opened
// gives an empty list.
QStringList projectsIn(const QString& path)
{
    QStringList names;
    (void)withDatabase(path, Access::ReadOnly, [&names](QSqlDatabase db) -> Result<> {
        QSqlQuery q(db);
        q.exec("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
        while (q.next())
            names << q.value(0).toString();
        return {};
    });
    return names;
}

// What the application starts with: a data folder of its own, no service.
struct StartingApplication {
    // Owns the temporary data folder for the lifetime of the struct, so the paths set in the
    // constructor stay valid.
    QTemporaryDir dir;
    RecordingPrompter prompter;
    // Fixed at 2026-01-02 for every start made with this struct.
    FixedClock clock{QDate(2026, 1, 2)};
    AppContext context;

    StartingApplication()
    {
        context.prompter = &prompter;
        context.clock = &clock;
        context.dataDir = dir.path();
        // No Database object is set here; the tests build their own after damaging the file.
        context.databasePath = dir.filePath("Tervox.mdb");
    }
};

// The damage banner's text, or empty when it is not shown.
QString bannerText(QMainWindow& window)
{
    // Returns empty both when the toolbar does not exist and when it is hidden, so "never shown"
    // and "hidden after a restore" read the same.
    auto* banner = window.findChild<QToolBar*>("tbDamage");
    if (!banner || banner->isHidden()) return {};
    return banner->findChild<QLabel*>("lbl_damage")->text();
}

} // namespace

class TestSnapshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // English date names make texts such as "Friday, January 2, 2026" compare exactly.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startsOverSeveralDaysKeepTheNewestSnapshots_data()
    {
        QTest::addColumn<QString>("kept");      // the setting; empty: as the database comes
        QTest::addColumn<QList<int>>("starts"); // days after 2026-01-01, in order
        QTest::addColumn<QStringList>("days");
        // clang-format off
        QTest::newRow("the first start of a day takes one") << "" << QList<int>{0} << QStringList{"2026-01-01"};
        QTest::newRow("a second start the same day takes none") << "" << QList<int>{0, 0} << QStringList{"2026-01-01"};
        // With the default, ten daily starts keep seven snapshots: January 10 back to January 4.
        QTest::newRow("ten days keep the newest seven") << "" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QStringList{"2026-01-10", "2026-01-09", "2026-01-08", "2026-01-07", "2026-01-06", "2026-01-05", "2026-01-04"};
        // With 2 kept, starts on January 1, 6 and 31 keep the last two taken, however many days
        // lie between them.
        QTest::newRow("days without a start leave no gap in what is kept") << "2" << QList<int>{0, 5, 30} << QStringList{"2026-01-31", "2026-01-06"};
        QTest::newRow("a setting of 0 takes none") << "0" << QList<int>{0, 1} << QStringList{};
        // A value that is not a count falls back to seven, so both days stay.
        QTest::newRow("a setting that is no count keeps seven") << "many" << QList<int>{0, 1} << QStringList{"2026-01-02", "2026-01-01"};
        // clang-format on
    }
    void startsOverSeveralDaysKeepTheNewestSnapshots()
    {
        QFETCH(QString, kept);
        QFETCH(QList<int>, starts);
        QFETCH(QStringList, days);
        TestEnv env;
        // An empty value leaves the setting as a new database has it.
        if (!kept.isEmpty())
            QCOMPARE(setSetting(env.db(), kSettingSnapshotsKept, kept).error(), QString());
        for (int day : starts) {
            // Each start sets the clock to the start of its day, then opens and snapshots in that
            // order, as the application does.
            env.clock.set(QDate(2026, 1, 1).addDays(day).startOfDay());
            QVERIFY(openDatabaseAtStart(env.context()));
            takeSnapshotAtStart(env.context());
        }
        // No start asked or told the user anything.
        QCOMPARE(env.prompter.texts(), QStringList());
        QCOMPARE(snapshotDays(env.databasePath()), days);
    }

    // A clock that was once a year ahead left snapshots dated in the future:
    // they neither crowd out the real ones nor make today's go.
    void snapshotsDatedInTheFutureAreKeptAndNotCounted()
    {
        TestEnv env;
        env.addProject("A", "Alpha");
        // Three real snapshots, January 1 to 3 of 2026.
        for (int day = 0; day < 3; ++day)
            QCOMPARE(takeDailySnapshot(env.databasePath(), QDate(2026, 1, 1).addDays(day)).error(),
                     QString());
        // Seven copies dated January 1 to 7 of 2027, all later than any clock used here.
        for (int day = 0; day < 7; ++day)
            QVERIFY(QFile::copy(snapshotPath(env.databasePath(), QDate(2026, 1, 1)),
                                snapshotPath(env.databasePath(), QDate(2027, 1, 1).addDays(day))));
        // Ten snapshots already exist, yet the January 4 snapshot is taken, because future-dated
        // ones do not count against the seven kept.
        const Result<bool> taken = takeDailySnapshot(env.databasePath(), QDate(2026, 1, 4));
        QCOMPARE(taken.error(), QString());
        QVERIFY(*taken);
        QCOMPARE(snapshotDays(env.databasePath()),
                 (QStringList{"2027-01-07", "2027-01-06", "2027-01-05", "2027-01-04", "2027-01-03",
                              "2027-01-02", "2027-01-01", "2026-01-04", "2026-01-03", "2026-01-02",
                              "2026-01-01"}));
        // With two kept, the two newest up to today stay, today's among them.
        QCOMPARE(setSetting(env.db(), kSettingSnapshotsKept, "2").error(), QString());
        // With 2 kept, January 5 is taken and January 4 stays. mid(7) skips the seven future
        // entries, which remain.
        QCOMPARE(takeDailySnapshot(env.databasePath(), QDate(2026, 1, 5)).error(), QString());
        QCOMPARE(snapshotDays(env.databasePath()).mid(7),
                 (QStringList{"2026-01-05", "2026-01-04"}));
        QCOMPARE(setSetting(env.db(), kSettingSnapshotsKept, "1").error(), QString());
        // A second snapshot on the same day with 1 kept leaves only January 5 among the past days.
        QCOMPARE(takeDailySnapshot(env.databasePath(), QDate(2026, 1, 5)).error(), QString());
        QCOMPARE(snapshotDays(env.databasePath()).mid(7), QStringList{"2026-01-05"});

        // The window compares dates with the clock, so later dates are marked as being in the
        // future.
        env.clock.set(QDate(2026, 1, 5).startOfDay());
        frm_backup w(env.context());
        auto* list = w.findChild<QTreeWidget*>("lvw_snapshots");
        // The seven future snapshots plus January 5.
        QCOMPARE(list->topLevelItemCount(), 8);
        QCOMPARE(list->topLevelItem(0)->text(0),
                 QStringLiteral("Thursday, January 7, 2027 (dated in the future)"));
        QCOMPARE(list->topLevelItem(7)->text(0), QStringLiteral("Monday, January 5, 2026"));
    }

    // The snapshot of a damaged database is not taken.
    void aDamagedDatabaseIsNotKeptAsASnapshot()
    {
        TestEnv env;
        env.addProject("A", "Alpha");
        // Checkpointing moves the index pages into the main file, where the bytes are changed.
        sqlite(env.databasePath(), "PRAGMA wal_checkpoint(TRUNCATE)");
        const QString db = env.databasePath();
        const qint64 root =
            sqlite(db, "SELECT rootpage FROM sqlite_master WHERE name = 'ix_project_fmc_qv_project_name'")
                .toLongLong();
        QByteArray bytes = contentOf(db);
        // The offset assumes 4096-byte pages. The search starts on the index's root page.
        const qsizetype at = bytes.indexOf("Alpha", (root - 1) * 4096);
        QVERIFY(at > 0);
        // Same length, so the file stays well-formed but the index no longer matches the project
        // row.
        bytes.replace(at, 5, "Alphb");
        put(db, bytes);
        // The damage is reported through the result, and no snapshot file remains, partial or
        // whole.
        const Result<bool> taken = takeDailySnapshot(db, QDate(2026, 1, 2));
        QVERIFY(taken.damaged());
        QCOMPARE(listSnapshots(db).size(), 0);
        QCOMPARE(filesIn(snapshotFolder(db)), QStringList());
    }

    void aSnapshotHoldsWhatWasJustWritten()
    {
        TestEnv env;
        env.addProject("A", "Alpha");
        const Result<bool> taken = takeDailySnapshot(env.databasePath(), QDate(2026, 1, 2));
        QCOMPARE(taken.error(), QString());
        QVERIFY(*taken);
        const QString path = snapshotPath(env.databasePath(), QDate(2026, 1, 2));
        // The file name carries the day of the snapshot.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Tervox-2026-01-02.mdb"));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(env.dataDir()).filePath("backups"));
        // The snapshot passes a full check and holds the project just written.
        QCOMPARE(checkDatabaseFile(path, Check::Full).error(), QString());
        QCOMPARE(projectsIn(path), QStringList{"Alpha"});
        // A snapshot is never the target of a backup.
        QVERIFY(backupDatabase(env.database(), path).error().contains("database itself"));
    }

    void theBackupWindowListsTheSnapshotsForRestore()
    {
        TestEnv env;
        env.addProject("A", "Alpha");
        // January 1 holds A, January 2 holds A and B, and the live file ends with A, B and C.
        QCOMPARE(takeDailySnapshot(env.databasePath(), QDate(2026, 1, 1)).error(), QString());
        env.addProject("B", "Beta");
        QCOMPARE(takeDailySnapshot(env.databasePath(), QDate(2026, 1, 2)).error(), QString());
        env.addProject("C", "Gamma");

        frm_backup w(env.context());
        auto* list = w.findChild<QTreeWidget*>("lvw_snapshots");
        QVERIFY(list);
        QCOMPARE(list->topLevelItemCount(), 2);
        // Newest first, with the day written out in full.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Friday, January 2, 2026"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Thursday, January 1, 2026"));
        // Each with its size and the projects it holds.
        QVERIFY2(list->topLevelItem(0)->text(1).endsWith(" kB"),
                 qPrintable(list->topLevelItem(0)->text(1)));
        // The third column counts the projects in each snapshot.
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("2"));
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("1"));
        // Selecting a snapshot fills the restore field with its path.
        list->setCurrentItem(list->topLevelItem(1));
        auto* source = w.findChild<QLineEdit*>("txt_restore");
        QCOMPARE(source->text(), snapshotPath(env.databasePath(), QDate(2026, 1, 1)));
        QVERIFY(w.findChild<QPushButton*>("cmd_restore")->isDefault());
        // Asked first, then told.
        env.prompter.answer(false);
        w.findChild<QPushButton*>("cmd_restore")->click();
        QCOMPARE(env.prompter.prompts.size(), 1);
        // The question names both native paths and their project counts.
        QVERIFY2(env.prompter.lastText().startsWith(
                     "Replace all data in " + QDir::toNativeSeparators(env.databasePath()) +
                     " (3 projects) with " +
                     QDir::toNativeSeparators(snapshotPath(env.databasePath(), QDate(2026, 1, 1))) +
                     " (1 projects, saved "),
                 qPrintable(env.prompter.lastText()));
        QCOMPARE(projectsIn(env.databasePath()), (QStringList{"Alpha", "Beta", "Gamma"}));
        QVERIFY(safetyCopiesOf(env.databasePath()).isEmpty());
        env.prompter.clear();
        // With the recorded prompts cleared, the second click gives the question and then the
        // message that the restore is done.
        w.findChild<QPushButton*>("cmd_restore")->click();
        QCOMPARE(env.prompter.prompts.size(), 2);
        QVERIFY2(env.prompter.lastText().startsWith("The database was restored from "),
                 qPrintable(env.prompter.lastText()));
        QCOMPARE(projectsIn(env.databasePath()), QStringList{"Alpha"});
        // The list still shows both snapshots, and the restore field is emptied.
        QCOMPARE(list->topLevelItemCount(), 2);
        QVERIFY(source->text().isEmpty());
        // A screenshot is saved only when TERVOX_TEST_OUTPUT is set.
        if (!qEnvironmentVariableIsEmpty("TERVOX_TEST_OUTPUT"))
            saveScreenshot(&w, "backup-window.png");
    }

    // A damaged file is told of in the main window, never by a box that
    // waits for an answer: a scripted start goes on. No snapshot is taken
    // of it.
    void aDamagedDatabaseIsNamedAtStartAndNoSnapshotIsTaken()
    {
        StartingApplication app;
        AppContext& context = app.context;
        RecordingPrompter& prompter = app.prompter;
        // The first open creates the database file.
        QVERIFY(openDatabaseAtStart(context));
        // Garbage over the second page, where the tables begin.
        QFile file(context.databasePath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Offset 4096 is where the second page begins with 4096-byte pages.
        file.seek(4096);
        file.write(QByteArray(64, '\x7f'));
        file.close();

        // Opening at start now fails. The test then builds the Database object itself and runs the
        // check beside the start.
        QVERIFY(!openDatabaseAtStart(context));
        Database database(fileLocation(context.databasePath));
        context.database = &database;
        context.databaseEvents = &database.events();
        (void)openDatabaseCheckingBeside(context);
        Estimator window(context, taskWindows());
        bool snapshotTaken = false;
        // The callback would run when a snapshot is due after a passing check, so it stays unset
        // for a damaged file.
        followFileCheck(window, context, [&] { snapshotTaken = true; });
        // Waits, processing events, until the check has finished and the banner shows.
        QTRY_VERIFY(!bannerText(window).isEmpty());
        QCOMPARE(prompter.prompts.size(), 0);
        const QString banner = bannerText(window);
        QVERIFY2(banner.startsWith("The database file is damaged"), qPrintable(banner));
        QVERIFY(banner.contains(QDir::toNativeSeparators(context.databasePath)));
        QVERIFY(!snapshotTaken);
        // No backups folder was ever created.
        QVERIFY(!QFileInfo::exists(QDir(app.dir.path()).filePath("backups")));
    }

    // The application checks the whole file beside its start. Until the check
    // has passed nothing is stored; a damaged file is shown in the main
    // window's banner, holds back every store with the reason, and can still
    // be replaced by a restore, after which the banner goes and storing works
    // again.
    void aFileFoundDamagedWhileStartingHoldsStoresBackUntilRestored()
    {
        StartingApplication app;
        AppContext& context = app.context;
        RecordingPrompter& prompter = app.prompter;
        QVERIFY(openDatabaseAtStart(context));
        // A backup holding one holiday, used later to replace the damaged file.
        const QString backup = app.dir.filePath("backup.mdb");
        QVERIFY(createOrUpgradeDatabase(backup).ok());
        sqlite(backup, "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-12-25')");
        // Garbage over a page of holidays that opening the file never reads.
        sqlite(context.databasePath,
               "WITH RECURSIVE d(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM d WHERE i < 3000) "
               "INSERT INTO tmcqv_holidays (fmc_qv_holiday) "
               "SELECT date('2000-01-01', '+' || i || ' days') FROM d; "
               "PRAGMA wal_checkpoint(TRUNCATE)");
        // 3000 holidays fill several leaf pages. OFFSET 3 picks the fourth, far enough in that
        // opening the file does not read it.
        const qint64 page =
            sqlite(context.databasePath, "SELECT pageno FROM dbstat WHERE name = 'tmcqv_holidays' "
                                         "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3")
                .toLongLong();
        QFile file(context.databasePath);
        QVERIFY(page > 1 && file.open(QIODevice::ReadWrite));
        // Page numbers count from 1, so the page begins at (page - 1) * 4096.
        file.seek((page - 1) * 4096);
        file.write(QByteArray(16, '\x7f'));
        file.close();

        Database database(fileLocation(context.databasePath));
        context.database = &database;
        context.databaseEvents = &database.events();
        // Opening succeeds because the damaged page is not read; the full check runs beside the
        // start.
        QVERIFY(openDatabaseCheckingBeside(context));
        QCOMPARE(prompter.texts(), QStringList());
        Estimator window(context, taskWindows());
        followFileCheck(window, context, {});
        QTRY_VERIFY(bannerText(window).startsWith("The database file is damaged"));
        QCOMPARE(prompter.texts(), QStringList());

        // Writes one holiday in a transaction through the database's connection, so it goes
        // through the same hold on stores as the windows.
        const auto addOne = [&] {
            return database.withConnection([](QSqlDatabase db) {
                return transact(db, [&] {
                    return runCommand(db, QStringLiteral("INSERT INTO tmcqv_holidays "
                                                         "(fmc_qv_holiday) VALUES ('2027-01-01')"));
                });
            });
        };
        // The write is held back, and its error names the damage as the reason.
        const Result<> heldBack = addOne();
        QVERIFY2(heldBack.error().contains("damaged"), qPrintable(heldBack.error()));

        // Restoring through the same Database object clears the banner and lets writes through
        // again.
        QCOMPARE(restoreDatabase(database, backup, app.dir.path()).error(), QString());
        QCOMPARE(bannerText(window), QString());
        QCOMPARE(addOne().error(), QString());
        // Only the restored holiday and the new one are left; the holidays of the damaged file are
        // gone.
        QCOMPARE(sqlite(context.databasePath, "SELECT group_concat(fmc_qv_holiday, ' ') FROM "
                                              "(SELECT fmc_qv_holiday FROM tmcqv_holidays "
                                              "ORDER BY 1)"),
                 QStringLiteral("2026-12-25 2027-01-01"));
    }
};

// Needs a full application because the tests create windows and widgets.
QTEST_MAIN(TestSnapshots)
#include "test_snapshots.moc"

// Backup and restore of the database file, through the backup window, its
// folder chooser and the logic beneath them.

#include "maintenance/backup_restore.h"
#include "maintenance/frm_backup.h"
#include "maintenance/frm_changedir.h"
#include "project/frm_addnew_project.h"
#include "store/database.h"
#include "store/database_events.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace tervox;
using namespace tervox::test;

namespace {

// Returns the file's bytes, or the marker text when the file cannot be opened, so a missing file
// never compares equal to an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates or truncates the file. A failed open is recorded by QVERIFY and returns only from this
// helper, so the calling test carries on to its own checks.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Project names read through the connection `reader` that `open` makes, which
// is removed afterwards.
QStringList projectsThrough(const std::function<QSqlDatabase()>& open)
{
    QStringList names;
    {
        // The inner scope destroys every QSqlDatabase and QSqlQuery copy before removeDatabase
        // runs. Qt expects that no copy of a connection is still alive when it is removed.
        QSqlDatabase db = open();
        QSqlQuery q(db);
        q.exec("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
        while (q.next())
            names << q.value(0).toString();
        db.close();
    }
    // Removing the name lets the next call add a connection called reader again rather than
    // replacing one that is still registered.
    QSqlDatabase::removeDatabase("reader");
    return names;
}

// Project names in a database file, read through a connection of its own.
QStringList projectsIn(const QString& path)
{
    // The SQLite driver opens the path directly, so the names come from what is on disk and not
    // from the test environment's own connection.
    return projectsThrough([&path] {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(path);
        db.open();
        return db;
    });
}

// Project names in the test's database, read through a connection of its own.
QStringList projectsInDatabaseOf(TestEnv& env)
{
    // A file database is read straight from its path. On a server, the reader connection is made
    // from env.serverName() instead.
    if (!TestEnv::onServer()) return projectsIn(env.databasePath());
    return projectsThrough([&env] { return connectTo("reader", env.serverName()); });
}

// Reads through the test environment's own connection, unlike projectsIn. After a restore it shows
// whether that connection was reopened on the restored data.
QStringList projectsOf(TestEnv& env)
{
    QStringList names;
    QSqlQuery q = env.exec("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Writes a file that a restore must refuse; returns its path.
QString unusableFile(const QString& kind, const QString& dir, TestEnv& env)
{
    // Every kind except missing and itself writes candidate.mdb in dir. The kinds are tested one
    // after another, so an unknown kind returns a path that nothing wrote.
    const QString path = QDir(dir).filePath("candidate.mdb");
    Database& live = env.database();
    if (kind == "text") write(path, "Project list\nAlpha\nBeta\n");
    if (kind == "empty") write(path, QByteArray());
    // A real backup cut to half its length, for example 8192 bytes kept out of 16384. The start of
    // the file looks right, but later pages are gone.
    if (kind == "truncated") {
        const QString whole = QDir(dir).filePath("whole.mdb");
        if (!backupDatabase(live, whole)) qFatal("backup for truncation failed");
        const QByteArray bytes = contentOf(whole);
        write(path, bytes.left(bytes.size() / 2));
    }
    // A valid SQLite file whose only table is invoices. It opens without error but has no project
    // table.
    if (kind == "foreign") {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec("CREATE TABLE invoices (id INTEGER PRIMARY KEY, amount REAL)");
            q.exec("INSERT INTO invoices (amount) VALUES (12.5)");
            db.close();
        }
        QSqlDatabase::removeDatabase("maker");
    }
    // A good backup of the live database. For this kind the test then holds the live file open
    // through a separate connection.
    if (kind == "held" && !backupDatabase(live, path)) qFatal("backup failed");
    // The missing and itself kinds return before writing anything, and itself points at the live
    // database file.
    if (kind == "missing") return QDir(dir).filePath("nowhere.mdb");
    if (kind == "itself") return env.databasePath();
    return path;
}

} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale so any locale-dependent text in prompts reads the same on every
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void aBackupHoldsWhatAnotherConnectionHasJustWritten()
    {
        TestEnv env;
        env.addProject("A", "Alpha");
        // ConClass opens a second connection on the same database. The Beta row it inserts must
        // appear in the backup next to Alpha, which was added through the environment.
        ConClass writer(&env.database());
        QVERIFY(writer.conopen(nullptr).ok());
        QSqlQuery q(writer.cn());
        QVERIFY(q.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name) "
                       "VALUES ('B', 'Beta')"));
        QTemporaryDir out;
        const QString target = out.filePath("copy.mdb");
        // error() is empty on success, so comparing it with QString() prints the message if the
        // backup failed.
        QCOMPARE(backupDatabase(env.database(), target).error(), QString());
        QCOMPARE(checkDatabaseFile(target).error(), QString());
        QCOMPARE(projectsIn(target), (QStringList{"Alpha", "Beta"}));
    }

    void aBackupReplacesAnExistingFileAndLeavesNothingElse()
    {
        TestEnv env;
        env.addProject("A", "Alpha");
        QTemporaryDir out;
        const QString target = out.filePath("tervox.mdb");
        // The stale content must be replaced entirely. The entry list below, hidden files
        // included, proves that no temporary or journal file was left beside it.
        write(target, "an older backup");
        QCOMPARE(backupDatabase(env.database(), target).error(), QString());
        QCOMPARE(projectsIn(target), QStringList{"Alpha"});
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tervox.mdb"});
    }

    void aFailedBackupNamesTheCauseAndChangesNothing_data()
    {
        QTest::addColumn<QString>("target"); // below a temporary folder
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("the folder does not exist") << "missing/tervox.mdb" << "does not exist";
        QTest::newRow("the target is a folder") << "sub" << "is a folder";
        // <live> stands for the live database path and is filled in below. The other targets are
        // taken relative to the temporary folder.
        QTest::newRow("the target is the database itself") << "<live>" << "database itself";
        // clang-format on
    }
    void aFailedBackupNamesTheCauseAndChangesNothing()
    {
        QFETCH(QString, target);
        QFETCH(QString, cause);
        if (TestEnv::onServer() && target == "<live>")
            QSKIP("a server's database is no file to write over");
        TestEnv env;
        env.addProject("A", "Alpha");
        QTemporaryDir out;
        // sub exists so the "is a folder" row has a folder to aim at. The missing row's folder is
        // never created.
        QDir(out.path()).mkdir("sub");
        const QString path = target == "<live>" ? env.databasePath() : out.filePath(target);
        frm_backup w(env.context());
        child<QLineEdit>(&w, "txt_destname")->setText(path);
        child<QPushButton>(&w, "cmd_backup")->click();
        // Exactly one information prompt, the refusal, with no success message after it.
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("information"));
        QVERIFY2(env.prompter.lastText().contains(cause), qPrintable(env.prompter.lastText()));
        // On refusal the field keeps the rejected path, whereas a success empties it.
        QCOMPARE(child<QLineEdit>(&w, "txt_destname")->text(), path);
        QCOMPARE(projectsOf(env), QStringList{"Alpha"});
        // No files appear in the temporary folder. sub is a directory, so it is not listed, and
        // nothing partial or hidden was left.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void emptyFieldsAreAskedFor_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("backup") << "cmd_backup" << "Select destination file";
        QTest::newRow("restore") << "cmd_restore" << "Select restore file";
        // clang-format on
    }
    // With both fields empty, each button gives a single information prompt and never shows the
    // progress bar.
    void emptyFieldsAreAskedFor()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        TestEnv env;
        frm_backup w(env.context());
        w.findChild<QPushButton*>(button)->click();
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Information);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("information"));
        QCOMPARE(env.prompter.lastText(), message);
        // isVisibleTo(&w) judges visibility relative to the window, since w is never shown in this
        // test.
        QVERIFY(!child<QProgressBar>(&w, "prog_save")->isVisibleTo(&w));
    }

    void aRestoreBringsTheBackupBackEverywhere()
    {
        TestEnv env;
        AppContext ctx = env.context(); // the database service tells every window
        env.addProject("A", "Alpha");
        QTemporaryDir out;
        const QString backupFile = out.filePath("tervox.mdb");
        frm_backup w(ctx);
        w.show();
        // Key clicks need the window to be active. Return typed into the destination field then
        // starts the backup.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        child<QLineEdit>(&w, "txt_destname")->setFocus();
        QTest::keyClicks(child<QLineEdit>(&w, "txt_destname"), backupFile);
        QTest::keyClick(child<QLineEdit>(&w, "txt_destname"), Qt::Key_Return);
        QCOMPARE(env.prompter.texts(), QStringList{"The database was backed up to " +
                                                   QDir::toNativeSeparators(backupFile)});
        env.prompter.clear();
        // A success empties the field and shows the progress bar, which is driven by the Timer at
        // 10 ms.
        QVERIFY(child<QLineEdit>(&w, "txt_destname")->text().isEmpty());
        auto* bar = child<QProgressBar>(&w, "prog_save");
        QVERIFY(bar->isVisible());
        QVERIFY(child<QTimer>(&w, "Timer")->isActive());
        QCOMPARE(child<QTimer>(&w, "Timer")->interval(), 10);
        // 100 ticks are called directly rather than waited for, and they run the bar to its end.
        // The bar then hides, the timer stops and the value returns to the minimum.
        for (int tick = 0; tick < 100; ++tick)
            w.progress_tick();
        QVERIFY(!bar->isVisible());
        QVERIFY(!child<QTimer>(&w, "Timer")->isActive());
        QCOMPARE(bar->value(), bar->minimum());

        // Later work, and a window that lists the projects meanwhile.
        env.addProject("B", "Beta");
        // This window lists two projects before the restore and must drop to one afterwards. That
        // shows the database service tells windows that are already open.
        Frm_AddNew_Project open(ctx);
        child<QTabWidget>(&open, "SSTab_New")->setCurrentIndex(1);
        QCOMPARE(child<QComboBox>(&open, "cmb_ext_prjname")->count(), 2);

        // The restore asks first, naming both sides, and says when it is done.
        child<QLineEdit>(&w, "txt_restore")->setText(backupFile);
        child<QPushButton>(&w, "cmd_restore")->click();
        // Two prompts appear. The yes/no question comes first; the prompter's answer lets the
        // restore go ahead. The information that the restore is done comes second.
        QCOMPARE(env.prompter.prompts.size(), 2);
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::YesNo);
        const QString question = env.prompter.prompts.first().text;
        // The saved time is the backup file's modification time, formatted yyyy-MM-dd HH:mm as the
        // question shows it.
        const QString saved =
            QFileInfo(backupFile).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // The live side counts 2 projects, Alpha and Beta, against 1 in the backup, Alpha only.
        QCOMPARE(question, QStringLiteral("Replace all data in %1 (2 projects) with %2 (1 projects, "
                                          "saved %3)?")
                               .arg(env.database().shown(), QDir::toNativeSeparators(backupFile),
                                    saved));
        QCOMPARE(env.prompter.prompts.last().kind, Prompt::Information);
        QVERIFY2(env.prompter.lastText().startsWith(
                     QStringLiteral("The database was restored from %1 (1 projects). The data it "
                                    "replaced is kept in ")
                         .arg(QDir::toNativeSeparators(backupFile))),
                 qPrintable(env.prompter.lastText()));
        QVERIFY(child<QLineEdit>(&w, "txt_restore")->text().isEmpty());
        // The test's own connection and the open window's were reopened on
        // the restored file; the open window refilled its list.
        QCOMPARE(projectsOf(env), QStringList{"Alpha"});
        QCOMPARE(child<QComboBox>(&open, "cmb_ext_prjname")->count(), 1);
        // The safety copy's path is the text after "kept in " in the message, with its last
        // character, the full stop, chopped off.
        const QString safety =
            env.prompter.lastText().section(QStringLiteral("kept in "), 1).chopped(1);
        // The name ends in .before-restore- followed by the date and a six-digit time of day.
        QVERIFY2(QFileInfo(safety).fileName().contains(QRegularExpression(
                     "\\.before-restore-20\\d\\d-\\d\\d-\\d\\d-\\d{6}$")),
                 qPrintable(safety));
        // The safety copy holds the data the restore replaced, Alpha and Beta.
        QCOMPARE(projectsIn(safety), (QStringList{"Alpha", "Beta"}));
        // A window opened after the restore also sees only Alpha.
        Frm_AddNew_Project later(ctx);
        child<QTabWidget>(&later, "SSTab_New")->setCurrentIndex(1);
        QCOMPARE(child<QComboBox>(&later, "cmb_ext_prjname")->currentText(),
                 QStringLiteral("Alpha"));
        QCOMPARE(child<QComboBox>(&later, "cmb_ext_prjname")->count(), 1);
        // Work goes on on the restored file.
        env.addProject("C", "Gamma");
        // A project added after the restore lands in the restored data. Read through a fresh
        // connection, the list is Alpha and Gamma, without Beta.
        QCOMPARE(projectsInDatabaseOf(env), (QStringList{"Alpha", "Gamma"}));
    }

    void aRestoreRefusesWhatIsNotATervoxDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("a text file") << "text" << "cannot be restored";
        QTest::newRow("an empty file") << "empty" << "cannot be restored";
        QTest::newRow("a truncated database") << "truncated" << "cannot be restored";
        QTest::newRow("another program's database") << "foreign" << "not a Tervox database";
        QTest::newRow("a file that is not there") << "missing" << "does not exist";
        QTest::newRow("the database itself") << "itself" << "is the database in use";
        QTest::newRow("a good backup while another program has the database open") << "held" << "open in another program";
        // clang-format on
    }
    void aRestoreRefusesWhatIsNotATervoxDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        if (TestEnv::onServer() && kind == "itself")
            QSKIP("a server's database is no file to restore from");
        if (TestEnv::onServer() && kind == "held")
            QSKIP("a file in use by another program; a team's server tells the others instead");
        TestEnv env;
        env.addProject("A", "Alpha");
        QTemporaryDir out;
        const QString source = unusableFile(kind, out.path(), env);
        // Another program's connection: one this process does not manage.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        // This connection is made outside the application's own connection handling. Only the held
        // row opens it and runs a query on the live file, keeping it in use.
        other.setDatabaseName(env.databasePath());
        if (kind == "held") QVERIFY(other.open() && QSqlQuery(other).exec("SELECT 1 FROM project"));
        frm_backup w(env.context());
        child<QLineEdit>(&w, "txt_restore")->setText(source);
        child<QPushButton>(&w, "cmd_restore")->click();
        // A usable backup is asked about before the database is found held.
        QCOMPARE(env.prompter.prompts.size(), kind == "held" ? 2 : 1);
        // The held row's file is a usable backup, so the yes/no question comes first and the
        // refusal second. Every other row is refused before any question.
        QCOMPARE(env.prompter.prompts.last().title, QStringLiteral("information"));
        QVERIFY2(env.prompter.lastText().contains(cause), qPrintable(env.prompter.lastText()));
        // After a refusal the field keeps the source path and the data folder gains neither a
        // safety copy nor a partial file, hidden ones included.
        QCOMPARE(child<QLineEdit>(&w, "txt_restore")->text(), source);
        QCOMPARE(projectsOf(env), QStringList{"Alpha"});
        QCOMPARE(QDir(env.dataDir()).entryList({"*.before-restore*"}, QDir::Files),
                 QStringList{});
        QCOMPARE(QDir(env.dataDir()).entryList({"*partial*"}, QDir::Files | QDir::Hidden),
                 QStringList{});
        // The copy held in other must be released before removeDatabase, or Qt reports the
        // connection as still in use.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
    }

    void theChooserProposesTheDatabaseNameInTheFolder_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("folder"); // "<tmp>" is a temporary folder
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("backup at a root") << false << "/" << "/tervox.mdb";
        // At the root, "/" and the name join without a doubled separator.
        QTest::newRow("backup in a folder") << false << "<tmp>" << "<tmp>/tervox.mdb";
        QTest::newRow("restore whatever file was clicked") << true << "<tmp>" << "<tmp>/tervox.mdb";
        // clang-format on
    }
    void theChooserProposesTheDatabaseNameInTheFolder()
    {
        QFETCH(bool, restore);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        TestEnv env;
        QTemporaryDir tmp;
        // This is the only file in the temporary folder. The restore chooser lists it and the test
        // clicks it, yet the proposed path stays tervox.mdb in that folder.
        write(tmp.filePath("old-backup.bak"), "x");
        folder.replace("<tmp>", tmp.path());
        expected.replace("<tmp>", tmp.path());
        frm_backup w(env.context());
        child<QPushButton>(&w, restore ? "cmd_browse_restore" : "cmd_browse_backup")->click();
        frm_changedir* chooser = w.chooser();
        QVERIFY(chooser->isVisible() && chooser->isWindow());
        // The file list is shown only when the chooser opens for a restore.
        QCOMPARE(child<QListWidget>(chooser, "File1")->isVisible(), restore);
        chooser->change_folder(folder);
        if (restore) {
            auto* files = child<QListWidget>(chooser, "File1");
            // With one file in the folder, item 0 is old-backup.bak.
            QCOMPARE(files->count(), 1);
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                              files->visualItemRect(files->item(0)).center());
        }
        QCOMPARE(child<QLineEdit>(chooser, "txt_destname")->text(), expected);
        child<QPushButton>(chooser, "cmd_ok")->click();
        QVERIFY(!chooser->isVisible());
        // OK hides the chooser and copies its path into whichever field matches the browse button
        // that opened it.
        QCOMPARE(child<QLineEdit>(&w, restore ? "txt_restore" : "txt_destname")->text(), expected);
        // Opened again, the chooser waits for a new choice.
        child<QPushButton>(&w, restore ? "cmd_browse_restore" : "cmd_browse_backup")->click();
        // The reopened chooser has an empty path and starts at the current working directory, not
        // at the folder chosen before.
        QCOMPARE(child<QLineEdit>(w.chooser(), "txt_destname")->text(), QString());
        QCOMPARE(w.chooser()->chosenFolder(), QDir::currentPath());
    }

    void cancelInTheChooserEmptiesTheDestination_data()
    {
        QTest::addColumn<QString>("browse");
        QTest::newRow("opened for a backup") << "cmd_browse_backup";
        QTest::newRow("opened for a restore") << "cmd_browse_restore";
    }
    // Cancel empties the backup destination whichever browse button opened the chooser, and in
    // both rows it leaves the restore field unchanged.
    void cancelInTheChooserEmptiesTheDestination()
    {
        QFETCH(QString, browse);
        TestEnv env;
        frm_backup w(env.context());
        child<QLineEdit>(&w, "txt_destname")->setText("/somewhere/tervox.mdb");
        child<QLineEdit>(&w, "txt_restore")->setText("/elsewhere/tervox.mdb");
        w.findChild<QPushButton*>(browse)->click();
        child<QPushButton>(w.chooser(), "cmd_cancel")->click();
        QVERIFY(!w.chooser()->isVisible());
        QCOMPARE(child<QLineEdit>(&w, "txt_destname")->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, "txt_restore")->text(),
                 QStringLiteral("/elsewhere/tervox.mdb"));
    }

    // OK with an empty path gives an information prompt and keeps the chooser visible, so a folder
    // can still be picked.
    void okWithoutAPathKeepsTheChooserOpen()
    {
        TestEnv env;
        frm_backup w(env.context());
        child<QPushButton>(&w, "cmd_browse_backup")->click();
        child<QPushButton>(w.chooser(), "cmd_ok")->click();
        QCOMPARE(env.prompter.texts(), QStringList{"select the Destination Path"});
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("information"));
        QVERIFY(w.chooser()->isVisible());
    }
};

QTEST_MAIN(TestBackupRestore)
#include "test_backup_restore.moc"

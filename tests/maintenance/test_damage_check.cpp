// The check of the whole database file: nothing a command makes leaves the
// program while the file is damaged, in every journal mode and schema
// version, for damage the quick check misses too; and the check is paid
// once per change of the file, remembered in a record the check alone
// writes and no change of the file can keep. Damaged files are made here
// from a good one: a page's header overwritten, a value changed in a table's
// cells or an index key, the file left in the rollback journal or a version
// behind.

#include "store/database.h"
#include "store/file_check.h"
#include "support/process_run.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tervox;
using namespace tervox::test;

namespace {

// Overwrites `bytes.size()` bytes at `offset` of the file, keeping its time
// of last modification as it was: the way a faulty disk or a careless tool
// changes a file without a trace in its modification time.
void overwrite(const QString& file, qint64 offset, const QByteArray& bytes)
{
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &before) == 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0);
}

qint64 pageSize(const QString& file)
{
    return sqlite(file, "PRAGMA page_size").toLongLong();
}

// Replaces the first `from` found on the b-tree page `page` by `to`.
void changeOnPage(const QString& file, qint64 page, const QByteArray& from, const QByteArray& to)
{
    const QByteArray bytes = contentOf(file);
    const qint64 size = pageSize(file);
    const qsizetype at = bytes.indexOf(from, (page - 1) * size);
    QVERIFY2(page > 0 && at >= 0 && at < page * size, qPrintable(QString::number(page)));
    overwrite(file, at, to);
}

qint64 rootPage(const QString& file, const QString& object)
{
    return sqlite(file, QString("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(object))
        .toLongLong();
}

} // namespace

class TestDamageCheck : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString data_;
    QString out_;

    QString db() const { return QDir(data_).filePath("Tervox.mdb"); }
    ProcessRun cli(const QStringList& args)
    {
        ProcessSetup setup;
        setup.timeoutMs = 60000; // a command that hangs fails the row
        return runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", data_} + args,
                          setup);
    }

    // A good database with a project, its use case and 3,000 holidays, of
    // the schema version `version`; the write-ahead log folded in.
    void makeGoodFile(int version)
    {
        QVERIFY(createDatabaseAtVersion(db(), version).ok());
        sqlite(db(),
               "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_et_est_tech) "
               "VALUES ('PRJ-ALPHA', 'Alpha', 'Use Case Points'); "
               "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
               "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
               "fmc_qv_actors_average, fmc_qv_actors_complex) "
               "VALUES ('PRJ-ALPHA', 'Billing', 'Pay', 'Simple', 1, 0, 1); "
               "WITH RECURSIVE d(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM d WHERE i < 3000) "
               "INSERT INTO tmcqv_holidays (fmc_qv_holiday) "
               "SELECT date('2000-01-01', '+' || i || ' days') FROM d; "
               "PRAGMA wal_checkpoint(TRUNCATE)");
    }

    // Damages the file as `kind` says; none of it is read by opening the
    // file or by the commands below.
    void damage(const QString& kind)
    {
        if (kind == "page header") {
            const qint64 page = sqlite(db(), "SELECT pageno FROM dbstat WHERE name = "
                                             "'tmcqv_holidays' AND pagetype = 'leaf' "
                                             "ORDER BY pageno LIMIT 1 OFFSET 3")
                                    .toLongLong();
            QVERIFY(page > 1);
            overwrite(db(), (page - 1) * pageSize(db()), QByteArray(16, '\x7f'));
        } else if (kind == "use case cells") {
            // The project named in the use case's row no longer matches the
            // index on it; every page still reads well.
            changeOnPage(db(), rootPage(db(), "tmcqv_usecase_list"), "PRJ-ALPHA", "PRJ-ALPHB");
        } else if (kind == "index key") {
            changeOnPage(db(), rootPage(db(), "ix_project_fmc_qv_project_name"), "Alpha", "Alphb");
        } else {
            QFAIL(qPrintable("no damage " + kind));
        }
    }

private Q_SLOTS:
    void init()
    {
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
        data_ = dir_.filePath(QStringLiteral("data-%1-%2").arg(QTest::currentTestFunction(), tag));
        out_ = dir_.filePath(QStringLiteral("out-%1-%2").arg(QTest::currentTestFunction(), tag));
        QVERIFY(QDir().mkpath(out_));
        QVERIFY(QDir().mkpath(data_));
    }

    void nothingLeavesADamagedFile_data()
    {
        QTest::addColumn<QString>("kind");     // of damage
        QTest::addColumn<QString>("journal");  // the file's journal mode
        QTest::addColumn<int>("behind");       // schema versions behind this program's
        QTest::addColumn<QStringList>("args"); // $OUT is the output folder, $DB the file
        const QStringList reading{"project", "list"};
        const QStringList writing{"cost-item", "add", "--description", "Server", "--rate", "10"};
        const QStringList backup{"backup", "$OUT/backup.mdb"};
        const QStringList summary{"summary"};
        // clang-format off
        QTest::newRow("page header, reading") << "page header" << "wal" << 0 << reading;
        QTest::newRow("page header, writing") << "page header" << "wal" << 0 << writing;
        QTest::newRow("page header, backup") << "page header" << "wal" << 0 << backup;
        QTest::newRow("page header in rollback journal, reading") << "page header" << "delete" << 0 << reading;
        QTest::newRow("page header in rollback journal, writing") << "page header" << "delete" << 0 << writing;
        QTest::newRow("page header in rollback journal, summary") << "page header" << "delete" << 0 << summary;
        QTest::newRow("page header in rollback journal, backup") << "page header" << "delete" << 0 << backup;
        QTest::newRow("page header a version behind, reading") << "page header" << "wal" << 1 << reading;
        QTest::newRow("page header a version behind, writing") << "page header" << "wal" << 1 << writing;
        QTest::newRow("page header a version behind in rollback journal, writing") << "page header" << "delete" << 1 << writing;
        QTest::newRow("use case cells, reading") << "use case cells" << "wal" << 0 << reading;
        QTest::newRow("use case cells, writing") << "use case cells" << "wal" << 0 << writing;
        QTest::newRow("use case cells, summary") << "use case cells" << "wal" << 0 << summary;
        QTest::newRow("use case cells, backup") << "use case cells" << "wal" << 0 << backup;
        QTest::newRow("use case cells in rollback journal, writing") << "use case cells" << "delete" << 0 << writing;
        QTest::newRow("index key, reading") << "index key" << "wal" << 0 << reading;
        QTest::newRow("index key, writing") << "index key" << "wal" << 0 << writing;
        QTest::newRow("index key a version behind, writing") << "index key" << "wal" << 1 << writing;
        QTest::newRow("index key, a migration from it") << "index key" << "wal" << 0 << QStringList{"migrate", "--from", "$DB", "--to", "$OUT/copy.mdb"};
        QTest::newRow("use case cells, a migration from it") << "use case cells" << "wal" << 0 << QStringList{"migrate", "--from", "$DB", "--to", "$OUT/copy.mdb"};
        // clang-format on
    }
    void nothingLeavesADamagedFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, journal);
        QFETCH(int, behind);
        QFETCH(QStringList, args);
        makeGoodFile(currentSchemaVersion() - behind);
        if (journal != "wal") sqlite(db(), "PRAGMA journal_mode = " + journal);
        damage(kind);
        if (kind != "page header")
            QCOMPARE(sqlite(db(), "PRAGMA quick_check"), QStringLiteral("ok"));
        const QByteArray before = contentOf(db());

        const ProcessRun r = cli(args.replaceInStrings("$OUT", out_).replaceInStrings("$DB", db()));
        QVERIFY2(r.finished, "the command hung");
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("damaged") && r.err.contains("tervox-cli recover"),
                 qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QVERIFY2(contentOf(db()) == before, "the damaged file was written");
        QCOMPARE(filesIn(out_), QStringList());
        QCOMPARE(filesIn(data_).filter("-journal"), QStringList());
    }

    // A log that no program closed is kept before anything opens the file,
    // and commits it holds beyond a damaged frame are told of: the engine
    // drops them without a word.
    void aLeftoverLogIsKeptAndItsLostCommitsAreTold_data()
    {
        QTest::addColumn<bool>("damaged"); // a frame of the second commit
        QTest::newRow("a log whose frames are all whole") << false;
        QTest::newRow("a log with a damaged frame in the middle") << true;
    }
    void aLeftoverLogIsKeptAndItsLostCommitsAreTold()
    {
        QFETCH(bool, damaged);
        makeGoodFile(currentSchemaVersion());
        // A writer stopped after three commits: its file and log are left.
        const QString left = dir_.filePath(QStringLiteral("left-%1").arg(damaged));
        QVERIFY(QDir().mkpath(left));
        qint64 firstCommitEnds = 0;
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "writer");
            writer.setDatabaseName(db());
            QVERIFY(writer.open());
            QSqlQuery q(writer);
            QVERIFY(q.exec("PRAGMA wal_autocheckpoint = 0"));
            for (const char* name : {"Beta", "Gamma", "Delta"}) {
                QVERIFY(q.exec(QStringLiteral("INSERT INTO project (fmc_qv_project_id, "
                                              "fmc_qv_project_name) VALUES ('%1', '%1')")
                                   .arg(name)));
                if (firstCommitEnds == 0) firstCommitEnds = QFileInfo(db() + "-wal").size();
            }
            QVERIFY(QFile::copy(db(), QDir(left).filePath("Tervox.mdb")));
            QVERIFY(QFile::copy(db() + "-wal", QDir(left).filePath("Tervox.mdb-wal")));
        }
        QSqlDatabase::removeDatabase("writer");
        data_ = left;
        if (damaged) overwrite(db() + "-wal", firstCommitEnds + 24 + 100, QByteArray(8, '\x55'));
        const QByteArray log = contentOf(db() + "-wal");

        const ProcessRun r = cli({"project", "list"});
        QCOMPARE(r.status, 0);
        const QStringList logs = QDir(QDir(data_).filePath("backups")).entryList({"wal-*"});
        QCOMPARE(logs.size(), 1);
        QCOMPARE(contentOf(QDir(data_).filePath("backups/" + logs.first())), log);
        QVERIFY(r.out.contains("Beta"));
        QCOMPARE(r.out.contains("Delta"), !damaged);
        if (damaged)
            QVERIFY2(r.err.contains("held 2 commits after a damaged frame") &&
                         r.err.contains(logs.first()),
                     qPrintable(r.err));
        else
            QCOMPARE(r.err, QString());
        // A database closed as it should leaves no log to keep.
        QCOMPARE(cli({"project", "list"}).status, 0);
        QCOMPARE(QDir(QDir(data_).filePath("backups")).entryList({"wal-*"}).size(), 1);
    }

    // The record of a passed check stands for the file as it was; any change
    // voids it, even one that puts the modification time back.
    void aPassIsRememberedUntilTheFileChanges_data()
    {
        QTest::addColumn<QString>("change");
        // clang-format off
        QTest::newRow("no change") << "";
        QTest::newRow("a row written by the engine") << "write";
        QTest::newRow("a byte changed, its time put back") << "byte";
        QTest::newRow("the file replaced by a copy of itself") << "copy";
        QTest::newRow("a log with frames beside it") << "log";
        // clang-format on
    }
    void aPassIsRememberedUntilTheFileChanges()
    {
        QFETCH(QString, change);
        makeGoodFile(currentSchemaVersion());
        QVERIFY(!checkedBefore(db(), Check::Full));
        // A file is vouched for only once it was left alone for a while:
        // a change within the file system's time step would not show.
        QCOMPARE(checkFile(db()).error(), QString());
        QVERIFY(!checkedBefore(db(), Check::Full));
        QTest::qSleep(2100);
        QCOMPARE(checkFile(db()).error(), QString());
        QVERIFY(checkedBefore(db(), Check::Full));
        QVERIFY(checkedBefore(db(), Check::Quick));

        if (change == "write") {
            sqlite(db(), "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2030-01-01')");
        } else if (change == "byte") {
            const QByteArray bytes = contentOf(db());
            const qsizetype at = bytes.indexOf("Alpha", pageSize(db()));
            QVERIFY(at > 0);
            overwrite(db(), at, "Alphb");
        } else if (change == "copy") {
            QVERIFY(QFile::copy(db(), db() + ".copy"));
            QVERIFY(QFile::remove(db()));
            QVERIFY(QFile::rename(db() + ".copy", db()));
        } else if (change == "log") {
            put(db() + "-wal", QByteArray(4096, 'w'));
        }
        QCOMPARE(checkedBefore(db(), Check::Full), change.isEmpty());
    }

    // A file of a schema before the news of other programs' changes is
    // upgraded only once its check passed, while the program already
    // listens: what another program stores after the upgrade is heard.
    void anOlderFileIsHeardFromOnceUpgraded()
    {
        const int beforeNews = 7;
        makeGoodFile(beforeNews);
        Database database(fileLocation(db()));
        QVERIFY(database.prepareCheckingBeside().ok());
        const Result<> listening = database.listen();
        QVERIFY2(listening.ok(), qPrintable(listening.error()));
        QStringList heard;
        connect(&database.events(), &DatabaseEvents::dataChanged, this,
                [&](const DataNews& news) { heard.append(news.key); });
        QTRY_VERIFY(database.fileCheckEnded());
        QVERIFY2(database.fileCheck().ok(), qPrintable(database.fileCheck().error()));
        const ProcessRun added = cli({"project", "add", "--id", "PRJ-BETA", "--name", "Beta",
                                      "--start", "2026-01-05", "--end", "2026-02-05"});
        QVERIFY2(added.status == 0, qPrintable(added.err));
        QTRY_VERIFY2(heard.contains("PRJ-BETA"), qPrintable(heard.join(", ")));
    }

    // A check that finds damage is never remembered as a pass, however long
    // the file has been left alone.
    void aFailedCheckIsNotRemembered()
    {
        makeGoodFile(currentSchemaVersion());
        damage("use case cells");
        QTest::qSleep(2100);
        QVERIFY(checkFile(db(), Check::Quick).ok());
        QVERIFY(!checkedBefore(db(), Check::Full));
        for (int i = 0; i < 2; ++i) {
            const Result<> checked = checkFile(db());
            QVERIFY(checked.damaged());
            QVERIFY2(checked.error().startsWith("The database file is damaged"),
                     qPrintable(checked.error()));
        }
        QVERIFY(!checkedBefore(db(), Check::Full));
    }
};

QTEST_GUILESS_MAIN(TestDamageCheck)
#include "test_damage_check.moc"

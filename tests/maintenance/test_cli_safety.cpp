// tervox-cli as a hostile user and a failing machine meet it: outputs aimed
// at the database's own files or at odd targets, a full disk, a read-only
// data folder, writers running at once, a damaged database, and leftovers of
// interrupted writes. Small file systems and read-only folders are made in a
// private mount namespace (unshare), so the test needs no privilege.

#include "support/process_run.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tervox::test;

namespace {

// Turns the package name into a QString for requiredProgram.
QString program(const QString& name, const char* package)
{
    return requiredProgram(name, QString::fromLatin1(package));
}

} // namespace

class TestCliSafety : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // data_ and out_ are set for each test and data row in init.
    QString data_;
    QString out_;

    ProcessRun cli(const QStringList& args)
    {
        return runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", data_} + args);
    }
    // Runs the statements on the data folder's Tervox.mdb through the sqlite helper and returns
    // the output as text. It is compared below as single values such as Alpha or 1.
    QString sql(const QString& statements)
    {
        return sqlite(QDir(data_).filePath("Tervox.mdb"), statements);
    }
    // Runs `script` with sh in a private mount namespace as its own root;
    // $1 is tervox-cli, $2 the data folder, $3 the output folder.
    ProcessRun isolated(const QString& script)
    {
        // --map-root-user maps the caller to root in a new user namespace, which is what lets the
        // script mount without privilege. The second sh becomes $0, so the next three arguments
        // are $1 to $3.
        const ProcessRun r = runProcess(program("unshare", "util-linux"),
                                        {"--user", "--map-root-user", "--mount", "sh", "-c", script,
                                         "sh", QStringLiteral(TERVOX_CLI), data_, out_});
        // Only unshare's own error text stops the whole run. A failure inside the script is left
        // for each test to judge from the output.
        if (r.err.contains("unshare:"))
            qFatal("a private mount namespace cannot be made here: %s", qPrintable(r.err));
        return r;
    }
    // Replaces $TARGET, $DATA and $OUT in the arguments.
    QStringList expand(QStringList args, const QString& target = QString()) const
    {
        args.replaceInStrings("$TARGET", target);
        args.replaceInStrings("$DATA", data_);
        args.replaceInStrings("$OUT", out_);
        return args;
    }

private Q_SLOTS:
    void init()
    {
        // Spaces in the row name become dashes. The test function and the tag together make each
        // row's data and output folders distinct.
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
        data_ = dir_.filePath(QStringLiteral("data-%1-%2").arg(QTest::currentTestFunction(), tag));
        out_ = dir_.filePath(QStringLiteral("out-%1-%2").arg(QTest::currentTestFunction(), tag));
        QVERIFY(QDir().mkpath(out_));
        // init makes the database, and the statements after it add Alpha, using Use Case Points,
        // with one simple Billing use case, so every test starts from the same data.
        QCOMPARE(cli({"init"}).status, 0);
        sql("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_et_est_tech) "
            "VALUES ('A', 'Alpha', 'Use Case Points'); "
            "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
            "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
            "fmc_qv_actors_average, fmc_qv_actors_complex) "
            "VALUES ('A', 'Billing', 'Pay', 'Simple', 1, 0, 1)");
    }

    void outputsNeverLandOnTheDatabaseOrAnOddTarget_data()
    {
        QTest::addColumn<QStringList>("args"); // $TARGET is the target
        QTest::addColumn<QString>("target");   // <fifo> is a pipe made for the row
        QTest::addColumn<QString>("cause");
        // For these rows the target is the PDF path of the report.
        const QStringList pdf{"report", "summary", "--pdf", "$TARGET"};
        // clang-format off
        QTest::newRow("a report over the database") << pdf << "$DATA/Tervox.mdb" << "database itself";
        QTest::newRow("a report over its write-ahead log") << pdf << "$DATA/Tervox.mdb-wal" << "database itself";
        QTest::newRow("a report over its shared memory file") << pdf << "$DATA/Tervox.mdb-shm" << "database itself";
        // A name of the safety-copy form next to the database is also treated as one of the
        // database's own files.
        QTest::newRow("a report over its safety copy") << pdf << "$DATA/Tervox.mdb.before-restore-2026-01-02-093000" << "database itself";
        QTest::newRow("a report among the snapshots") << pdf << "$DATA/backups/summary.pdf" << "database itself";
        QTest::newRow("a report to the full device") << pdf << "/dev/full" << "is a device";
        QTest::newRow("a report into a pipe") << pdf << "<fifo>" << "is a pipe";
        // For export-schedule the target is the folder that would receive the workbook.
        QTest::newRow("a workbook among the snapshots") << QStringList{"export-schedule", "--project", "Alpha", "--folder", "$TARGET"} << "$DATA/backups" << "database itself";
        QTest::newRow("a backup over the write-ahead log") << QStringList{"backup", "$TARGET"} << "$DATA/Tervox.mdb-wal" << "database itself";
        QTest::newRow("a backup into a pipe") << QStringList{"backup", "$TARGET"} << "<fifo>" << "is a pipe";
        QTest::newRow("a backup onto a device") << QStringList{"backup", "$TARGET"} << "/dev/null" << "is a device";
        QTest::newRow("a salvage over the database") << QStringList{"recover", "$DATA/Tervox.mdb", "--output", "$TARGET"} << "$DATA/Tervox.mdb" << "database itself";
        const QStringList migrate{"migrate", "--from", "$DATA/Tervox.mdb", "--to", "$TARGET"};
        QTest::newRow("a migration onto the journal's name") << migrate << "$DATA/Tervox.mdb-journal" << "database itself";
        QTest::newRow("a migration onto the log's index") << migrate << "$DATA/Tervox.mdb-shm" << "database itself";
        QTest::newRow("a migration among the snapshots") << migrate << "$DATA/backups/copy.mdb" << "database itself";
        QTest::newRow("a migration onto a safety copy's name") << migrate << "$DATA/Tervox.mdb.before-restore-2026-01-02-093000" << "database itself";
        // clang-format on
    }
    void outputsNeverLandOnTheDatabaseOrAnOddTarget()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        QFETCH(QString, cause);
        QVERIFY(QDir(data_).mkpath("backups"));
        // Each pipe row makes its FIFO in the output folder, with mode 0600, before the run.
        if (target == "<fifo>") {
            target = QDir(out_).filePath("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(target), 0600), 0);
        }
        // $DATA and $OUT in the target become real paths first, and the expanded target then fills
        // $TARGET in the arguments.
        target = expand({target}).first();
        const QByteArray before = contentOf(QDir(data_).filePath("Tervox.mdb"));
        const ProcessRun r = cli(expand(args, target));
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(cause), qPrintable(r.err));
        // A refusal is a single line on stderr, with status 2.
        QCOMPARE(r.err.trimmed().count('\n'), 0);
        QCOMPARE(contentOf(QDir(data_).filePath("Tervox.mdb")), before);
        QCOMPARE(sql("SELECT fmc_qv_project_name FROM project"), QStringLiteral("Alpha"));
        QCOMPARE(filesIn(out_).filter("partial"), QStringList());
        // The data folder's file list is still just Tervox.mdb, so no file was created under any
        // of the targeted names.
        QCOMPARE(filesIn(data_), QStringList{"Tervox.mdb"});
        // A pipe target must still not be a regular file, so the command did not replace it with
        // one.
        if (target.endsWith("pipe")) QVERIFY(QFileInfo(target).isFile() == false);
    }

    void aFullDiskLeavesThePreviousFileAndSaysSo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file"); // the file written in the output folder
        // clang-format off
        QTest::newRow("a report") << QStringList{"report", "summary", "--pdf", "$OUT/summary.pdf"} << "summary.pdf";
        QTest::newRow("a schedule workbook") << QStringList{"export-schedule", "--project", "Alpha", "--folder", "$OUT"} << "Alpha.xlsx";
        QTest::newRow("a backup") << QStringList{"backup", "$OUT/tervox.mdb"} << "tervox.mdb";
        // clang-format on
    }
    void aFullDiskLeavesThePreviousFileAndSaysSo()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        // A small file system over the output folder, holding the previous
        // file and filled up to the last byte.
        const QString script =
            QStringLiteral("mount -t tmpfs -o size=192k tmpfs \"$3\" || exit 99; "
                           "printf 'the previous file' > \"$3/%1\"; "
                           "dd if=/dev/zero of=\"$3/filler\" bs=1k 2>/dev/null; "
                           "\"$1\" --data-dir \"$2\" %2; echo \"status $?\"; "
                           "cat \"$3/%1\"; echo; ls -A \"$3\"")
                .arg(file, expand(args).replaceInStrings(out_, "$3").join(' '));
        // The script mounts a 192k tmpfs over the output folder, writes the previous file and lets
        // dd fill the rest. It then runs the command and prints its status, the previous file's
        // content and the folder listing.
        const ProcessRun r = isolated(script);
        // Status 0 belongs to sh and comes from the final ls; 99 would mean the mount failed.
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 3, qPrintable(r.out));
        // The first line is the command's status and the second the untouched previous content.
        // The listing after them must be only the file and filler, with no partial file left.
        QCOMPARE(lines.at(0), QStringLiteral("status 2"));
        QCOMPARE(lines.at(1), QStringLiteral("the previous file"));
        QStringList listed = lines.mid(2);
        listed.sort();
        QStringList expected{file, "filler"};
        expected.sort();
        QCOMPARE(listed, expected);
        QVERIFY2(r.err.contains("cannot be written") || r.err.contains("full"), qPrintable(r.err));
    }

    void aReadOnlyDataFolderStillAnswersEveryReadingCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // in the output or on stderr
        // clang-format off
        QTest::newRow("the summary") << QStringList{"summary"} << 0 << "Alpha";
        QTest::newRow("a report") << QStringList{"report", "summary", "--pdf", "$OUT/s.pdf"} << 0 << "pages";
        QTest::newRow("an estimate, without storing") << QStringList{"estimate", "--project", "Alpha"} << 0 << "nothing was stored";
        QTest::newRow("a schedule workbook") << QStringList{"export-schedule", "--project", "Alpha", "--folder", "$OUT"} << 0 << "Alpha.xlsx";
        QTest::newRow("a backup") << QStringList{"backup", "$OUT/tervox.mdb"} << 0 << "backup";
        QTest::newRow("showing the actual effort") << QStringList{"actual", "--project", "Alpha"} << 0 << "none stored";
        // Storing an actual effort gives status 3 and a restore gives status 2, and both say the
        // folder can only be read.
        QTest::newRow("storing an actual effort") << QStringList{"actual", "--project", "Alpha", "--effort", "30"} << 3 << "can only be read here";
        QTest::newRow("a restore") << QStringList{"restore", "$OUT/good.mdb"} << 2 << "can only be read here";
        // clang-format on
    }
    void aReadOnlyDataFolderStillAnswersEveryReadingCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        // good.mdb is made while the folder is still writable, for the restore row.
        QCOMPARE(cli({"backup", QDir(out_).filePath("good.mdb")}).status, 0);
        const QByteArray before = contentOf(QDir(data_).filePath("Tervox.mdb"));
        // A bind mount of the data folder onto itself, remounted read-only, makes only that folder
        // read-only inside the namespace. The output folder stays writable.
        const QString script = QStringLiteral("mount --bind \"$2\" \"$2\" && "
                                              "mount -o remount,bind,ro \"$2\" || exit 99; "
                                              "\"$1\" --data-dir \"$2\" %1")
                                   .arg(expand(args).replaceInStrings(out_, "\"$3\"").join(' '));
        const ProcessRun r = isolated(script);
        QVERIFY2(r.status == status, qPrintable(r.err + r.out));
        QVERIFY2((r.out + r.err).contains(said), qPrintable(r.out + r.err));
        // Whatever the status, the database file is unchanged and no other file appeared in the
        // data folder.
        QCOMPARE(contentOf(QDir(data_).filePath("Tervox.mdb")), before);
        QCOMPARE(filesIn(data_), QStringList{"Tervox.mdb"});
    }

    void writersInSeveralProcessesWaitForEachOther()
    {
        // Enough projects that each summary rebuild holds the lock a while.
        sql("WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_et_est_tech) "
            "SELECT 'P' || i, 'Project ' || i, 'Use Case Points' FROM n");
        // Twelve summary runs start in the background over 3001 projects, Alpha plus the 3000
        // added above. Each failure prints "failed" with its status.
        const auto rebuilds = startProcess(
            "sh", {"-c",
                   "for i in 1 2 3 4 5 6 7 8 9 10 11 12; do "
                   "\"$1\" --data-dir \"$2\" summary > /dev/null || echo \"failed $?\"; "
                   "done",
                   "sh", QStringLiteral(TERVOX_CLI), data_});
        QVERIFY(rebuilds->waitForStarted());
        QStringList failures;
        // Twelve estimates for Alpha run in the foreground at the same time. Any non-zero status
        // is collected together with its stderr.
        for (int i = 0; i < 12; ++i) {
            const ProcessRun r = cli({"estimate", "--project", "Alpha"});
            if (r.status != 0) failures << r.err.trimmed();
        }
        // Waits up to 300000 ms, five minutes, for the background loop. Its "failed" lines join
        // the foreground failures, which must be none.
        const ProcessRun rebuilt = finishProcess(*rebuilds, 300000);
        QVERIFY(rebuilt.finished);
        failures << rebuilt.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(failures, QStringList());
        // One Report_UseCase row for A after all the runs, so the concurrent rebuilds left no
        // duplicate.
        QCOMPARE(sql("SELECT count(*) FROM Report_UseCase WHERE Project_Id = 'A'"),
                 QStringLiteral("1"));
    }

    void aDamagedDatabaseIsNamedAndCanBeRecoveredAndReplaced()
    {
        // The use case page, folded into the file and then overwritten.
        sql("PRAGMA wal_checkpoint(TRUNCATE)");
        const QString db = QDir(data_).filePath("Tervox.mdb");
        // The checkpoint above moved the write-ahead log into the main file and truncated it, so
        // the overwrite lands on the page the database reads. rootpage is the use case table's
        // first page.
        const qint64 page = sql("SELECT rootpage FROM sqlite_master WHERE name = "
                                "'tmcqv_usecase_list'")
                                .toLongLong();
        QFile f(db);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page n starts at (n - 1) * 4096; for example, page 5
        // starts at byte 16384. This test uses a page size of 4096.
        QVERIFY(f.seek((page - 1) * 4096));
        // 16 bytes of 0x7f are written over the start of that page.
        f.write(QByteArray(16, '\x7f'));
        f.close();

        const ProcessRun summary = cli({"summary"});
        // Status 3 marks a damaged database, and the message points to the recover command.
        QCOMPARE(summary.status, 3);
        QVERIFY2(summary.err.contains("damaged") && summary.err.contains("tervox-cli recover"),
                 qPrintable(summary.err));
        const QString salvage = QDir(out_).filePath("salvaged.mdb");
        const ProcessRun recovered = cli({"recover", db, "--output", salvage});
        QVERIFY2(recovered.status == 0, qPrintable(recovered.err));
        // The recover report gives a row of counts for each table: 1 1 0 for project and 1 0 1 for
        // the use case table, whose single row is reported lost.
        QVERIFY2(recovered.out.contains(QRegularExpression("\\nproject +1 +1 +0\\n")),
                 qPrintable(recovered.out));
        QVERIFY2(recovered.out.contains(QRegularExpression("\\ntmcqv_usecase_list +1 +0 +1\\n")),
                 qPrintable(recovered.out));
        QVERIFY(recovered.out.contains("1 rows lost"));
        // Restoring the salvage replaces the damaged file. The safety copy still holds the damaged
        // bytes at the same offset, as the last check shows.
        QCOMPARE(cli({"restore", salvage}).status, 0);
        const ProcessRun after = cli({"summary"});
        QCOMPARE(after.status, 0);
        QVERIFY(after.out.contains("Alpha"));
        QCOMPARE(safetyCopiesOf(db).size(), 1);
        QCOMPARE(contentOf(safetyCopiesOf(db).first()).mid(int((page - 1) * 4096), 16),
                 QByteArray(16, '\x7f'));
    }

    // The check of the whole file runs while the command works, so damage
    // the command never reads must still stop what it made from leaving.
    void damageTheCommandDoesNotReadStillStopsWhatItMade_data()
    {
        QTest::addColumn<QStringList>("args");
        // clang-format off
        QTest::newRow("a reading command prints nothing") << QStringList{"cost-item", "list"};
        QTest::newRow("a writing command stores nothing") << QStringList{"cost-item", "add", "--description", "Server", "--rate", "10"};
        QTest::newRow("a file command writes no file") << QStringList{"export-use-cases", "$OUT/uses.csv", "--project", "Alpha"};
        // clang-format on
    }

    void damageTheCommandDoesNotReadStillStopsWhatItMade()
    {
        QFETCH(QStringList, args);
        const QString db = QDir(data_).filePath("Tervox.mdb");
        // 3000 holiday dates fill several leaf pages, and the checkpoint moves them into the main
        // file.
        sql("WITH RECURSIVE d(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM d WHERE i < 3000) "
            "INSERT INTO tmcqv_holidays (fmc_qv_holiday) "
            "SELECT date('2000-01-01', '+' || i || ' days') FROM d; "
            "PRAGMA wal_checkpoint(TRUNCATE)");
        // The fourth leaf page of the holidays table (OFFSET 3), taken from the dbstat virtual
        // table. It belongs to a table the tested commands need not read.
        const qint64 page = sql("SELECT pageno FROM dbstat WHERE name = 'tmcqv_holidays' "
                                "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3")
                                .toLongLong();
        QFile f(db);
        QVERIFY(page > 1 && f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek((page - 1) * sql("PRAGMA page_size").toLongLong()));
        f.write(QByteArray(16, '\x7f'));
        f.close();

        const ProcessRun r = cli(expand(args));
        // Status 3 with nothing on stdout, no cost item stored and no file in the output folder.
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("damaged"), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(sql("SELECT count(*) FROM tmcqv_cost_items"), QStringLiteral("0"));
        QCOMPARE(QDir(out_).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A killed backup, export or restore leaves its hidden partial file; the
    // next start of either program removes it, whatever the command.
    void leftoversOfInterruptedWritesGoAtTheNextStart()
    {
        // 64 KiB of x for each leftover. The files are named like hidden partial files, along with
        // their journal or wal companions.
        const QByteArray big(1 << 16, 'x');
        QVERIFY(QDir(data_).mkpath("backups"));
        put(QDir(data_).filePath(".Tervox.mdb.partial-Zz99Yy"), big);
        put(QDir(data_).filePath(".Tervox.mdb.partial-Zz99Yy-journal"), big);
        put(QDir(data_).filePath("backups/.Tervox-2026-01-02.mdb.partial-Ab12Cd"), big);
        // A reading command, project list, still removes the leftovers both in the data folder and
        // in backups.
        const ProcessRun r = cli({"project", "list"});
        QCOMPARE(r.status, 0);
        QCOMPARE(filesIn(data_), QStringList{"Tervox.mdb"});
        QCOMPARE(filesIn(QDir(data_).filePath("backups")), QStringList());
    }

    void leftoversOfInterruptedWritesGoWithTheNextWrite()
    {
        const QByteArray big(1 << 16, 'x');
        put(QDir(out_).filePath(".tervox.mdb.partial-Ab12Cd"), big);
        put(QDir(data_).filePath(".Tervox.mdb.partial-Zz99Yy"), big);
        put(QDir(data_).filePath(".Tervox.mdb.partial-Zz99Yy-wal"), big);
        // The backup removes the output folder's leftover. The restore then leaves only Tervox.mdb
        // and its one safety copy in the data folder.
        QCOMPARE(cli({"backup", QDir(out_).filePath("tervox.mdb")}).status, 0);
        QCOMPARE(filesIn(out_), QStringList{"tervox.mdb"});
        QCOMPARE(cli({"restore", QDir(out_).filePath("tervox.mdb")}).status, 0);
        QCOMPARE(safetyCopiesOf(QDir(data_).filePath("Tervox.mdb")).size(), 1);
        QCOMPARE(filesIn(data_),
                 (QStringList{"Tervox.mdb",
                              QFileInfo(safetyCopiesOf(QDir(data_).filePath("Tervox.mdb")).first())
                                  .fileName()}));
    }
};

QTEST_GUILESS_MAIN(TestCliSafety)
#include "test_cli_safety.moc"

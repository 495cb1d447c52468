// tervox-cli backup and restore.

#include "support/process_run.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCliBackupRestore : public QObject {
    Q_OBJECT
    using Run = tervox::test::ProcessRun;
    // Every run names its own data folder with --data-dir, so the command works only on the test's
    // databases.
    Run cli(const QStringList& args)
    {
        return tervox::test::runProcess(QStringLiteral(TERVOX_CLI),
                                        QStringList{"--data-dir", data_} + args);
    }
    // Returns empty bytes when the file cannot be opened.
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // dir_ lives as long as the test object, so every test's data folders sit under one temporary
    // folder that is removed at the end.
    QTemporaryDir dir_;
    QString data_;

private Q_SLOTS:
    // Runs before each test function and each data row. The row's tag in the folder name gives
    // every row a fresh database from init, for example data-no and data-yes.
    void init()
    {
        data_ = dir_.filePath(QString("data-%1").arg(QTest::currentDataTag()));
        QCOMPARE(cli({"init"}).status, 0);
    }

    void aBackupRestoresAndKeepsTheReplacedDatabase()
    {
        const QString backup = dir_.filePath("tervox.mdb");
        const Run made = cli({"backup", backup});
        QCOMPARE(made.status, 0);
        QVERIFY(made.out.contains(backup));
        // The --json output names the safety copy, and exactly one safety copy exists next to
        // Tervox.mdb; its path appears in the output.
        const Run back = cli({"restore", backup, "--json"});
        QCOMPARE(back.status, 0);
        QVERIFY(back.out.contains("\"safety_copy\""));
        QCOMPARE(tervox::test::safetyCopiesOf(data_ + "/Tervox.mdb").size(), 1);
        QVERIFY(back.out.contains(tervox::test::safetyCopiesOf(data_ + "/Tervox.mdb").first()));
    }

    // At a terminal the restore asks first; a script (input that is no
    // terminal, as in the test above) and --yes are not asked.
    void aRestoreAtATerminalAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("status");
        // clang-format off
        QTest::newRow("no") << "n" << QStringList() << 2;
        QTest::newRow("nothing") << "" << QStringList() << 2;
        // n or an empty line declines with status 2, and y goes ahead with status 0. With --yes no
        // question is asked, so the n that is fed in is never read.
        QTest::newRow("yes") << "y" << QStringList() << 0;
        QTest::newRow("not asked with --yes") << "n" << QStringList{"--yes"} << 0;
        // clang-format on
    }
    void aRestoreAtATerminalAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, extra);
        QFETCH(int, status);
        const QString backup =
            dir_.filePath(QStringLiteral("asked-%1.mdb").arg(QTest::currentDataTag()));
        QCOMPARE(cli({"backup", backup}).status, 0);
        // script from util-linux runs the command on a pseudo-terminal, so the restore sees a
        // terminal as its input.
        const QString program = tervox::test::requiredProgram("script", "util-linux");
        QStringList words{QStringLiteral(TERVOX_CLI), "--data-dir", data_, "restore", backup};
        words += extra;
        // Each word is wrapped in single quotes so the shell that script starts takes every path
        // as one word.
        for (QString& word : words)
            word = u'\'' + word + u'\''; // the shell takes each as one word
        // The echo puts the restore's exit status into the output, where the check below looks for
        // it.
        const QString command = words.join(' ') + "; echo \"status $?\"";
        tervox::test::ProcessSetup setup;
        setup.input = (answer + "\n").toUtf8();
        // -q keeps script quiet, -e returns the child's status, -c gives the command, and
        // /dev/null receives the typescript. The answer line is fed as input.
        const Run r = tervox::test::runProcess(program, {"-qec", command, "/dev/null"}, setup);
        QVERIFY2(r.out.contains(QStringLiteral("status %1").arg(status)), qPrintable(r.out));
        // The question appears only without --yes. Both sides hold 0 projects because init made an
        // empty database.
        QCOMPARE(r.out.contains("Replace all data in " + data_ + "/Tervox.mdb (0 projects) with " +
                                backup + " (0 projects, saved "),
                 extra.isEmpty());
        // A safety copy exists only when the restore went ahead.
        QCOMPARE(tervox::test::safetyCopiesOf(data_ + "/Tervox.mdb").size(), status == 0 ? 1 : 0);
        if (status != 0) QVERIFY(r.out.contains("restore cancelled: nothing was changed"));
    }

    void refusalsGiveOneLineAndStatusTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("restore of a text file") << QStringList{"restore", "<text>"};
        QTest::newRow("restore of the database itself") << QStringList{"restore", "<live>"};
        QTest::newRow("backup into a missing folder") << QStringList{"backup", "<missing>"};
        // A missing file argument and, below, an extra word are refused the same way as bad
        // targets, with status 2.
        QTest::newRow("backup without a file") << QStringList{"backup"};
        QTest::newRow("restore with an extra word") << QStringList{"restore", "<text>", "more"};
    }
    void refusalsGiveOneLineAndStatusTwo()
    {
        QFETCH(QStringList, args);
        const QString text = dir_.filePath("notes.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database\n");
        f.close();
        args.replaceInStrings("<text>", text);
        args.replaceInStrings("<live>", data_ + "/Tervox.mdb");
        args.replaceInStrings("<missing>", dir_.filePath("missing/tervox.mdb"));
        const QByteArray before = contentOf(data_ + "/Tervox.mdb");
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        // Exactly one line on stderr: once trimmed, it holds no newline and is not empty.
        QCOMPARE(r.err.trimmed().count('\n'), 0);
        QVERIFY(!r.err.trimmed().isEmpty());
        // The live file is byte for byte unchanged and no safety copy was made.
        QCOMPARE(contentOf(data_ + "/Tervox.mdb"), before);
        QCOMPARE(tervox::test::safetyCopiesOf(data_ + "/Tervox.mdb"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliBackupRestore)
#include "test_cli_backup_restore.moc"

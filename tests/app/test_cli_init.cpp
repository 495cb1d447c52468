// tervox-cli: init, --version and bad arguments.

#include "support/process_run.h"
#include <QTemporaryDir>
#include <QtTest>

class TestCliInit : public QObject {
    Q_OBJECT
    using Run = tervox::test::ProcessRun;
    // Runs tervox-cli with the given arguments and the default process setup.
    static Run cli(const QStringList& args)
    {
        return tervox::test::runProcess(QStringLiteral(TERVOX_CLI), args);
    }

private Q_SLOTS:
    void initCreatesTheDatabaseAndPrintsItsPath()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        // The "data" subdirectory does not exist yet, so init has to create it. On success it
        // prints only the database file's path.
        const Run r = cli({"--data-dir", data, "init"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), data + "/Tervox.mdb");
        QVERIFY(QFileInfo::exists(data + "/Tervox.mdb"));
        // A second init on the database the first one made must also exit with status 0.
        QCOMPARE(cli({"--data-dir", data, "init"}).status, 0); // upgrading again is harmless
    }

    void version()
    {
        const Run r = cli({"--version"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("tervox-cli 1.0.0"));
    }

    void badArgumentsGiveOneLineAndStatusTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("init with an extra word") << QStringList{"init", "extra"};
        QTest::newRow("data dir without a value") << QStringList{"init", "--data-dir"};
    }
    void badArgumentsGiveOneLineAndStatusTwo()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // Puts TERVOX_DATA_DIR in this process's environment before the run, pointing it at an
        // empty temporary directory. This covers the rows that give no --data-dir.
        qputenv("TERVOX_DATA_DIR", dir.path().toUtf8());
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        // Exactly one newline means the error is a single line.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY(r.err.startsWith("tervox-cli: "));
    }

    void aFileThatIsNotADatabaseIsRefused()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("Tervox.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes bytes that are not a database at the path init would use. Init must then refuse
        // with status 2 instead of accepting the file.
        f.write("notes");
        f.close();
        const Run r = cli({"--data-dir", dir.path(), "init"});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("not a database"));
    }
};

QTEST_GUILESS_MAIN(TestCliInit)
#include "test_cli_init.moc"

// The application's own command line: --help and --version print and end
// without a display, an unknown option is refused, as Qt applications do.

#include "support/process_run.h"

#include <QtTest>

using tervox::test::ProcessRun;
using tervox::test::ProcessSetup;

// Starts the built application as a child process once per data row, then checks its exit status
// and the texts it printed.
class TestAppOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        // True gives the process the offscreen platform. False leaves it with no platform or
        // display variables, so the row can only pass if the option ends the program before a
        // display is needed.
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("printed"); // each in stdout, or in stderr for a refusal
        // clang-format off
        QTest::newRow("--help lists every option without a display") << QStringList{"--help"} << false << 0 << QStringList{"Usage:", "--help", "--version", "--data-dir <DIR>", "--startup-check"};
        QTest::newRow("-h is --help") << QStringList{"-h"} << false << 0 << QStringList{"Usage:"};
        QTest::newRow("--version prints the name and version without a display") << QStringList{"--version"} << false << 0 << QStringList{"Tervox 1.0.0"};
        QTest::newRow("--help names the database option") << QStringList{"--help"} << false << 0 << QStringList{"--database <URL>"};
        QTest::newRow("a database URL of another kind is refused") << QStringList{"--database", "mysql://db.example/tervox"} << true << 1 << QStringList{"The database URL mysql://db.example/tervox cannot be used"};
        QTest::newRow("an unknown option is refused") << QStringList{"--no-such-option"} << true << 1 << QStringList{"Unknown option 'no-such-option'"};
        // clang-format on
    }
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QStringList, printed);
        ProcessSetup setup;
        // All three variables are removed from every run. A row without a display therefore proves
        // that --help and --version finish without one.
        setup.unset = QStringList{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
        // Rows whose arguments get past option parsing get an offscreen platform, so they can
        // reach the point where the option is refused.
        if (display) setup.environment = QStringList{"QT_QPA_PLATFORM=offscreen"};
        setup.timeoutMs = 60000;
        const ProcessRun app = tervox::test::runProcess(TERVOX_APP, args, setup);
        QVERIFY(app.finished);
        // A zero status is checked against stdout and any other status against stderr, which
        // matches the note on the "printed" column.
        const QString out = status == 0 ? app.out : app.err;
        QStringList missing;
        // Every absent text is collected before comparing, so a failure lists all of them at once
        // instead of only the first.
        for (const QString& text : printed)
            if (!out.contains(text)) missing << text;
        // The status is compared before the texts, so a wrong exit code is reported first.
        QCOMPARE(app.status, status);
        QCOMPARE(missing, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAppOptions)
#include "test_app_options.moc"

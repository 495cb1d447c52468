// tervox-cli's command handling: help from each command's declaration, bad
// arguments refused with one line and status 2, a failing database with 3.

#include "support/process_run.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox::test;

namespace {
// Runs the built CLI with --data-dir set to the given folder before the row's own arguments, so
// each case works in a folder of its own. The returned ProcessRun carries the exit status, stdout
// and stderr that every test checks.
ProcessRun cli(const QString& dataDir, const QStringList& args)
{
    // TERVOX_CLI has to expand to a string literal when the test is built, because QStringLiteral
    // accepts only literals.
    return runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", dataDir} + args);
}
} // namespace

// Each private slot is one test; a slot named X_data supplies the rows, and QtTest runs X once for
// each row.
class TestCliFramework : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the arguments, the exact first line of stdout, and a fragment that must
    // appear somewhere in the output. Together the rows cover --help, -h, help for one command,
    // help given before the command, help COMMAND, help GROUP, help GROUP COMMAND, and where
    // --version may stand.
    void helpComesFromTheDeclarations_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        // mentions is checked with contains, so one option line or a phrase of the help text is
        // enough.
        QTest::addColumn<QString>("mentions");
        // clang-format off
        QTest::newRow("--help lists every command") << QStringList{"--help"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] COMMAND [options]" << "export-schedule --project NAME --folder DIR";
        QTest::newRow("-h is --help") << QStringList{"-h"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] COMMAND [options]" << "exit status: 0 success; 2 bad input; 3";
        QTest::newRow("a command's own help") << QStringList{"schedule", "--help"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] schedule --effort E --analysts A --programmers P --start YYYY-MM-DD [--holiday YYYY-MM-DD]... [--no-stored-holidays] [--efforts E1,...,E8] [--detail]" << "--holiday YYYY-MM-DD  a holiday to skip besides the stored ones (may be repeated)";
        QTest::newRow("help before the command") << QStringList{"--help", "estimate"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] estimate --project NAME [--suggest]" << "--project NAME";
        QTest::newRow("help COMMAND") << QStringList{"help", "report"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] report summary|project-summary|project-detail|cost|evidence [--project NAME] --pdf FILE" << "which report";
        QTest::newRow("help GROUP, once refused") << QStringList{"help", "holidays"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] holidays COMMAND [options]" << "holidays add YYYY-MM-DD";
        QTest::newRow("help GROUP COMMAND") << QStringList{"help", "holidays", "add"} << "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] holidays add YYYY-MM-DD" << "exit status";
        // --version wins over --json here: the first line is plain text, not a JSON document.
        QTest::newRow("--version after --json, once refused") << QStringList{"--json", "--version"} << "tervox-cli 1.0.0" << "1.0.0";
        // A trailing --version still prints the version and exits 0 instead of running summary.
        QTest::newRow("--version after a command") << QStringList{"summary", "--version"} << "tervox-cli 1.0.0" << "1.0.0";
        // clang-format on
    }
    void helpComesFromTheDeclarations()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        QFETCH(QString, mentions);
        // A fresh TestEnv for each row keeps the rows independent of one another.
        TestEnv env;
        const ProcessRun r = cli(env.dataDir(), args);
        QCOMPARE(r.status, 0);
        // section(u'\n', 0, 0) keeps the text before the first line break, so only the first line
        // must match exactly.
        QCOMPARE(r.out.section(u'\n', 0, 0), firstLine);
        QVERIFY2(r.out.contains(mentions), qPrintable(r.out));
        // Help and version go to stdout only; any text on stderr, even a warning, fails the row.
        QVERIFY(r.err.isEmpty());
    }

    // The message column holds only the text after the program prefix; the test adds "tervox-cli:
    // " and the trailing newline itself.
    void badArgumentsAreRefusedWithOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("help for an unknown command") << QStringList{"bogus", "--help"} << "unknown command: bogus; see --help";
        QTest::newRow("an unknown option") << QStringList{"init", "--fast"} << "Unknown option 'fast'.";
        QTest::newRow("a required option missing") << QStringList{"estimate"} << "estimate needs --project NAME";
        QTest::newRow("an option given twice") << QStringList{"estimate", "--project", "A", "--project", "B"} << "--project is given twice";
        QTest::newRow("an option without its value") << QStringList{"estimate", "--project"} << "Missing value after '--project'.";
        QTest::newRow("a missing file") << QStringList{"backup"} << "backup needs FILE";
        // With one extra positional argument, the message names the first word not taken, here b.
        QTest::newRow("one word too many") << QStringList{"backup", "a", "b"} << "unexpected argument: b";
        // When the choice is missing, the message lists all five accepted values in the order the
        // help shows them.
        QTest::newRow("a missing choice names the choices") << QStringList{"report", "--pdf", "x.pdf"} << "report needs one of: summary, project-summary, project-detail, cost, evidence";
        // clang-format on
    }
    void badArgumentsAreRefusedWithOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TestEnv env;
        const ProcessRun r = cli(env.dataDir(), args);
        QCOMPARE(r.status, 2);
        // The whole of stderr is compared, so a refusal must be exactly one prefixed line ending
        // in a single newline.
        QCOMPARE(r.err, "tervox-cli: " + message + "\n");
        // A refusal must print nothing on stdout, so scripts can read stdout without filtering out
        // errors.
        QVERIFY(r.out.isEmpty());
    }

    // Where the database is: --database, else $TERVOX_DATABASE, else the data
    // folder's file. A location that cannot be used is bad input (2); a server
    // that does not answer may do so later (3). Nothing is created then.
    void theDatabaseIsFoundWhereItIsNamed_data()
    {
        QTest::addColumn<QStringList>("args");
        // variable is the value given to TERVOX_DATABASE in the child's environment; DATA in any
        // column stands for the temporary folder.
        QTest::addColumn<QString>("variable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("printed"); // in stdout, or in stderr on a failure
        // clang-format off
        QTest::newRow("no name: the data folder's file") << QStringList{"init"} << "" << 0 << "DATA/Tervox.mdb";
        QTest::newRow("a file named by --database") << QStringList{"--database", "DATA/team.mdb", "init"} << "" << 0 << "DATA/team.mdb";
        QTest::newRow("a file named by the variable") << QStringList{"init"} << "DATA/env.mdb" << 0 << "DATA/env.mdb";
        // When both are given, --database is used and the variable is ignored.
        QTest::newRow("--database goes before the variable") << QStringList{"--database", "DATA/option.mdb", "init"} << "DATA/env.mdb" << 0 << "DATA/option.mdb";
        // A URL scheme other than PostgreSQL is bad input (2), and the message is checked from the
        // start of stderr.
        QTest::newRow("a URL of another kind") << QStringList{"--database", "mysql://db.example/tervox", "init"} << "" << 2 << "tervox-cli: The database URL mysql://db.example/tervox cannot be used: Tervox works with PostgreSQL servers";
        // A port outside 1 to 65535, here 70000, is refused as bad input even when it comes from
        // the variable.
        QTest::newRow("a bad port") << QStringList{"init"} << "postgresql://db.example:70000/tervox" << 2 << "the port must be a number from 1 to 65535";
        // In a PostgreSQL URL a host given as a path names a socket directory; nothing listens in
        // DATA/no-server, so the status is 3, not 2.
        QTest::newRow("a server that does not answer") << QStringList{"--database", "postgresql:///tervox?host=DATA/no-server", "init"} << "" << 3 << "no PostgreSQL server answers there";
        // Reading and writing commands alike stop with 3 when the folder has no database, and the
        // check at the end proves no file was made.
        QTest::newRow("a reading command in a folder without a database, which once made one") << QStringList{"project", "list"} << "" << 3 << "tervox-cli: no Tervox database in DATA; run init";
        QTest::newRow("a writing command in a folder without a database") << QStringList{"holidays", "add", "2026-12-24"} << "" << 3 << "tervox-cli: no Tervox database in DATA; run init";
        // This --data-dir comes after the one the test puts first, and the message names
        // DATA/missing, so the later value is used; the folder must not be created.
        QTest::newRow("a folder that does not exist, which once was made") << QStringList{"--data-dir", "DATA/missing", "summary"} << "" << 3 << "tervox-cli: no Tervox database in DATA/missing; run init";
        QTest::newRow("a database file that does not exist") << QStringList{"--database", "DATA/team.mdb", "estimate", "--project", "X"} << "" << 3 << "tervox-cli: no Tervox database at DATA/team.mdb; run init";
        // An explicit empty --data-dir is bad input (2); it is not treated as unset.
        QTest::newRow("an empty data folder, which once meant the default one") << QStringList{"--data-dir", "", "project", "list"} << "" << 2 << "tervox-cli: --data-dir needs a value; an empty one names nothing";
        // demo is the one row expected to create a database, and the sample project's name shows
        // on stdout.
        QTest::newRow("demo makes the database") << QStringList{"demo"} << "" << 0 << "Billing System";
        // clang-format on
    }
    void theDatabaseIsFoundWhereItIsNamed()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, variable);
        QFETCH(int, status);
        QFETCH(QString, printed);
        // A bare QTemporaryDir rather than TestEnv, so each row starts from an empty folder; the
        // emptiness check at the end relies on this.
        QTemporaryDir data;
        // here swaps the DATA placeholder for the real temporary path; text is taken by value, so
        // the row's own string is not changed.
        const auto here = [&](QString text) { return text.replace("DATA", data.path()); };
        // QFETCH made args a local copy, so rewriting its entries in place affects only this row.
        for (QString& a : args)
            a = here(a);
        // An empty variable is still passed, as TERVOX_DATABASE=, and those rows expect the data
        // folder's file, so an empty value has to count as unset.
        const ProcessRun r =
            runProcess(QStringLiteral(TERVOX_CLI), QStringList{"--data-dir", data.path()} + args,
                       variable.isEmpty() ? QStringList{"TERVOX_DATABASE="}
                                          : QStringList{"TERVOX_DATABASE=" + here(variable)});
        QCOMPARE(r.status, status);
        // On success the text is searched for in stdout and on failure in stderr; both streams are
        // printed if it is not found.
        QVERIFY2((status == 0 ? r.out : r.err).contains(here(printed)), qPrintable(r.out + r.err));
        // Every failing row must leave the folder empty: no database file and no subfolder such as
        // missing.
        if (status != 0)
            QCOMPARE(QDir(data.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList());
    }

    void aFailingDatabaseGivesStatusThree()
    {
        // Only a database file's loose column types let text into a numeric column, so the server
        // run is skipped.
        if (TestEnv::onServer())
            QSKIP("only a database file's loose column types let text into a number column");
        TestEnv env;
        env.addProject("F1", "Counted", "Function Points");
        // Storing the text "lots" in PerDays for project F1 gives summary a figure it cannot read.
        env.exec("INSERT INTO Report_FP (ProjectId, PerDays) VALUES (?, ?)", {"F1", "lots"});
        const ProcessRun r = cli(env.dataDir(), {"summary"});
        QCOMPARE(r.status, 3);
        // Exactly one newline: the database failure is reported on one line, like the refusals.
        QCOMPARE(r.err.count(u'\n'), 1);
        // The message names the column that could not be read, so the fault can be found.
        QVERIFY2(r.err.contains("PerDays"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliFramework)
#include "test_cli_framework.moc"

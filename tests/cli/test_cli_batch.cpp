// tervox-cli batch: a script's commands run in one process, in order, each
// printing what it prints alone (or one JSON line with its status), going on
// after a failure or stopping at it, and with --transaction storing all of
// it or nothing. Failures under --json are JSON on stderr as well.

#include "support/process_run.h"
#include "support/sample_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tervox::test;

namespace {

// Path of the command line program, fixed at build time.
const QString kCli = QStringLiteral(TERVOX_CLI);

// A new project with two use cases and a productivity, then its estimate.
const QStringList kPortal{
    "project add --id P-2 --name \"Web Portal\" --start 2026-02-02 --end 2026-02-27",
    "use-case add --project 'Web Portal' --module Web --name 'Sign in' --complexity Simple "
    "--actors 1,0,0",
    "use-case add --project \"web portal\" --module Web --name \"Pay \\\"now\\\"\" --complexity "
    "Average --actors 1,0,1",
    "productivity --project \"Web Portal\" 2",
    "estimate --project \"Web Portal\""};

// The options go before "batch", so they belong to the batch itself; for example {"--transaction"}
// gives the arguments "--transaction batch".
ProcessRun batch(const SampleFolder& sample, const QStringList& options, const QStringList& lines)
{
    ProcessSetup setup;
    // The script reaches the batch on standard input, one command per line, with a final newline
    // after the last.
    setup.input = (lines.join(u'\n') + u'\n').toUtf8();
    return sample.run(options + QStringList{"batch"}, setup);
}

// QJsonDocument::fromJson returns a null document for a line that is not JSON, and .object() on it
// is empty, so such a line shows up as an object without "line" or "status".
QList<QJsonObject> jsonLines(const QString& out)
{
    QList<QJsonObject> lines;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        lines << QJsonDocument::fromJson(line.toUtf8()).object();
    return lines;
}

// Names in the order project list prints them, so the comparisons below also check that order.
QStringList projectNames(const SampleFolder& sample)
{
    QStringList names;
    for (const QJsonValue& p : QJsonDocument::fromJson(
                                   sample.run({"--json", "project", "list"}).out.toUtf8())
                                   .array())
        names << p.toObject().value("name").toString();
    return names;
}

} // namespace

class TestCliBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected output is built by running each line as a separate process through /bin/sh: $0
    // is the program and $1 the data folder, and the line is appended unquoted so the shell splits
    // and unquotes it the way a user's shell would.
    void aBatchPrintsWhatItsCommandsPrintAlone()
    {
        SampleFolder alone(kCli);
        QString expected;
        for (const QString& line : kPortal) {
            // The same words as a shell gives them to separate processes.
            const ProcessRun r = runProcess("/bin/sh", {"-c", "\"$0\" --data-dir \"$1\" " + line,
                                                        kCli, alone.path()},
                                            alone.folder().environment());
            QCOMPARE(r.status, 0);
            expected += r.out;
        }
        SampleFolder batched(kCli);
        const ProcessRun r = batch(batched, {}, kPortal);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, expected);
        // Besides the printed text, the use cases stored by both runs must list the same,
        // including the one whose name holds escaped quotes.
        QCOMPARE(batched.run({"use-case", "list", "--project", "Web Portal"}).out,
                 alone.run({"use-case", "list", "--project", "Web Portal"}).out);
    }

    void failuresAreReportedPerLine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("statuses"); // of the lines run
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<int>("exitStatus");
        // The sample's own project plus the two the script can add.
        const QStringList all{"Billing System", "Alpha", "Beta"};
        // clang-format off
        QTest::newRow("going on after a failure") << QStringList{"--json"} << "1:0 2:2 3:0" << all << 2;
        QTest::newRow("stopping at it") << QStringList{"--json", "--stop-on-error"} << "1:0 2:2" << QStringList{"Billing System", "Alpha"} << 2;
        QTest::newRow("all or nothing") << QStringList{"--json", "--transaction"} << "1:0 2:2" << QStringList{"Billing System"} << 2;
        // clang-format on
    }
    void failuresAreReportedPerLine()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, statuses);
        QFETCH(QStringList, projects);
        QFETCH(int, exitStatus);
        SampleFolder sample(kCli);
        const QStringList script{
            "project add --id A --name Alpha --start 2026-01-05 --end 2026-01-30",
            "project add --id B --name Beta --start 2026-01-05 --end 2025-12-01",
            "project add --id B --name Beta --start 2026-01-05 --end 2026-01-30"};
        ProcessSetup setup;
        // No newline after the last line, so the batch must also run a final line that has none.
        setup.input = script.join(u'\n').toUtf8();
        // Every row's options begin with --json, which already sits before "batch", so only the
        // rest is passed after it, for example "--json batch --stop-on-error".
        const ProcessRun run = sample.run(QStringList{"--json", "batch"} + options.mid(1), setup);
        // A single failed line makes the batch exit with 2 even when the other lines succeed.
        QCOMPARE(run.status, exitStatus);
        QStringList seen;
        for (const QJsonObject& line : jsonLines(run.out))
            seen << QString::number(line.value("line").toInt()) + u':' +
                        QString::number(line.value("status").toInt());
        QCOMPARE(seen.join(u' '), statuses);
        const QJsonObject failed = jsonLines(run.out).at(1);
        QCOMPARE(failed.value("error").toObject(),
                 (QJsonObject{{"kind", "bad_input"},
                              {"message", "End date should be greater than Start date"}}));
        QCOMPARE(jsonLines(run.out).at(0).value("output").toObject(),
                 (QJsonObject{{"message", "Project saved"}}));
        QCOMPARE(projectNames(sample), projects);
    }

    void theWholeFileIsStoredInOneTransaction()
    {
        SampleFolder sample(kCli);
        const ProcessRun r = batch(sample, {"--transaction"}, kPortal);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(projectNames(sample), (QStringList{"Billing System", "Web Portal"}));
        // The second use case's description must read Pay "now": the backslash-escaped quotes
        // inside double quotes in kPortal reach the store as plain quotes.
        QCOMPARE(QJsonDocument::fromJson(
                     sample.run({"--json", "use-case", "list", "--project", "Web Portal"})
                         .out.toUtf8())
                     .array()
                     .at(1)
                     .toObject()
                     .value("description")
                     .toString(),
                 QStringLiteral("Pay \"now\""));
    }

    void whatABatchRefuses_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("another database on a line") << QStringList() << "--data-dir /tmp project list" << "tervox-cli: line 1: --data-dir and --database go with the batch, not with one of its commands";
        QTest::newRow("a batch in a batch") << QStringList() << "batch other.txt" << "tervox-cli: line 1: a batch runs no other batch";
        QTest::newRow("a backup in a transaction") << QStringList{"--transaction"} << "backup copy.mdb" << "tervox-cli: line 1: backup works through connections of its own, so it cannot run in a --transaction batch\ntervox-cli: --transaction: a command failed, so nothing of the batch was stored";
        QTest::newRow("a quote left open, before anything runs") << QStringList() << "project list\norganisation set --name 'Riverside" << "tervox-cli: line 2: the quote ' is never closed";
        // clang-format on
    }
    void whatABatchRefuses()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, line);
        QFETCH(QString, message);
        SampleFolder sample(kCli);
        // A row's line may hold a newline, which batch() passes on as two script lines.
        const ProcessRun r = batch(sample, options, {line});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err.trimmed(), message);
        // Only the unclosed quote guarantees nothing ran; in the other rows stdout is not checked.
        if (message.contains("never closed")) QCOMPARE(r.out, QString());
    }

    void aScriptComesFromAFileOrTheStandardInput_data()
    {
        QTest::addColumn<QString>("source"); // FILE stands for a file holding the script
        // clang-format off
        QTest::newRow("a file") << "FILE";
        QTest::newRow("- for the standard input") << "-";
        QTest::newRow("nothing for the standard input") << "";
        // clang-format on
    }
    void aScriptComesFromAFileOrTheStandardInput()
    {
        QFETCH(QString, source);
        SampleFolder sample(kCli);
        // The script mixes a comment line, a line that repeats the program name and a trailing
        // comment, and all three are accepted: only the two dates are added.
        const QByteArray script = "# the holidays of the year\n"
                                  "tervox-cli holidays add 2026-08-31\n"
                                  "holidays add 2026-11-26 # Thanksgiving\n";
        QStringList args{"batch"};
        ProcessSetup setup;
        if (source == "FILE") {
            QFile file(sample.filePath("script.txt"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
            file.close();
            args << file.fileName();
        } else {
            // With an empty source, "batch" gets no argument at all and reads the standard input,
            // as with "-".
            if (!source.isEmpty()) args << source;
            setup.input = script;
        }
        const ProcessRun r = sample.run(args, setup);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QStringLiteral("2026-08-31 added\n2026-11-26 added\n"));
    }

    // A single command's failure is one JSON object on stderr under --json.
    void failuresAreJsonUnderJson_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("bad input") << QStringList{"--json", "estimate", "--project", "Nothing"} << 2 << "bad_input" << "no project named Nothing";
        QTest::newRow("an unknown option") << QStringList{"--json", "summary", "--fast"} << 2 << "bad_input" << "Unknown option 'fast'.";
        QTest::newRow("no database in the folder") << QStringList{"--json", "--data-dir", "MISSING", "summary"} << 3 << "no_database" << "no Tervox database in MISSING; run init";
        // clang-format on
    }
    void failuresAreJsonUnderJson()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir empty;
        // A path inside an empty temporary folder, which nothing creates.
        const QString missing = empty.filePath("missing");
        SampleFolder sample(kCli);
        // A folder without a database is a file location on either pass.
        const ProcessRun r = args.contains("MISSING")
                                 ? runProcess(kCli, args.replaceInStrings("MISSING", missing))
                                 : sample.run(args);
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, QString());
        // stderr must hold exactly one compact JSON object followed by one newline, and stdout
        // nothing.
        QCOMPARE(r.err, QString::fromUtf8(QJsonDocument(QJsonObject{
                                               {"error", QJsonObject{{"kind", kind},
                                                                     {"message", QString(message).replace("MISSING", missing)}}}})
                                               .toJson(QJsonDocument::Compact)) +
                            "\n");
    }
};

QTEST_GUILESS_MAIN(TestCliBatch)
#include "test_cli_batch.moc"

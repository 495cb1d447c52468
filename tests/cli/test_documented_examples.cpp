// The command line examples of the README and of the user guide, run as
// written: the README's examples section in a fresh folder, every block
// ending with status 0, nothing on stderr and the very output the README
// shows; the guide's blocks in their order from a fresh folder, as a reader
// follows them, every one ending with status 0, with one example for each
// command there is.

#include "support/process_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox::test;

namespace {

QString readSource(const QString& relative)
{
    QFile file(QStringLiteral(TERVOX_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(relative));
    return QString::fromUtf8(file.readAll());
}

// A shell block and the output block right after it (empty when none).
struct Example {
    QString commands;
    QString output;
};

QList<Example> examplesIn(const QString& markdown)
{
    static const QRegularExpression block(
        QStringLiteral("```sh\\n(.*?)```\\n(?:\\s*```text\\n(.*?)```\\n)?"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<Example> examples;
    for (const QRegularExpressionMatch& m : block.globalMatch(markdown))
        examples.append({m.captured(1), m.captured(2)});
    return examples;
}

struct ScriptRun {
    int status = -1;
    QString err;
    QStringList outputs; // one per example
};

// Runs the examples in one shell, one after the other, from `folder`, with the
// environment a new user has: no data folder chosen, a private temporary
// folder. The shell stops at the first command that fails.
ScriptRun runExamples(const QList<Example>& examples, const QString& folder, ProcessSetup setup)
{
    QString script = QStringLiteral("set -e -o pipefail\n");
    for (qsizetype i = 0; i < examples.size(); ++i)
        script += QStringLiteral("echo '@@@ example %1'\n").arg(i) + examples.at(i).commands;
    setup.workingDirectory = folder;
    setup.timeoutMs = 600000;
    const ProcessRun shell =
        runProcess(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script}, setup);
    if (!shell.finished) qFatal("the examples did not finish");
    ScriptRun run;
    run.status = shell.status;
    run.err = shell.err;
    static const QRegularExpression marker(QStringLiteral("^@@@ example \\d+\\n"),
                                           QRegularExpression::MultilineOption);
    run.outputs = shell.out.split(marker);
    run.outputs.removeFirst();
    return run;
}

ProcessSetup newUser(const QString& home)
{
    ProcessSetup setup;
    // A locale every system has; the examples print nothing that depends on it.
    setup.unset = QStringList{QStringLiteral("TERVOX_DATA_DIR"), QStringLiteral("LC_ALL")};
    setup.environment = QStringList{QStringLiteral("LANG=C.UTF-8"), QStringLiteral("HOME=") + home,
                                    QStringLiteral("TMPDIR=") + home};
    return setup;
}

// The examples need the program that turns PDF pages into pictures.
void requirePdftoppm()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QFAIL("pdftoppm is missing: install poppler-utils (scripts/install-deps does)");
}

// Every command tervox-cli --help lists: its one or two words.
QStringList commandNames()
{
    const ProcessRun help = runProcess(QStringLiteral(TERVOX_CLI), {QStringLiteral("--help")});
    static const QRegularExpression synopsis(QStringLiteral("^  ([a-z-]+)(?: ([a-z-]+)(?= |$))?"),
                                             QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch& m : synopsis.globalMatch(help.out))
        names << (m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + u' ' + m.captured(2));
    return names;
}

} // namespace

class TestDocumentedExamples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theReadmeExamplesPrintWhatTheReadmeShows()
    {
        requirePdftoppm();
        const QString readme = readSource(QStringLiteral("README.md"));
        const qsizetype begin = readme.indexOf(QStringLiteral("<!-- examples:begin -->"));
        const qsizetype end = readme.indexOf(QStringLiteral("<!-- examples:end -->"));
        QVERIFY2(begin >= 0 && end > begin, "the README has no marked examples section");
        const QList<Example> examples = examplesIn(readme.mid(begin, end - begin));
        QVERIFY(examples.size() >= 5);
        QVERIFY2(examples.first().commands.contains(QStringLiteral("tervox-cli demo")),
                 "the examples start with the sample project");

        // A clone with its build: the program where the README says it is.
        QTemporaryDir home;
        const QString clone = home.filePath(QStringLiteral("clone"));
        QVERIFY(QDir().mkpath(clone + QStringLiteral("/build/src/cli")));
        QVERIFY(QFile::link(QStringLiteral(TERVOX_CLI),
                            clone + QStringLiteral("/build/src/cli/tervox-cli")));
        const ScriptRun run = runExamples(examples, clone, newUser(home.path()));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.outputs.size(), examples.size());
        for (qsizetype i = 0; i < examples.size(); ++i)
            QCOMPARE(examples.at(i).commands + run.outputs.at(i),
                     examples.at(i).commands + examples.at(i).output);
    }

    void theGuideExamplesRunInOrderOnAFreshFolder()
    {
        requirePdftoppm();
        const QList<Example> examples =
            examplesIn(readSource(QStringLiteral("resources/user-guide.md")));
        QString all;
        for (const Example& e : examples)
            all += e.commands;
        // One example at least for each command.
        QStringList missing;
        for (const QString& name : commandNames()) {
            const QRegularExpression use(QStringLiteral("tervox-cli( --[a-z-]+)* ") +
                                         QRegularExpression::escape(name) +
                                         QStringLiteral("( |\\n)"));
            if (!all.contains(use)) missing << name;
        }
        QCOMPARE(missing, QStringList());

        // tervox-cli on the PATH, and nothing else: the examples make their
        // own data, in the guide's order, as a reader following it does.
        QTemporaryDir home;
        const QString bin = home.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::link(QStringLiteral(TERVOX_CLI), bin + QStringLiteral("/tervox-cli")));
        const QString work = home.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        ProcessSetup user = newUser(home.path());
        user.environment << QStringLiteral("PATH=") + bin + u':' + qEnvironmentVariable("PATH");
        const ScriptRun run = runExamples(examples, work, user);
        QVERIFY2(
            run.status == 0,
            qPrintable(
                QStringLiteral("example %1 failed: %2").arg(run.outputs.size() - 1).arg(run.err)));
        QCOMPARE(run.outputs.size(), examples.size());
    }
};

QTEST_GUILESS_MAIN(TestDocumentedExamples)
#include "test_documented_examples.moc"

/*
 * Starts programs for tests and collects what they did. startProcess turns a ProcessSetup into
 * environment, working folder and standard input, and finishProcess waits, kills an overrunning
 * program and packs the exit code and both outputs into a ProcessRun. runProcess chains the two.
 * Every start passes its arguments through withTestDatabase, so on the server pass a --data-dir
 * argument brings its folder's database along.
 */
#include "process_run.h"

#include "test_env.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace tervox::test {

ProcessRun runProcess(const QString& program, const QStringList& args, const ProcessSetup& setup)
{
    const std::unique_ptr<QProcess> p = startProcess(program, args, setup);
    return finishProcess(*p, setup.timeoutMs);
}

std::unique_ptr<QProcess> startProcess(const QString& program, const QStringList& args,
                                       const ProcessSetup& setup)
{
    auto p = std::make_unique<QProcess>();
    // The environment is replaced only when something changes it; otherwise the child inherits the
    // test's own. Removals run before insertions, so a name in both lists ends up set.
    if (!setup.environment.isEmpty() || !setup.unset.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : setup.unset)
            env.remove(name);
        for (const QString& assignment : setup.environment)
            env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        p->setProcessEnvironment(env);
    }
    if (!setup.workingDirectory.isEmpty()) p->setWorkingDirectory(setup.workingDirectory);
    p->start(program, withTestDatabase(args));
    if (!setup.input.isEmpty()) {
        p->write(setup.input);
        p->closeWriteChannel();
    }
    return p;
}

ProcessRun finishProcess(QProcess& process, int timeoutMs)
{
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // A killed or crashed program reports status -1 whatever code it left, and finished tells the
    // two cases apart.
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()), finished};
}

QStringList utf8Environment()
{
    return {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANG=C.UTF-8")};
}

QString findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString missingProgram(const QString& program, const QStringList& args, const QString& package)
{
    QProcess p;
    p.start(program, args);
    // Failing to start, running over 60 seconds, crashing or exiting nonzero all give the install
    // message.
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QStringLiteral("%1 %2 does not run: install the Debian package %3 "
                          "(scripts/install-deps does).")
        .arg(program, args.join(u' '), package);
}

QString notInstalled(const QString& name, const QString& package)
{
    return QStringLiteral("%1 is not installed: install the Debian package %2 "
                          "(scripts/install-deps does).")
        .arg(name, package);
}

QString requiredProgram(const QString& name, const QString& package)
{
    const QString path = findProgram(name);
    // qFatal ends the whole test program, not only the running case.
    if (path.isEmpty()) qFatal("%s", qPrintable(notInstalled(name, package)));
    return path;
}

} // namespace tervox::test

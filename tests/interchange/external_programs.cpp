/*
 * Checks for the outside tools the interchange tests need, and runs them. The missing* functions
 * return an empty string when a tool can be used and a message naming the Debian package
 * otherwise, so a test can fail with that message. plantUmlProblem and umbrelloProblem run a tool
 * and reduce the run to an empty string or a description of what failed. drawnText reads the SVG
 * files that plantUmlProblem drew, so it comes after it with the same output directory. runTj3
 * returns the raw run for the caller to judge.
 */
#include "external_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tervox::test {

QString missingPythonIcalendar()
{
    return missingProgram(kPython,
                          {QStringLiteral("-c"), QStringLiteral("import icalendar, dateutil")},
                          QStringLiteral("python3-icalendar"));
}

QString missingTj3()
{
    return missingProgram(kTj3, {QStringLiteral("--version")}, QStringLiteral("tj3"));
}

QString missingLibreOffice()
{
    return missingProgram(kSoffice, {QStringLiteral("--version")},
                          QStringLiteral("libreoffice-calc-nogui"));
}

QString missingPlantUml()
{
    const QString plantUml =
        missingProgram(kPlantUml, {QStringLiteral("-version")}, QStringLiteral("plantuml"));
    // PlantUML can run, but use case diagrams also need graphviz's dot, so that is checked second.
    if (!plantUml.isEmpty()) return plantUml;
    return findProgram(QStringLiteral("dot")).isEmpty()
               ? notInstalled(QStringLiteral("dot"), QStringLiteral("graphviz"))
               : QString();
}

QString missingUmbrello()
{
    // Umbrello is checked at its fixed path, not looked up on PATH, since umbrelloProblem runs it
    // by that path.
    if (!QFileInfo(kUmbrello).isExecutable())
        return notInstalled(kUmbrello, QStringLiteral("umbrello"));
    if (findProgram(QStringLiteral("dbus-run-session")).isEmpty())
        return notInstalled(QStringLiteral("dbus-run-session"), QStringLiteral("dbus"));
    if (findProgram(QStringLiteral("xvfb-run")).isEmpty())
        return notInstalled(QStringLiteral("xvfb-run"), QStringLiteral("xvfb"));
    return {};
}

QString plantUmlProblem(const QStringList& files, const QString& outputDir)
{
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return file + QStringLiteral(" cannot be read");
        ProcessSetup setup = utf8Environment();
        // Each file is sent on standard input to its own syntax check, so a refusal names the file
        // it came from.
        setup.input = f.readAll();
        const ProcessRun syntax = runProcess(kPlantUml, {QStringLiteral("-syntax")}, setup);
        // A refusal counts whether it shows in the status or only as "ERROR" in the output.
        if (syntax.status != 0 || syntax.out.contains(QLatin1String("ERROR")))
            return QStringLiteral("plantuml -syntax refuses %1:\n%2%3")
                .arg(file, syntax.out, syntax.err);
    }
    QStringList args{QStringLiteral("-failfast2"), QStringLiteral("-tsvg"), QStringLiteral("-o"),
                     QDir(outputDir).absolutePath()};
    // All files are drawn in one run; a failure reports the run's status and output, not a single
    // file.
    const ProcessRun draw = runProcess(kPlantUml, args + files, utf8Environment());
    if (draw.status != 0)
        return QStringLiteral("plantuml -tsvg fails (status %1):\n%2%3")
            .arg(draw.status)
            .arg(draw.out, draw.err);
    return {};
}

QString drawnText(const QString& file, const QString& outputDir)
{
    // For "uc.puml" the base is "uc".
    const QString base = QFileInfo(file).completeBaseName();
    QString text;
    // The pattern "uc*.svg" also matches "ucx.svg" from another file; the check keeps only
    // "uc.svg" and numbered pictures such as "uc_001.svg".
    for (const QFileInfo& svg :
         QDir(outputDir).entryInfoList({base + QStringLiteral("*.svg")}, QDir::Files)) {
        if (svg.completeBaseName() != base &&
            !svg.completeBaseName().startsWith(base + QStringLiteral("_")))
            continue;
        QFile f(svg.filePath());
        if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
    }
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // "&amp;" is resolved last, so "&amp;lt;" becomes "&lt;" and not "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

QString umbrelloProblem(const QString& file, const QString& outputDir, const QStringList& names)
{
    // Without a session bus the modeller stops at once; a file it cannot load
    // opens a message box, which waits until the run is stopped.
    ProcessSetup setup = utf8Environment();
    // 90 seconds bounds a run that a message box would otherwise hold open.
    setup.timeoutMs = 90000;
    // Unsetting the platform lets Umbrello use the X server that xvfb-run provides instead of a
    // platform set for the tests.
    setup.unset << QStringLiteral("QT_QPA_PLATFORM");
    const ProcessRun run = runProcess(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("xvfb-run"), QStringLiteral("-a"), kUmbrello,
         QStringLiteral("--export"), QStringLiteral("svg"), QStringLiteral("--directory"),
         QDir(outputDir).absolutePath(), QFileInfo(file).absoluteFilePath()},
        setup);
    // A run that did not finish was stopped by the timeout, which is taken as a file it could not
    // load.
    if (!run.finished) return file + QStringLiteral(": umbrello did not finish loading it");
    const QString log = run.out + run.err;
    if (run.status != 0)
        return QStringLiteral("%1: umbrello ended with status %2:\n%3")
            .arg(file)
            .arg(run.status)
            .arg(log.right(2000));
    QStringList problems;
    for (const QString& line : log.split(u'\n'))
        if (line.contains(QLatin1String("[E]"))) problems << line;
    for (const QString& name : names)
        if (!log.contains(name))
            problems << QStringLiteral("%1 is not among what it loaded").arg(name);
    return problems.isEmpty() ? QString() : file + QStringLiteral(":\n") + problems.join(u'\n');
}

ProcessRun runTj3(const QString& file, const QString& outputDir)
{
    // Colour codes are turned off so the caller can search the plain output.
    return runProcess(
        kTj3, {QStringLiteral("--no-color"), QStringLiteral("--output-dir"), outputDir, file},
        utf8Environment());
}

} // namespace tervox::test

#include "external_programs.h"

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

ProcessRun runTj3(const QString& file, const QString& outputDir)
{
    return runProcess(
        kTj3, {QStringLiteral("--no-color"), QStringLiteral("--output-dir"), outputDir, file},
        utf8Environment());
}

} // namespace tervox::test

#pragma once
// The programs of the ecosystem that check our files in these tests. A test
// that needs one fails with a clear message when it is missing.

#include "support/process_run.h"

#include <QString>
#include <QStringList>

namespace tervox::test {

inline const QString kPython = QStringLiteral("/usr/bin/python3");
inline const QString kTj3 = QStringLiteral("/usr/bin/tj3");
inline const QString kSoffice = QStringLiteral("/usr/bin/soffice");
inline const QString kPlantUml = QStringLiteral("/usr/bin/plantuml");
inline const QString kUmbrello = QStringLiteral("/usr/bin/umbrello5");

// Python with the icalendar module (Debian python3-icalendar).
QString missingPythonIcalendar();
// TaskJuggler (Debian tj3).
QString missingTj3();
// LibreOffice Calc without a display (Debian libreoffice-calc-nogui).
QString missingLibreOffice();

// PlantUML (Debian plantuml, with graphviz to draw use case diagrams).
QString missingPlantUml();
// The KDE UML modeller (Debian umbrello) and what runs it headless: a
// session bus (dbus) and a virtual X server (xvfb).
QString missingUmbrello();

// PlantUML's verdict on diagram files: its syntax check of each, then one run
// drawing them all as SVG into `outputDir`. Empty when every check passed,
// else what failed.
QString plantUmlProblem(const QStringList& files, const QString& outputDir);
// The texts of the pictures drawn of `file` (one per diagram) in `outputDir`,
// its markup's escapes resolved.
QString drawnText(const QString& file, const QString& outputDir);

// The KDE modeller loading a UML 1.x XMI file headless and exporting its
// diagrams as SVG into `outputDir`: empty when it loaded without an error and
// named every one of `names` as it loaded them, else what failed.
QString umbrelloProblem(const QString& file, const QString& outputDir, const QStringList& names);

// Schedules a .tjp, reports written to `outputDir`. TaskJuggler reads its
// files in the locale's encoding, so it runs in a UTF-8 locale.
ProcessRun runTj3(const QString& file, const QString& outputDir);

} // namespace tervox::test

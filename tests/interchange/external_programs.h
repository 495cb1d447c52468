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

// Python with the icalendar module (Debian python3-icalendar).
QString missingPythonIcalendar();
// TaskJuggler (Debian tj3).
QString missingTj3();
// LibreOffice Calc without a display (Debian libreoffice-calc-nogui).
QString missingLibreOffice();

// Schedules a .tjp, reports written to `outputDir`. TaskJuggler reads its
// files in the locale's encoding, so it runs in a UTF-8 locale.
ProcessRun runTj3(const QString& file, const QString& outputDir);

} // namespace tervox::test

#pragma once
// The programs of the ecosystem that check our files in these tests. A test
// that needs one fails with a clear message when it is missing.

#include <QString>
#include <QStringList>

#include "support/process_run.h"

namespace tervox::test {

inline const QString kPython = QStringLiteral("/usr/bin/python3");

// Python with the icalendar module (Debian python3-icalendar).
QString missingPythonIcalendar();

} // namespace tervox::test

namespace tervox::test {

inline const QString kTj3 = QStringLiteral("/usr/bin/tj3");

// TaskJuggler (Debian tj3).
QString missingTj3();

// Schedules a .tjp, reports written to `outputDir`. TaskJuggler reads its
// files in the locale's encoding, so it runs in a UTF-8 locale.
ProcessRun runTj3(const QString& file, const QString& outputDir);

} // namespace tervox::test

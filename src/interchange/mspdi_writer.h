#pragma once
// The plan as Microsoft Project XML (the project data interchange format
// that project schedulers open): a calendar with Tervox's weekends and every
// holiday as an exception, the eight phases as summary tasks with the
// detailed activities under them, predecessor links, and the analysts' and
// programmers' work as resource assignments. A working day has 8 hours,
// 08:00-12:00 and 13:00-17:00.

#include "plan_export.h"

#include <QByteArray>

namespace tervox::interchange {

inline const QString kMspdiNamespace = QStringLiteral("http://schemas.microsoft.com/project");

// Task UIDs: the phases 1-8, the activities 100 + Sl. NO.
inline constexpr int kActivityUidBase = 100;

QByteArray writeMspdi(const ExportPlan& plan);

// "PT20H0M0S" for 2.5 days of 8 hours.
QString mspdiDuration(double days);

} // namespace tervox::interchange

#pragma once
// The plan as Microsoft Project XML (the project data interchange format
// that project schedulers open): a calendar with Tervox's weekends and every
// holiday as an exception; the same two task trees as the TaskJuggler file,
// the phase plan and the detailed plan, whose phase summaries span the
// activities under them; the links both formats carry (plan_export.h); and
// the analysts' and programmers' work as resource assignments. A working day
// has 8 hours, 08:00-12:00 and 13:00-17:00.

#include "plan_export.h"

#include <QByteArray>

namespace tervox::interchange {

inline const QString kMspdiNamespace = QStringLiteral("http://schemas.microsoft.com/project");

// Task UIDs: the phase plan 1 and its phases 11-18, the detailed plan 2, its
// phase summaries 21-28 and the activities 100 + Sl. NO.
inline constexpr int kPhaseUidBase = 10;
inline constexpr int kGroupUidBase = 20;
inline constexpr int kActivityUidBase = 100;

QByteArray writeMspdi(const ExportPlan& plan);

// "PT20H0M0S" for 2.5 days of 8 hours.
QString mspdiDuration(double days);

} // namespace tervox::interchange

#pragma once
// The plan as a TaskJuggler project (.tjp) that TaskJuggler schedules by
// itself: weekends and every holiday are leaves of the project, each task has
// its length in working days, and each depends on what Tervox places it
// after, so that the scheduler's dates are Tervox's. The phase plan and the
// detailed plan are two task trees; activities are grouped by phase.

#include "plan_export.h"

#include <QByteArray>

namespace tervox::interchange {

QByteArray writeTjp(const ExportPlan& plan);

// A text as a TaskJuggler string literal, quotes included.
QString tjpString(const QString& text);

// Task ids: phases.p1 ... phases.p8 and activities.<phase>.a01 ... a54.
QString tjpPhaseId(int phaseIndex);
QString tjpActivityId(int slNo);

} // namespace tervox::interchange

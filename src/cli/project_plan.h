#pragma once
// A stored project's plan for the export commands, as the schedule window
// shows it when opened on the project.

#include "interchange/plan_export.h"

#include <QSqlDatabase>

namespace tervox::cli {

// An unknown project, or a plan with dates past the calendar's end, is bad
// input; a failing database a DatabaseError.
interchange::ExportPlan projectPlan(QSqlDatabase db, const QString& project);

} // namespace tervox::cli

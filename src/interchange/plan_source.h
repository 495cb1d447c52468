#pragma once
// The plan of a stored project, as the schedule window shows it when opened
// on the project: its stored schedule, else the default split of its
// estimate with no resources from today.

#include "plan_export.h"

#include <QSqlDatabase>

namespace tervox::interchange {

// The stored holidays with their descriptions, by date: for a plan and for
// the calendar export.
bool planHolidays(QSqlDatabase db, QList<PlanHoliday>* holidays, QString* error);

enum class PlanLoad {
    Loaded,
    UnknownProject,
    Failed, // the database failed, or its activity template is short: `error` says which
};
PlanLoad loadExportPlan(QSqlDatabase db, const QString& projectName, const QDate& today,
                        ExportPlan* plan, QString* error);

} // namespace tervox::interchange

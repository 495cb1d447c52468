#pragma once
// The plan of a stored project, as the schedule window shows it when opened
// on the project: its stored schedule, else the default split of its
// estimate with no resources from today.

#include "plan_export.h"
#include "store/result.h"

#include <QSqlDatabase>

namespace tervox::interchange {

// The stored holidays with their descriptions, by date: for a plan and for
// the calendar export.
Result<QList<PlanHoliday>> planHolidays(const QSqlDatabase& db);

// None for an unknown project. Fails when the database fails or its activity
// template is short.
Result<std::optional<ExportPlan>> loadExportPlan(const QSqlDatabase& db, const QString& projectName,
                                                 const QDate& today);

} // namespace tervox::interchange

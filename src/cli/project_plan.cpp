/*
 * Loads a project's export plan as of today's date. It throws UsageError when the project is
 * unknown, or when any phase or activity date lies past 9999-12-31. As a result, every export
 * writer receives only dates it can write.
 */
#include "project_plan.h"

#include "cli_command.h"
#include "interchange/plan_source.h"
#include "plan_arguments.h"

namespace tervox::cli {

interchange::ExportPlan projectPlan(QSqlDatabase db, const QString& project)
{
    const std::optional<interchange::ExportPlan> loaded =
        checked(interchange::loadExportPlan(db, project, QDate::currentDate()));
    if (!loaded) throw UsageError(QStringLiteral("no project named \"") + project + u'"');
    const interchange::ExportPlan& plan = *loaded;
    // Dates past the calendar's end cannot be written in any format.
    for (const QString& beyond :
         {planBeyondCalendar(plan.phases), detailBeyondCalendar(plan.activities)})
        if (!beyond.isEmpty()) throw UsageError(beyond);
    return plan;
}

} // namespace tervox::cli

#include "project_plan.h"

#include "cli_command.h"
#include "interchange/plan_source.h"
#include "plan_arguments.h"

namespace tervox::cli {

interchange::ExportPlan projectPlan(QSqlDatabase db, const QString& project)
{
    interchange::ExportPlan plan;
    QString error;
    switch (interchange::loadExportPlan(db, project, QDate::currentDate(), &plan, &error)) {
    case interchange::PlanLoad::UnknownProject:
        throw UsageError(QStringLiteral("no project named \"") + project + u'"');
    case interchange::PlanLoad::Failed:
        throw DatabaseError(error);
    case interchange::PlanLoad::Loaded:
        break;
    }
    // Dates past the calendar's end cannot be written in any format.
    for (const QString& beyond :
         {planBeyondCalendar(plan.phases), detailBeyondCalendar(plan.activities)})
        if (!beyond.isEmpty()) throw UsageError(beyond);
    return plan;
}

} // namespace tervox::cli

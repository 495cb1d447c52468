#include "project_plan.h"

#include "cli_command.h"
#include "interchange/plan_source.h"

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
    return plan;
}

} // namespace tervox::cli

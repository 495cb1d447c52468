#include "plan_source.h"

#include "common/numbers.h"
#include "schedule/schedule_store.h"

namespace tervox::interchange {

bool planHolidays(QSqlDatabase db, QList<PlanHoliday>* holidays, QString* error)
{
    QString readError;
    const QList<StoredHoliday> stored = listHolidays(db, &readError);
    if (!readError.isEmpty()) {
        *error = readError;
        return false;
    }
    holidays->clear();
    for (const StoredHoliday& h : stored)
        if (h.date.isValid()) holidays->append({h.date, h.description});
    return true;
}

PlanLoad loadExportPlan(QSqlDatabase db, const QString& projectName, const QDate& today,
                        ExportPlan* plan, QString* error)
{
    error->clear();
    const auto found = projectByName(db, projectName, error);
    if (!error->isEmpty()) return PlanLoad::Failed;
    if (!found) return PlanLoad::UnknownProject;
    const auto stored = loadSchedule(db, found->id, error);
    if (!error->isEmpty()) return PlanLoad::Failed;
    PhaseEfforts efforts = default_efforts(valueOf(estimatedEffortText(found->estimatedEffort)));
    QString analysts;
    QString programmers;
    QDate start = today;
    if (stored) {
        efforts = stored->efforts;
        analysts = textOf(stored->analysts);
        programmers = textOf(stored->programmers);
        if (stored->startDate.isValid()) start = stored->startDate;
    }
    QList<PlanHoliday> holidays;
    if (!planHolidays(db, &holidays, error)) return PlanLoad::Failed;
    const QList<TemplateRow> activities = loadActivityTemplate(db, error);
    if (!error->isEmpty()) return PlanLoad::Failed;
    *plan = makeExportPlan(projectName, efforts, analysts, programmers, start, holidays, activities,
                           error);
    return error->isEmpty() ? PlanLoad::Loaded : PlanLoad::Failed;
}

} // namespace tervox::interchange

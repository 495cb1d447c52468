/*
 * Loads a stored project's plan from the database for export, reproducing what the schedule window
 * computes. loadExportPlan refreshes the estimation summary and looks up the project and its
 * stored schedule. It then gathers the holidays and the activity template and hands everything to
 * makeExportPlan. Any database failure is returned at once as that failure.
 */
#include "plan_source.h"

#include "common/numbers.h"
#include "reports/estimation_summary.h"
#include "schedule/schedule_store.h"
#include "store/project_directory.h"

namespace tervox::interchange {

Result<QList<PlanHoliday>> planHolidays(const QSqlDatabase& db)
{
    const Result<QList<StoredHoliday>> stored = listHolidays(db);
    if (!stored) return stored.failure();
    QList<PlanHoliday> holidays;
    for (const StoredHoliday& h : *stored)
        if (h.date.isValid()) holidays.append({h.date, h.description});
    return holidays;
}

Result<std::optional<ExportPlan>> loadExportPlan(const QSqlDatabase& db, const QString& projectName,
                                                 const QDate& today)
{
    // The plan of an unscheduled project splits its current estimate.
    if (const Result<> current = refreshEstimationSummary(db); !current) return current.failure();
    const Result<std::optional<projects::Project>> found = projects::byName(db, projectName);
    if (!found) return found.failure();
    // An unknown project is a success holding no plan, not a failure.
    if (!*found) return std::optional<ExportPlan>();
    const Result<std::optional<StoredSchedule>> stored = loadSchedule(db, (*found)->id);
    if (!stored) return stored.failure();
    PhaseEfforts efforts = default_efforts(valueOf(estimatedEffortText((*found)->estime)));
    QString analysts;
    QString programmers;
    QDate start = today;
    // Without a stored schedule, the default efforts, empty resource fields and today's date
    // stand.
    if (*stored) {
        efforts = (*stored)->efforts;
        analysts = textOf((*stored)->analysts);
        programmers = textOf((*stored)->programmers);
        // A stored schedule with no valid start date still starts today.
        if ((*stored)->startDate.isValid()) start = (*stored)->startDate;
    }
    const Result<QList<PlanHoliday>> holidays = planHolidays(db);
    if (!holidays) return holidays.failure();
    const Result<QList<TemplateRow>> activities = loadActivityTemplate(db);
    if (!activities) return activities.failure();
    QString error;
    const ExportPlan plan = makeExportPlan(projectName, efforts, analysts, programmers, start,
                                           *holidays, *activities, &error);
    // The error text from a short activity template becomes the failure.
    if (!error.isEmpty()) return Failure{error};
    return std::optional<ExportPlan>(plan);
}

} // namespace tervox::interchange

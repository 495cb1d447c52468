#pragma once
// What the schedule commands share: the resource counts, efforts and plan
// figures as options take them, and the plan as text or JSON.

#include "cli_command.h"
#include "schedule/detail_rows.h"
#include "schedule/phases.h"
#include "schedule/schedule_store.h"
#include "store/project_directory.h"

#include <QJsonArray>

namespace tervox::cli {

// A resource count as the window's field takes it: digits only, within 32
// bits; an empty or negative count gives the range.
QString resourceCount(const Context& ctx, const QString& option);
// An effort in person days: a number from 0 to one million.
double effortArgument(const QString& text, const QString& what);
// The eight phase efforts "E1,...,E8" of --efforts.
PhaseEfforts effortList(const QString& text);

// Bad input unless every date of the plan (or the detailed schedule) falls
// on or before 9999-12-31.
QString planBeyondCalendar(const PhasePlan& plan);
QString detailBeyondCalendar(const QList<DetailRow>& rows);

// A stored project as the schedule window opens it: its identifier and
// estimate, its stored schedule if it has one, the default split of the
// estimate and the holiday calendar. Bad input for an unknown project.
struct ProjectPlanInputs {
    projects::Project project;
    std::optional<StoredSchedule> stored;
    PhaseEfforts defaultSplit{};
    HolidaySet holidays;
};
ProjectPlanInputs projectPlanInputs(QSqlDatabase db, const QString& name);

QJsonArray phasesJson(const PhasePlan& plan);
QJsonArray detailJson(const QList<DetailRow>& rows);
// The phases as a table with the total under it.
QString planText(const PhasePlan& plan, const QString& total);
QString detailText(const QList<DetailRow>& rows);

} // namespace tervox::cli

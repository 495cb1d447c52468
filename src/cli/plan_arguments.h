#pragma once
// What the schedule commands share: the resource counts, efforts and plan
// figures as options take them, and the plan as text or JSON.

#include "cli_command.h"
#include "schedule/detail_rows.h"
#include "schedule/phases.h"

#include <QJsonArray>

namespace tervox::cli {

// A resource count as the window's field takes it: digits only, may be
// empty, within 32 bits.
QString resourceCount(const Context& ctx, const QString& option);
// An effort in person days: a number from 0 to one million.
double effortArgument(const QString& text, const QString& what);
// The eight phase efforts "E1,...,E8" of --efforts.
PhaseEfforts effortList(const QString& text);

// Bad input unless every date of the plan (or the detailed schedule) falls
// on or before 9999-12-31.
QString planBeyondCalendar(const PhasePlan& plan);
QString detailBeyondCalendar(const QList<DetailRow>& rows);

QJsonArray phasesJson(const PhasePlan& plan);
QJsonArray detailJson(const QList<DetailRow>& rows);
// The phases as a table with the total under it.
QString planText(const PhasePlan& plan, const QString& total);
QString detailText(const QList<DetailRow>& rows);

} // namespace tervox::cli

/*
 * Builds the exported plan from the schedule window's inputs and derives the links that both
 * export formats write. makeExportPlan schedules the phases first and then lays the detailed rows
 * within them, so the activities rely on plan.phases being filled. The link helpers turn an
 * activity's listed predecessors, or a phase's fixed predecessor phase, into a finish or start
 * link. Each link's lag, counted in working days, reproduces the computed start date. Working days
 * skip Saturdays, Sundays and every date in plan.holidays.
 */
#include "plan_export.h"

#include "common/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace tervox::interchange {

ExportPlan makeExportPlan(const QString& projectName, const PhaseEfforts& efforts,
                          const QString& analysts, const QString& programmers,
                          const QDate& startDate, const QList<PlanHoliday>& holidays,
                          const QList<TemplateRow>& activityTemplate, QString* error)
{
    ExportPlan plan;
    plan.projectName = projectName;
    plan.startDate = startDate;
    plan.analysts = valueOf(analysts);
    plan.programmers = valueOf(programmers);
    plan.holidays = holidays;
    HolidaySet set;
    for (const PlanHoliday& h : holidays)
        set.add(h.date);
    plan.phases = schedule_phases(efforts, plan.analysts, plan.programmers, startDate, set);
    plan.activities =
        build_detail_rows(activityTemplate, {plan.phases, analysts, programmers, set}, error);
    return plan;
}

Phase phaseOfActivity(int slNo)
{
    if (slNo <= 1) return KickOff;
    if (slNo <= 14) return Requirements;
    if (slNo <= 28) return Design;
    if (slNo <= 40) return Construction;
    // This is checked before 51 and 52, so 53 lands in testing; 54 and any higher number fall
    // through to the close-out.
    if (slNo <= 50 || slNo == 53) return Testing;
    if (slNo == 51) return Documentation;
    if (slNo == 52) return Training;
    return CloseOut;
}

QList<int> listedPredecessors(const DetailRow& row)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QList<int> out;
    for (const QRegularExpressionMatch& m : number.globalMatch(row.predecessor)) {
        const int n = m.captured(0).toInt();
        // Numbers outside 1 to kDetailRowCount and a row naming itself are dropped; repeats are
        // kept, so "12, 12" gives two entries.
        if (n >= 1 && n <= kDetailRowCount && n != row.slNo) out << n;
    }
    return out;
}

QList<const DetailRow*> activitiesOf(const ExportPlan& plan, Phase phase)
{
    QList<const DetailRow*> out;
    for (const DetailRow& r : plan.activities)
        if (phaseOfActivity(r.slNo) == phase) out << &r;
    return out;
}

double exportedDays(float duration)
{
    // Zero and negative durations give 0, and so does NaN because the comparison fails; datesOf
    // reads 0 as a task of no length.
    return duration > 0 ? static_cast<double>(duration) : 0.0;
}

int planWorkingDays(const ExportPlan& plan, const QDate& from, const QDate& to)
{
    int days = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (d.dayOfWeek() >= 6) continue;
        // The holiday list is searched linearly for each day in the range.
        const bool holiday = std::any_of(plan.holidays.cbegin(), plan.holidays.cend(),
                                         [&](const PlanHoliday& h) { return h.date == d; });
        if (!holiday) ++days;
    }
    return days;
}

namespace {

// A task's dates as a link sees them: the day it starts and the last day it
// works (the day before its start for a task of no length).
struct LinkDates {
    QDate start;
    QDate last;
};

LinkDates datesOf(SerialDay start, SerialDay end, float duration)
{
    const QDate first = dateOf(start);
    // A task of no length ends the day before it starts, so a successor starting the same day gets
    // a finish link with lag 0: a Monday start gives last Sunday, and planWorkingDays(Monday,
    // Sunday) is 0.
    return {first, exportedDays(duration) > 0 ? dateOf(end) : first.addDays(-1)};
}

// The link from `predecessor` that puts a task starting on `start` there;
// none when the task starts before the predecessor does.
std::optional<PlanLink> linkFrom(const ExportPlan& plan, const LinkDates& predecessor,
                                 const QDate& start)
{
    PlanLink link;
    // The task starts after the predecessor's last day, which gives a finish link over the working
    // days in between: last on a Wednesday and start the next Monday count Thursday and Friday,
    // lag 2.
    if (start > predecessor.last) {
        link.lagDays = planWorkingDays(plan, predecessor.last.addDays(1), start.addDays(-1));
        return link;
    }
    if (start < predecessor.start) return std::nullopt;
    // The task starts inside the predecessor's span, which gives a start link: predecessor from
    // Monday and task on Wednesday give lag 2 (Monday, Tuesday).
    link.fromStart = true;
    link.lagDays = planWorkingDays(plan, predecessor.start, start.addDays(-1));
    return link;
}

} // namespace

QList<PlanLink> activityLinks(const ExportPlan& plan, const DetailRow& row)
{
    QList<PlanLink> links;
    const QDate start = dateOf(row.start);
    for (const int n : listedPredecessors(row)) {
        // Rows are reached by Sl. NO minus one, so numbers beyond the rows present are skipped.
        if (n > plan.activities.size()) continue;
        const DetailRow& p = plan.activities.at(n - 1);
        std::optional<PlanLink> link = linkFrom(plan, datesOf(p.start, p.end, p.duration), start);
        if (!link) {
            // This falls back to the requirements phase; when even that starts after the task,
            // this predecessor yields no link.
            const PhaseRow& requirements = plan.phases[Requirements];
            link = linkFrom(
                plan, datesOf(requirements.start, requirements.end, requirements.duration), start);
            if (!link) continue;
            link->toPhase = true;
            link->target = Requirements;
        } else {
            link->target = n;
        }
        links << *link;
    }
    return links;
}

QList<PlanLink> phaseLinks(const ExportPlan& plan, int phase)
{
    // By default a phase follows the one whose index is one lower.
    int before = phase - 1;
    switch (phase) {
    case KickOff:
        return {};
    case Documentation:
        before = Construction;
        break;
    case Training:
        before = Testing;
        break;
    case CloseOut:
        before = Training;
        break;
    default:
        break;
    }
    const PhaseRow& p = plan.phases[before];
    const PhaseRow& self = plan.phases[phase];
    std::optional<PlanLink> link =
        linkFrom(plan, datesOf(p.start, p.end, p.duration), dateOf(self.start));
    if (!link) return {};
    link->toPhase = true;
    link->target = before;
    return {*link};
}

} // namespace tervox::interchange

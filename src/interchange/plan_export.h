#pragma once
// A project's plan as it leaves Tervox for a project scheduler: the eight
// phases, the 54 detailed activities, the resources and the holidays, worked
// out exactly as the schedule window shows them.

#include "ics_writer.h"
#include "schedule/detail_rows.h"
#include "schedule/phases.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tervox::interchange {

// A holiday with its description, as the calendar export writes it.
using PlanHoliday = ics::HolidayEntry;

struct ExportPlan {
    QString projectName;
    QDate startDate; // the project start date; the kick-off starts from the day after
    double analysts = 0;
    double programmers = 0;
    PhasePlan phases{};
    QList<DetailRow> activities; // the 54 rows of the detailed schedule
    QList<PlanHoliday> holidays;
};

// The plan from the schedule window's inputs: the efforts, the resource
// fields as typed, the start date, the holidays and the activity template.
// Empty activities and `error` set when the template is short.
ExportPlan makeExportPlan(const QString& projectName, const PhaseEfforts& efforts,
                          const QString& analysts, const QString& programmers,
                          const QDate& startDate, const QList<PlanHoliday>& holidays,
                          const QList<TemplateRow>& activityTemplate, QString* error);

// The phase an activity of the detailed schedule belongs to, by its Sl. NO:
// the kick-off meeting, requirements (2-14), design (15-28), construction
// (29-40), testing (41-50 and the user acceptance support, 53), the user
// documentation (51), training (52) and the close-out (54), as the activity
// template lays them out.
Phase phaseOfActivity(int slNo);

// The Sl. NOs named in an activity's predecessor text ("50, 53" gives 50 and 53).
QList<int> listedPredecessors(const DetailRow& row);

// The activities of one phase, in Sl. NO order.
QList<const DetailRow*> activitiesOf(const ExportPlan& plan, Phase phase);

// A duration in days as exported: negative durations (an edited negative
// effort) count as none.
double exportedDays(float duration);

// What a task waits for, written alike in both formats: the finish of
// another task or, for a task that starts before that one ends, its start,
// and how many working days later, so that a scheduler following the links
// lands on Tervox's dates.
struct PlanLink {
    bool toPhase = false; // a phase of the phase plan, else an activity
    int target = 0;       // the phase's index, or the activity's Sl. NO
    bool fromStart = false;
    int lagDays = 0; // working days, never negative
};

// An activity's links: the predecessors the detailed schedule lists, each
// with the lag that keeps the activity on its date. An activity that starts
// before a listed predecessor does (the programmers' first activity starts
// with the design phase, while the analysts are still designing) waits for
// what places it instead: the end of the requirements phase.
QList<PlanLink> activityLinks(const ExportPlan& plan, const DetailRow& row);

// A phase's link in the phase plan: each phase follows the one before;
// documentation runs alongside testing after construction, training follows
// testing and the close-out training.
QList<PlanLink> phaseLinks(const ExportPlan& plan, int phase);

// Working days (weekdays that are not holidays of the plan) from `from` to
// `to`, both included; 0 when `to` is before `from`.
int planWorkingDays(const ExportPlan& plan, const QDate& from, const QDate& to);

} // namespace tervox::interchange

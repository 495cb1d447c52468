#pragma once
// A project's plan as it leaves Tervox for a project scheduler: the eight
// phases, the 54 detailed activities, the resources and the holidays, worked
// out exactly as the schedule window shows them.

#include "schedule/detail_rows.h"
#include "schedule/phases.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tervox::interchange {

struct PlanHoliday {
    QDate date;
    QString description;
};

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

} // namespace tervox::interchange

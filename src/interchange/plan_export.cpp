#include "plan_export.h"

#include "common/numbers.h"

#include <QRegularExpression>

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
    return duration > 0 ? static_cast<double>(duration) : 0.0;
}

} // namespace tervox::interchange

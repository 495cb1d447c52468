/*
 * Turns schedule options into checked values and a stored project's plan into text or JSON. A bad
 * count or effort throws UsageError naming the option, with the range messages of countProblem and
 * effortProblem. The calendar checks instead return one shared message, empty when the plan fits,
 * and leave the throwing to the caller. The text and JSON writers format cells with the same
 * textOf and isoText calls.
 */
#include "plan_arguments.h"

#include "common/input_ranges.h"
#include "common/numbers.h"
#include "reports/estimation_summary.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace tervox::cli {

// A resource count as the window's field takes it: digits only. An empty
// count is refused: a script that lost its number saves no plan for nobody.
QString resourceCount(const Context& ctx, const QString& option)
{
    // An empty value and a negative one such as "-3" both get the range message, produced by
    // asking countProblem about -1.
    const QString value = ctx.value(option);
    if (value.isEmpty() || isNegativeNumber(value))
        throw UsageError(countProblem(-1, QStringLiteral("--") + option));
    // The pattern rejects "2.5", "+4" and " 3". The empty match it would allow is already refused
    // above.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (!digits.match(value).hasMatch())
        throw UsageError(QStringLiteral("--") + option +
                         QStringLiteral(" takes digits only, not \"") + value + u'"');
    // Digits alone can still be out of range, for example "99999999999", so the parsed value is
    // checked as well.
    const QString problem = countProblem(valueOf(value), QStringLiteral("--") + option);
    if (!problem.isEmpty()) throw UsageError(problem);
    return value;
}

// An effort in person days: a number from 0 to one million.
double effortArgument(const QString& text, const QString& what)
{
    // Non-numbers are caught first, so "abc" gets the "needs a number" message rather than a range
    // message.
    if (!isNumeric(text))
        throw UsageError(what + QStringLiteral(" needs a number, not \"") + text + u'"');
    const double days = valueOf(text);
    const QString problem = effortProblem(days, what);
    if (!problem.isEmpty()) throw UsageError(problem);
    return days;
}

PhaseEfforts effortList(const QString& text)
{
    // A missing value or a trailing comma changes the part count, and the whole list is refused.
    // For example, "1,2,3" is refused.
    const QStringList parts = text.split(u',');
    if (parts.size() != kPhaseCount)
        throw UsageError(QStringLiteral("--efforts needs 8 numbers separated by commas"));
    PhaseEfforts efforts{};
    // Each part is checked on its own, and the error names its phase through kPhaseNames. The
    // value is stored as float.
    for (int i = 0; i < kPhaseCount; ++i)
        efforts[i] = static_cast<float>(
            effortArgument(parts.at(i), QStringLiteral("--efforts: ") + kPhaseNames[i]));
    return efforts;
}

namespace {
// One message serves both the phase plan check and the detailed schedule check.
const QString kBeyondCalendar = QStringLiteral(
    "the plan runs past 9999-12-31: give a smaller effort, more resources or an earlier --start");

} // namespace

QString planBeyondCalendar(const PhasePlan& plan)
{
    return planFitsCalendar(plan) ? QString() : kBeyondCalendar;
}

QString detailBeyondCalendar(const QList<DetailRow>& rows)
{
    // Both the start and the end of every row are checked, and the first date past the calendar
    // ends the search.
    for (const DetailRow& row : rows)
        if (!dayFitsCalendar(row.start) || !dayFitsCalendar(row.end)) return kBeyondCalendar;
    return {};
}

QJsonArray phasesJson(const PhasePlan& plan)
{
    QJsonArray phases;
    for (const PhaseRow& row : plan)
        phases.append(QJsonObject{{QStringLiteral("name"), row.name},
                                  {QStringLiteral("effort"), textOf(row.effort)},
                                  {QStringLiteral("duration"), textOf(row.duration)},
                                  {QStringLiteral("start"), isoText(row.start)},
                                  {QStringLiteral("end"), isoText(row.end)}});
    return phases;
}

QJsonArray detailJson(const QList<DetailRow>& rows)
{
    QJsonArray detail;
    for (const DetailRow& row : rows)
        detail.append(QJsonObject{{QStringLiteral("sl_no"), row.slNo},
                                  {QStringLiteral("activity"), row.activity},
                                  {QStringLiteral("duration"), textOf(row.duration)},
                                  {QStringLiteral("start"), isoText(row.start)},
                                  {QStringLiteral("end"), isoText(row.end)},
                                  {QStringLiteral("predecessor"), row.predecessor},
                                  {QStringLiteral("resources"), row.resources}});
    return detail;
}

ProjectPlanInputs projectPlanInputs(QSqlDatabase db, const QString& name)
{
    // The effort of the project's current estimate, as the schedule window
    // shows it.
    checkDatabase(refreshEstimationSummary(db));
    const std::optional<projects::Project> project = checked(projects::byName(db, name));
    if (!project) throw UsageError(QStringLiteral("no project named \"") + name + u'"');
    ProjectPlanInputs inputs{*project, checked(loadSchedule(db, project->id)), {}, {}};
    // The stored estimate text is parsed back to a number and split into the default phase
    // efforts.
    inputs.defaultSplit = default_efforts(valueOf(estimatedEffortText(project->estime)));
    inputs.holidays = checked(loadHolidays(db));
    return inputs;
}

QString planText(const PhasePlan& plan, const QString& total)
{
    QList<QStringList> lines{{QStringLiteral("Phase"), QStringLiteral("Effort"),
                              QStringLiteral("Duration"), QStringLiteral("Start"),
                              QStringLiteral("End")}};
    for (const PhaseRow& row : plan)
        lines.append({row.name, textOf(row.effort), textOf(row.duration), isoText(row.start),
                      isoText(row.end)});
    // The total follows the table on its own line and is not aligned with the table's columns.
    return textTable(lines) + QStringLiteral("Total Scheduled PD  ") + total + u'\n';
}

QString detailText(const QList<DetailRow>& rows)
{
    QList<QStringList> lines{{QStringLiteral("Sl. NO"), QStringLiteral("Activity"),
                              QStringLiteral("Duration"), QStringLiteral("Start"),
                              QStringLiteral("End"), QStringLiteral("Predecessor"),
                              QStringLiteral("Resources")}};
    for (const DetailRow& row : rows)
        lines.append({textOf(row.slNo), row.activity, textOf(row.duration), isoText(row.start),
                      isoText(row.end), row.predecessor, row.resources});
    return textTable(lines);
}

} // namespace tervox::cli

#include "detail_rows.h"

#include "common/numbers.h"

#include <algorithm>

namespace tervox {

namespace {

constexpr int kLastAnalystRow = 28;
constexpr int kLastProgrammerRow = 50;
constexpr int kLastSideBySideRow = 53;

// Start off a weekend (not off a holiday: a holiday on a weekday stays the
// start), end over weekends and then holidays.
PhaseSpan placeActivity(SerialDay candidate, float duration, const HolidaySet& holidays)
{
    PhaseSpan span;
    span.start = skip_weekend(candidate);
    span.end = span.start + static_cast<double>(duration) - 1;
    span.end = add_weekend_days(span.start, span.end);
    span.end = add_holiday_days(span.start, span.end, holidays);
    return span;
}

// Why the template cannot give the detailed schedule; empty when it can.
QString templateProblem(const QList<TemplateRow>& templateRows)
{
    if (templateRows.size() >= kDetailRowCount) return {};
    return QStringLiteral("The activity template holds %1 rows; the detailed schedule needs %2.")
        .arg(templateRows.size())
        .arg(kDetailRowCount);
}

// The close-out follows both the programmers' chain and the side-by-side
// activities, and lasts as long as the close-out phase.
void placeCloseOut(QList<DetailRow>& rows, const DetailInputs& in)
{
    DetailRow& last = rows[kDetailRowCount - 1];
    last.duration = in.plan[CloseOut].duration;
    const SerialDay after =
        std::max(rows[kLastProgrammerRow - 1].end, rows[kLastSideBySideRow - 1].end) + 1;
    const PhaseSpan closing = placeActivity(after, last.duration, in.holidays);
    last.start = closing.start;
    last.end = closing.end;
    last.predecessor = QStringLiteral("%1, %2").arg(kLastProgrammerRow).arg(kLastSideBySideRow);
}

} // namespace

QList<DetailRow> build_detail_rows(const QList<TemplateRow>& templateRows, const DetailInputs& in,
                                   QString* error)
{
    const QString problem = templateProblem(templateRows);
    if (error) *error = problem;
    if (!problem.isEmpty()) return {};

    const PhaseRow& kickOff = in.plan[KickOff];
    const double requirementsDays = in.plan[Requirements].duration;
    const QString analysts = QStringLiteral("Analysts -") + in.analysts.trimmed();
    const QString programmers = QStringLiteral("Programmers -") + in.programmers.trimmed();

    QList<DetailRow> rows(kDetailRowCount);
    for (int i = 0; i < kDetailRowCount; ++i) {
        rows[i].slNo = i + 1;
        rows[i].activity = templateRows.at(i).task;
    }
    // Share of the requirements-analysis duration, rounded to whole days.
    auto shareOfRequirements = [&](int slNo) {
        const double pct = valueOf(templateRows.at(slNo - 1).percentage);
        return static_cast<float>(roundWhole(requirementsDays * pct / 100));
    };

    DetailRow& first = rows[0];
    first.duration = kickOff.duration;
    first.start = kickOff.start;
    first.end = kickOff.end;

    // One template activity from `candidate`, as long as its share of the
    // requirements duration; returns the day after it ends.
    auto place = [&](int slNo, SerialDay candidate, int predecessor, const QString& resources) {
        DetailRow& r = rows[slNo - 1];
        r.duration = shareOfRequirements(slNo);
        const PhaseSpan span = placeActivity(candidate, r.duration, in.holidays);
        r.start = span.start;
        r.end = span.end;
        r.predecessor = textOf(predecessor);
        r.resources = resources;
        return span.end + 1;
    };
    SerialDay running = in.plan[Requirements].start;
    for (int slNo = 2; slNo <= kLastAnalystRow; ++slNo)
        running = place(slNo, running, slNo - 1, analysts);
    running = in.plan[Design].start;
    for (int slNo = kLastAnalystRow + 1; slNo <= kLastProgrammerRow; ++slNo)
        running = place(slNo, running, slNo - 1, programmers);

    const SerialDay sideBySide = skip_weekend(rows[kLastProgrammerRow - 1].end + 1);
    for (int slNo = kLastProgrammerRow + 1; slNo <= kLastSideBySideRow; ++slNo)
        place(slNo, sideBySide, slNo - 5, analysts);

    placeCloseOut(rows, in);
    return rows;
}

} // namespace tervox

/*
 * Works out the eight-phase plan. default_efforts splits an estimate, phase_durations turns
 * efforts into days for the staff given, and place_phase lays a phase over the calendar by moving
 * its start off weekends and holidays and then stretching its end. schedule_phases chains the
 * placements so that each phase starts after the phase it waits on ends. HolidaySet keeps a count
 * per serial day, so a date stored twice pushes a plan two days, and the walks over days stop at
 * kLastDay.
 */
#include "phases.h"

#include "common/numbers.h"

#include <cmath>

namespace tervox {

// The order matches the Phase enum, which schedule_phases relies on when it names each row by
// index.
const std::array<QString, kPhaseCount> kPhaseNames = {
    QStringLiteral("Project Kick Off"),
    QStringLiteral("Requirements Analysis"),
    QStringLiteral("System Design"),
    QStringLiteral("Construction"),
    QStringLiteral("Integration & System Testing"),
    QStringLiteral("Documentation"),
    QStringLiteral("User Training"),
    QStringLiteral("Project Close Out"),
};

namespace {

// R: half to even on the double value, then held in single precision. Done
// in floating point, so that no effort is too large to round.
float roundedToWhole(double value)
{
    return static_cast<float>(roundHalfEven(value, 0));
}

// 31 December 9999, the last day a plan can name. The extending walks stop
// there, so an absurd effort gives an absurd date instead of a hung window.
constexpr SerialDay kLastDay = 2958465;

float dividedDuration(float effort, double resources)
{
    // With no staff the effort itself becomes the duration, and no division by zero happens.
    if (resources == 0) return effort;
    // Example: 35 PD over 2 programmers is 17.5, which rounds half to even to 18.
    return roundedToWhole(static_cast<double>(effort) / resources);
}

} // namespace

HolidaySet::HolidaySet(const QList<QDate>& dates)
{
    for (const QDate& d : dates)
        add(d);
}

void HolidaySet::add(const QDate& date)
{
    // Invalid dates are dropped; a date added twice reaches a count of 2.
    if (date.isValid()) ++days_[static_cast<qint64>(serialOf(date))];
}

int HolidaySet::count(SerialDay day) const
{
    // A day with a fractional part never matches, because the keys are whole serial days.
    if (days_.isEmpty() || std::floor(day) != day) return 0;
    return days_.value(static_cast<qint64>(day), 0);
}

PhaseEfforts default_efforts(double e)
{
    // An estimate of 100 gives 3, 15, 25, 35, 20, 5, 5, 5, which totals 113, because the fixed
    // phases come on top of the split; an estimate of 10 gives R(2.5) = 2 for design.
    return {3.0f,
            roundedToWhole(e * 0.15),
            roundedToWhole(e * 0.25),
            roundedToWhole(e * 0.35),
            roundedToWhole(e * 0.20),
            roundedToWhole(e * 0.05),
            5.0f,
            5.0f};
}

PhaseEfforts phase_durations(const PhaseEfforts& efforts, double analysts, double programmers)
{
    // Starting from a copy keeps the kick-off, training and close-out durations equal to their
    // efforts.
    PhaseEfforts d = efforts;
    d[Requirements] = dividedDuration(efforts[Requirements], analysts);
    d[Design] = dividedDuration(efforts[Design], analysts);
    d[Construction] = dividedDuration(efforts[Construction], programmers);
    d[Testing] = dividedDuration(efforts[Testing], programmers);
    d[Documentation] = dividedDuration(efforts[Documentation], programmers);
    return d;
}

SerialDay skip_weekend(SerialDay day)
{
    switch (weekdayOf(day)) {
    // Day 7 moves two days ahead and day 1 one day, so both land on the day after day 1.
    case 7:
        return day + 2;
    case 1:
        return day + 1;
    default:
        return day;
    }
}

SerialDay skip_holidays(SerialDay day, const HolidaySet& holidays)
{
    // Each holiday in a run of holidays moves the day one further, and the walk stops once
    // kLastDay is passed.
    while (day <= kLastDay && holidays.contains(day))
        day += 1;
    return day;
}

SerialDay add_weekend_days(SerialDay start, SerialDay end)
{
    // Example: a 3-day phase starting Friday has end Sunday; Saturday and Sunday each push end, to
    // Monday and then Tuesday, and the walk goes on to the new end, leaving Friday, Monday and
    // Tuesday as working days.
    for (SerialDay x = start; x <= end && x <= kLastDay; x += 1)
        if (isWeekend(x)) end += 1;
    return end;
}

SerialDay add_holiday_days(SerialDay start, SerialDay end, const HolidaySet& holidays)
{
    if (holidays.isEmpty()) return end;
    // Each day in the growing span adds its holiday count, so the days gained are walked as well.
    for (SerialDay x = start; x <= end && x <= kLastDay; x += 1)
        end += holidays.count(x);
    return end;
}

PhaseSpan place_phase(SerialDay candidate, float duration, const HolidaySet& holidays)
{
    PhaseSpan span;
    // Weekend first and then holidays: a Saturday candidate with a holiday on the following Monday
    // starts on Tuesday.
    span.start = skip_holidays(skip_weekend(candidate), holidays);
    // A duration of 1 ends on the start day itself; a duration of 0 ends the day before it, and
    // the walks below then add nothing.
    span.end = span.start + static_cast<double>(duration) - 1;
    span.end = add_weekend_days(span.start, span.end);
    span.end = add_holiday_days(span.start, span.end, holidays);
    return span;
}

PhasePlan schedule_phases(const PhaseEfforts& efforts, double analysts, double programmers,
                          const QDate& projectStart, const HolidaySet& holidays)
{
    const PhaseEfforts durations = phase_durations(efforts, analysts, programmers);
    PhasePlan plan;
    for (int i = 0; i < kPhaseCount; ++i) {
        plan[i].name = kPhaseNames[i];
        plan[i].effort = efforts[i];
        plan[i].duration = durations[i];
    }
    auto place = [&](int phase, SerialDay candidate) {
        const PhaseSpan span = place_phase(candidate, durations[phase], holidays);
        plan[phase].start = span.start;
        plan[phase].end = span.end;
    };
    // Kick-off's candidate is the day after the project start, not the start itself.
    place(KickOff, serialOf(projectStart) + 1);
    place(Requirements, plan[KickOff].end + 1);
    place(Design, plan[Requirements].end + 1);
    place(Construction, plan[Design].end + 1);
    place(Testing, plan[Construction].end + 1);
    place(Documentation, plan[Construction].end + 1);
    // Training waits on testing only, so a long documentation phase can end after close-out.
    place(Training, plan[Testing].end + 1);
    place(CloseOut, plan[Training].end + 1);
    return plan;
}

bool dayFitsCalendar(SerialDay day)
{
    // The lower bound is the serial day of 1 January of year 100.
    return day <= kLastDay && day >= serialOf(QDate(100, 1, 1));
}

bool planFitsCalendar(const PhasePlan& plan)
{
    for (const PhaseRow& row : plan)
        if (!dayFitsCalendar(row.start) || !dayFitsCalendar(row.end)) return false;
    return true;
}

qint64 total_scheduled_pd(const PhaseEfforts& efforts)
{
    // Summed as float, so the total is the single-precision figure before its one rounding.
    float sum = 0;
    for (float e : efforts)
        sum += e;
    return roundWhole(static_cast<double>(sum));
}

bool splitFollowsEstimate(const PhaseEfforts& efforts, double estimatedEffort)
{
    // Only the totals are compared: moving effort between phases keeps the split following, while
    // a change to the total or to the estimate does not. An estimate of 100 totals 113 and one of
    // 120 totals 133.
    return total_scheduled_pd(efforts) == total_scheduled_pd(default_efforts(estimatedEffort));
}

QString weekendHolidayNote(const QDate& holiday)
{
    if (!holiday.isValid()) return {};
    const int day = holiday.dayOfWeek();
    // Qt numbers the days from Monday 1 to Sunday 7, so only 6 and 7 get a note.
    if (day != Qt::Saturday && day != Qt::Sunday) return {};
    return QStringLiteral("falls on a %1: counted as an extra day off")
        .arg(day == Qt::Saturday ? QStringLiteral("Saturday") : QStringLiteral("Sunday"));
}

} // namespace tervox

#pragma once
// The eight-phase plan: the default split of a project's effort, the phase
// durations and the placing of each phase over working days. Saturdays,
// Sundays and the maintained holidays are not working days.
//
// Efforts and durations are single precision and every rounding goes half to
// even, so that the plan shown, stored and exported is the same figure the
// estimators work out by hand.

#include "common/serial_date.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

namespace tervox {

inline constexpr int kPhaseCount = 8;

// Phase names in plan order; they are also the keys an edited effort is
// matched by.
extern const std::array<QString, kPhaseCount> kPhaseNames;

enum Phase {
    KickOff,
    Requirements,
    Design,
    Construction,
    Testing,
    Documentation,
    Training,
    CloseOut,
};

using PhaseEfforts = std::array<float, kPhaseCount>;

struct PhaseRow {
    QString name;
    float effort = 0;
    float duration = 0;
    SerialDay start = 0;
    SerialDay end = 0;
};

using PhasePlan = std::array<PhaseRow, kPhaseCount>;

// The holiday calendar as one computation sees it: every stored date, read
// once. A day is a holiday only when it equals a stored date exactly, so a
// day carrying a time of day never is one. A date stored twice counts twice.
class HolidaySet {
public:
    HolidaySet() = default;
    explicit HolidaySet(const QList<QDate>& dates);
    void add(const QDate& date);
    // How many stored rows hold this day.
    int count(SerialDay day) const;
    bool contains(SerialDay day) const { return count(day) > 0; }
    bool isEmpty() const { return days_.isEmpty(); }

private:
    QHash<qint64, int> days_;
};

// Why a holiday on a Saturday or Sunday still moves a plan: it is counted as a
// day off like any other, on top of the weekend. "falls on a Saturday: counted
// as an extra day off", or empty for a holiday on a working day.
QString weekendHolidayNote(const QDate& holiday);

// 3, R(E x 0.15), R(E x 0.25), R(E x 0.35), R(E x 0.20), R(E x 0.05), 5, 5.
PhaseEfforts default_efforts(double estimatedEffort);

// Kick-off, training and close-out last as long as their effort; the analysts'
// phases divide by the analysts and the programmers' phases by the
// programmers, rounded to whole days; a count of 0 leaves the effort as is.
PhaseEfforts phase_durations(const PhaseEfforts& efforts, double analysts, double programmers);

// Saturday -> Monday, Sunday -> Monday, any other day unchanged.
SerialDay skip_weekend(SerialDay day);
// First day on or after `day` that is not a holiday (weekends not looked at).
SerialDay skip_holidays(SerialDay day, const HolidaySet& holidays);
// `end` pushed out by one day for every Saturday and Sunday from `start` on,
// the added days included.
SerialDay add_weekend_days(SerialDay start, SerialDay end);
// `end` pushed out by one day for every holiday row from `start` on, the
// added days included (they are not checked for weekends again).
SerialDay add_holiday_days(SerialDay start, SerialDay end, const HolidaySet& holidays);

struct PhaseSpan {
    SerialDay start = 0;
    SerialDay end = 0;
};
// Start off weekends then holidays; end = start + duration - 1 day, pushed
// over weekends and then over holidays, each step exactly once.
PhaseSpan place_phase(SerialDay candidate, float duration, const HolidaySet& holidays);

// The whole plan from scratch: phase 1 from the day after the project start,
// each later phase from the day after its predecessor's end; documentation
// runs alongside testing and never holds training up.
PhasePlan schedule_phases(const PhaseEfforts& efforts, double analysts, double programmers,
                          const QDate& projectStart, const HolidaySet& holidays);

// True when the day falls on or before 31 December 9999, the last day a date
// can be shown (and is not absurdly early either); a plan running further has
// no dates to show.
bool dayFitsCalendar(SerialDay day);
bool planFitsCalendar(const PhasePlan& plan);

// The efforts summed in single precision, rounded to a whole number.
qint64 total_scheduled_pd(const PhaseEfforts& efforts);

// Whether a stored split still totals what the default split of the estimated
// effort gives; false when the estimate changed since the split was made (or
// a phase was edited since).
bool splitFollowsEstimate(const PhaseEfforts& efforts, double estimatedEffort);

} // namespace tervox

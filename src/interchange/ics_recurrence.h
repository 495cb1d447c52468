#pragma once
// Yearly recurrence rules of calendar events: the form holiday calendars use
// (a fixed day of a month, or the n-th or last weekday of a month), with an
// end by count or by date. Any other rule is refused with the reason, so a
// calendar is never imported with dates silently missing.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tervox::ics {

struct WeekdayPosition {
    int position = 0; // 1 = first ... 5, -1 = last ... -5
    int weekday = 0;  // Qt's numbering: Monday 1 ... Sunday 7
};

struct YearlyRule {
    int interval = 1;
    std::optional<int> count;
    std::optional<QDate> until;
    QList<int> months;    // 1-12; empty: the month of the first date
    QList<int> monthDays; // 1-31 or -31..-1 from the month's end
    QList<WeekdayPosition> weekdays;
};

// Reads the value of an RRULE line ("FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1").
// On failure returns nothing and sets `error` to a sentence naming the part
// that cannot be read.
std::optional<YearlyRule> parseYearlyRule(const QString& value, QString* error);

// The occurrences of a rule from `first` (the event's own start, which counts
// only when it matches the rule) to the end of year `lastYear`: listed from
// the year before `fromYear` on (an occurrence of up to a year may reach into
// `fromYear`), counted only before that. A rule from year 1 thus costs a
// count per year, not a list of every date since.
struct Occurrences {
    QList<QDate> starts; // in date order
    qint64 earlier = 0;  // occurrences starting before the year before `fromYear`
};
Occurrences expandYearly(const YearlyRule& rule, const QDate& first, int fromYear, int lastYear);

// A DATE (YYYYMMDD) or DATE-TIME (YYYYMMDDTHHMMSS, optionally Z) value; the
// calendar day as written. Invalid when the text is neither.
QDate dateOfValue(const QString& value);

} // namespace tervox::ics

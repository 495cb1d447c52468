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

// Start dates of the occurrences from `first` (the event's own start, which
// counts only when it matches the rule) up to the end of year `lastYear`.
QList<QDate> expandYearly(const YearlyRule& rule, const QDate& first, int lastYear);

// A DATE (YYYYMMDD) or DATE-TIME (YYYYMMDDTHHMMSS, optionally Z) value; the
// calendar day as written. Invalid when the text is neither.
QDate dateOfValue(const QString& value);

} // namespace tervox::ics

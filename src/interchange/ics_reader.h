#pragma once
// Holidays from an iCalendar (.ics) file: every day of its events within the
// chosen years. All-day events give each day from their start up to the day
// before their end (an event lasts a year at most); timed events give the day
// they start on; yearly recurrence rules are expanded over the chosen years. What cannot be read is
// refused with the line it is on, never skipped, so an import is whole or not made.

#include "ics_recurrence.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tervox::ics {

// Years an import may cover, and how many at once.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2200;
inline constexpr int kMaxYears = 100;
inline constexpr qint64 kMaxCalendarBytes = 10 * 1024 * 1024;
// The most days one file may give over the chosen years, counted with every
// day that several events or occurrences share: far beyond any holiday
// calendar, and a bound on the work a hostile file can cause.
inline constexpr qint64 kMaxCalendarDays = 1'000'000;

struct YearRange {
    int from = 0;
    int to = 0;
};

// This year and the next two.
YearRange defaultYears(const QDate& today);
// Empty when the range can be imported, else the reason.
QString checkYears(const YearRange& years);

struct CalendarDate {
    QDate date;
    QString description; // the event's SUMMARY, unescaped, as written
    int line = 0;        // line of the event's BEGIN:VEVENT
};

struct CalendarRead {
    QList<CalendarDate> dates; // in date order, each date once
    qint64 repeated = 0;       // days that more than one event gave; kept once
    qint64 outside = 0;        // days outside the chosen years; left out
    QString error;             // one sentence naming the line; empty on success
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};

CalendarRead readCalendar(const QByteArray& bytes, const YearRange& years);
CalendarRead readCalendarFile(const QString& path, const YearRange& years);

// Text values as calendars escape them: \\ \; \, and \n.
QString unescapeText(const QString& value);

} // namespace tervox::ics

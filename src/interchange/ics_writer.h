#pragma once
// The holiday calendar as an iCalendar (.ics) file: one all-day event per
// holiday, CR LF line ends and lines folded at 75 octets, so that calendar
// programs and libraries read it as they read their own.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tervox::ics {

struct HolidayEntry {
    QDate date;
    QString description; // may be empty: the event is then called "Holiday"
};

// Each date once (the first entry of a date wins); `stamp` is the moment of
// writing, recorded in every event. The UID of an event depends only on its
// date, so a calendar exported again updates the events it gave before.
QByteArray writeCalendar(const QList<HolidayEntry>& holidays, const QDateTime& stamp);

// A text value with \ ; , and line breaks escaped and other control
// characters dropped.
QString escapeText(const QString& text);

// One content line folded into lines of at most 75 octets (continuations
// begin with a blank), each ended by CR LF; a UTF-8 sequence is never split.
QByteArray foldLine(const QString& line);

} // namespace tervox::ics

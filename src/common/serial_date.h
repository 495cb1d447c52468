#pragma once
// Serial days: days since 30 December 1899, the fraction being the time of
// day. The schedule does its date arithmetic on them, because an edited phase
// effort with a fraction gives dates that carry a time of day.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tervox {

using SerialDay = double;

SerialDay serialOf(const QDate& date);
SerialDay serialOf(const QDateTime& dateTime);

// The calendar day a serial falls on (its time of day dropped).
QDate dateOf(SerialDay serial);
QDateTime dateTimeOf(SerialDay serial);

// True when the serial carries a time of day (a fraction of a day).
bool hasTimeOfDay(SerialDay serial);

// Sunday 1, Monday 2, ... Saturday 7.
int weekdayOf(SerialDay serial);
bool isWeekend(SerialDay serial);

// Short date in the current locale, with the time of day added when the
// serial carries one.
QString shortDateText(SerialDay serial);
QString shortDateText(const QDate& date);

// ISO form for machines: YYYY-MM-DD, plus THH:MM:SS when there is a time.
QString isoText(SerialDay serial);

} // namespace tervox

#pragma once
// Holidays from an iCalendar file into the holiday calendar, and the
// calendar back out: every date of the chosen years is shown first with what
// will happen to it, then all new dates are stored in one transaction or
// none is. A date already held is kept once.

#include "ics_reader.h"
#include "ics_writer.h"

#include "store/result.h"
#include <QList>

#include <QSqlDatabase>
#include <QString>

namespace tervox::interchange {

// Longest holiday description stored.
inline constexpr int kHolidayDescriptionLength = 100;

struct HolidayRow {
    QDate date;
    QString description; // blanks and line breaks as single blanks
    int line = 0;        // line of the event in the file
    bool held = false;   // the calendar holds the date already
    QString verdict;     // empty when the row can be imported, else why not
    bool accepted() const { return verdict.isEmpty(); }
};

struct HolidayImport {
    QList<HolidayRow> rows; // in date order
    qint64 outside = 0;     // dates of the file outside the chosen years
    qint64 repeated = 0;    // dates the file gives more than once
    QString error;          // why the file cannot be imported at all
    int refused() const;
    int newDates() const; // accepted and not held yet
    QString refusals(int max = 10) const;
};

HolidayImport holidaysOf(const ics::CalendarRead& read);
HolidayImport readHolidayFile(const QString& path, const ics::YearRange& years);

// Marks the dates the calendar holds already.
Result<> markHeldHolidays(const QSqlDatabase& db, HolidayImport* import);

// Stores every new date of an import without refused rows, all or none; how
// many were added. An import with refused rows fails with them.
Result<int> storeHolidays(const QSqlDatabase& db, const HolidayImport& import);

} // namespace tervox::interchange

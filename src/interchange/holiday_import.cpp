/*
 * Turns the dates read from an iCalendar file into holiday rows with verdicts, marks those the
 * calendar already holds and stores the rows. The order is holidaysOf or readHolidayFile, then
 * markHeldHolidays against the database, then storeHolidays once the rows have been shown. The row
 * counts and refusal texts feed the preview's summary.
 */
#include "holiday_import.h"

#include "common/text_input.h"
#include "schedule/schedule_store.h"
#include "verdicts.h"

#include <QSet>

namespace tervox::interchange {

namespace {

// Blanks, tabs and line breaks as single blanks; other control characters,
// which no list or calendar shows, dropped.
QString cleanDescription(const QString& text)
{
    QString out;
    // simplified() first turns runs of whitespace into single blanks and trims the ends; the
    // control characters left are those that are not whitespace, and they are dropped.
    for (const QChar c : text.simplified())
        if (c.category() != QChar::Other_Control) out += c;
    return out;
}

} // namespace

int HolidayImport::refused() const
{
    // Refusal counting and texts are shared with other imports through refusedIn and refusalsIn.
    return refusedIn(rows);
}

int HolidayImport::newDates() const
{
    int n = 0;
    for (const HolidayRow& r : rows)
        if (r.accepted() && !r.held) ++n;
    return n;
}

QString HolidayImport::refusals(int max) const
{
    return refusalsIn(rows, max);
}

HolidayImport holidaysOf(const ics::CalendarRead& read)
{
    HolidayImport import;
    // A calendar that cannot be read gives no rows, only the error, and leaves outside and
    // repeated at 0.
    if (!read.ok()) {
        import.error = read.error;
        return import;
    }
    import.outside = read.outside;
    import.repeated = read.repeated;
    for (const ics::CalendarDate& d : read.dates) {
        // The description is cleaned before its length is checked, so whitespace runs count as one
        // character. A cleaned summary of 101 characters is refused.
        HolidayRow row{d.date, cleanDescription(d.description), d.line, false, {}};
        if (row.description.size() > kHolidayDescriptionLength)
            row.verdict = QStringLiteral("The event's summary is longer than %1 characters.")
                              .arg(kHolidayDescriptionLength);
        import.rows << row;
    }
    return import;
}

HolidayImport readHolidayFile(const QString& path, const ics::YearRange& years)
{
    return holidaysOf(ics::readCalendarFile(path, years));
}

Result<> markHeldHolidays(const QSqlDatabase& db, HolidayImport* import)
{
    // Every stored holiday is read, and each row's held flag is set afresh, so a second call
    // reflects the current calendar.
    const Result<QList<StoredHoliday>> stored = listHolidays(db);
    if (!stored) return stored.failure();
    QSet<QDate> held;
    for (const StoredHoliday& h : *stored)
        held.insert(h.date);
    for (HolidayRow& r : import->rows)
        r.held = held.contains(r.date);
    return {};
}

Result<int> storeHolidays(const QSqlDatabase& db, const HolidayImport& import)
{
    // An import with an error or any refused row stores nothing; it fails with the error, or with
    // up to ten refusals.
    if (!import.error.isEmpty() || import.refused() > 0)
        return Failure{import.error.isEmpty() ? import.refusals() : import.error};
    QList<NewHoliday> holidays;
    // Every row goes to addHolidays, held ones included; the number it returns is what is reported
    // as added.
    for (const HolidayRow& r : import.rows)
        holidays << NewHoliday{r.date, r.description};
    return addHolidays(db, holidays);
}

} // namespace tervox::interchange

#pragma once
// The scheduling subsystem's tables: the holiday calendar, the stored phase
// efforts per project and the activity template. The project list and
// look-ups by name are the project directory's (store/project_directory.h).

#include "detail_rows.h"
#include "phases.h"
#include "store/result.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace tervox {

// ---- holidays ----

struct StoredHoliday {
    qint64 rowkey = 0;
    QDate date; // invalid when the stored text is not a date
    QString description;
};

// Every stored holiday by date (rows whose text is not a date last, in the
// order they were added).
Result<QList<StoredHoliday>> listHolidays(const QSqlDatabase& db);
// The calendar for one computation: every stored date, read once.
Result<HolidaySet> loadHolidays(const QSqlDatabase& db);

// Adds the date unless it is stored already: true when it was added.
Result<bool> addHoliday(const QSqlDatabase& db, const QDate& date);

// Adds every date not stored yet, with its description, in one transaction:
// all or none. A date already held is kept once. How many were added.
struct NewHoliday {
    QDate date;
    QString description;
};
Result<int> addHolidays(const QSqlDatabase& db, const QList<NewHoliday>& holidays);

// Deletes every row of that date; how many went. By the date itself, not its
// short text: with two-digit years 25 December 1926 and 2026 look alike.
Result<int> deleteHolidaysOn(const QSqlDatabase& db, const QDate& date);

// ---- stored schedules ----

// The shown estimated effort: the stored figure when it is a number >= 0,
// else "0".
QString estimatedEffortText(const QVariant& stored);

struct StoredSchedule {
    PhaseEfforts efforts{};
    double analysts = 0;
    double programmers = 0;
    QDate startDate; // invalid when none is stored
};
Result<std::optional<StoredSchedule>> loadSchedule(const QSqlDatabase& db,
                                                   const QString& projectId);

// Writes the eight efforts, adding the project's row first when it has none.
Result<> storeEfforts(const QSqlDatabase& db, const QString& projectId,
                      const PhaseEfforts& efforts);

struct ScheduleToSave {
    QDate startDate;
    PhaseEfforts efforts{};
    double analysts = 0;
    double programmers = 0;
    QString totalText;
};
// Updates the project's row; false when it has none.
Result<bool> saveSchedule(const QSqlDatabase& db, const QString& projectId,
                          const ScheduleToSave& s);

// ---- activity template ----

Result<QList<TemplateRow>> loadActivityTemplate(const QSqlDatabase& db);

} // namespace tervox

#pragma once
// The scheduling subsystem's tables: the holiday calendar, the stored phase
// efforts per project and the activity template. Every function returns its
// error (empty on success) and never talks to the user.

#include "detail_rows.h"
#include "phases.h"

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
};

// Every stored holiday by date (rows whose text is not a date last, in the
// order they were added).
QList<StoredHoliday> listHolidays(QSqlDatabase db, QString* error);
// The calendar for one computation: every stored date, read once.
HolidaySet loadHolidays(QSqlDatabase db, QString* error);

enum class AddHolidayResult { Added, AlreadyStored, Failed };
AddHolidayResult addHoliday(QSqlDatabase db, const QDate& date, QString* error);

// Deletes every row of that date; returns how many went (-1 on failure). By
// the date itself, not its short text: with two-digit years 25 December 1926
// and 2026 look alike.
int deleteHolidaysOn(QSqlDatabase db, const QDate& date, QString* error);

// ---- projects and their stored schedules ----

// Distinct project names, in the order they were first added.
QStringList projectNames(QSqlDatabase db, QString* error);

struct ProjectEffort {
    QString id;
    QVariant estimatedEffort; // fmc_qv_estime as stored (may be null)
};
std::optional<ProjectEffort> projectByName(QSqlDatabase db, const QString& name, QString* error);

// The shown estimated effort: the stored figure when it is a number >= 0,
// else "0".
QString estimatedEffortText(const QVariant& stored);

struct StoredSchedule {
    PhaseEfforts efforts{};
    double analysts = 0;
    double programmers = 0;
    QDate startDate; // invalid when none is stored
};
std::optional<StoredSchedule> loadSchedule(QSqlDatabase db, const QString& projectId,
                                           QString* error);

// Writes the eight efforts, adding the project's row first when it has none.
QString storeEfforts(QSqlDatabase db, const QString& projectId, const PhaseEfforts& efforts);

struct ScheduleToSave {
    QDate startDate;
    PhaseEfforts efforts{};
    double analysts = 0;
    double programmers = 0;
    QString totalText;
};
// Updates the project's row; false (and no error) when it has none.
bool saveSchedule(QSqlDatabase db, const QString& projectId, const ScheduleToSave& s,
                  QString* error);

// ---- activity template ----

QList<TemplateRow> loadActivityTemplate(QSqlDatabase db, QString* error);

} // namespace tervox

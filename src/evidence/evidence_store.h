#pragma once
// The evidence tables: actual effort of completed projects (tmcqv_actuals)
// and the imported history (tmcqv_history), and the pairs of size and actual
// effort that calibration works on, with every value bound.

#include "calibration.h"
#include "store/result.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tervox::evidence {

// What is accepted from outside, checked before anything is stored.
inline constexpr double kMaxDays = 1e6; // person days of one project
inline constexpr double kMaxAucp = 1e6; // adjusted use case points of one project
inline constexpr int kMaxNoteLength = 255;
inline constexpr int kMaxNameLength = 100;
inline constexpr int kMaxTypeLength = 50;
inline const QDate kEarliestCompletion(1900, 1, 1);
inline const QDate kLatestCompletion(2999, 12, 31);

struct Actual {
    double days = 0;
    QDate completed; // may be null
    QString note;
};

// Why an actual cannot be stored ("The actual effort must be above 0 person
// days."), or empty.
QString actualProblem(const Actual& actual);

Result<std::optional<Actual>> readActual(const QSqlDatabase& db, const QString& projectId);
// Stores the project's actual, replacing an earlier one. One transaction.
Result<> storeActual(const QSqlDatabase& db, const QString& projectId, const Actual& actual);
// Every stored actual with its project's name, in the order they were stored.
struct NamedActual {
    QString projectName;
    Actual actual;
};
Result<QList<NamedActual>> readActuals(const QSqlDatabase& db);
// Removes the project's actual; true when there was one.
Result<bool> clearActual(const QSqlDatabase& db, const QString& projectId);

struct HistoryRow {
    QString name;
    QString type;
    double aucp = 0;
    double days = 0;
    QDate completed;
};

// The key a history name is matched by, as project names are: without the
// blanks around it and without regard to letter case.
QString historyKey(const QString& name);
// Stores the rows, each replacing the stored rows of the same name; of rows
// of one name the last counts. All or nothing. `stored` counts the rows
// written, `replaced` the rows stored before that they replaced.
struct HistoryStored {
    int stored = 0;
    int replaced = 0;
};
Result<HistoryStored> storeHistory(const QSqlDatabase& db, const QList<HistoryRow>& rows);
Result<QList<HistoryRow>> readHistory(const QSqlDatabase& db);
// True when there was a row of that name (matched by its key).
Result<bool> deleteHistory(const QSqlDatabase& db, const QString& name);

// The completed projects of this database (AUCP from the first summary row,
// actual person days from the actuals) followed by the imported history; with
// a `type`, only those of that project type (compared without regard to
// case). Pairs without size or effort tell nothing and are left out. The
// project `exceptId`, when given, is left out as well.
Result<QList<Observation>> readObservations(const QSqlDatabase& db, const QString& type,
                                            const QString& exceptId = QString());

// The working hours of a person day from the settings; 8 when the setting is
// missing or not a number from 1 to 24.
Result<double> hoursPerDay(const QSqlDatabase& db);

} // namespace tervox::evidence

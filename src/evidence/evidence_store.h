#pragma once
// The evidence tables: actual effort of completed projects (tmcqv_actuals)
// and the imported history (tmcqv_history), and the pairs of size and actual
// effort that calibration works on. Prepared statements with bound values;
// false with the engine's text on failure.

#include "calibration.h"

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

bool readActual(QSqlDatabase db, const QString& projectId, std::optional<Actual>* actual,
                QString* error);
// Stores the project's actual, replacing an earlier one. One transaction.
bool storeActual(QSqlDatabase db, const QString& projectId, const Actual& actual, QString* error);
// Removes the project's actual; `removed` tells whether there was one.
bool clearActual(QSqlDatabase db, const QString& projectId, bool* removed, QString* error);

struct HistoryRow {
    QString name;
    QString type;
    double aucp = 0;
    double days = 0;
    QDate completed;
};

// The key a history name is matched by: the same for names that differ only
// in case.
QString historyKey(const QString& name);
// Stores the rows, each replacing a stored row of the same name; of rows of
// one name the last counts. All or nothing. `stored` counts the rows written,
// `replaced` the rows stored before that they replaced.
bool storeHistory(QSqlDatabase db, const QList<HistoryRow>& rows, int* stored, int* replaced,
                  QString* error);
bool readHistory(QSqlDatabase db, QList<HistoryRow>* rows, QString* error);
bool deleteHistory(QSqlDatabase db, const QString& name, bool* removed, QString* error);

// The completed projects of this database (AUCP from the first summary row,
// actual person days from the actuals) followed by the imported history; with
// a `type`, only those of that project type (compared without regard to
// case). Pairs without size or effort tell nothing and are left out. The
// project `exceptId`, when given, is left out as well.
bool readObservations(QSqlDatabase db, const QString& type, QList<Observation>* observations,
                      QString* error, const QString& exceptId = QString());

// The working hours of a person day from the settings; 8 when the setting is
// missing or not a number from 1 to 24.
double hoursPerDay(QSqlDatabase db, QString* error);

} // namespace tervox::evidence

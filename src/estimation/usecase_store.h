#pragma once
// The tables behind the estimation sheet: the project list, a project's use
// cases (tmcqv_usecase_list) and its summary row (Report_UseCase). Single
// statements, prepared with every value bound; rows come in the order they
// were added. Each function returns false with the engine's text on failure.

#include "ucp.h"

#include <QSqlDatabase>
#include <optional>

namespace tervox::estimation {

// Project names in the order the projects were added.
bool projectNames(QSqlDatabase db, QStringList* names, QString* error);
// The identifier of the first project of this name; none when there is none.
bool projectIdOf(QSqlDatabase db, const QString& name, std::optional<QString>* id, QString* error);

// One row of the use case list.
struct StoredUseCase {
    qint64 rowkey = 0;
    QString module;
    QString description;
    QString type;
    QString complexity;
    double actorsSimple = 0;
    double actorsAverage = 0;
    double actorsComplex = 0;
    QString productivity;
};

// What is written when a use case is stored from the entry boxes.
struct UseCaseFields {
    QString module; // already upper-cased
    QString description;
    QString complexity;
    double actorsSimple = 0;
    double actorsAverage = 0;
    double actorsComplex = 0;
};

// The project's distinct non-empty module names, by first appearance.
bool moduleNames(QSqlDatabase db, const QString& projectId, QStringList* modules, QString* error);
// Whether the project has a use case whose name, upper-cased, is `name` upper-cased.
bool useCaseNameTaken(QSqlDatabase db, const QString& projectId, const QString& name, bool* taken,
                      QString* error);
// Every use case of the project, in list order.
bool useCases(QSqlDatabase db, const QString& projectId, QList<StoredUseCase>* rows,
              QString* error);
// The use case at list position `position` (1 for the first); none past the end.
bool useCaseAt(QSqlDatabase db, const QString& projectId, qint64 position,
               std::optional<StoredUseCase>* row, QString* error);
bool insertUseCase(QSqlDatabase db, const QString& projectId, const UseCaseFields& fields,
                   QString* error);
// Changes a row; its type becomes "Usecase".
bool updateUseCase(QSqlDatabase db, qint64 rowkey, const UseCaseFields& fields, QString* error);
bool deleteUseCase(QSqlDatabase db, qint64 rowkey, QString* error);
// Writes the productivity text into every use case of the project.
bool setUseCaseProductivity(QSqlDatabase db, const QString& projectId, const QString& productivity,
                            QString* error);
// The six totals by aggregates over the project's use cases.
bool countTotals(QSqlDatabase db, const QString& projectId, ucp::Totals* totals, QString* error);

// The stored summary row's columns, as values.
struct SummaryValues {
    qint64 actorsSimple = 0, actorsAverage = 0, actorsComplex = 0;
    qint64 useCasesSimple = 0, useCasesAverage = 0, useCasesComplex = 0;
    double uaw = 0, uucw = 0, uucp = 0, tcf = 0, ef = 0, aucp = 0, product = 0, effort = 0;
};
// The values the sheet stores for the texts it shows: each column is the
// value of its box's text; the effort is 0 when none was computed.
SummaryValues summaryValuesOf(const ucp::Totals& totals, const ucp::Figures& figures,
                              const QString& productivity);

// The productivity of the project's first summary row; none when it has no row.
bool summaryProduct(QSqlDatabase db, const QString& projectId, std::optional<double>* product,
                    QString* error);
// Sets every column of the project's first summary row, adding the row when
// the project has none.
bool writeSummary(QSqlDatabase db, const QString& projectId, const SummaryValues& values,
                  QString* error);
// Sets the productivity of every summary row of the project.
bool setSummaryProduct(QSqlDatabase db, const QString& projectId, double product, QString* error);

} // namespace tervox::estimation

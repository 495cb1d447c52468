#pragma once
// The estimation summary: one row per project in Report_EstimationData with
// its name, technique, size in the technique's own unit and effort in person
// days, gathered from the result tables of all seven estimation techniques.
// Rebuilding it also writes each project's effort into project.fmc_qv_estime,
// where the schedule and the cost report read it.

#include "store/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tervox {

// The technique texts a project can carry, compared exactly (letter case
// included) and in this order; any other text gathers no figures.
inline const QStringList kEstimationTechniques = {QStringLiteral("Object Points"),
                                                  QStringLiteral("Function Points"),
                                                  QStringLiteral("Task Based Estimation"),
                                                  QStringLiteral("Use Case Points"),
                                                  QStringLiteral("LOC"),
                                                  QStringLiteral("COCOMO-I"),
                                                  QStringLiteral("FPAII")};

// One row of the summary table. Texts and numbers as stored; a null QVariant
// is an empty value.
struct EstimateRow {
    QVariant prjid;
    QVariant prjname;
    QVariant tech;
    QVariant size;
    QVariant pd;
};

class Database;

// Rebuilds the summary table on `db` and brings every project's effort up to
// date, in one transaction: on any failure (a missing table, a value that is
// not a number) the reason, and the previous table and efforts are left
// exactly as they were.
Result<> estimationdata(const QSqlDatabase& db);

// The same on a connection of its own to the database, closed again.
Result<> estimationdata(Database& database);

// The rows of the summary table in the order they were written.
Result<QList<EstimateRow>> estimationRows(const QSqlDatabase& db);

// The same rows handed to `row` one at a time, so that a summary of 100,000
// projects is printed without a list of them.
Result<> forEachEstimationRow(const QSqlDatabase& db,
                              const std::function<void(const EstimateRow&)>& row);

} // namespace tervox

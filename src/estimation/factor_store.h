#pragma once
// Factor ratings per project (tmcqv_tf, tmcqv_ef) and the one row of factor
// descriptions and weights (tmcqv_ucwts), with every value bound.

#include "store/result.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

namespace tervox::estimation {

enum class FactorKind { Technical, Environmental };

// "T1" .. "T13" or "E1" .. "E8".
QStringList factorIds(FactorKind kind);
// The rating columns of the kind's table, in factor order.
const QStringList& ratingColumns(FactorKind kind);

// Descriptions (as stored) and weight texts of one kind's factors.
struct FactorWeights {
    QStringList descriptions;
    QStringList weights;
};
// From the first row of tmcqv_ucwts; none when the table has no row.
Result<std::optional<FactorWeights>> readFactorWeights(const QSqlDatabase& db, FactorKind kind);
// The default descriptions and weight texts, used until the table is read.
FactorWeights defaultFactorWeights(FactorKind kind);

// The project's stored ratings as texts of their values; none when the
// project has no row (the first row counts when there are several).
Result<std::optional<QStringList>> readRatings(const QSqlDatabase& db, FactorKind kind,
                                               const QString& projectId);
// Stores the values of the rating texts in the project's first row, adding it
// when the project has none. Runs inside the caller's transaction.
Result<> writeRatings(const QSqlDatabase& db, FactorKind kind, const QString& projectId,
                      const QStringList& ratings);
// One factor as the weights window lists it.
struct FactorRow {
    QString id;
    QString description;
    QString weight;
};
// All 21 factors, T1 .. T13 then E1 .. E8, from the first row; none without a row.
Result<QList<FactorRow>> listFactorRows(const QSqlDatabase& db);
// Sets one factor's description and weight in the first row. An id that is
// not one of the 21 (compared exactly) changes nothing.
Result<> updateFactor(const QSqlDatabase& db, const QString& id, const QString& description,
                      double weight);

} // namespace tervox::estimation

#include "estimate.h"

#include "common/numbers.h"
#include "store/database.h"

namespace tervox::estimation {

namespace {

// The recount itself, inside the caller's transaction.
bool recountWithin(QSqlDatabase db, const QString& projectId, const Factors& factors,
                   const QString& productivityShown, Recount* recount, QString* error)
{
    std::optional<double> product;
    if (!summaryProduct(db, projectId, &product, error)) return false;
    Recount r;
    r.productivity = product ? textOf(*product) : productivityShown;
    if (!countTotals(db, projectId, &r.totals, error)) return false;
    r.figures = ucp::recompute(r.totals, factors.tcf, factors.ef, r.productivity);
    if (!writeSummary(db, projectId, summaryValuesOf(r.totals, r.figures, r.productivity), error))
        return false;
    *recount = r;
    return true;
}

// Runs `write`, then the recount, in one transaction; `recount` is set only
// when both are committed.
template <typename Write>
bool writeAndRecount(QSqlDatabase db, const QString& projectId, const Factors& factors,
                     const QString& productivityShown, Recount* recount, QString* error,
                     Write write)
{
    ScopedTransaction transaction(db);
    Recount r;
    if (!transaction.begin(error) || !write() ||
        !recountWithin(db, projectId, factors, productivityShown, &r, error) ||
        !transaction.commit(error))
        return false;
    *recount = r;
    return true;
}

} // namespace

bool recountSummary(QSqlDatabase db, const QString& projectId, const Factors& factors,
                    const QString& productivityShown, Recount* recount, QString* error)
{
    return writeAndRecount(db, projectId, factors, productivityShown, recount, error,
                           [] { return true; });
}

bool storeUseCase(QSqlDatabase db, const QString& projectId, const UseCaseFields& fields,
                  const QString& productivity, const Factors& factors, Recount* recount,
                  QString* error)
{
    return writeAndRecount(db, projectId, factors, productivity, recount, error, [&] {
        return insertUseCase(db, projectId, fields, error) &&
               setUseCaseProductivity(db, projectId, productivity, error) &&
               setSummaryProduct(db, projectId, valueOf(productivity), error);
    });
}

bool changeUseCase(QSqlDatabase db, const QString& projectId, qint64 rowkey,
                   const UseCaseFields& fields, const QString& productivity, const Factors& factors,
                   Recount* recount, QString* error)
{
    return writeAndRecount(db, projectId, factors, productivity, recount, error, [&] {
        return updateUseCase(db, rowkey, fields, error) &&
               setUseCaseProductivity(db, projectId, productivity, error);
    });
}

bool removeUseCase(QSqlDatabase db, const QString& projectId, qint64 rowkey, const Factors& factors,
                   const QString& productivityShown, Recount* recount, QString* error)
{
    return writeAndRecount(db, projectId, factors, productivityShown, recount, error,
                           [&] { return deleteUseCase(db, rowkey, error); });
}

FactorFigures factorFigures(FactorKind kind, const QStringList& weights, const QStringList& ratings)
{
    FactorFigures f;
    f.calculated = ucp::calculatedFactors(weights, ratings);
    f.factor = kind == FactorKind::Technical ? ucp::technicalComplexityFactor(f.calculated)
                                             : ucp::environmentalFactor(f.calculated);
    return f;
}

void takeFactor(FactorKind kind, const FactorFigures& figures, Factors* factors)
{
    if (kind == FactorKind::Technical)
        factors->tcf = valueOf(figures.factor);
    else
        factors->ef = ucp::efValueOf(figures.factor);
}

bool saveFactorRatings(QSqlDatabase db, const QString& projectId, FactorKind kind,
                       const QStringList& weights, const QStringList& ratings,
                       const QString& productivityShown, Factors* factors, FactorFigures* figures,
                       Recount* recount, QString* error)
{
    const FactorFigures f = factorFigures(kind, weights, ratings);
    Factors after = *factors;
    takeFactor(kind, f, &after);
    if (!writeAndRecount(db, projectId, after, productivityShown, recount, error,
                         [&] { return writeRatings(db, kind, projectId, ratings, error); }))
        return false;
    *factors = after;
    *figures = f;
    return true;
}

bool saveProductivity(QSqlDatabase db, const QString& projectId, const QString& productivity,
                      const Factors& factors, Recount* recount, QString* error)
{
    return writeAndRecount(db, projectId, factors, productivity, recount, error, [&] {
        return setSummaryProduct(db, projectId, valueOf(productivity), error);
    });
}

bool storedFactors(QSqlDatabase db, const QString& projectId, Factors* factors, QString* error)
{
    Factors result;
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental}) {
        std::optional<FactorWeights> weights;
        std::optional<QStringList> ratings;
        if (!readFactorWeights(db, kind, &weights, error) ||
            !readRatings(db, kind, projectId, &ratings, error))
            return false;
        const QStringList w = weights.value_or(defaultFactorWeights(kind)).weights;
        takeFactor(
            kind,
            factorFigures(kind, w, ratings.value_or(QStringList(w.size(), QStringLiteral("0")))),
            &result);
    }
    *factors = result;
    return true;
}

bool estimateStoredProject(QSqlDatabase db, const QString& projectName, bool* found,
                           Recount* recount, QString* error)
{
    std::optional<QString> id;
    if (!projectIdOf(db, projectName, &id, error)) return false;
    *found = id.has_value();
    if (!id) return true;
    Factors factors;
    return storedFactors(db, *id, &factors, error) &&
           recountSummary(db, *id, factors, QStringLiteral("0"), recount, error);
}

} // namespace tervox::estimation

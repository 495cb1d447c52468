#include "estimate.h"

#include "common/numbers.h"
#include "store/database.h"

namespace tervox::estimation {

bool recountSummary(QSqlDatabase db, const QString& projectId, std::optional<double> tcfValue,
                    float efValue, const QString& productivityShown, Recount* recount,
                    QString* error)
{
    ScopedTransaction transaction(db);
    if (!transaction.begin(error)) return false;
    std::optional<double> product;
    if (!summaryProduct(db, projectId, &product, error)) return false;
    Recount r;
    r.productivity = product ? textOf(*product) : productivityShown;
    if (!countTotals(db, projectId, &r.totals, error)) return false;
    r.figures = ucp::recompute(r.totals, tcfValue, efValue, r.productivity);
    if (!writeSummary(db, projectId, summaryValuesOf(r.totals, r.figures, r.productivity), error))
        return false;
    if (!transaction.commit(error)) return false;
    *recount = r;
    return true;
}

bool addUseCase(QSqlDatabase db, const QString& projectId, const UseCaseFields& fields,
                const QString& productivity, const SummaryValues& raised, QString* error)
{
    ScopedTransaction transaction(db);
    return transaction.begin(error) && insertUseCase(db, projectId, fields, error) &&
           setUseCaseProductivity(db, projectId, productivity, error) &&
           writeSummaryFigures(db, projectId, raised, error) && transaction.commit(error);
}

bool changeUseCase(QSqlDatabase db, const QString& projectId, qint64 rowkey,
                   const UseCaseFields& fields, const QString& productivity, QString* error)
{
    ScopedTransaction transaction(db);
    return transaction.begin(error) && updateUseCase(db, rowkey, fields, error) &&
           setUseCaseProductivity(db, projectId, productivity, error) && transaction.commit(error);
}

FactorFigures factorFigures(FactorKind kind, const QStringList& weights, const QStringList& ratings)
{
    FactorFigures f;
    f.calculated = ucp::calculatedFactors(weights, ratings);
    f.factor = kind == FactorKind::Technical ? ucp::technicalComplexityFactor(f.calculated)
                                             : ucp::environmentalFactor(f.calculated);
    return f;
}

bool estimateStoredProject(QSqlDatabase db, const QString& projectName, bool* found,
                           Recount* recount, QString* error)
{
    std::optional<QString> id;
    if (!projectIdOf(db, projectName, &id, error)) return false;
    *found = id.has_value();
    if (!id) return true;
    QString factor[2];
    int k = 0;
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental}) {
        std::optional<FactorWeights> weights;
        std::optional<QStringList> ratings;
        if (!readFactorWeights(db, kind, &weights, error) ||
            !readRatings(db, kind, *id, &ratings, error))
            return false;
        const QStringList w = weights.value_or(defaultFactorWeights(kind)).weights;
        factor[k++] =
            factorFigures(kind, w, ratings.value_or(QStringList(w.size(), QStringLiteral("0"))))
                .factor;
    }
    return recountSummary(db, *id, valueOf(factor[0]), ucp::efValueOf(factor[1]),
                          QStringLiteral("0"), recount, error);
}

} // namespace tervox::estimation

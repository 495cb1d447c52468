/*
 * Runs each estimation sheet write through writeAndRecount. This is one transaction: the caller's
 * write runs first, then the totals are recounted from the use cases and the figures recomputed
 * with the given factors. The summary is then written and marked pending, and a use case change is
 * announced. The write returns empty text to go on, or a refusal text, which rolls everything back
 * and comes out as ListWrite.refusal with an empty recount. Adding, changing and deleting use
 * cases, saving ratings and saving productivity all use it; recountSummary passes a write that
 * does nothing. storedFactors and estimateStoredProject rebuild a project's factors from the
 * stored weights and ratings.
 */
#include "estimate.h"

#include "common/numbers.h"
#include "sheet_checks.h"
#include "store/news.h"
#include "store/project_directory.h"
#include "store/summary_pending.h"
#include "store/transaction.h"

namespace tervox::estimation {

namespace {

// The recount itself, inside the caller's transaction.
Result<Recount> recountWithin(const QSqlDatabase& db, const QString& projectId,
                              const Factors& factors, const QString& productivityShown)
{
    const Result<Recount> r = readRecount(db, projectId, factors, productivityShown);
    if (!r) return r;
    // Stores exactly what was just read and computed, so the summary row matches the returned
    // recount.
    const Result<> written =
        writeSummary(db, projectId, summaryValuesOf(r->totals, r->figures, r->productivity));
    if (!written) return written.failure();
    return r;
}

Result<QString> go(const Result<>& step)
{
    // Turns a successful step into empty text, which writeAndRecount takes as "go on".
    if (!step) return step.failure();
    return QString();
}

// A change or delete that found the row no longer as it was read.
Result<QString> refusedUnless(const Result<bool>& step)
{
    if (!step) return step.failure();
    // False means no row matched the loaded one any more, so nothing was changed and the write is
    // refused.
    return *step ? QString() : kChangedMeanwhile;
}

} // namespace

Result<ListWrite> writeAndRecount(const QSqlDatabase& db, const QString& projectId,
                                  const Factors& factors, const QString& productivityShown,
                                  const std::function<Result<QString>()>& write)
{
    // A refusal fails the transaction's body, so that whatever `write` did
    // before refusing is rolled back; it is given back as the refusal.
    std::optional<QString> refused;
    const Result<ListWrite> written = transact<ListWrite>(db, [&]() -> Result<ListWrite> {
        // Cleared at the start of the body so that only this body's refusal is reported.
        refused.reset();
        const Result<QString> refusal = write();
        if (!refusal) return refusal.failure();
        if (!refusal->isEmpty()) {
            refused = *refusal;
            // Returning a failure is what makes the transaction roll back the write's earlier
            // steps.
            return Failure{*refusal};
        }
        ListWrite w;
        const Result<Recount> r = recountWithin(db, projectId, factors, productivityShown);
        if (!r) return r.failure();
        w.recount = *r;
        // The estimation summary takes the new figures in when it is read next.
        if (const Result<> marked = markSummaryPending(db, projectId); !marked)
            return marked.failure();
        const Result<> told = announce(db, DataTopic::UseCases, projectId);
        if (!told) return told.failure();
        return w;
    });
    // Checked before `written`, which holds the same text as a failure; a refusal is reported as
    // nothing stored, not as an error.
    if (refused) return ListWrite{*refused, {}};
    return written;
}

Result<Recount> recountSummary(const QSqlDatabase& db, const QString& projectId,
                               const Factors& factors, const QString& productivityShown)
{
    const Result<ListWrite> w = writeAndRecount(db, projectId, factors, productivityShown,
                                                [] { return Result<QString>(QString()); });
    if (!w) return w.failure();
    return w->recount;
}

Result<ListWrite> storeUseCase(const QSqlDatabase& db, const QString& projectId,
                               const UseCaseFields& fields, const QString& productivity,
                               const Factors& factors)
{
    return writeAndRecount(db, projectId, factors, productivity, [&]() -> Result<QString> {
        // Checked again where no other writer can come between the check and
        // the add.
        const Result<bool> taken = useCaseNameTaken(db, projectId, fields.description.trimmed());
        if (!taken) return taken.failure();
        // The refusal text leaves nothing inserted and skips the recount.
        if (*taken) return kNameTaken;
        Result<> r = insertUseCase(db, projectId, fields);
        // Each step runs only if the previous one succeeded: the productivity goes into every use
        // case, then its value into the summary row.
        if (r) r = setUseCaseProductivity(db, projectId, productivity);
        if (r) r = setSummaryProduct(db, projectId, valueOf(productivity));
        return go(r);
    });
}

Result<ListWrite> changeUseCase(const QSqlDatabase& db, const QString& projectId,
                                const StoredUseCase& loaded, const UseCaseFields& fields,
                                const QString& productivity, const Factors& factors,
                                bool namesUnique)
{
    return writeAndRecount(db, projectId, factors, productivity, [&]() -> Result<QString> {
        // The use case's own rowkey is passed, so keeping its current name is not taken as a
        // clash.
        if (namesUnique) {
            const Result<bool> taken =
                useCaseNameTaken(db, projectId, fields.description.trimmed(), loaded.rowkey);
            if (!taken) return taken.failure();
            if (*taken) return kNameTaken;
        }
        const Result<QString> refusal = refusedUnless(updateUseCase(db, loaded, fields));
        // Stops on an error or a refusal; the productivity is set only after the update matched.
        if (!refusal || !refusal->isEmpty()) return refusal;
        return go(setUseCaseProductivity(db, projectId, productivity));
    });
}

Result<ListWrite> removeUseCase(const QSqlDatabase& db, const QString& projectId,
                                const StoredUseCase& loaded, const Factors& factors,
                                const QString& productivityShown)
{
    return writeAndRecount(db, projectId, factors, productivityShown,
                           [&] { return refusedUnless(deleteUseCase(db, loaded)); });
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
    // The TCF is kept as a parsed number. The EF goes through ucp::efValueOf into a float.
    if (kind == FactorKind::Technical)
        factors->tcf = valueOf(figures.factor);
    else
        factors->ef = ucp::efValueOf(figures.factor);
}

Result<SavedRatings> saveFactorRatings(const QSqlDatabase& db, const QString& projectId,
                                       FactorKind kind, const QStringList& weights,
                                       const QStringList& ratings, const QString& productivityShown,
                                       const Factors& factors)
{
    SavedRatings saved;
    saved.figures = factorFigures(kind, weights, ratings);
    saved.factors = factors;
    // Only this kind's factor is replaced, in a copy; the other kind keeps the value passed in.
    takeFactor(kind, saved.figures, &saved.factors);
    const Result<ListWrite> w =
        writeAndRecount(db, projectId, saved.factors, productivityShown,
                        [&] { return go(writeRatings(db, kind, projectId, ratings)); });
    if (!w) return w.failure();
    saved.recount = w->recount;
    return saved;
}

Result<Recount> saveProductivity(const QSqlDatabase& db, const QString& projectId,
                                 const QString& productivity, const Factors& factors)
{
    const Result<ListWrite> w =
        writeAndRecount(db, projectId, factors, productivity, [&]() -> Result<QString> {
            Result<> r = setSummaryProduct(db, projectId, valueOf(productivity));
            // Ratings are announced here as well as the use case change that writeAndRecount
            // announces.
            if (r) r = announce(db, DataTopic::Ratings, projectId);
            return go(r);
        });
    if (!w) return w.failure();
    return w->recount;
}

Result<Factors> storedFactors(const QSqlDatabase& db, const QString& projectId)
{
    Factors result;
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental}) {
        const Result<std::optional<FactorWeights>> weights = readFactorWeights(db, kind);
        if (!weights) return weights.failure();
        const Result<std::optional<QStringList>> ratings = readRatings(db, kind, projectId);
        if (!ratings) return ratings.failure();
        // Without stored weights the defaults are used. Without stored ratings every weight gets
        // "0"; three weights, for example, give {"0","0","0"}.
        const QStringList w = weights->value_or(defaultFactorWeights(kind)).weights;
        takeFactor(
            kind,
            factorFigures(kind, w, ratings->value_or(QStringList(w.size(), QStringLiteral("0")))),
            &result);
    }
    return result;
}

Result<std::optional<Recount>> estimateStoredProject(const QSqlDatabase& db,
                                                     const QString& projectName)
{
    const Result<std::optional<projects::Project>> project = projects::byName(db, projectName);
    if (!project) return project.failure();
    // An unknown project name gives an empty result, not a failure.
    if (!*project) return std::optional<Recount>();
    const QString id = (*project)->id;
    const Result<Factors> factors = storedFactors(db, id);
    if (!factors) return factors.failure();
    // "0" is used only when the summary row holds no productivity.
    const Result<Recount> r = recountSummary(db, id, *factors, QStringLiteral("0"));
    if (!r) return r.failure();
    return std::optional<Recount>(*r);
}

Result<Recount> readRecount(const QSqlDatabase& db, const QString& projectId,
                            const Factors& factors, const QString& productivityShown)
{
    const Result<std::optional<double>> product = summaryProduct(db, projectId);
    if (!product) return product.failure();
    Recount r;
    // A productivity stored in the summary wins over the shown text.
    r.productivity = *product ? textOf(**product) : productivityShown;
    const Result<ucp::Totals> totals = countTotals(db, projectId);
    if (!totals) return totals.failure();
    r.totals = *totals;
    r.figures = ucp::recompute(r.totals, factors.tcf, factors.ef, r.productivity);
    return r;
}

} // namespace tervox::estimation

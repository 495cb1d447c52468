#pragma once
// The estimation sheet's writes, each one transaction that ends in the full
// recount of the project's summary, so that what the sheet shows and what
// Report_UseCase holds are always the recount of what is stored. The sheet
// and the command line share them.

#include "factor_store.h"
#include "ucp.h"
#include "usecase_store.h"

#include <functional>

namespace tervox::estimation {

// The technical complexity factor and the environmental factor a recount
// works with: the sheet's current values (the TCF is empty until first set).
struct Factors {
    std::optional<double> tcf;
    float ef = 0;
};

// What a full recount shows: the totals, the figures and the productivity.
struct Recount {
    ucp::Totals totals;
    ucp::Figures figures;
    QString productivity;
};

// What a write of the use case list came to: stored, with the recount that
// followed it, or nothing written and the reason to show.
struct ListWrite {
    QString refusal; // empty when stored
    Recount recount;
    bool stored() const { return refusal.isEmpty(); }
};

// Shown when a use case was changed or deleted by another user between
// being listed and being changed here.
inline const QString kChangedMeanwhile =
    QStringLiteral("This use case was changed or deleted by another user meanwhile, so nothing "
                   "was stored. The list now shows it as it is; choose it again to change it.");

// Recounts the project's totals from its use cases, recomputes the figures with
// the given TCF and EF, and stores them all in the project's summary row. The
// productivity is the row's; a project without a row gets one, with
// `productivityShown` as its productivity.
Result<Recount> recountSummary(const QSqlDatabase& db, const QString& projectId,
                               const Factors& factors, const QString& productivityShown);

// The same recount read without storing anything: what another window or user
// stored is shown as it is, without writing (and announcing) it again.
Result<Recount> readRecount(const QSqlDatabase& db, const QString& projectId,
                            const Factors& factors, const QString& productivityShown);

// Runs `write`, then the full recount, in one transaction: both are stored
// or neither. `write` gives a refusal text to write nothing (the recount is
// not made then), or empty text to go on.
Result<ListWrite> writeAndRecount(const QSqlDatabase& db, const QString& projectId,
                                  const Factors& factors, const QString& productivityShown,
                                  const std::function<Result<QString>()>& write);

// Adds a use case; the productivity text goes into every use case of the
// project and its value into the summary row. Refused with kNameTaken when a
// use case of that name was added meanwhile (by another user).
Result<ListWrite> storeUseCase(const QSqlDatabase& db, const QString& projectId,
                               const UseCaseFields& fields, const QString& productivity,
                               const Factors& factors);
// Changes the use case read as `loaded`; the productivity text goes into
// every use case of the project. Refused with kChangedMeanwhile when the use
// case is no longer as it was read. With `namesUnique` it is also refused
// with kNameTaken when another use case of the project has the new name
// (letter case aside), as an addition is: the sheet's Update lets a name be
// taken twice, the command line keeps names unique.
Result<ListWrite> changeUseCase(const QSqlDatabase& db, const QString& projectId,
                                const StoredUseCase& loaded, const UseCaseFields& fields,
                                const QString& productivity, const Factors& factors,
                                bool namesUnique = false);
// Deletes the use case read as `loaded`; refused as a change is.
Result<ListWrite> removeUseCase(const QSqlDatabase& db, const QString& projectId,
                                const StoredUseCase& loaded, const Factors& factors,
                                const QString& productivityShown);

// The factor sheet of one kind for weight and rating texts: the calculated
// factors and the TCF or EF text.
struct FactorFigures {
    QStringList calculated;
    QString factor;
};
FactorFigures factorFigures(FactorKind kind, const QStringList& weights,
                            const QStringList& ratings);
// The values the sheet keeps for a factor sheet's figures: `factors` takes the
// TCF or the EF of `figures`.
void takeFactor(FactorKind kind, const FactorFigures& figures, Factors* factors);

// Stores one kind's ratings. The kind's factor is worked out from the ratings
// and the weight texts and goes into the factors, which the recount then
// uses.
struct SavedRatings {
    Factors factors;
    FactorFigures figures;
    Recount recount;
};
Result<SavedRatings> saveFactorRatings(const QSqlDatabase& db, const QString& projectId,
                                       FactorKind kind, const QStringList& weights,
                                       const QStringList& ratings, const QString& productivityShown,
                                       const Factors& factors);

// Stores the productivity's value in the project's summary row: the
// productivity field left with an accepted text, and "Save project".
Result<Recount> saveProductivity(const QSqlDatabase& db, const QString& projectId,
                                 const QString& productivity, const Factors& factors);

// The factors of a stored project as a freshly opened sheet works them out:
// its stored ratings (0 without) under the stored weights (the defaults
// without).
Result<Factors> storedFactors(const QSqlDatabase& db, const QString& projectId);

// A stored project estimated as choosing it on a freshly opened sheet does,
// but with the stored weights: its stored factors, then the full recount,
// which is written. None for an unknown project name.
Result<std::optional<Recount>> estimateStoredProject(const QSqlDatabase& db,
                                                     const QString& projectName);

} // namespace tervox::estimation

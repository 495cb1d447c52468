#pragma once
// The estimation sheet's writes, each one transaction that ends in the full
// recount of the project's summary, so that what the sheet shows and what
// Report_UseCase holds are always the recount of what is stored. The sheet
// and the command line share them.

#include "factor_store.h"
#include "ucp.h"
#include "usecase_store.h"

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

// Recounts the project's totals from its use cases, recomputes the figures with
// the given TCF and EF, and stores them all in the project's summary row. The
// productivity is the row's; a project without a row gets one, with
// `productivityShown` as its productivity.
bool recountSummary(QSqlDatabase db, const QString& projectId, const Factors& factors,
                    const QString& productivityShown, Recount* recount, QString* error);

// Adds a use case; the productivity text goes into every use case of the
// project and its value into the summary row.
bool storeUseCase(QSqlDatabase db, const QString& projectId, const UseCaseFields& fields,
                  const QString& productivity, const Factors& factors, Recount* recount,
                  QString* error);
// Changes the use case at `rowkey`; the productivity text goes into every use
// case of the project.
bool changeUseCase(QSqlDatabase db, const QString& projectId, qint64 rowkey,
                   const UseCaseFields& fields, const QString& productivity, const Factors& factors,
                   Recount* recount, QString* error);
// Deletes the use case at `rowkey`.
bool removeUseCase(QSqlDatabase db, const QString& projectId, qint64 rowkey, const Factors& factors,
                   const QString& productivityShown, Recount* recount, QString* error);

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
// and the weight texts (`figures`) and goes into `factors`, which the recount
// then uses.
bool saveFactorRatings(QSqlDatabase db, const QString& projectId, FactorKind kind,
                       const QStringList& weights, const QStringList& ratings,
                       const QString& productivityShown, Factors* factors, FactorFigures* figures,
                       Recount* recount, QString* error);

// Stores the productivity's value in the project's summary row: the
// productivity field left with an accepted text, and "Save project".
bool saveProductivity(QSqlDatabase db, const QString& projectId, const QString& productivity,
                      const Factors& factors, Recount* recount, QString* error);

// The factors of a stored project as a freshly opened sheet works them out:
// its stored ratings (0 without) under the stored weights (the defaults
// without).
bool storedFactors(QSqlDatabase db, const QString& projectId, Factors* factors, QString* error);

// A stored project estimated as choosing it on a freshly opened sheet does,
// but with the stored weights: its stored factors, then the full recount,
// which is written. `found` is false for an unknown project name.
bool estimateStoredProject(QSqlDatabase db, const QString& projectName, bool* found,
                           Recount* recount, QString* error);

} // namespace tervox::estimation

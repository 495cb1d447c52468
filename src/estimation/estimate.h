#pragma once
// The estimation sheet's operations that write several rows or tables, each
// in one transaction, and the full recount of a project's summary that the
// sheet and the command line share.

#include "factor_store.h"
#include "ucp.h"
#include "usecase_store.h"

namespace tervox::estimation {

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
bool recountSummary(QSqlDatabase db, const QString& projectId, std::optional<double> tcfValue,
                    float efValue, const QString& productivityShown, Recount* recount,
                    QString* error);

// Adds a use case, writes the productivity into every use case of the
// project, and stores the figures raised by the new use case in the summary.
bool addUseCase(QSqlDatabase db, const QString& projectId, const UseCaseFields& fields,
                const QString& productivity, const SummaryValues& raised, QString* error);
// Changes the use case at `rowkey` and writes the productivity into every use
// case of the project.
bool changeUseCase(QSqlDatabase db, const QString& projectId, qint64 rowkey,
                   const UseCaseFields& fields, const QString& productivity, QString* error);

// The factor sheet of one kind for weight and rating texts: the calculated
// factors and the TCF or EF text.
struct FactorFigures {
    QStringList calculated;
    QString factor;
};
FactorFigures factorFigures(FactorKind kind, const QStringList& weights,
                            const QStringList& ratings);

// A stored project estimated as choosing it on a freshly opened sheet does,
// but with the stored weights: its stored ratings (0 without), TCF and EF,
// then the full recount, which is written. `found` is false for an unknown
// project name.
bool estimateStoredProject(QSqlDatabase db, const QString& projectName, bool* found,
                           Recount* recount, QString* error);

} // namespace tervox::estimation

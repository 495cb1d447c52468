#pragma once
// The figures of the cost report: the project's stored costing copied into the
// one-row table Report_costing with amounts, cost of effort and total worked
// out again, so the report prints what was last saved, not unsaved edits.

#include "store/result.h"

#include <QSqlDatabase>
#include <QString>

namespace tervox {

struct CostReportSource {
    bool found = false; // a project of that name exists
    QString projectId;
    QString organisation; // empty when no organisation is stored
};

// For the project named `projectName` (its first row): reads the organisation
// name, rebuilds the estimation summary (which refreshes the project's effort)
// and rewrites Report_costing in one transaction. Arithmetic follows the
// database's rule that an empty operand gives an empty result: a row without
// quantity or rate has no amount and then no total, a project never costed
// has no cost of effort and no total.
// Refresh: the summary was rebuilt just before; only what changed since is
// taken in.
enum class SummaryUpdate { Rebuild, Refresh };
Result<CostReportSource> prepareCostReport(const QSqlDatabase& db, const QString& projectName,
                                           SummaryUpdate update = SummaryUpdate::Rebuild);

} // namespace tervox

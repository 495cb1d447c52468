/*
 * Fills the one-row table Report_costing that the cost report prints. prepareCostReport reads the
 * organisation, finds the project and updates the estimation summary. It then clears the table and
 * copies the project row's costing into it within one transaction. The INSERT ... SELECT statement
 * is assembled once, when kCopyCosting is initialised, by copyCostingSql.
 */
#include "cost_report_data.h"

#include "estimation_summary.h"
#include "store/organisation.h"
#include "store/project_directory.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QStringList>

namespace tervox {

namespace {

// Runs before each copy so the table holds only the project just copied.
const QString kClearCosting = QStringLiteral("DELETE FROM Report_costing");

// Copies the project row's costing with the amounts worked out; plain SQL
// arithmetic leaves a product or sum empty when an operand is empty. The total
// adds the ten amounts in order, then the cost of effort.
QString copyCostingSql()
{
    QStringList columns{QStringLiteral("fmc_qv_project_id")};
    QStringList values{QStringLiteral("fmc_qv_project_id")};
    for (const QString& prefix : {QStringLiteral("fmc_qv_cost"), QStringLiteral("fmc_qv_utrt"),
                                  QStringLiteral("fmc_qv_qt")}) {
        for (int k = 1; k <= 10; ++k) {
            columns << prefix + QString::number(k);
            values << prefix + QString::number(k);
        }
    }
    QStringList amounts;
    for (int k = 1; k <= 10; ++k) {
        columns << QStringLiteral("fmc_qv_amt%1").arg(k);
        // For k = 3 the column fmc_qv_amt3 receives fmc_qv_utrt3 * fmc_qv_qt3; %1 appears twice
        // and arg fills both places.
        amounts << QStringLiteral("fmc_qv_utrt%1 * fmc_qv_qt%1").arg(k);
    }
    values << amounts;
    const QString effortCost = QStringLiteral("fmc_qv_estime * fmc_qv_pd_cost");
    columns << QStringLiteral("fmc_qv_pd_cost") << QStringLiteral("fmc_qv_estime")
            << QStringLiteral("fmc_qv_eff_cost") << QStringLiteral("fmc_qv_tot_cost");
    values << QStringLiteral("fmc_qv_pd_cost") << QStringLiteral("fmc_qv_estime") << effortCost
           << amounts.join(QStringLiteral(" + ")) + QStringLiteral(" + ") + effortCost;
    // Columns and values are appended in step, so the nth column takes the nth expression. That
    // gives 31 copied columns and 10 amounts, then fmc_qv_pd_cost, fmc_qv_estime, the effort cost
    // and the total: 45 in all.
    return QStringLiteral("INSERT INTO Report_costing (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") SELECT ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM project WHERE rowkey = ?");
}

const QString kCopyCosting = copyCostingSql();

} // namespace

Result<CostReportSource> prepareCostReport(const QSqlDatabase& db, const QString& projectName,
                                           SummaryUpdate update)
{
    CostReportSource out;
    const Result<Organisation> organisation = loadOrganisation(db);
    if (!organisation) return organisation.failure();
    out.organisation = organisation->name;
    const Result<std::optional<projects::Project>> project = projects::byName(db, projectName);
    if (!project) return project.failure();
    // An unknown name is not a failure: the organisation comes back with found still false, and
    // nothing is updated or copied.
    if (!*project) return out;
    out.found = true;
    out.projectId = (*project)->id;
    const qint64 rowkey = (*project)->rowkey;

    // The summary goes first because the copy reads fmc_qv_estime, which updating the summary
    // rewrites.
    const Result<> rebuilt =
        update == SummaryUpdate::Rebuild ? estimationdata(db) : refreshEstimationSummary(db);
    if (!rebuilt) return rebuilt.failure();
    const Result<> copied = transact(db, [&]() -> Result<> {
        Result<QSqlQuery> q = runSql(db, kClearCosting);
        if (q) q = runSql(db, kCopyCosting, {rowkey});
        if (!q) return q.failure();
        return {};
    });
    if (!copied) return copied.failure();
    return out;
}

} // namespace tervox

#include "cost_report_data.h"

#include "estimation_summary.h"
#include "store/database.h"
#include "store/organisation.h"

#include <QSqlQuery>
#include <QStringList>

namespace tervox {

namespace {

const QString kFirstProjectByName =
    QStringLiteral("SELECT rowkey, fmc_qv_project_id FROM project WHERE fmc_qv_project_name = ? "
                   "ORDER BY rowkey LIMIT 1");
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
        amounts << QStringLiteral("fmc_qv_utrt%1 * fmc_qv_qt%1").arg(k);
    }
    values << amounts;
    const QString effortCost = QStringLiteral("fmc_qv_estime * fmc_qv_pd_cost");
    columns << QStringLiteral("fmc_qv_pd_cost") << QStringLiteral("fmc_qv_estime")
            << QStringLiteral("fmc_qv_eff_cost") << QStringLiteral("fmc_qv_tot_cost");
    values << QStringLiteral("fmc_qv_pd_cost") << QStringLiteral("fmc_qv_estime") << effortCost
           << amounts.join(QStringLiteral(" + ")) + QStringLiteral(" + ") + effortCost;
    return QStringLiteral("INSERT INTO Report_costing (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") SELECT ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM project WHERE rowkey = ?");
}

const QString kCopyCosting = copyCostingSql();

} // namespace

CostReportSource prepareCostReport(QSqlDatabase db, const QString& projectName)
{
    CostReportSource out;
    out.organisation = loadOrganisation(db, &out.error).name;
    if (!out.error.isEmpty()) return out;

    QSqlQuery project(db);
    project.prepare(kFirstProjectByName);
    project.addBindValue(projectName);
    if (!run(project, &out.error)) return out;
    if (!project.next()) return out;
    out.found = true;
    const QVariant rowkey = project.value(0);
    out.projectId = project.value(1).toString();
    project.finish();

    out.error = estimationdata(db);
    if (!out.error.isEmpty()) return out;

    ScopedTransaction tx(db);
    if (!tx.begin(&out.error)) return out;
    QSqlQuery clear(db);
    clear.prepare(kClearCosting);
    if (!run(clear, &out.error)) return out;
    QSqlQuery copy(db);
    copy.prepare(kCopyCosting);
    copy.addBindValue(rowkey);
    if (!run(copy, &out.error)) return out;
    tx.commit(&out.error);
    return out;
}

} // namespace tervox

/*
 * Walks the estimation summary row by row and hands each row, priced, to a callback. One query
 * reads each summary row together with the first matching project row and, for use case points
 * projects, the productivity. The column positions kStart and kCostPerDay must match the order of
 * the columns that selectRows selects. For a costed project, the stored cost per day, quantities
 * and rates go through loadedCosting, and the cost text is the effort's cost plus the cost items.
 * The callback receives the same object each time, overwritten for every row, so it must copy
 * anything it keeps.
 */
#include "priced_summary.h"

#include "common/numbers.h"
#include "cost_rows.h"
#include "costing_store.h"
#include "store/sql.h"

namespace tervox {

namespace {

// Bound as the CASE's placeholder and also compared in code, so the SQL and the effort rule test
// the same text.
const QString kUseCasePoints = QStringLiteral("Use Case Points");

// The summary's columns, the productivity of a use case points project (its
// first summary row's, which decides whether it has an effort at all), and
// the project row's dates and costing.
QString selectRows()
{
    // The cost per day comes first, then every quantity, then every rate. With kCostRows of 2, for
    // example, the order is pd_cost, qt1, qt2, utrt1, utrt2. The reading loop depends on this
    // order.
    QStringList pricing{QStringLiteral("p.fmc_qv_pd_cost")};
    for (const char* prefix : {"p.fmc_qv_qt", "p.fmc_qv_utrt"})
        for (int k = 1; k <= kCostRows; ++k)
            pricing << QString::fromLatin1(prefix) + QString::number(k);
    return QStringLiteral(
               "SELECT e.fmcqv_prjid, e.fmcqv_prjname, e.fmcqv_tech, e.fmcqv_size, e.fmcqv_pd, "
               "CASE WHEN e.fmcqv_tech = ? THEN (SELECT u.Product FROM Report_UseCase u "
               "WHERE u.Project_Id = e.fmcqv_prjid ORDER BY u.rowkey LIMIT 1) END, "
               "p.fmc_qv_project_start_date, p.fmc_qv_project_end_date, %1 "
               "FROM Report_EstimationData e LEFT JOIN project p ON p.rowkey = "
               "(SELECT MIN(q.rowkey) FROM project q WHERE q.fmc_qv_project_id = e.fmcqv_prjid "
               "AND q.fmc_qv_project_name = e.fmcqv_prjname) ORDER BY e.rowkey")
        .arg(pricing.join(QStringLiteral(", ")));
}

// Columns 0 to 4 are the summary's and column 5 is the productivity. Columns 6 and 7 are the dates
// and column 8 the cost per day. Quantities start at column 9 and rates at column 9 plus
// kCostRows.
constexpr int kStart = 6;
constexpr int kCostPerDay = 8;

double numberOf(const QVariant& v)
{
    // A column may hold text or a number, so text is parsed with valueOf and anything else is
    // converted directly.
    return v.typeId() == QMetaType::QString ? valueOf(v.toString()) : v.toDouble();
}

QDate dateOf(const QVariant& v)
{
    if (v.isNull()) return {};
    // Only the first ten characters are parsed, so a value with a time part still gives its date.
    // Text that does not parse gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

Result<> forEachPricedSummaryRow(const QSqlDatabase& db,
                                 const std::function<void(const PricedSummaryRow&)>& row)
{
    // Built on the first call and reused by every call after it.
    static const QString sql = selectRows();
    Result<QSqlQuery> q = runSql(db, sql, {kUseCasePoints});
    if (!q) return q.failure();
    PricedSummaryRow r;
    StoredCosting costing;
    while (q->next()) {
        r.id = q->value(0);
        r.name = q->value(1);
        r.technique = q->value(2);
        r.size = q->value(3);
        r.effort = q->value(4);
        // A use case points project without a productivity has no effort,
        // as its estimate shows; its summary row holds 0 for it.
        if (r.technique.toString() == kUseCasePoints && numberOf(q->value(5)) == 0 &&
            numberOf(q->value(4)) == 0)
            r.effort = QVariant();
        r.start = dateOf(q->value(kStart));
        r.end = dateOf(q->value(kStart + 1));
        const QVariant costPerDay = q->value(kCostPerDay);
        // The row object is reused, so the previous row's cost must not carry over to a project
        // that was never costed.
        r.cost.reset();
        // A null or empty cost per day marks a project never costed, and its cost stays none.
        if (!costPerDay.isNull() && !costPerDay.toString().isEmpty()) {
            costing.costPerDay = costPerDay;
            for (int k = 0; k < kCostRows; ++k) {
                costing.quantities[k] = q->value(kCostPerDay + 1 + k);
                costing.rates[k] = q->value(kCostPerDay + 1 + kCostRows + k);
            }
            const LoadedCosting loaded = loadedCosting(costing);
            // Priced from the raw effort column, not from r.effort.
            r.cost = projectCostText(costOfEffortText(loaded.costPerDay, effortTextOf(q->value(4))),
                                     loaded.rows);
        }
        row(r);
    }
    return {};
}

} // namespace tervox

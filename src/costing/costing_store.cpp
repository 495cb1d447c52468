/*
 * Reads and writes a project's costing columns in the project table, and reads its effort from the
 * estimation summary table. The project row is found by a name lookup that ignores letter case.
 * costingColumns lists the 31 costing columns once: cost per day, then ten descriptions, ten
 * quantities and ten rates. The select, the update and the loops that read or fill values all
 * depend on that order. Saving runs in a transaction and announces DataTopic::Costing under the
 * project name.
 */
#include "costing_store.h"

#include "common/numbers.h"
#include "store/news.h"
#include "store/project_directory.h"
#include "store/sql.h"
#include "store/transaction.h"

namespace tervox {

namespace {

const QString kSelectSummaryEfforts =
    QStringLiteral("SELECT fmcqv_prjname, fmcqv_pd FROM Report_EstimationData ORDER BY rowkey");

// Names are prefix plus 1 to 10 (fmc_qv_cost1 to fmc_qv_cost10, then fmc_qv_qt1 and onward), so
// value 1 + k is description k and value 11 + k is its quantity.
QString costingColumns()
{
    QStringList columns{QStringLiteral("fmc_qv_pd_cost")};
    for (const char* prefix : {"fmc_qv_cost", "fmc_qv_qt", "fmc_qv_utrt"})
        for (int k = 1; k <= kCostRows; ++k)
            columns << QString::fromLatin1(prefix) + QString::number(k);
    return columns.join(u',');
}

QString selectCosting()
{
    return QStringLiteral("SELECT %1 FROM project WHERE rowkey = ?").arg(costingColumns());
}

// Joining the split names with " = ?, ", followed by the template's final " = ?", gives
// "fmc_qv_pd_cost = ?, fmc_qv_cost1 = ?, ... fmc_qv_utrt10 = ?": 31 placeholders, then the one for
// rowkey.
QString updateCosting()
{
    return QStringLiteral("UPDATE project SET %1 = ? WHERE rowkey = ?")
        .arg(costingColumns().split(u',').join(QStringLiteral(" = ?, ")));
}

// The first project with this name, letter case aside.
Result<std::optional<qint64>> projectKey(const QSqlDatabase& db, const QString& name)
{
    const Result<std::optional<projects::Project>> p = projects::byNameIgnoringCase(db, name);
    if (!p) return p.failure();
    if (!*p) return std::optional<qint64>();
    return std::optional<qint64>((*p)->rowkey);
}

} // namespace

Result<std::optional<QString>> summaryEffortText(const QSqlDatabase& db, const QString& projectName)
{
    Result<QSqlQuery> q = runSql(db, kSelectSummaryEfforts);
    if (!q) return q.failure();
    // Rows are read in rowkey order and rows with a Null name are skipped, so the first name
    // matching without regard to case wins.
    while (q->next()) {
        if (q->value(0).isNull() ||
            !projects::sameIgnoringCase(q->value(0).toString(), projectName))
            continue;
        return std::optional<QString>(effortTextOf(q->value(1)));
    }
    return std::optional<QString>();
}

QString effortTextOf(const QVariant& pd)
{
    // Null, empty and 0 give "0"; otherwise the days are rounded by roundHalfEven to two places
    // and then passed through textOf.
    if (!holdsValue(pd)) return QStringLiteral("0");
    const double days = pd.typeId() == QMetaType::QString ? valueOf(pd.toString()) : pd.toDouble();
    return textOf(roundHalfEven(days, 2));
}

Result<std::optional<StoredCosting>> loadStoredCosting(const QSqlDatabase& db,
                                                       const QString& projectName)
{
    const Result<std::optional<qint64>> key = projectKey(db, projectName);
    if (!key) return key.failure();
    if (!*key) return std::optional<StoredCosting>();
    Result<QSqlQuery> q = runSql(db, selectCosting(), {**key});
    if (!q) return q.failure();
    // A key with no row behind it gives nothing, the same as a missing project.
    if (!q->next()) return std::optional<StoredCosting>();
    StoredCosting costing;
    costing.costPerDay = q->value(0);
    for (int k = 0; k < kCostRows; ++k) {
        costing.descriptions[k] = q->value(1 + k);
        costing.quantities[k] = q->value(1 + kCostRows + k);
        costing.rates[k] = q->value(1 + 2 * kCostRows + k);
    }
    return std::optional<StoredCosting>(costing);
}

Result<bool> saveCosting(const QSqlDatabase& db, const QString& projectName,
                         const QString& costPerDay, const CostRows& rows)
{
    return transact<bool>(db, [&]() -> Result<bool> {
        const Result<std::optional<qint64>> key = projectKey(db, projectName);
        if (!key) return key.failure();
        if (!*key) return false;
        // Figures are written as the numbers valueOf reads from the texts, so "12ab" is saved as
        // 12 and an empty quantity as 0, while descriptions go in as typed.
        QVariantList values{valueOf(costPerDay)};
        for (const CostRow& row : rows)
            values << row.description;
        for (const CostRow& row : rows)
            values << valueOf(row.quantity);
        for (const CostRow& row : rows)
            values << valueOf(row.rate);
        // The rowkey binds the WHERE placeholder, which follows all 31 column placeholders.
        values << **key;
        const Result<QSqlQuery> q = runSql(db, updateCosting(), values);
        if (!q) return q.failure();
        // Announcing is part of the transaction body, and its failure is returned in the same way
        // as a write failure.
        const Result<> told = announce(db, DataTopic::Costing, projectName);
        if (!told) return told.failure();
        return true;
    });
}

} // namespace tervox

/*
 * Reads and writes the cost item catalogue table. Each operation reads the whole table through
 * keyedItems in rowkey order and matches descriptions in the program with
 * projects::sameIgnoringCase. Writes run inside transact and, once the write succeeds, announce
 * DataTopic::CostItems so other windows can reload. When several rows differ only in letter case,
 * the rate read and the row updated both belong to the earliest row.
 */
#include "cost_items.h"

#include "store/news.h"
#include "store/project_directory.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QVariant>

namespace tervox {

namespace {

const QString kSelectItems = QStringLiteral("SELECT rowkey, fmc_qv_cst_itm_desc, "
                                            "fmc_qv_cst_itm_utrt FROM tmcqv_cost_items "
                                            "ORDER BY rowkey");
const QString kInsertItem = QStringLiteral(
    "INSERT INTO tmcqv_cost_items (fmc_qv_cst_itm_desc, fmc_qv_cst_itm_utrt) VALUES (?,?)");
const QString kUpdateRate =
    QStringLiteral("UPDATE tmcqv_cost_items SET fmc_qv_cst_itm_utrt = ? WHERE rowkey = ?");
const QString kDeleteItem = QStringLiteral("DELETE FROM tmcqv_cost_items WHERE rowkey = ?");

// Pairs an item with its rowkey, so that an update or delete can address the exact row after the
// match was made in the program.
struct KeyedItem {
    qint64 rowkey = 0;
    CostItem item;
};

// The catalogue is short: read whole, it is matched by description in the
// program, where letter case is compared the same way on every engine.
Result<QList<KeyedItem>> keyedItems(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kSelectItems);
    if (!q) return q.failure();
    QList<KeyedItem> items;
    while (q->next())
        items.append({q->value(0).toLongLong(), {q->value(1).toString(), q->value(2).toString()}});
    return items;
}

// Keeps the input order, so the first entry found has the lowest rowkey.
QList<KeyedItem> matching(const QList<KeyedItem>& items, const QString& description)
{
    QList<KeyedItem> found;
    for (const KeyedItem& k : items)
        if (projects::sameIgnoringCase(k.item.description, description)) found << k;
    return found;
}

} // namespace

Result<QList<CostItem>> costItems(const QSqlDatabase& db)
{
    const Result<QList<KeyedItem>> keyed = keyedItems(db);
    if (!keyed) return keyed.failure();
    QList<CostItem> items;
    for (const KeyedItem& k : *keyed)
        items << k.item;
    return items;
}

Result<std::optional<QString>> costItemRate(const QSqlDatabase& db, const QString& description)
{
    const Result<QList<KeyedItem>> keyed = keyedItems(db);
    if (!keyed) return keyed.failure();
    const QList<KeyedItem> found = matching(*keyed, description);
    // No match is a success holding an empty optional, which is different from a query failure.
    if (found.isEmpty()) return std::optional<QString>();
    return std::optional<QString>(found.first().item.rate);
}

Result<> storeCostItem(const QSqlDatabase& db, const QString& description, const QString& rate)
{
    return transact(db, [&]() -> Result<> {
        const Result<QList<KeyedItem>> keyed = keyedItems(db);
        if (!keyed) return keyed.failure();
        const QList<KeyedItem> found = matching(*keyed, description);
        // Only the first match gets the new rate, and other case variants keep theirs. With no
        // match a row is inserted; it takes the next rowkey and so lists last.
        const Result<QSqlQuery> write = found.isEmpty()
                                            ? runSql(db, kInsertItem, {description, rate})
                                            : runSql(db, kUpdateRate, {rate, found.first().rowkey});
        if (!write) return write.failure();
        return announce(db, DataTopic::CostItems);
    });
}

Result<> removeCostItem(const QSqlDatabase& db, const QString& description)
{
    return transact(db, [&]() -> Result<> {
        const Result<QList<KeyedItem>> keyed = keyedItems(db);
        if (!keyed) return keyed.failure();
        // One delete is run per match, so "Cement" and "CEMENT" both go. A failed delete returns
        // from the body before announce. With no match nothing is deleted, yet the topic is still
        // announced.
        for (const KeyedItem& k : matching(*keyed, description)) {
            const Result<QSqlQuery> q = runSql(db, kDeleteItem, {k.rowkey});
            if (!q) return q.failure();
        }
        return announce(db, DataTopic::CostItems);
    });
}

} // namespace tervox

#include "cost_items.h"

#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tervox {

namespace {

const QString kSelectItems = QStringLiteral(
    "SELECT fmc_qv_cst_itm_desc, fmc_qv_cst_itm_utrt FROM tmcqv_cost_items ORDER BY rowkey");
const QString kSelectItem =
    QStringLiteral("SELECT rowkey, fmc_qv_cst_itm_utrt FROM tmcqv_cost_items "
                   "WHERE upper(fmc_qv_cst_itm_desc) = upper(?) ORDER BY rowkey");
const QString kInsertItem = QStringLiteral(
    "INSERT INTO tmcqv_cost_items (fmc_qv_cst_itm_desc, fmc_qv_cst_itm_utrt) VALUES (?,?)");
const QString kUpdateRate =
    QStringLiteral("UPDATE tmcqv_cost_items SET fmc_qv_cst_itm_utrt = ? WHERE rowkey = ?");
const QString kDeleteItem =
    QStringLiteral("DELETE FROM tmcqv_cost_items WHERE upper(fmc_qv_cst_itm_desc) = upper(?)");

} // namespace

QList<CostItem> costItems(QSqlDatabase db, QString* error)
{
    QList<CostItem> items;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepareQuery(q, kSelectItems, error) || !run(q, error)) return items;
    while (q.next())
        items.append({q.value(0).toString(), q.value(1).toString()});
    return items;
}

std::optional<QString> costItemRate(QSqlDatabase db, const QString& description, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepareQuery(q, kSelectItem, error)) return std::nullopt;
    q.addBindValue(description);
    if (!run(q, error) || !q.next()) return std::nullopt;
    return q.value(1).toString();
}

QString storeCostItem(QSqlDatabase db, const QString& description, const QString& rate)
{
    QString error;
    ScopedTransaction transaction(db);
    if (!transaction.begin(&error)) return error;
    QSqlQuery find(db);
    find.setForwardOnly(true);
    if (!prepareQuery(find, kSelectItem, &error)) return error;
    find.addBindValue(description);
    if (!run(find, &error)) return error;
    QSqlQuery write(db);
    if (find.next()) {
        const qint64 rowkey = find.value(0).toLongLong();
        find.finish();
        if (!prepareQuery(write, kUpdateRate, &error)) return error;
        write.addBindValue(rate);
        write.addBindValue(rowkey);
    } else {
        find.finish();
        if (!prepareQuery(write, kInsertItem, &error)) return error;
        write.addBindValue(description);
        write.addBindValue(rate);
    }
    if (!run(write, &error)) return error;
    transaction.commit(&error);
    return error;
}

QString removeCostItem(QSqlDatabase db, const QString& description)
{
    QString error;
    QSqlQuery q(db);
    if (!prepareQuery(q, kDeleteItem, &error)) return error;
    q.addBindValue(description);
    run(q, &error);
    return error;
}

} // namespace tervox

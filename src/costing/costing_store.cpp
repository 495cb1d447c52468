#include "costing_store.h"

#include "common/numbers.h"
#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tervox {

namespace {

const QString kSelectNames =
    QStringLiteral("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
const QString kSelectSummaryEffort =
    QStringLiteral("SELECT fmcqv_pd FROM Report_EstimationData "
                   "WHERE upper(fmcqv_prjname) = upper(?) ORDER BY rowkey");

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
    return QStringLiteral("SELECT rowkey, %1 FROM project WHERE upper(fmc_qv_project_name) = "
                          "upper(?) ORDER BY rowkey")
        .arg(costingColumns());
}

QString updateCosting()
{
    return QStringLiteral("UPDATE project SET %1 = ? WHERE rowkey = ?")
        .arg(costingColumns().split(u',').join(QStringLiteral(" = ?, ")));
}

// Row key of the first project with this name, and its costing.
std::optional<qint64> findProject(QSqlDatabase db, const QString& name, StoredCosting* costing,
                                  QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepareQuery(q, selectCosting(), error)) return std::nullopt;
    q.addBindValue(name);
    if (!run(q, error) || !q.next()) return std::nullopt;
    if (costing) {
        costing->costPerDay = q.value(1);
        for (int k = 0; k < kCostRows; ++k) {
            costing->descriptions[k] = q.value(2 + k);
            costing->quantities[k] = q.value(2 + kCostRows + k);
            costing->rates[k] = q.value(2 + 2 * kCostRows + k);
        }
    }
    return q.value(0).toLongLong();
}

} // namespace

QStringList costingProjectNames(QSqlDatabase db, QString* error)
{
    QStringList names;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepareQuery(q, kSelectNames, error) || !run(q, error)) return names;
    while (q.next()) {
        if (q.value(0).isNull()) continue;
        const QString name = q.value(0).toString();
        if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    }
    return names;
}

std::optional<QString> summaryEffortText(QSqlDatabase db, const QString& projectName,
                                         QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepareQuery(q, kSelectSummaryEffort, error)) return std::nullopt;
    q.addBindValue(projectName);
    if (!run(q, error) || !q.next()) return std::nullopt;
    const QVariant pd = q.value(0);
    if (!holdsValue(pd)) return QStringLiteral("0");
    const double days = pd.typeId() == QMetaType::QString ? valueOf(pd.toString()) : pd.toDouble();
    return textOf(roundHalfEven(days, 2));
}

std::optional<StoredCosting> loadStoredCosting(QSqlDatabase db, const QString& projectName,
                                               QString* error)
{
    StoredCosting costing;
    if (!findProject(db, projectName, &costing, error)) return std::nullopt;
    return costing;
}

QString saveCosting(QSqlDatabase db, const QString& projectName, const QString& costPerDay,
                    const CostRows& rows, bool* found)
{
    QString error;
    *found = false;
    ScopedTransaction transaction(db);
    if (!transaction.begin(&error)) return error;
    const std::optional<qint64> rowkey = findProject(db, projectName, nullptr, &error);
    if (!rowkey) return error;
    *found = true;
    QSqlQuery q(db);
    if (!prepareQuery(q, updateCosting(), &error)) return error;
    q.addBindValue(valueOf(costPerDay));
    for (const CostRow& row : rows)
        q.addBindValue(row.description);
    for (const CostRow& row : rows)
        q.addBindValue(valueOf(row.quantity));
    for (const CostRow& row : rows)
        q.addBindValue(valueOf(row.rate));
    q.addBindValue(*rowkey);
    if (!run(q, &error)) return error;
    transaction.commit(&error);
    return error;
}

} // namespace tervox

#include "organisation.h"

#include "news.h"
#include "sql.h"
#include "transaction.h"

#include <QVariant>

namespace tervox {

namespace {
const QString kSelectFirst = QStringLiteral(
    "SELECT fmc_qv_companyname, fmc_qv_address FROM Tmcqv_CompanyDetails ORDER BY rowkey LIMIT 1");
const QString kDeleteFirst =
    QStringLiteral("DELETE FROM Tmcqv_CompanyDetails WHERE rowkey = (SELECT min(rowkey) FROM "
                   "Tmcqv_CompanyDetails)");
const QString kInsert = QStringLiteral(
    "INSERT INTO Tmcqv_CompanyDetails (fmc_qv_companyname, fmc_qv_address) VALUES (?, ?)");
} // namespace

QString check_organisation(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Company Name Can not be blank") : QString();
}

Result<Organisation> loadOrganisation(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kSelectFirst);
    if (!q) return q.failure();
    Organisation org;
    if (q->next()) {
        org.name = q->value(0).toString();
        org.address = q->value(1).toString();
        org.stored = true;
    }
    return org;
}

Result<> saveOrganisation(const QSqlDatabase& db, const QString& name, const QString& address)
{
    return transact(db, [&]() -> Result<> {
        Result<QSqlQuery> q = runSql(db, kDeleteFirst);
        if (q) q = runSql(db, kInsert, {name, address});
        if (!q) return q.failure();
        return announce(db, DataTopic::Organisation);
    });
}

} // namespace tervox

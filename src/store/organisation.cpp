/*
 * Reads and replaces the organisation's single stored row. loadOrganisation takes the row with the
 * lowest rowkey. saveOrganisation deletes that same row and inserts the new name and address, both
 * inside one ScopedTransaction that is committed only after both statements succeed.
 */
#include "organisation.h"

#include "database.h"

#include <QSqlQuery>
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
    // A null QString is empty too, so it is refused. Nothing trims the name, so only a name with
    // no characters at all gets the message.
    return name.isEmpty() ? QStringLiteral("Company Name Can not be blank") : QString();
}

Organisation loadOrganisation(QSqlDatabase db, QString* error)
{
    Organisation org;
    QSqlQuery q(db);
    q.prepare(kSelectFirst);
    // On a failed query the default Organisation comes back with stored still false, so a caller
    // must read error to tell a failure from an empty table.
    if (!run(q, error)) return org;
    if (q.next()) {
        org.name = q.value(0).toString();
        org.address = q.value(1).toString();
        org.stored = true;
    }
    return org;
}

QString saveOrganisation(QSqlDatabase db, const QString& name, const QString& address)
{
    QString error;
    ScopedTransaction tx(db);
    // Each early return below leaves before commit is reached, returning the failing step's text.
    if (!tx.begin(&error)) return error;
    QSqlQuery del(db);
    del.prepare(kDeleteFirst);
    if (!run(del, &error)) return error;
    QSqlQuery ins(db);
    ins.prepare(kInsert);
    ins.addBindValue(name);
    ins.addBindValue(address);
    if (!run(ins, &error)) return error;
    // The commit's own failure text is what comes back; an empty text means the row was saved.
    tx.commit(&error);
    return error;
}

} // namespace tervox

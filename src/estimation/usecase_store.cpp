/*
 * Reads and writes a project's use cases in tmcqv_usecase_list and its summary in Report_UseCase
 * through fixed SQL texts, run by runSql with bound values. Rows are read in rowkey order, which
 * is the list order the sheet shows, so a list position reaches its row by OFFSET. Updates and
 * deletes first re-read the row by rowkey and compare every column with the copy the caller
 * loaded, and they write only on a match. The summary kept for a project is its row with the
 * lowest rowkey: it is updated in place, or inserted when the update touched no row.
 */
#include "usecase_store.h"

#include "common/numbers.h"
#include "stored_text.h"
#include "store/sql.h"

#include <QVariant>

namespace tervox::estimation {

namespace {

// NULL modules are dropped, and empty ones are dropped by binding an empty string to the <>
// placeholder. Grouping with ORDER BY MIN(rowkey) lists each module once, in the order of its
// first use case.
const QString kModuleNames = QStringLiteral(
    "SELECT fmc_qv_use_module FROM tmcqv_usecase_list "
    "WHERE fmc_qv_project_id = ? AND fmc_qv_use_module IS NOT NULL AND fmc_qv_use_module <> ? "
    "GROUP BY fmc_qv_use_module ORDER BY MIN(rowkey)");
// Names are read unfiltered, and the case-blind comparison is made in C++, so it does not depend
// on the engine's collation.
const QString kNames = QStringLiteral(
    "SELECT fmc_qv_Usecase_Desc, rowkey FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ?");
const QString kColumns = QStringLiteral(
    "rowkey, fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_Usecase_Type, fmc_qv_complexity, "
    "fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex, fmc_qv_productivity");
const QString kUseCases =
    QStringLiteral("SELECT %1 FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ? ORDER BY rowkey")
        .arg(kColumns);
// Position p is read with offset p - 1 in rowkey order.
const QString kUseCaseAt = kUseCases + QStringLiteral(" LIMIT 1 OFFSET ?");
const QString kUseCaseByKey =
    QStringLiteral("SELECT %1 FROM tmcqv_usecase_list WHERE rowkey = ?").arg(kColumns);
// The type and productivity columns are not set here, so they keep whatever the table gives a new
// row.
const QString kInsertUseCase = QStringLiteral(
    "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, fmc_qv_Usecase_Desc, "
    "fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");
// The placeholders put the description before the module, the reverse of fieldValues, so
// updateUseCase binds its values one by one.
const QString kUpdateUseCase =
    QStringLiteral("UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = ?, fmc_qv_use_module = ?, "
                   "fmc_qv_Usecase_Type = ?, fmc_qv_complexity = ?, fmc_qv_actors_simple = ?, "
                   "fmc_qv_actors_average = ?, fmc_qv_actors_complex = ? WHERE rowkey = ?");
const QString kDeleteUseCase = QStringLiteral("DELETE FROM tmcqv_usecase_list WHERE rowkey = ?");
// Rows that hold the text already are left as they are: in a large list the
// productivity is written to one row, or none, rather than to thousands.
const QString kSetProductivity = QStringLiteral(
    "UPDATE tmcqv_usecase_list SET fmc_qv_productivity = ? WHERE fmc_qv_project_id = ? "
    "AND (fmc_qv_productivity IS NULL OR fmc_qv_productivity <> ?)");
// The three complexity placeholders count use cases per class, and COALESCE turns the sums of a
// project with no rows into 0.
const QString kCountTotals = QStringLiteral(
    "SELECT COALESCE(SUM(fmc_qv_actors_simple), 0), COALESCE(SUM(fmc_qv_actors_average), 0), "
    "COALESCE(SUM(fmc_qv_actors_complex), 0), "
    "COALESCE(SUM(CASE WHEN fmc_qv_complexity = ? THEN 1 ELSE 0 END), 0), "
    "COALESCE(SUM(CASE WHEN fmc_qv_complexity = ? THEN 1 ELSE 0 END), 0), "
    "COALESCE(SUM(CASE WHEN fmc_qv_complexity = ? THEN 1 ELSE 0 END), 0) "
    "FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ?");

const QString kFirstSummaryRow =
    QStringLiteral("(SELECT MIN(rowkey) FROM Report_UseCase WHERE Project_Id = ?)");
const QString kSummaryProduct = QStringLiteral(
    "SELECT Product FROM Report_UseCase WHERE Project_Id = ? ORDER BY rowkey LIMIT 1");
const QString kSummaryColumns = QStringLiteral(
    "Actors_Simple, Actors_Avg, Actors_Complex, UseCase_Simple, UseCase_Avg, UseCase_Complex, "
    "Actors_UAW, UseCase_UAW, Total_UUCP, Tech_Factors, Envi_Factors, AUCP, Product, Effort_Req");
const QString kInsertSummary =
    QStringLiteral("INSERT INTO Report_UseCase (Project_Id, ") + kSummaryColumns +
    QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Only the project's first summary row is changed. writeSummary checks whether any row was hit.
const QString kUpdateSummary =
    QStringLiteral("UPDATE Report_UseCase SET Actors_Simple = ?, Actors_Avg = ?, "
                   "Actors_Complex = ?, UseCase_Simple = ?, UseCase_Avg = ?, UseCase_Complex = ?, "
                   "Actors_UAW = ?, UseCase_UAW = ?, Total_UUCP = ?, Tech_Factors = ?, "
                   "Envi_Factors = ?, AUCP = ?, Product = ?, Effort_Req = ? WHERE rowkey = ") +
    kFirstSummaryRow;
// Unlike the update above, this sets the productivity on every summary row of the project.
const QString kSetSummaryProduct =
    QStringLiteral("UPDATE Report_UseCase SET Product = ? WHERE Project_Id = ?");

// Column indexes follow kColumns: 0 is the rowkey and 8 the productivity.
StoredUseCase useCaseOf(const QSqlQuery& q)
{
    StoredUseCase u;
    u.rowkey = q.value(0).toLongLong();
    u.module = q.value(1).toString();
    u.description = q.value(2).toString();
    u.type = q.value(3).toString();
    u.complexity = q.value(4).toString();
    // A NULL count reads as 0.
    u.actorsSimple = q.value(5).toDouble();
    u.actorsAverage = q.value(6).toDouble();
    u.actorsComplex = q.value(7).toDouble();
    u.productivity = q.value(8).toString();
    return u;
}

// The order matches the insert's columns after the project id.
QVariantList fieldValues(const UseCaseFields& f)
{
    return {textValue(f.module), textValue(f.description), textValue(f.complexity),
            f.actorsSimple,      f.actorsAverage,          f.actorsComplex};
}

QVariantList figureValues(const SummaryValues& v)
{
    // Eight figures follow the six totals in kSummaryColumns, 14 columns in all.
    return {v.uaw, v.uucw, v.uucp, v.tcf, v.ef, v.aucp, v.product, v.effort};
}

QVariantList totalValues(const SummaryValues& v)
{
    return {v.actorsSimple,   v.actorsAverage,   v.actorsComplex,
            v.useCasesSimple, v.useCasesAverage, v.useCasesComplex};
}

// Keeps a failure and drops the query of a success.
Result<> done(const Result<QSqlQuery>& q)
{
    if (!q) return q.failure();
    return {};
}

// Whether the row is still stored as it was read.
Result<bool> unchanged(const QSqlDatabase& db, const StoredUseCase& loaded)
{
    Result<QSqlQuery> q = runSql(db, kUseCaseByKey, {loaded.rowkey});
    if (!q) return q.failure();
    // A row that is gone yields false. Otherwise every column, doubles included, is compared
    // exactly through the defaulted ==.
    return q->next() && useCaseOf(*q) == loaded;
}

} // namespace

Result<QStringList> moduleNames(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kModuleNames, {textValue(projectId), QStringLiteral("")});
    if (!q) return q.failure();
    QStringList modules;
    while (q->next())
        modules << q->value(0).toString();
    return modules;
}

Result<bool> useCaseNameTaken(const QSqlDatabase& db, const QString& projectId, const QString& name,
                              qint64 exceptRowkey)
{
    Result<QSqlQuery> q = runSql(db, kNames, {textValue(projectId)});
    if (!q) return q.failure();
    // Both sides are compared in capitals, so "Login" and "LOGIN" clash.
    const QString wanted = name.toUpper();
    while (q->next())
        if (q->value(0).toString().toUpper() == wanted &&
            (exceptRowkey == 0 || q->value(1).toLongLong() != exceptRowkey))
            return true;
    return false;
}

Result<UseCaseNames> UseCaseNames::read(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kNames, {textValue(projectId)});
    if (!q) return q.failure();
    UseCaseNames names;
    // add stores each name in capitals.
    while (q->next())
        names.add(q->value(0).toString());
    return names;
}

Result<QList<StoredUseCase>> useCases(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kUseCases, {textValue(projectId)});
    if (!q) return q.failure();
    QList<StoredUseCase> rows;
    while (q->next())
        rows.append(useCaseOf(*q));
    return rows;
}

Result<std::optional<StoredUseCase>> useCaseAt(const QSqlDatabase& db, const QString& projectId,
                                               qint64 position)
{
    // Positions below 1 give none without querying.
    if (position < 1) return std::optional<StoredUseCase>();
    // E.g. position 3 reads offset 2, the third row in rowkey order.
    Result<QSqlQuery> q = runSql(db, kUseCaseAt, {textValue(projectId), position - 1});
    if (!q) return q.failure();
    if (!q->next()) return std::optional<StoredUseCase>();
    return std::optional<StoredUseCase>(useCaseOf(*q));
}

Result<> insertUseCase(const QSqlDatabase& db, const QString& projectId,
                       const UseCaseFields& fields)
{
    return done(
        runSql(db, kInsertUseCase, QVariantList{textValue(projectId)} + fieldValues(fields)));
}

Result<bool> updateUseCase(const QSqlDatabase& db, const StoredUseCase& loaded,
                           const UseCaseFields& fields)
{
    const Result<bool> same = unchanged(db, loaded);
    // A failure or false is returned as it is, and nothing is written. Only a match goes on to the
    // update.
    if (!same || !*same) return same;
    const Result<QSqlQuery> q =
        runSql(db, kUpdateUseCase,
               {textValue(fields.description), textValue(fields.module), QStringLiteral("Usecase"),
                textValue(fields.complexity), fields.actorsSimple, fields.actorsAverage,
                fields.actorsComplex, loaded.rowkey});
    if (!q) return q.failure();
    return true;
}

Result<bool> deleteUseCase(const QSqlDatabase& db, const StoredUseCase& loaded)
{
    const Result<bool> same = unchanged(db, loaded);
    if (!same || !*same) return same;
    const Result<QSqlQuery> q = runSql(db, kDeleteUseCase, {loaded.rowkey});
    if (!q) return q.failure();
    return true;
}

Result<> setUseCaseProductivity(const QSqlDatabase& db, const QString& projectId,
                                const QString& productivity)
{
    // The text is bound twice: once as the new value and once to skip rows already holding it.
    // NULL rows are caught by the IS NULL test.
    return done(runSql(db, kSetProductivity,
                       {textValue(productivity), textValue(projectId), textValue(productivity)}));
}

Result<ucp::Totals> countTotals(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(
        db, kCountTotals, {ucp::kSimple, ucp::kAverage, ucp::kComplex, textValue(projectId)});
    if (!q) return q.failure();
    // The aggregate query always yields one row. Without one, empty totals are returned.
    if (!q->next()) return ucp::Totals{};
    return ucp::totalsOf(q->value(0).toDouble(), q->value(1).toDouble(), q->value(2).toDouble(),
                         q->value(3).toLongLong(), q->value(4).toLongLong(),
                         q->value(5).toLongLong());
}

SummaryValues summaryValuesOf(const ucp::Totals& totals, const ucp::Figures& figures,
                              const QString& productivity)
{
    SummaryValues v;
    v.actorsSimple = wholeOf(totals.actorsSimple);
    v.actorsAverage = wholeOf(totals.actorsAverage);
    v.actorsComplex = wholeOf(totals.actorsComplex);
    v.useCasesSimple = wholeOf(totals.useCasesSimple);
    v.useCasesAverage = wholeOf(totals.useCasesAverage);
    v.useCasesComplex = wholeOf(totals.useCasesComplex);
    v.uaw = valueOf(figures.uaw);
    v.uucw = valueOf(figures.uucw);
    v.uucp = valueOf(figures.uucp);
    v.tcf = valueOf(figures.tcf);
    v.ef = valueOf(figures.ef);
    v.aucp = valueOf(figures.aucp);
    v.product = valueOf(productivity);
    // Without a computed effort, 0 is stored.
    v.effort = figures.effort ? valueOf(*figures.effort) : 0.0;
    return v;
}

Result<std::optional<double>> summaryProduct(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kSummaryProduct, {textValue(projectId)});
    if (!q) return q.failure();
    // A project with no summary row gives none. A NULL product reads as 0.
    if (!q->next()) return std::optional<double>();
    return std::optional<double>(q->value(0).toDouble());
}

Result<> writeSummary(const QSqlDatabase& db, const QString& projectId, const SummaryValues& values)
{
    const QVariantList columns = totalValues(values) + figureValues(values);
    // The 14 columns come first and the project id last, for the subselect that finds the first
    // row.
    Result<QSqlQuery> q = runSql(db, kUpdateSummary, columns + QVariantList{textValue(projectId)});
    if (!q) return q.failure();
    // A hit means the first row existed. Otherwise the row is inserted with the project id bound
    // first.
    if (q->numRowsAffected() > 0) return {};
    return done(runSql(db, kInsertSummary, QVariantList{textValue(projectId)} + columns));
}

Result<> setSummaryProduct(const QSqlDatabase& db, const QString& projectId, double product)
{
    return done(runSql(db, kSetSummaryProduct, {product, textValue(projectId)}));
}

} // namespace tervox::estimation

#include "usecase_store.h"

#include "common/numbers.h"
#include "sql_exec.h"
#include "store/database.h"

#include <QVariant>

namespace tervox::estimation {

namespace {

const QString kProjectNames =
    QStringLiteral("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
const QString kProjectIdOf = QStringLiteral(
    "SELECT fmc_qv_project_id FROM project WHERE fmc_qv_project_name = ? ORDER BY rowkey");

const QString kModuleNames = QStringLiteral(
    "SELECT fmc_qv_use_module FROM tmcqv_usecase_list "
    "WHERE fmc_qv_project_id = ? AND fmc_qv_use_module IS NOT NULL AND fmc_qv_use_module <> ? "
    "GROUP BY fmc_qv_use_module ORDER BY MIN(rowkey)");
const QString kNameTaken =
    QStringLiteral("SELECT COUNT(*) FROM tmcqv_usecase_list "
                   "WHERE fmc_qv_project_id = ? AND upper(fmc_qv_Usecase_Desc) = upper(?)");
const QString kUseCases = QStringLiteral(
    "SELECT rowkey, fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_Usecase_Type, "
    "fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex, "
    "fmc_qv_productivity FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ? ORDER BY rowkey");
const QString kUseCaseAt = kUseCases + QStringLiteral(" LIMIT 1 OFFSET ?");
const QString kInsertUseCase = QStringLiteral(
    "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, fmc_qv_Usecase_Desc, "
    "fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");
const QString kUpdateUseCase =
    QStringLiteral("UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = ?, fmc_qv_use_module = ?, "
                   "fmc_qv_Usecase_Type = ?, fmc_qv_complexity = ?, fmc_qv_actors_simple = ?, "
                   "fmc_qv_actors_average = ?, fmc_qv_actors_complex = ? WHERE rowkey = ?");
const QString kDeleteUseCase = QStringLiteral("DELETE FROM tmcqv_usecase_list WHERE rowkey = ?");
const QString kSetProductivity = QStringLiteral(
    "UPDATE tmcqv_usecase_list SET fmc_qv_productivity = ? WHERE fmc_qv_project_id = ?");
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
const QString kUpdateSummary =
    QStringLiteral("UPDATE Report_UseCase SET Actors_Simple = ?, Actors_Avg = ?, "
                   "Actors_Complex = ?, UseCase_Simple = ?, UseCase_Avg = ?, UseCase_Complex = ?, "
                   "Actors_UAW = ?, UseCase_UAW = ?, Total_UUCP = ?, Tech_Factors = ?, "
                   "Envi_Factors = ?, AUCP = ?, Product = ?, Effort_Req = ? WHERE rowkey = ") +
    kFirstSummaryRow;
const QString kSetSummaryProduct =
    QStringLiteral("UPDATE Report_UseCase SET Product = ? WHERE Project_Id = ?");
StoredUseCase useCaseOf(const QSqlQuery& q)
{
    StoredUseCase u;
    u.rowkey = q.value(0).toLongLong();
    u.module = q.value(1).toString();
    u.description = q.value(2).toString();
    u.type = q.value(3).toString();
    u.complexity = q.value(4).toString();
    u.actorsSimple = q.value(5).toDouble();
    u.actorsAverage = q.value(6).toDouble();
    u.actorsComplex = q.value(7).toDouble();
    u.productivity = q.value(8).toString();
    return u;
}

QVariantList fieldValues(const UseCaseFields& f)
{
    return {textValue(f.module), textValue(f.description), textValue(f.complexity),
            f.actorsSimple,      f.actorsAverage,          f.actorsComplex};
}

QVariantList figureValues(const SummaryValues& v)
{
    return {v.uaw, v.uucw, v.uucp, v.tcf, v.ef, v.aucp, v.product, v.effort};
}

QVariantList totalValues(const SummaryValues& v)
{
    return {v.actorsSimple,   v.actorsAverage,   v.actorsComplex,
            v.useCasesSimple, v.useCasesAverage, v.useCasesComplex};
}

} // namespace

bool projectNames(QSqlDatabase db, QStringList* names, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true); // one pass over every project: no row cache
    if (!runBound(q, kProjectNames, {}, error)) return false;
    names->clear();
    while (q.next())
        *names << q.value(0).toString();
    return true;
}

bool projectIdOf(QSqlDatabase db, const QString& name, std::optional<QString>* id, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kProjectIdOf, {textValue(name)}, error)) return false;
    *id = q.next() ? std::optional<QString>(q.value(0).toString()) : std::nullopt;
    return true;
}

bool moduleNames(QSqlDatabase db, const QString& projectId, QStringList* modules, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kModuleNames, {textValue(projectId), QStringLiteral("")}, error)) return false;
    modules->clear();
    while (q.next())
        *modules << q.value(0).toString();
    return true;
}

bool useCaseNameTaken(QSqlDatabase db, const QString& projectId, const QString& name, bool* taken,
                      QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kNameTaken, {textValue(projectId), textValue(name)}, error)) return false;
    *taken = q.next() && q.value(0).toLongLong() > 0;
    return true;
}

bool useCases(QSqlDatabase db, const QString& projectId, QList<StoredUseCase>* rows, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!runBound(q, kUseCases, {textValue(projectId)}, error)) return false;
    rows->clear();
    while (q.next())
        rows->append(useCaseOf(q));
    return true;
}

bool useCaseAt(QSqlDatabase db, const QString& projectId, qint64 position,
               std::optional<StoredUseCase>* row, QString* error)
{
    *row = std::nullopt;
    if (position < 1) return true;
    QSqlQuery q(db);
    if (!runBound(q, kUseCaseAt, {textValue(projectId), position - 1}, error)) return false;
    if (q.next()) *row = useCaseOf(q);
    return true;
}

bool insertUseCase(QSqlDatabase db, const QString& projectId, const UseCaseFields& fields,
                   QString* error)
{
    QSqlQuery q(db);
    return runBound(q, kInsertUseCase, QVariantList{textValue(projectId)} + fieldValues(fields),
                    error);
}

bool updateUseCase(QSqlDatabase db, qint64 rowkey, const UseCaseFields& fields, QString* error)
{
    QSqlQuery q(db);
    return runBound(q, kUpdateUseCase,
                    {textValue(fields.description), textValue(fields.module),
                     QStringLiteral("Usecase"), textValue(fields.complexity), fields.actorsSimple,
                     fields.actorsAverage, fields.actorsComplex, rowkey},
                    error);
}

bool deleteUseCase(QSqlDatabase db, qint64 rowkey, QString* error)
{
    QSqlQuery q(db);
    return runBound(q, kDeleteUseCase, {rowkey}, error);
}

bool setUseCaseProductivity(QSqlDatabase db, const QString& projectId, const QString& productivity,
                            QString* error)
{
    QSqlQuery q(db);
    return runBound(q, kSetProductivity, {textValue(productivity), textValue(projectId)}, error);
}

bool countTotals(QSqlDatabase db, const QString& projectId, ucp::Totals* totals, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kCountTotals,
                  {ucp::kSimple, ucp::kAverage, ucp::kComplex, textValue(projectId)}, error))
        return false;
    if (!q.next()) {
        *totals = ucp::Totals{};
        return true;
    }
    *totals =
        ucp::totalsOf(q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                      q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong());
    return true;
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
    v.effort = figures.effort ? valueOf(*figures.effort) : 0.0;
    return v;
}

bool summaryProduct(QSqlDatabase db, const QString& projectId, std::optional<double>* product,
                    QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kSummaryProduct, {textValue(projectId)}, error)) return false;
    *product = q.next() ? std::optional<double>(q.value(0).toDouble()) : std::nullopt;
    return true;
}

bool writeSummary(QSqlDatabase db, const QString& projectId, const SummaryValues& values,
                  QString* error)
{
    QSqlQuery q(db);
    const QVariantList columns = totalValues(values) + figureValues(values);
    if (!runBound(q, kUpdateSummary, columns + QVariantList{textValue(projectId)}, error))
        return false;
    if (q.numRowsAffected() > 0) return true;
    QSqlQuery insert(db);
    return runBound(insert, kInsertSummary, QVariantList{textValue(projectId)} + columns, error);
}

bool setSummaryProduct(QSqlDatabase db, const QString& projectId, double product, QString* error)
{
    QSqlQuery q(db);
    return runBound(q, kSetSummaryProduct, {product, textValue(projectId)}, error);
}

} // namespace tervox::estimation

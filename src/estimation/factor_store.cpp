#include "factor_store.h"

#include "common/factor_defaults.h"
#include "common/numbers.h"
#include "sql_exec.h"
#include "store/database.h"

#include <QVariant>

namespace tervox::estimation {

namespace {

const QStringList kTechnicalColumns = {
    QStringLiteral("fmc_qv_distri_sys"),  QStringLiteral("fmc_qv_resp_adj"),
    QStringLiteral("fmc_qv_eue"),         QStringLiteral("fmc_qv_compl_proc"),
    QStringLiteral("fmc_qv_reuse_code"),  QStringLiteral("fmc_qv_easy_install"),
    QStringLiteral("fmc_qv_easy_use"),    QStringLiteral("fmc_qv_portable"),
    QStringLiteral("fmc_qv_easy_change"), QStringLiteral("fmc_qv_concurrent"),
    QStringLiteral("fmc_qv_secuirity"),   QStringLiteral("fmc_qv_third_parties"),
    QStringLiteral("fmc_qv_spl_training")};
const QStringList kEnvironmentalColumns = {
    QStringLiteral("fmc_qv_rup"),        QStringLiteral("fmc_qv_app_exp"),
    QStringLiteral("fmc_qv_ooe"),        QStringLiteral("fmc_qv_lac"),
    QStringLiteral("fmc_qv_motivation"), QStringLiteral("fmc_qv_stable_req"),
    QStringLiteral("fmc_qv_ptw"),        QStringLiteral("fmc_qv_dpl")};

QString tableOf(FactorKind kind)
{
    return kind == FactorKind::Technical ? QStringLiteral("tmcqv_tf") : QStringLiteral("tmcqv_ef");
}

int countOf(FactorKind kind)
{
    return kind == FactorKind::Technical ? kTechnicalFactors : kEnvironmentalFactors;
}

// Column names of factor n's description and weight in tmcqv_ucwts.
QString descriptionColumn(FactorKind kind, int n)
{
    return (kind == FactorKind::Technical ? QStringLiteral("ucwts_tf%1")
                                          : QStringLiteral("ucwts_ef%1"))
        .arg(n);
}
QString weightColumn(FactorKind kind, int n)
{
    return (kind == FactorKind::Technical ? QStringLiteral("ucwts_tw%1")
                                          : QStringLiteral("ucwts_ew%1"))
        .arg(n);
}

// The column names below are fixed texts of this file; only values are bound.
QString selectRatings(FactorKind kind)
{
    return QStringLiteral("SELECT rowkey, %1 FROM %2 WHERE fmc_qv_project_id = ? ORDER BY rowkey "
                          "LIMIT 1")
        .arg(ratingColumns(kind).join(QStringLiteral(", ")), tableOf(kind));
}

QString updateRatings(FactorKind kind)
{
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowkey = ?")
        .arg(tableOf(kind), ratingColumns(kind).join(QStringLiteral(" = ?, ")));
}

QString insertRatings(FactorKind kind)
{
    const QStringList marks(countOf(kind) + 1, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (fmc_qv_project_id, %2) VALUES (%3)")
        .arg(tableOf(kind), ratingColumns(kind).join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

QString selectWeights()
{
    QStringList columns;
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental})
        for (int n = 1; n <= countOf(kind); ++n)
            columns << descriptionColumn(kind, n) << weightColumn(kind, n);
    return QStringLiteral("SELECT %1 FROM tmcqv_ucwts ORDER BY rowkey LIMIT 1")
        .arg(columns.join(QStringLiteral(", ")));
}

const QString kUpdateFactor = QStringLiteral(
    "UPDATE tmcqv_ucwts SET %1 = ?, %2 = ? WHERE rowkey = (SELECT MIN(rowkey) FROM tmcqv_ucwts)");

// Both kinds' descriptions and weights from the first row.
bool readAllWeights(QSqlDatabase db, std::optional<FactorWeights> out[2], QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, selectWeights(), {}, error)) return false;
    out[0] = out[1] = std::nullopt;
    if (!q.next()) return true;
    int column = 0;
    for (int k = 0; k < 2; ++k) {
        FactorWeights w;
        for (int n = 1; n <= countOf(k == 0 ? FactorKind::Technical : FactorKind::Environmental);
             ++n) {
            w.descriptions << q.value(column++).toString();
            w.weights << textOf(q.value(column++).toDouble());
        }
        out[k] = w;
    }
    return true;
}

} // namespace

QStringList factorIds(FactorKind kind)
{
    QStringList ids;
    const QChar letter = kind == FactorKind::Technical ? u'T' : u'E';
    for (int n = 1; n <= countOf(kind); ++n)
        ids << QString(letter) + QString::number(n);
    return ids;
}

const QStringList& ratingColumns(FactorKind kind)
{
    return kind == FactorKind::Technical ? kTechnicalColumns : kEnvironmentalColumns;
}

bool readFactorWeights(QSqlDatabase db, FactorKind kind, std::optional<FactorWeights>* weights,
                       QString* error)
{
    std::optional<FactorWeights> both[2];
    if (!readAllWeights(db, both, error)) return false;
    *weights = both[kind == FactorKind::Technical ? 0 : 1];
    return true;
}

FactorWeights defaultFactorWeights(FactorKind kind)
{
    FactorWeights w;
    auto add = [&w](const auto& defaults) {
        for (const FactorDefault& f : defaults) {
            w.descriptions << QString::fromUtf8(f.description);
            w.weights << textOf(f.weight);
        }
    };
    if (kind == FactorKind::Technical)
        add(kTechnicalDefaults);
    else
        add(kEnvironmentalDefaults);
    return w;
}

bool readRatings(QSqlDatabase db, FactorKind kind, const QString& projectId,
                 std::optional<QStringList>* ratings, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, selectRatings(kind), {textValue(projectId)}, error)) return false;
    *ratings = std::nullopt;
    if (!q.next()) return true;
    QStringList texts;
    for (int i = 1; i <= countOf(kind); ++i)
        texts << textOf(q.value(i).toDouble());
    *ratings = texts;
    return true;
}

bool writeRatings(QSqlDatabase db, FactorKind kind, const QString& projectId,
                  const QStringList& ratings, QString* error)
{
    QVariantList values;
    for (const QString& r : ratings)
        values << valueOf(r);
    QSqlQuery find(db);
    if (!runBound(find, selectRatings(kind), {textValue(projectId)}, error)) return false;
    QSqlQuery write(db);
    if (find.next()) {
        return runBound(write, updateRatings(kind), values + QVariantList{find.value(0)}, error);
    }
    return runBound(write, insertRatings(kind), QVariantList{textValue(projectId)} + values, error);
}

bool listFactorRows(QSqlDatabase db, QList<FactorRow>* rows, QString* error)
{
    std::optional<FactorWeights> both[2];
    if (!readAllWeights(db, both, error)) return false;
    rows->clear();
    for (int k = 0; k < 2; ++k) {
        if (!both[k]) continue;
        const QStringList ids =
            factorIds(k == 0 ? FactorKind::Technical : FactorKind::Environmental);
        for (int i = 0; i < ids.size(); ++i)
            rows->append({ids.at(i), both[k]->descriptions.at(i), both[k]->weights.at(i)});
    }
    return true;
}

bool updateFactor(QSqlDatabase db, const QString& id, const QString& description, double weight,
                  QString* error)
{
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental}) {
        const qsizetype at = factorIds(kind).indexOf(id);
        if (at < 0) continue;
        const int n = int(at) + 1;
        QSqlQuery q(db);
        return runBound(q, kUpdateFactor.arg(descriptionColumn(kind, n), weightColumn(kind, n)),
                        {textValue(description), weight}, error);
    }
    return true;
}

} // namespace tervox::estimation

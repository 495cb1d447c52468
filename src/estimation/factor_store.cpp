/*
 * Reads and writes factor ratings per project and the one row of factor descriptions and weights,
 * building each SQL text from fixed column lists and binding every value. Ratings live in one
 * table per kind, addressed by project id, and the row with the lowest rowkey is the one read and
 * updated; writeRatings looks that row up and updates it, or inserts one when none exists, then
 * announces the change. Both kinds' descriptions and weights come from one SELECT that
 * readAllWeights splits back into two lists, so the column order built and the order read must
 * stay the same.
 */
#include "factor_store.h"

#include "common/factor_defaults.h"
#include "common/numbers.h"
#include "stored_text.h"
#include "store/news.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QVariant>
#include <array>

namespace tervox::estimation {

namespace {

// Entry i holds factor i + 1's rating, and the list's length must equal countOf for the kind,
// because insertRatings counts its placeholders by countOf.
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
    // Column 0 is rowkey, so ratings start at column 1; ORDER BY rowkey LIMIT 1 makes the lowest
    // rowkey the project's row when there are several.
    return QStringLiteral("SELECT rowkey, %1 FROM %2 WHERE fmc_qv_project_id = ? ORDER BY rowkey "
                          "LIMIT 1")
        .arg(ratingColumns(kind).join(QStringLiteral(", ")), tableOf(kind));
}

QString updateRatings(FactorKind kind)
{
    // The join puts " = ?, " between columns and the template adds the last " = ?", e.g. columns
    // a, b give "UPDATE t SET a = ?, b = ? WHERE rowkey = ?"; values bind in column order, then
    // the rowkey.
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
    // Columns alternate description and weight for each factor, all technical factors before the
    // environmental ones; readAllWeights consumes them in exactly this order.
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental})
        for (int n = 1; n <= countOf(kind); ++n)
            columns << descriptionColumn(kind, n) << weightColumn(kind, n);
    return QStringLiteral("SELECT %1 FROM tmcqv_ucwts ORDER BY rowkey LIMIT 1")
        .arg(columns.join(QStringLiteral(", ")));
}

// Updates the lowest rowkey, the same row that the ORDER BY rowkey LIMIT 1 reads return.
const QString kUpdateFactor = QStringLiteral(
    "UPDATE tmcqv_ucwts SET %1 = ?, %2 = ? WHERE rowkey = (SELECT MIN(rowkey) FROM tmcqv_ucwts)");

using BothWeights = std::array<std::optional<FactorWeights>, 2>;

// Both kinds' descriptions and weights from the first row.
Result<BothWeights> readAllWeights(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, selectWeights());
    if (!q) return q.failure();
    BothWeights out;
    // No row leaves both kinds empty rather than failing.
    if (!q->next()) return out;
    int column = 0;
    for (int k = 0; k < 2; ++k) {
        FactorWeights w;
        for (int n = 1; n <= countOf(k == 0 ? FactorKind::Technical : FactorKind::Environmental);
             ++n) {
            w.descriptions << q->value(column++).toString();
            w.weights << textOf(q->value(column++).toDouble());
        }
        out[k] = w;
    }
    return out;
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

Result<std::optional<FactorWeights>> readFactorWeights(const QSqlDatabase& db, FactorKind kind)
{
    const Result<BothWeights> both = readAllWeights(db);
    if (!both) return both.failure();
    return (*both)[kind == FactorKind::Technical ? 0 : 1];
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

Result<std::optional<QStringList>> readRatings(const QSqlDatabase& db, FactorKind kind,
                                               const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, selectRatings(kind), {textValue(projectId)});
    if (!q) return q.failure();
    if (!q->next()) return std::optional<QStringList>();
    QStringList texts;
    for (int i = 1; i <= countOf(kind); ++i)
        texts << textOf(q->value(i).toDouble());
    return std::optional<QStringList>(texts);
}

Result<> writeRatings(const QSqlDatabase& db, FactorKind kind, const QString& projectId,
                      const QStringList& ratings)
{
    QVariantList values;
    for (const QString& r : ratings)
        values << valueOf(r);
    Result<QSqlQuery> find = runSql(db, selectRatings(kind), {textValue(projectId)});
    if (!find) return find.failure();
    const Result<QSqlQuery> write =
        find->next() ? runSql(db, updateRatings(kind), values + QVariantList{find->value(0)})
                     : runSql(db, insertRatings(kind), QVariantList{textValue(projectId)} + values);
    if (!write) return write.failure();
    return announce(db, DataTopic::Ratings, projectId);
}

Result<QList<FactorRow>> listFactorRows(const QSqlDatabase& db)
{
    const Result<BothWeights> both = readAllWeights(db);
    if (!both) return both.failure();
    QList<FactorRow> rows;
    for (int k = 0; k < 2; ++k) {
        if (!(*both)[k]) continue;
        const FactorWeights& w = *(*both)[k];
        const QStringList ids =
            factorIds(k == 0 ? FactorKind::Technical : FactorKind::Environmental);
        for (int i = 0; i < ids.size(); ++i)
            rows.append({ids.at(i), w.descriptions.at(i), w.weights.at(i)});
    }
    return rows;
}

Result<> updateFactor(const QSqlDatabase& db, const QString& id, const QString& description,
                      double weight)
{
    for (FactorKind kind : {FactorKind::Technical, FactorKind::Environmental}) {
        // The id must match exactly, e.g. "E3" is found at index 2 of the environmental ids,
        // giving n = 3 and the columns ucwts_ef3 and ucwts_ew3.
        const qsizetype at = factorIds(kind).indexOf(id);
        if (at < 0) continue;
        const int n = int(at) + 1;
        // The update and its announcement run in one transact call, and a failed update returns
        // before anything is announced.
        return transact(db, [&]() -> Result<> {
            const Result<QSqlQuery> q =
                runSql(db, kUpdateFactor.arg(descriptionColumn(kind, n), weightColumn(kind, n)),
                       {textValue(description), weight});
            if (!q) return q.failure();
            return announce(db, DataTopic::Weights, id);
        });
    }
    // An id of neither kind returns success without touching the database.
    return {};
}

} // namespace tervox::estimation

/*
 * Computes the FPA Mark II size and person days of a project. fpa2Load scans the transactions
 * table into per-key counts and the ratings table into one factor per key. fpa2Compute applies the
 * weights, the factor and the productivity, and fpa2Write replaces the rows of the result table.
 * fpa2data chains these for one identifier, looks up the productivity itself and writes inside a
 * transaction. Project keys are compared through textKey, so matching happens in this code rather
 * than in SQL, and letter case is ignored.
 */
#include "fpa2.h"

#include "common/numbers.h"
#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace tervox {

namespace {

// The twenty ratings in the order they are added, and where each of the four
// groups ends (the running sum is held in single precision there).
const char* const kRatingColumns[kFpa2Ratings] = {"fmc_qv_data_comm",    "fmc_qv_distri_data_proc",
                                                  "fmc_qv_performance",  "fmc_qv_trans_rate",
                                                  "fmc_qv_config",       "fmc_qv_old",
                                                  "fmc_qv_eue",          "fmc_qv_ou",
                                                  "fmc_qv_complex_proc", "fmc_qv_reuse",
                                                  "fmc_qv_inst_ease",    "fmc_qv_ops_ease",
                                                  "fmc_qv_multi_sites",  "fmc_qv_facil_chng",
                                                  "fmc_qv_security",     "fmc_qv_docs",
                                                  "fmc_qv_third",        "fmc_qv_usr_defs",
                                                  "fmc_qv_other_apps",   "fmc_qv_trg_needs"};
// Exclusive end indices into kRatingColumns: the first group is ratings 0 to 13, then two ratings
// per group. fpa2Tcaf narrows the running sum to float only at these points, so changing them can
// change the last digit of the factor.
const int kRatingGroupEnds[] = {14, 16, 18, 20};

// Used as the factor when a project has no ratings row, and as the divisor when its productivity
// reads as 0.
constexpr float kDefaultFactor = 0.65f;

// Gives fmc_qv_etr1 to fmc_qv_etr10 joined by commas. In kSelectTransactions they become result
// columns 1 to kFpa2EntityColumns, with idets and odets in the two columns after them.
QString entityColumns()
{
    QStringList names;
    for (int i = 1; i <= kFpa2EntityColumns; ++i)
        names << QStringLiteral("fmc_qv_etr%1").arg(i);
    return names.join(u',');
}

QString ratingColumns()
{
    return fpa2RatingColumnNames().join(u',');
}

// Column 0 is the project identifier. fpa2Load reads the element counts at kFpa2EntityColumns + 1
// and + 2, so the column order here must match those offsets.
const QString kSelectTransactions = QStringLiteral(
    "SELECT fmc_qv_proj_id, %1, fmc_qv_idets, fmc_qv_odets FROM tmcqv_fpamk2 ORDER BY rowkey");
// Ratings are single digits or empty. Such a row comes summed by the engine,
// one value to read instead of twenty (the sum of whole ratings is exact, in
// single precision too); any other row is read again cell by cell.
QString ratingSum()
{
    // The CASE has no ELSE, so a single rating that is neither empty nor one digit makes the whole
    // sum Null, and that tells fpa2Load to fetch the cells of that row. Example: '3', Null and ''
    // with every other rating '0' give 3, while a '2.5' anywhere gives Null.
    QStringList simple, terms;
    for (const QString& c : fpa2RatingColumnNames()) {
        simple << QStringLiteral("(COALESCE(%1, '') = '' OR (LENGTH(%1) = 1 AND %1 BETWEEN '0' AND "
                                 "'9'))")
                      .arg(c);
        terms << QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN 0 ELSE CAST(%1 AS INTEGER) "
                                "END")
                     .arg(c);
    }
    return QStringLiteral("CASE WHEN %1 THEN %2 END")
        .arg(simple.join(QStringLiteral(" AND ")), terms.join(QStringLiteral(" + ")));
}

// Columns are 0 the project identifier, 1 the rowkey used to fetch the row again, and 2 the
// engine's sum from ratingSum() or Null.
const QString kSelectRatings =
    QStringLiteral("SELECT fmc_qv_projectid, rowkey, %1 FROM tmcqv_tcaf ORDER BY rowkey");
const QString kSelectRatingRow = QStringLiteral("SELECT %1 FROM tmcqv_tcaf WHERE rowkey = ?");
const QString kSelectProductivity =
    QStringLiteral("SELECT fmc_qv_project_id, fmc_qv_productivity FROM project ORDER BY rowkey");
// Empties the whole result table, which then holds only the project computed last.
const QString kDeleteResult = QStringLiteral("DELETE FROM Report_fpa2");
const QString kInsertResult = QStringLiteral(
    "INSERT INTO Report_fpa2 (fmc_qv_projid, fmc_qv_etrs, fmc_qv_idets, fmc_qv_odets, "
    "fmc_qv_prod, fmc_qv_tcaf, fmc_qv_fpi, fmc_qv_pd) VALUES (?,?,?,?,?,?,?,?)");

// Leading number of a cell's text; Null reads as 0.
double cellValue(const QVariant& cell)
{
    if (cell.isNull()) return 0.0;
    // Text is read through valueOf for its leading number; other types convert directly.
    if (cell.typeId() == QMetaType::QString) return valueOf(cell.toString());
    return cell.toDouble();
}

// The factor of the ratings' sum, held in single precision.
float tcafOfSum(float sum)
{
    // Computed in double from the float sum, narrowed to float, then rounded to three decimals
    // from that float's exact double value. Example: a sum of 20 gives 0.65 + 0.1 = 0.75.
    const float factor = static_cast<float>(0.65 + 0.005 * static_cast<double>(sum));
    return static_cast<float>(roundHalfEven(static_cast<double>(factor), 3));
}

} // namespace

QStringList fpa2RatingColumnNames()
{
    QStringList names;
    for (const char* name : kRatingColumns)
        names << QString::fromLatin1(name);
    return names;
}

QString textKey(const QVariant& id)
{
    if (id.isNull()) return {};
    // Keys are upper-cased, so identifiers that differ only in letter case fall together.
    const QString key = id.toString().toUpper();
    // An empty identifier is still a key (it matches empty identifiers).
    return key.isNull() ? QStringLiteral("") : key;
}

bool fpa2CellHoldsValue(const QVariant& cell)
{
    if (cell.isNull()) return false;
    if (cell.typeId() == QMetaType::QString) {
        const QString text = cell.toString();
        if (text.isEmpty()) return false;
        // Text that isNumeric accepts and that reads as 0 does not count. Any other non-empty text
        // counts, even when it is not a number.
        return !(isNumeric(text) && valueOf(text) == 0.0);
    }
    return cell.toDouble() != 0.0;
}

void fpa2AddTransaction(Fpa2Counts& counts, const QVariantList& entities, const QVariant& idets,
                        const QVariant& odets)
{
    // Entity cells are counted, not added: a cell holding 7 counts as one reference.
    for (const QVariant& cell : entities)
        if (fpa2CellHoldsValue(cell)) ++counts.etrs;
    // Each element count adds its leading number rounded to a whole; Null adds 0.
    counts.idets += roundWhole(cellValue(idets));
    counts.odets += roundWhole(cellValue(odets));
}

float fpa2Tcaf(const std::optional<QVariantList>& ratings)
{
    // nullopt means there is no ratings row. An empty list instead sums to 0 and gets the factor
    // of a zero sum.
    if (!ratings) return kDefaultFactor;
    float sum = 0.0f;
    int next = 0;
    for (int end : kRatingGroupEnds) {
        // Each group is added in double, starting from the float carried so far, and is narrowed
        // once at the group's end. A list shorter than twenty ends early, and the later groups add
        // nothing. Example: twenty ratings of 1 carry 14, 16, 18 and 20, which gives a factor of
        // 0.75.
        double group = sum;
        for (; next < end && next < ratings->size(); ++next)
            group += cellValue(ratings->at(next));
        sum = static_cast<float>(group);
    }
    return tcafOfSum(sum);
}

float fpa2Productivity(const QVariant& productivity)
{
    const float p = static_cast<float>(cellValue(productivity));
    // Only a value of exactly zero after narrowing falls back to the default; Null counts as zero
    // here. Any other value is divided by as read.
    return p == 0.0f ? kDefaultFactor : p;
}

float Fpa2Inputs::tcafOf(const QString& key) const
{
    const float* rated = tcaf.find(key);
    // A key with no ratings row read for it is absent from tcaf and gets the default factor.
    return rated ? *rated : kDefaultFactor;
}

Fpa2Result fpa2Compute(const QString& projid, const Fpa2Counts& counts,
                       const QVariant& productivity, float tcaf)
{
    Fpa2Result r;
    r.projid = projid;
    r.counts = counts;
    r.prod = productivity;
    r.tcaf = tcaf;
    // Mark II weights are 1.66 per entity reference, 0.58 per input element and 0.26 per output
    // element. Example: 10, 20 and 5 give 16.6 + 11.6 + 1.3 = 29.5. With a factor of 0.75 the size
    // is 22.125, and with a Null productivity (0.65) that is about 34.04 person days.
    const double unadjusted = 1.66 * static_cast<double>(counts.etrs) +
                              0.58 * static_cast<double>(counts.idets) +
                              0.26 * static_cast<double>(counts.odets);
    r.fpi = static_cast<float>(static_cast<double>(r.tcaf) * unadjusted);
    // The quotient is narrowed to float before it is rounded to two decimals, so the stored days
    // follow single precision.
    const float quotient = static_cast<float>(static_cast<double>(r.fpi) /
                                              static_cast<double>(fpa2Productivity(productivity)));
    r.pd = roundHalfEven(static_cast<double>(quotient), 2);
    return r;
}

QString fpa2Load(QSqlDatabase db, Fpa2Inputs* inputs, const QString& onlyKey)
{
    QString error;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // run() may leave the error empty; the engine's last error is returned then.
    if (!q.prepare(kSelectTransactions.arg(entityColumns())) || !run(q, &error))
        return error.isEmpty() ? q.lastError().text() : error;
    QVariantList entities;
    entities.reserve(kFpa2EntityColumns);
    while (q.next()) {
        const QString key = textKey(q.value(0));
        // Rows with a Null identifier are skipped. When onlyKey is set, only that key is
        // collected.
        if (key.isNull() || (!onlyKey.isNull() && key != onlyKey)) continue;
        entities.clear();
        for (int i = 1; i <= kFpa2EntityColumns; ++i)
            entities << q.value(i);
        // counts[key] gathers every transaction of the key, across any number of rows.
        fpa2AddTransaction(inputs->counts[key], entities, q.value(kFpa2EntityColumns + 1),
                           q.value(kFpa2EntityColumns + 2));
    }
    // The same forward-only query object is reused for the ratings table once the transactions are
    // read.
    if (!q.prepare(kSelectRatings.arg(ratingSum())) || !run(q, &error))
        return error.isEmpty() ? q.lastError().text() : error;
    QSqlQuery row(db);
    bool rowPrepared = false;
    QVariantList ratings;
    ratings.reserve(kFpa2Ratings);
    while (q.next()) {
        const QString key = textKey(q.value(0));
        if (key.isNull() || (!onlyKey.isNull() && key != onlyKey)) continue;
        // Later rows of a key that already has a factor are ignored, so the factor comes from its
        // first row in rowkey order.
        if (inputs->tcaf.find(key)) continue; // the first row counts
        // A non-Null sum means every rating was empty or one digit. The whole-number total is then
        // exact and needs no second read.
        if (const QVariant sum = q.value(2); !sum.isNull()) {
            inputs->tcaf[key] = tcafOfSum(static_cast<float>(sum.toLongLong()));
            continue;
        }
        // The per-row query is prepared the first time a row needs its cells, and never if no row
        // does.
        if (!rowPrepared && !row.prepare(kSelectRatingRow.arg(ratingColumns())))
            return row.lastError().text();
        rowPrepared = true;
        // Binds the rowkey from column 1. The row.finish() call below releases the result so the
        // prepared query can run again for the next such row.
        row.addBindValue(q.value(1));
        // A rowkey that returns no row counts as a failure, and loading stops at the first one.
        if (!run(row, &error) || !row.next())
            return error.isEmpty() ? row.lastError().text() : error;
        ratings.clear();
        for (int i = 0; i < kFpa2Ratings; ++i)
            ratings << row.value(i);
        row.finish();
        // Reading the cells one by one lets fpa2Tcaf take the leading numbers of texts that the
        // engine's sum rejects.
        inputs->tcaf[key] = fpa2Tcaf(ratings);
    }
    return {};
}

QString fpa2Write(QSqlDatabase db, const Fpa2Result& result)
{
    QString error;
    // The deletion comes before the insert, so the table ends up holding only this row.
    if (!run(db, kDeleteResult, &error)) return error;
    QSqlQuery q(db);
    if (!q.prepare(kInsertResult)) return q.lastError().text();
    q.addBindValue(result.projid);
    q.addBindValue(result.counts.etrs);
    q.addBindValue(result.counts.idets);
    q.addBindValue(result.counts.odets);
    // prod keeps the productivity as stored, not the 0.65 divisor that fpa2Compute may have used.
    q.addBindValue(result.prod);
    q.addBindValue(static_cast<double>(result.tcaf));
    q.addBindValue(static_cast<double>(result.fpi));
    q.addBindValue(result.pd);
    // The outcome of the insert is reported only through error.
    run(q, &error);
    return error;
}

QString fpa2data(QSqlDatabase db, const QString& id, Fpa2Result* result)
{
    // Loading only this key keeps the scans from building counts for other projects.
    const QString key = textKey(id);
    Fpa2Inputs inputs;
    QString error = fpa2Load(db, &inputs, key);
    if (!error.isEmpty()) return error;

    // The productivity of the first project row with this identifier.
    QVariant productivity;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(kSelectProductivity) || !run(q, &error))
        return error.isEmpty() ? q.lastError().text() : error;
    // Identifiers are matched with textKey here rather than in SQL. The scan stops at the first
    // match in rowkey order; with no match, productivity stays Null and 0.65 is used as the
    // divisor.
    while (q.next()) {
        if (textKey(q.value(0)) == key) {
            productivity = q.value(1);
            break;
        }
    }
    // The project query's result is released before the write begins.
    q.finish();

    const Fpa2Counts* counts = inputs.counts.find(key);
    // A project with no transactions is computed from zero counts, which gives size 0 and 0 person
    // days. The row keeps id as given, not its upper-cased key.
    const Fpa2Result row =
        fpa2Compute(id, counts ? *counts : Fpa2Counts(), productivity, inputs.tcafOf(key));
    // A failing write skips the commit. result is set only when both the write and the commit
    // succeed.
    ScopedTransaction transaction(db);
    if (!transaction.begin(&error)) return error;
    error = fpa2Write(db, row);
    if (error.isEmpty()) transaction.commit(&error);
    if (error.isEmpty() && result) *result = row;
    return error;
}

} // namespace tervox

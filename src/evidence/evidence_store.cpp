/*
 * Reads and writes calibration evidence in the project database: each project's actual effort,
 * imported history rows, and the observations that join both. Every write runs inside transact,
 * returns its first failure, and ends with an announce for DataTopic::Evidence. Observations pair
 * each project that has an actual with its first project row and first use case summary row, then
 * append history rows. Both sources are filtered to positive size and effort and an optional
 * project type. History rows are matched by a key computed from the trimmed name at each write,
 * not read from storage.
 */
#include "evidence_store.h"

#include "common/numbers.h"
#include "store/news.h"
#include "store/project_directory.h"
#include "store/settings.h"
#include "store/sql.h"
#include "store/transaction.h"
#include "units.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace tervox::evidence {

namespace {

const QString kReadActual =
    QStringLiteral("SELECT fmc_qv_actual_days, fmc_qv_completed, fmc_qv_note FROM tmcqv_actuals "
                   "WHERE fmc_qv_project_id = ?");
const QString kDeleteActual =
    QStringLiteral("DELETE FROM tmcqv_actuals WHERE fmc_qv_project_id = ?");
const QString kInsertActual = QStringLiteral(
    "INSERT INTO tmcqv_actuals (fmc_qv_project_id, fmc_qv_actual_days, fmc_qv_completed, "
    "fmc_qv_note) VALUES (?, ?, ?, ?)");

// A project id may have several project rows; MIN(rowkey) picks one, so each actual yields a
// single row, in the order the actuals were inserted.
const QString kReadActuals = QStringLiteral(
    "SELECT p.fmc_qv_project_name, a.fmc_qv_actual_days, a.fmc_qv_completed, a.fmc_qv_note "
    "FROM tmcqv_actuals a JOIN project p ON p.rowkey = (SELECT MIN(rowkey) FROM project "
    "WHERE fmc_qv_project_id = a.fmc_qv_project_id) ORDER BY a.rowkey");

const QString kHistoryNames = QStringLiteral("SELECT rowkey, fmc_qv_name FROM tmcqv_history");
const QString kDeleteHistory = QStringLiteral("DELETE FROM tmcqv_history WHERE rowkey = ?");
const QString kInsertHistory = QStringLiteral(
    "INSERT INTO tmcqv_history (fmc_qv_name, fmc_qv_name_key, fmc_qv_project_type, fmc_qv_aucp, "
    "fmc_qv_actual_days, fmc_qv_completed) VALUES (?, ?, ?, ?, ?, ?)");
const QString kReadHistory = QStringLiteral(
    "SELECT fmc_qv_name, fmc_qv_project_type, fmc_qv_aucp, fmc_qv_actual_days, fmc_qv_completed "
    "FROM tmcqv_history ORDER BY rowkey");

// Each completed project once, with its first project row and first summary row.
const QString kCompletedProjects = QStringLiteral(
    "SELECT p.fmc_qv_project_id, p.fmc_qv_project_name, p.fmc_qv_project_type, r.AUCP, "
    "a.fmc_qv_actual_days FROM tmcqv_actuals a "
    "JOIN project p ON p.rowkey = (SELECT MIN(rowkey) FROM project "
    "WHERE fmc_qv_project_id = a.fmc_qv_project_id) "
    "JOIN Report_UseCase r ON r.rowkey = (SELECT MIN(rowkey) FROM Report_UseCase "
    "WHERE Project_Id = a.fmc_qv_project_id) "
    "ORDER BY a.rowkey");

// Invalid dates are stored as NULL; valid ones as ISO text, which dateOfValue parses back.
QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

QDate dateOfValue(const QVariant& value)
{
    return QDate::fromString(value.toString(), Qt::ISODate);
}

bool ofType(const QString& type, const QString& wanted)
{
    // An empty wanted type matches every project; otherwise both sides are trimmed and compared
    // ignoring case, so " Web " matches "web".
    return wanted.isEmpty() || type.trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString actualProblem(const Actual& actual)
{
    // The negated comparison also rejects NaN as well as zero and negative days.
    if (!(actual.days > 0)) return QStringLiteral("The actual effort must be above 0 person days.");
    if (actual.days > kMaxDays)
        return QStringLiteral("The actual effort must be at most %1 person days.")
            .arg(textOf(kMaxDays));
    // A completion date may be left out; only a given date is range-checked.
    if (actual.completed.isValid() &&
        (actual.completed < kEarliestCompletion || actual.completed > kLatestCompletion))
        return QStringLiteral("The completion date must lie between %1 and %2.")
            .arg(kEarliestCompletion.toString(Qt::ISODate),
                 kLatestCompletion.toString(Qt::ISODate));
    if (actual.note.size() > kMaxNoteLength)
        return QStringLiteral("The note must be at most %1 characters long.").arg(kMaxNoteLength);
    return {};
}

Result<std::optional<Actual>> readActual(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kReadActual, {projectId});
    if (!q) return q.failure();
    // A project without an actual gives an empty optional, not a failure.
    if (!q->next()) return std::optional<Actual>();
    return std::optional<Actual>(
        Actual{q->value(0).toDouble(), dateOfValue(q->value(1)), q->value(2).toString()});
}

Result<> storeActual(const QSqlDatabase& db, const QString& projectId, const Actual& actual)
{
    // Deleting before inserting keeps at most one actual per project through this function. The
    // insert runs only if the delete succeeded, and q carries whichever step failed.
    return transact(db, [&]() -> Result<> {
        Result<QSqlQuery> q = runSql(db, kDeleteActual, {projectId});
        if (q)
            q = runSql(db, kInsertActual,
                       {projectId, actual.days, dateValue(actual.completed),
                        actual.note.isNull() ? QStringLiteral("") : actual.note});
        if (!q) return q.failure();
        return announce(db, DataTopic::Evidence, projectId);
    });
}

Result<QList<NamedActual>> readActuals(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kReadActuals);
    if (!q) return q.failure();
    QList<NamedActual> actuals;
    while (q->next())
        actuals << NamedActual{
            q->value(0).toString(),
            {q->value(1).toDouble(), dateOfValue(q->value(2)), q->value(3).toString()}};
    return actuals;
}

Result<bool> clearActual(const QSqlDatabase& db, const QString& projectId)
{
    // The result says whether a row was removed; the announcement is made even when none was.
    return transact<bool>(db, [&]() -> Result<bool> {
        const Result<qint64> removed = changedRows(db, kDeleteActual, {projectId});
        if (!removed) return removed.failure();
        const Result<> told = announce(db, DataTopic::Evidence, projectId);
        if (!told) return told.failure();
        return *removed > 0;
    });
}

QString historyKey(const QString& name)
{
    // Trimming first means names differing only in outer spaces share one history entry.
    return projects::caseKey(name.trimmed());
}

namespace {

// The stored rows by the key of their names. Rows stored by an earlier
// version carry keys of another letter-case rule, so the key is taken from
// the name here rather than from the stored key.
Result<QMultiHash<QString, qint64>> storedHistoryKeys(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kHistoryNames);
    if (!q) return q.failure();
    QMultiHash<QString, qint64> keys;
    while (q->next())
        keys.insert(historyKey(q->value(1).toString()), q->value(0).toLongLong());
    return keys;
}

} // namespace

Result<HistoryStored> storeHistory(const QSqlDatabase& db, const QList<HistoryRow>& rows)
{
    // Of several rows of one name the last counts.
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < rows.size(); ++i)
        last.insert(historyKey(rows.at(i).name), i);
    return transact<HistoryStored>(db, [&]() -> Result<HistoryStored> {
        const Result<QMultiHash<QString, qint64>> stored = storedHistoryKeys(db);
        if (!stored) return stored.failure();
        // Both statements are prepared once and run once per stored row.
        Result<Statement> del = Statement::prepare(db, kDeleteHistory);
        if (!del) return del.failure();
        Result<Statement> ins = Statement::prepare(db, kInsertHistory);
        if (!ins) return ins.failure();
        HistoryStored counts;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const HistoryRow& r = rows.at(i);
            const QString key = historyKey(r.name);
            if (last.value(key) != i) continue;
            // Every stored row with this key is deleted before the insert and counted, so replaced
            // counts rows removed, not names. stored was read before any insert, so rows added in
            // this call are never deleted.
            for (auto it = stored->constFind(key); it != stored->cend() && it.key() == key; ++it) {
                const Result<> step = del->run({it.value()});
                if (!step) return step.failure();
                ++counts.replaced;
            }
            // The trimmed name goes in together with the key computed now.
            const Result<> step =
                ins->run({r.name.trimmed(), key, r.type.isNull() ? QStringLiteral("") : r.type,
                          r.aucp, r.days, dateValue(r.completed)});
            if (!step) return step.failure();
            ++counts.stored;
        }
        const Result<> told = announce(db, DataTopic::Evidence);
        if (!told) return told.failure();
        return counts;
    });
}

Result<QList<HistoryRow>> readHistory(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kReadHistory);
    if (!q) return q.failure();
    QList<HistoryRow> rows;
    while (q->next())
        rows << HistoryRow{q->value(0).toString(), q->value(1).toString(), q->value(2).toDouble(),
                           q->value(3).toDouble(), dateOfValue(q->value(4))};
    return rows;
}

Result<bool> deleteHistory(const QSqlDatabase& db, const QString& name)
{
    return transact<bool>(db, [&]() -> Result<bool> {
        const Result<QMultiHash<QString, qint64>> stored = storedHistoryKeys(db);
        if (!stored) return stored.failure();
        // Every stored row whose name has this key is removed; the result is true when at least
        // one existed.
        const QList<qint64> rows = stored->values(historyKey(name));
        for (const qint64 row : rows) {
            const Result<qint64> removed = changedRows(db, kDeleteHistory, {row});
            if (!removed) return removed.failure();
        }
        const Result<> told = announce(db, DataTopic::Evidence);
        if (!told) return told.failure();
        return !rows.isEmpty();
    });
}

Result<QList<Observation>> readObservations(const QSqlDatabase& db, const QString& type,
                                            const QString& exceptId)
{
    QList<Observation> observations;
    Result<QSqlQuery> q = runSql(db, kCompletedProjects);
    if (!q) return q.failure();
    while (q->next()) {
        // A null exceptId leaves no project out; otherwise that project's row is skipped.
        if (!exceptId.isNull() && q->value(0).toString() == exceptId) continue;
        const Observation o{q->value(1).toString(), q->value(2).toString(), q->value(3).toDouble(),
                            q->value(4).toDouble(), false};
        // Dropping rows without positive AUCP and days meets calibrate's requirement on its
        // observations.
        if (o.aucp > 0 && o.days > 0 && ofType(o.type, type)) observations << o;
    }
    const Result<QList<HistoryRow>> history = readHistory(db);
    if (!history) return history.failure();
    for (const HistoryRow& h : *history)
        if (h.aucp > 0 && h.days > 0 && ofType(h.type, type))
            observations << Observation{h.name, h.type, h.aucp, h.days, true};
    return observations;
}

Result<double> hoursPerDay(const QSqlDatabase& db)
{
    const Result<QString> text = settingValue(db, kSettingHoursPerDay, QString());
    if (!text) return text.failure();
    // Text that is not a number, or a value outside 1 to 24 hours, falls back to the default.
    if (!isNumeric(*text)) return kDefaultHoursPerDay;
    const double hours = valueOf(*text);
    return hours >= 1 && hours <= 24 ? hours : kDefaultHoursPerDay;
}

} // namespace tervox::evidence

/*
 * Reads and writes three sets of data: the holiday list, each project's schedule row, and the
 * activity template. Every query is one of the SQL text constants below. Each function returns the
 * first failure it meets. Every write runs inside transact and, once it has changed something,
 * calls announce for its topic before the transaction ends. A project's schedule row is the one
 * with the lowest rowkey for that project. storeEfforts creates that row when it is missing, while
 * saveSchedule only updates a row that already exists. Holidays are kept unique by their ISO date
 * text when added.
 */
#include "schedule_store.h"

#include "common/numbers.h"
#include "store/news.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <algorithm>

namespace tervox {

namespace {

// The rowkey order is the base order that the stable sort in listHolidays keeps for equal dates.
const QString kSelectHolidays =
    QStringLiteral("SELECT rowkey, fmc_qv_holiday, fmc_qv_holiday_desc FROM tmcqv_holidays "
                   "ORDER BY rowkey");
const QString kCountHoliday =
    QStringLiteral("SELECT count(*) FROM tmcqv_holidays WHERE fmc_qv_holiday = ?");
const QString kInsertHoliday = QStringLiteral(
    "INSERT INTO tmcqv_holidays (fmc_qv_holiday, fmc_qv_holiday_desc) VALUES (?, ?)");
const QString kDeleteHoliday = QStringLiteral("DELETE FROM tmcqv_holidays WHERE rowkey = ?");

// The effort columns in phase order.
const QString kEffortColumns = QStringLiteral(
    "fmc_qv_kickoff, fmc_qv_reqs, fmc_qv_design, fmc_qv_const, fmc_qv_test, fmc_qv_docs, "
    "fmc_qv_trg, fmc_qv_close");
// Result columns are rowkey at index 0, then the phase efforts from index 1, then analysts,
// programmers and start date; loadSchedule reads them by these positions.
const QString kSelectSchedule =
    QStringLiteral("SELECT rowkey, %1, fmc_qv_anals, fmc_qv_pgmrs, fmc_qv_prj_stdt FROM schedule "
                   "WHERE fmc_qv_project_id = ? ORDER BY rowkey")
        .arg(kEffortColumns);
// A project may have several rows; like kSelectSchedule this orders by rowkey, so both pick the
// same first row.
const QString kFirstScheduleKey =
    QStringLiteral("SELECT rowkey FROM schedule WHERE fmc_qv_project_id = ? ORDER BY rowkey");
const QString kInsertSchedule =
    QStringLiteral("INSERT INTO schedule (fmc_qv_project_id) VALUES (?)");
const QString kUpdateEfforts = QStringLiteral(
    "UPDATE schedule SET fmc_qv_kickoff = ?, fmc_qv_reqs = ?, fmc_qv_design = ?, "
    "fmc_qv_const = ?, fmc_qv_test = ?, fmc_qv_docs = ?, fmc_qv_trg = ?, fmc_qv_close = ? "
    "WHERE rowkey = ?");
// Parameter order is start date, the phase efforts, analysts, programmers, total and rowkey, which
// is the order of the list saveSchedule builds.
const QString kUpdateSchedule = QStringLiteral(
    "UPDATE schedule SET fmc_qv_prj_stdt = ?, fmc_qv_kickoff = ?, fmc_qv_reqs = ?, "
    "fmc_qv_design = ?, fmc_qv_const = ?, fmc_qv_test = ?, fmc_qv_docs = ?, fmc_qv_trg = ?, "
    "fmc_qv_close = ?, fmc_qv_anals = ?, fmc_qv_pgmrs = ?, fmc_qv_eff_pd = ? WHERE rowkey = ?");

const QString kSelectTemplate =
    QStringLiteral("SELECT fmc_qv_task, fmc_qv_percentage FROM tmcqv_sched_master ORDER BY rowkey");

// Only the first ten characters are parsed as yyyy-MM-dd, so a stored value with a time after the
// date still reads; null or unparseable text gives an invalid QDate.
QDate storedDate(const QVariant& v)
{
    if (v.isNull()) return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Efforts are widened to double in phase order, matching the placeholders of kUpdateEfforts and
// kUpdateSchedule.
QVariantList effortValues(const PhaseEfforts& efforts)
{
    QVariantList values;
    for (float e : efforts)
        values << static_cast<double>(e);
    return values;
}

// Row key of the project's schedule row, 0 when it has none.
Result<qint64> scheduleKey(const QSqlDatabase& db, const QString& projectId)
{
    const Result<QVariant> key = scalar(db, kFirstScheduleKey, {projectId});
    if (!key) return key.failure();
    // An invalid value, meaning no row was found, becomes 0, which storeEfforts and saveSchedule
    // treat as no schedule row.
    return key->isValid() ? key->toLongLong() : 0;
}

Result<bool> holidayStored(const QSqlDatabase& db, const QString& iso)
{
    // The match is on the exact ISO text that addHolidays writes.
    const Result<QVariant> count = scalar(db, kCountHoliday, {iso});
    if (!count) return count.failure();
    return count->toInt() > 0;
}

} // namespace

Result<QList<StoredHoliday>> listHolidays(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kSelectHolidays);
    if (!q) return q.failure();
    QList<StoredHoliday> list;
    while (q->next())
        list.append({q->value(0).toLongLong(), storedDate(q->value(1)), q->value(2).toString()});
    // Valid dates come first in date order and invalid ones go last; stability keeps rowkey order
    // among equal dates, so 3 Mar, invalid, 1 Mar sorts to 1 Mar, 3 Mar, invalid.
    std::stable_sort(list.begin(), list.end(), [](const StoredHoliday& a, const StoredHoliday& b) {
        if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
        return a.date < b.date;
    });
    return list;
}

Result<HolidaySet> loadHolidays(const QSqlDatabase& db)
{
    const Result<QList<StoredHoliday>> list = listHolidays(db);
    if (!list) return list.failure();
    HolidaySet set;
    for (const StoredHoliday& h : *list)
        set.add(h.date);
    return set;
}

Result<bool> addHoliday(const QSqlDatabase& db, const QDate& date)
{
    // The single-date form returns true only when the date was not stored already.
    const Result<int> added = addHolidays(db, {{date, QString()}});
    if (!added) return added.failure();
    return *added > 0;
}

Result<int> addHolidays(const QSqlDatabase& db, const QList<NewHoliday>& holidays)
{
    // The whole batch runs in one transaction. Each date is checked against rows inserted earlier
    // in the same loop, so a date listed twice is inserted once.
    return transact<int>(db, [&]() -> Result<int> {
        Result<Statement> insert = Statement::prepare(db, kInsertHoliday);
        if (!insert) return insert.failure();
        int added = 0;
        for (const NewHoliday& h : holidays) {
            const QString iso = h.date.toString(Qt::ISODate);
            const Result<bool> held = holidayStored(db, iso);
            if (!held) return held.failure();
            if (*held) continue;
            const Result<> r =
                insert->run({iso, h.description.isEmpty() ? nullText() : QVariant(h.description)});
            if (!r) return r.failure();
            ++added;
        }
        // Adding only dates already stored announces nothing.
        if (added > 0) {
            const Result<> told = announce(db, DataTopic::Holidays);
            if (!told) return told.failure();
        }
        return added;
    });
}

// The rows are read whole and compared as QDate values, so any stored text whose first ten
// characters give this date matches; invalid dates are skipped and each match is deleted by
// rowkey.
Result<int> deleteHolidaysOn(const QSqlDatabase& db, const QDate& date)
{
    return transact<int>(db, [&]() -> Result<int> {
        const Result<QList<StoredHoliday>> all = listHolidays(db);
        if (!all) return all.failure();
        int deleted = 0;
        for (const StoredHoliday& h : *all) {
            if (!h.date.isValid() || h.date != date) continue;
            const Result<QSqlQuery> q = runSql(db, kDeleteHoliday, {h.rowkey});
            if (!q) return q.failure();
            ++deleted;
        }
        if (deleted > 0) {
            const Result<> told = announce(db, DataTopic::Holidays);
            if (!told) return told.failure();
        }
        return deleted;
    });
}

QString estimatedEffortText(const QVariant& stored)
{
    // Null, non-numeric or negative values all show as "0"; for example -3 gives "0".
    if (stored.isNull()) return QStringLiteral("0");
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok && value >= 0 ? textOf(value) : QStringLiteral("0");
}

Result<std::optional<StoredSchedule>> loadSchedule(const QSqlDatabase& db, const QString& projectId)
{
    Result<QSqlQuery> q = runSql(db, kSelectSchedule, {projectId});
    if (!q) return q.failure();
    // A project without a schedule row gives an empty optional, not a failure.
    if (!q->next()) return std::optional<StoredSchedule>();
    StoredSchedule s;
    for (int i = 0; i < kPhaseCount; ++i)
        s.efforts[i] = q->value(1 + i).toFloat();
    s.analysts = q->value(1 + kPhaseCount).toDouble();
    s.programmers = q->value(2 + kPhaseCount).toDouble();
    s.startDate = storedDate(q->value(3 + kPhaseCount));
    return std::optional<StoredSchedule>(s);
}

Result<> storeEfforts(const QSqlDatabase& db, const QString& projectId, const PhaseEfforts& efforts)
{
    return transact(db, [&]() -> Result<> {
        Result<qint64> key = scheduleKey(db, projectId);
        if (!key) return key.failure();
        // The first store for a project inserts the row and then reads its key back.
        if (*key == 0) {
            const Result<QSqlQuery> insert = runSql(db, kInsertSchedule, {projectId});
            if (!insert) return insert.failure();
            key = scheduleKey(db, projectId);
            if (!key) return key.failure();
        }
        const Result<QSqlQuery> update =
            runSql(db, kUpdateEfforts, effortValues(efforts) + QVariantList{*key});
        if (!update) return update.failure();
        return announce(db, DataTopic::Schedule, projectId);
    });
}

Result<bool> saveSchedule(const QSqlDatabase& db, const QString& projectId, const ScheduleToSave& s)
{
    return transact<bool>(db, [&]() -> Result<bool> {
        const Result<qint64> key = scheduleKey(db, projectId);
        if (!key) return key.failure();
        // Without a schedule row nothing is written and false is returned, so the efforts must
        // have been stored through storeEfforts first.
        if (*key == 0) return false;
        // The total is what the field shows; a text that is no number is not a figure.
        const QVariant total =
            isNumeric(s.totalText) ? QVariant(valueOf(s.totalText)) : nullDouble();
        const Result<QSqlQuery> update = runSql(
            db, kUpdateSchedule,
            QVariantList{s.startDate.isValid() ? QVariant(s.startDate.toString(Qt::ISODate))
                                               : nullText()} +
                effortValues(s.efforts) + QVariantList{s.analysts, s.programmers, total, *key});
        if (!update) return update.failure();
        const Result<> told = announce(db, DataTopic::Schedule, projectId);
        if (!told) return told.failure();
        return true;
    });
}

// Template rows come in rowkey order, with the percentage kept as text.
Result<QList<TemplateRow>> loadActivityTemplate(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kSelectTemplate);
    if (!q) return q.failure();
    QList<TemplateRow> rows;
    while (q->next())
        rows.append({q->value(0).toString(), q->value(1).toString()});
    return rows;
}

} // namespace tervox

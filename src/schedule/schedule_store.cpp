#include "schedule_store.h"

#include "common/numbers.h"
#include "store/database.h"

#include <QSqlQuery>
#include <algorithm>

namespace tervox {

namespace {

const QString kSelectHolidays =
    QStringLiteral("SELECT rowkey, fmc_qv_holiday FROM tmcqv_holidays ORDER BY rowkey");
const QString kCountHoliday =
    QStringLiteral("SELECT count(*) FROM tmcqv_holidays WHERE fmc_qv_holiday = ?");
const QString kInsertHoliday =
    QStringLiteral("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES (?)");
const QString kDeleteHoliday = QStringLiteral("DELETE FROM tmcqv_holidays WHERE rowkey = ?");

const QString kProjectNames =
    QStringLiteral("SELECT fmc_qv_project_name FROM project WHERE fmc_qv_project_name IS NOT NULL "
                   "GROUP BY fmc_qv_project_name ORDER BY min(rowkey)");
const QString kProjectByName = QStringLiteral(
    "SELECT fmc_qv_project_id, fmc_qv_estime FROM project WHERE fmc_qv_project_name = ? "
    "ORDER BY rowkey");

// The effort columns in phase order.
const QString kEffortColumns = QStringLiteral(
    "fmc_qv_kickoff, fmc_qv_reqs, fmc_qv_design, fmc_qv_const, fmc_qv_test, fmc_qv_docs, "
    "fmc_qv_trg, fmc_qv_close");
const QString kSelectSchedule =
    QStringLiteral("SELECT rowkey, %1, fmc_qv_anals, fmc_qv_pgmrs, fmc_qv_prj_stdt FROM schedule "
                   "WHERE fmc_qv_project_id = ? ORDER BY rowkey")
        .arg(kEffortColumns);
const QString kFirstScheduleKey =
    QStringLiteral("SELECT rowkey FROM schedule WHERE fmc_qv_project_id = ? ORDER BY rowkey");
const QString kInsertSchedule =
    QStringLiteral("INSERT INTO schedule (fmc_qv_project_id) VALUES (?)");
const QString kUpdateEfforts = QStringLiteral(
    "UPDATE schedule SET fmc_qv_kickoff = ?, fmc_qv_reqs = ?, fmc_qv_design = ?, "
    "fmc_qv_const = ?, fmc_qv_test = ?, fmc_qv_docs = ?, fmc_qv_trg = ?, fmc_qv_close = ? "
    "WHERE rowkey = ?");
const QString kUpdateSchedule = QStringLiteral(
    "UPDATE schedule SET fmc_qv_prj_stdt = ?, fmc_qv_kickoff = ?, fmc_qv_reqs = ?, "
    "fmc_qv_design = ?, fmc_qv_const = ?, fmc_qv_test = ?, fmc_qv_docs = ?, fmc_qv_trg = ?, "
    "fmc_qv_close = ?, fmc_qv_anals = ?, fmc_qv_pgmrs = ?, fmc_qv_eff_pd = ? WHERE rowkey = ?");

const QString kSelectTemplate =
    QStringLiteral("SELECT fmc_qv_task, fmc_qv_percentage FROM tmcqv_sched_master ORDER BY rowkey");

QDate storedDate(const QVariant& v)
{
    if (v.isNull()) return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

void bindEfforts(QSqlQuery& q, const PhaseEfforts& efforts)
{
    for (float e : efforts)
        q.addBindValue(static_cast<double>(e));
}

// Row key of the project's schedule row, 0 when it has none, -1 on failure.
qint64 scheduleKey(QSqlDatabase db, const QString& projectId, QString* error)
{
    QSqlQuery q(db);
    q.prepare(kFirstScheduleKey);
    q.addBindValue(projectId);
    if (!run(q, error)) return -1;
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

QList<StoredHoliday> listHolidays(QSqlDatabase db, QString* error)
{
    QList<StoredHoliday> list;
    QSqlQuery q(db);
    q.setForwardOnly(true); // read once, front to back: no row cache
    q.prepare(kSelectHolidays);
    if (!run(q, error)) return list;
    while (q.next())
        list.append({q.value(0).toLongLong(), storedDate(q.value(1))});
    std::stable_sort(list.begin(), list.end(), [](const StoredHoliday& a, const StoredHoliday& b) {
        if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
        return a.date < b.date;
    });
    return list;
}

HolidaySet loadHolidays(QSqlDatabase db, QString* error)
{
    HolidaySet set;
    for (const StoredHoliday& h : listHolidays(db, error))
        set.add(h.date);
    return set;
}

AddHolidayResult addHoliday(QSqlDatabase db, const QDate& date, QString* error)
{
    const QString iso = date.toString(Qt::ISODate);
    ScopedTransaction tx(db);
    if (!tx.begin(error)) return AddHolidayResult::Failed;
    QSqlQuery count(db);
    count.prepare(kCountHoliday);
    count.addBindValue(iso);
    if (!run(count, error) || !count.next()) return AddHolidayResult::Failed;
    if (count.value(0).toInt() > 0) return AddHolidayResult::AlreadyStored;
    count.finish();
    QSqlQuery insert(db);
    insert.prepare(kInsertHoliday);
    insert.addBindValue(iso);
    if (!run(insert, error) || !tx.commit(error)) return AddHolidayResult::Failed;
    return AddHolidayResult::Added;
}

int deleteHolidaysOn(QSqlDatabase db, const QDate& date, QString* error)
{
    ScopedTransaction tx(db);
    if (!tx.begin(error)) return -1;
    QString readError;
    const QList<StoredHoliday> all = listHolidays(db, &readError);
    if (!readError.isEmpty()) {
        if (error) *error = readError;
        return -1;
    }
    int deleted = 0;
    QSqlQuery del(db);
    del.prepare(kDeleteHoliday);
    for (const StoredHoliday& h : all) {
        if (!h.date.isValid() || h.date != date) continue;
        del.bindValue(0, h.rowkey);
        if (!run(del, error)) return -1;
        ++deleted;
    }
    if (!tx.commit(error)) return -1;
    return deleted;
}

QStringList projectNames(QSqlDatabase db, QString* error)
{
    QStringList names;
    QSqlQuery q(db);
    q.prepare(kProjectNames);
    if (!run(q, error)) return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

std::optional<ProjectEffort> projectByName(QSqlDatabase db, const QString& name, QString* error)
{
    QSqlQuery q(db);
    q.prepare(kProjectByName);
    q.addBindValue(name);
    if (!run(q, error) || !q.next()) return std::nullopt;
    return ProjectEffort{q.value(0).toString(), q.value(1)};
}

QString estimatedEffortText(const QVariant& stored)
{
    if (stored.isNull()) return QStringLiteral("0");
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok && value >= 0 ? textOf(value) : QStringLiteral("0");
}

std::optional<StoredSchedule> loadSchedule(QSqlDatabase db, const QString& projectId,
                                           QString* error)
{
    QSqlQuery q(db);
    q.prepare(kSelectSchedule);
    q.addBindValue(projectId);
    if (!run(q, error) || !q.next()) return std::nullopt;
    StoredSchedule s;
    for (int i = 0; i < kPhaseCount; ++i)
        s.efforts[i] = q.value(1 + i).toFloat();
    s.analysts = q.value(1 + kPhaseCount).toDouble();
    s.programmers = q.value(2 + kPhaseCount).toDouble();
    s.startDate = storedDate(q.value(3 + kPhaseCount));
    return s;
}

QString storeEfforts(QSqlDatabase db, const QString& projectId, const PhaseEfforts& efforts)
{
    QString error;
    ScopedTransaction tx(db);
    if (!tx.begin(&error)) return error;
    qint64 key = scheduleKey(db, projectId, &error);
    if (key < 0) return error;
    if (key == 0) {
        QSqlQuery insert(db);
        insert.prepare(kInsertSchedule);
        insert.addBindValue(projectId);
        if (!run(insert, &error)) return error;
        key = insert.lastInsertId().toLongLong();
    }
    QSqlQuery update(db);
    update.prepare(kUpdateEfforts);
    bindEfforts(update, efforts);
    update.addBindValue(key);
    if (!run(update, &error)) return error;
    tx.commit(&error);
    return error;
}

bool saveSchedule(QSqlDatabase db, const QString& projectId, const ScheduleToSave& s,
                  QString* error)
{
    const qint64 key = scheduleKey(db, projectId, error);
    if (key <= 0) return false;
    QSqlQuery update(db);
    update.prepare(kUpdateSchedule);
    update.addBindValue(s.startDate.toString(Qt::ISODate));
    bindEfforts(update, s.efforts);
    update.addBindValue(s.analysts);
    update.addBindValue(s.programmers);
    // The total is what the field shows; a text that is no number is not a figure.
    update.addBindValue(isNumeric(s.totalText) ? QVariant(valueOf(s.totalText))
                                               : QVariant(QMetaType::fromType<double>()));
    update.addBindValue(key);
    return run(update, error);
}

QList<TemplateRow> loadActivityTemplate(QSqlDatabase db, QString* error)
{
    QList<TemplateRow> rows;
    QSqlQuery q(db);
    q.prepare(kSelectTemplate);
    if (!run(q, error)) return rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

} // namespace tervox

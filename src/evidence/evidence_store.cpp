#include "evidence_store.h"

#include "common/numbers.h"
#include "store/database.h"
#include "store/settings.h"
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

const QString kDeleteHistory =
    QStringLiteral("DELETE FROM tmcqv_history WHERE fmc_qv_name_key = ?");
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
    return wanted.isEmpty() || type.trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString actualProblem(const Actual& actual)
{
    if (!(actual.days > 0)) return QStringLiteral("The actual effort must be above 0 person days.");
    if (actual.days > kMaxDays)
        return QStringLiteral("The actual effort must be at most %1 person days.")
            .arg(textOf(kMaxDays));
    if (actual.completed.isValid() &&
        (actual.completed < kEarliestCompletion || actual.completed > kLatestCompletion))
        return QStringLiteral("The completion date must lie between %1 and %2.")
            .arg(kEarliestCompletion.toString(Qt::ISODate),
                 kLatestCompletion.toString(Qt::ISODate));
    if (actual.note.size() > kMaxNoteLength)
        return QStringLiteral("The note must be at most %1 characters long.").arg(kMaxNoteLength);
    return {};
}

bool readActual(QSqlDatabase db, const QString& projectId, std::optional<Actual>* actual,
                QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kReadActual, {projectId}, error)) return false;
    actual->reset();
    if (q.next())
        *actual = Actual{q.value(0).toDouble(), dateOfValue(q.value(1)), q.value(2).toString()};
    return true;
}

bool storeActual(QSqlDatabase db, const QString& projectId, const Actual& actual, QString* error)
{
    ScopedTransaction transaction(db);
    if (!transaction.begin(error)) return false;
    QSqlQuery del(db), ins(db);
    return runBound(del, kDeleteActual, {projectId}, error) &&
           runBound(ins, kInsertActual,
                    {projectId, actual.days, dateValue(actual.completed),
                     actual.note.isNull() ? QStringLiteral("") : actual.note},
                    error) &&
           transaction.commit(error);
}

bool clearActual(QSqlDatabase db, const QString& projectId, bool* removed, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kDeleteActual, {projectId}, error)) return false;
    *removed = q.numRowsAffected() > 0;
    return true;
}

QString historyKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

bool storeHistory(QSqlDatabase db, const QList<HistoryRow>& rows, int* stored, int* replaced,
                  QString* error)
{
    // Of several rows of one name the last counts.
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < rows.size(); ++i)
        last.insert(historyKey(rows.at(i).name), i);
    ScopedTransaction transaction(db);
    if (!transaction.begin(error)) return false;
    QSqlQuery del(db), ins(db);
    if (!prepareQuery(del, kDeleteHistory, error) || !prepareQuery(ins, kInsertHistory, error))
        return false;
    *stored = *replaced = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const HistoryRow& r = rows.at(i);
        const QString key = historyKey(r.name);
        if (last.value(key) != i) continue;
        del.addBindValue(key);
        if (!run(del, error)) return false;
        *replaced += del.numRowsAffected() > 0;
        for (const QVariant& v : {QVariant(r.name.trimmed()), QVariant(key),
                                  QVariant(r.type.isNull() ? QStringLiteral("") : r.type),
                                  QVariant(r.aucp), QVariant(r.days), dateValue(r.completed)})
            ins.addBindValue(v);
        if (!run(ins, error)) return false;
        ++*stored;
    }
    return transaction.commit(error);
}

bool readHistory(QSqlDatabase db, QList<HistoryRow>* rows, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kReadHistory, {}, error)) return false;
    rows->clear();
    while (q.next())
        *rows << HistoryRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                            q.value(3).toDouble(), dateOfValue(q.value(4))};
    return true;
}

bool deleteHistory(QSqlDatabase db, const QString& name, bool* removed, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kDeleteHistory, {historyKey(name)}, error)) return false;
    *removed = q.numRowsAffected() > 0;
    return true;
}

bool readObservations(QSqlDatabase db, const QString& type, QList<Observation>* observations,
                      QString* error, const QString& exceptId)
{
    observations->clear();
    QSqlQuery q(db);
    if (!runBound(q, kCompletedProjects, {}, error)) return false;
    while (q.next()) {
        if (!exceptId.isNull() && q.value(0).toString() == exceptId) continue;
        const Observation o{q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                            q.value(4).toDouble(), false};
        if (o.aucp > 0 && o.days > 0 && ofType(o.type, type)) *observations << o;
    }
    QList<HistoryRow> history;
    if (!readHistory(db, &history, error)) return false;
    for (const HistoryRow& h : history)
        if (h.aucp > 0 && h.days > 0 && ofType(h.type, type))
            *observations << Observation{h.name, h.type, h.aucp, h.days, true};
    return true;
}

double hoursPerDay(QSqlDatabase db, QString* error)
{
    const QString text = settingValue(db, kSettingHoursPerDay, QString(), error);
    if (!isNumeric(text)) return kDefaultHoursPerDay;
    const double hours = valueOf(text);
    return hours >= 1 && hours <= 24 ? hours : kDefaultHoursPerDay;
}

} // namespace tervox::evidence

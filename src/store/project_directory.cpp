/*
 * Reads and adds rows of the project table. Every list and lookup orders by rowkey, so "first"
 * means first registered. Letter case is matched in C++ through caseKey after the rows are
 * fetched, never in the SQL text. projectOf turns a row into a Project, column pulls one column as
 * texts, and distinct removes repeats. add inserts a row, marks the summary pending and then
 * announces Projects news, stopping at the first failure.
 */
#include "project_directory.h"

#include "news.h"
#include "sql.h"
#include "summary_pending.h"

#include <QSet>
#include <algorithm>

namespace tervox::projects {

namespace {

// projectOf reads these columns by position 0 to 8, so reordering them means changing projectOf
// too.
const QString kColumns = QStringLiteral(
    "rowkey, fmc_qv_project_id, fmc_qv_project_name, fmc_qv_project_type, fmc_et_est_tech, "
    "fmc_qv_project_start_date, fmc_qv_project_end_date, fmc_qv_estime, fmc_qv_productivity");
const QString kAll = QStringLiteral("SELECT %1 FROM project ORDER BY rowkey").arg(kColumns);
const QString kByName =
    QStringLiteral("SELECT %1 FROM project WHERE fmc_qv_project_name = ? ORDER BY rowkey LIMIT 1")
        .arg(kColumns);
const QString kById =
    QStringLiteral("SELECT %1 FROM project WHERE fmc_qv_project_id = ? ORDER BY rowkey LIMIT 1")
        .arg(kColumns);
const QString kNames = QStringLiteral("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
const QString kNamesOfTechnique = QStringLiteral(
    "SELECT fmc_qv_project_name FROM project WHERE fmc_et_est_tech = ? ORDER BY rowkey");
const QString kIds = QStringLiteral("SELECT fmc_qv_project_id FROM project ORDER BY rowkey");
const QString kInsert = QStringLiteral(
    "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_qv_project_type, "
    "fmc_qv_project_start_date, fmc_qv_project_end_date, fmc_et_est_tech) "
    "VALUES (?, ?, ?, ?, ?, ?)");

// Only the first ten characters are parsed, so a stored text with a time after the date still
// gives the date. A null column gives an invalid QDate.
QDate storedDate(const QVariant& v)
{
    if (v.isNull()) return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// An invalid date is bound as a typed null text, so the column gets NULL rather than an empty
// string.
QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : nullText();
}

Project projectOf(const QSqlQuery& q)
{
    Project p;
    p.rowkey = q.value(0).toLongLong();
    p.id = q.value(1).toString();
    p.name = q.value(2).toString();
    // name is empty both for a null column and for stored empty text; hasName is the only way to
    // tell them apart.
    p.hasName = !q.value(2).isNull();
    p.type = q.value(3).toString();
    p.technique = q.value(4).toString();
    p.start = storedDate(q.value(5));
    p.end = storedDate(q.value(6));
    p.estime = q.value(7);
    p.productivity = q.value(8);
    return p;
}

Result<std::optional<Project>> first(const QSqlDatabase& db, const QString& sql,
                                     const QString& value)
{
    Result<QSqlQuery> q = runSql(db, sql, {value});
    if (!q) return q.failure();
    if (!q->next()) return std::optional<Project>();
    return std::optional<Project>(projectOf(*q));
}

// The first column of every row, in order; a row's null value as a null text.
Result<QStringList> column(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    Result<QSqlQuery> q = runSql(db, sql, values);
    if (!q) return q.failure();
    QStringList texts;
    while (q->next())
        texts << (q->value(0).isNull() ? QString() : q->value(0).toString());
    return texts;
}

// Each name once, by its first appearance; nameless rows left out.
QStringList distinct(const QStringList& all, bool ignoringCase)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& n : all) {
        // For example, ["A", null, "a", "A"] gives ["A"] when case is ignored and ["A", "a"] when
        // it is not.
        if (n.isNull()) continue;
        const QString key = ignoringCase ? caseKey(n) : n;
        if (seen.contains(key)) continue;
        seen.insert(key);
        names << n;
    }
    return names;
}

Result<bool> anyEqual(const QSqlDatabase& db, const QString& sql, const QString& wanted,
                      bool trimStored)
{
    const Result<QStringList> stored = column(db, sql, {});
    if (!stored) return stored.failure();
    // Every stored value is fetched and compared in the program. trimStored trims only the stored
    // side, never `wanted`, so a stored " Alpha " matches "ALPHA" only when trimming is on.
    return std::any_of(stored->cbegin(), stored->cend(), [&](const QString& s) {
        return sameIgnoringCase(trimStored ? s.trimmed() : s, wanted);
    });
}

} // namespace

bool sameIgnoringCase(const QString& a, const QString& b)
{
    return caseKey(a) == caseKey(b);
}

QString caseKey(const QString& name)
{
    return name.toUpper();
}

Result<QStringList> names(const QSqlDatabase& db, Names rule)
{
    Result<QStringList> all = column(db, kNames, {});
    if (!all) return all;
    switch (rule) {
    case Names::AsRegistered:
        for (QString& n : *all)
            if (n.isNull()) n = QStringLiteral("");
        return all;
    case Names::Distinct:
        return distinct(*all, false);
    case Names::DistinctIgnoringCase:
        return distinct(*all, true);
    case Names::Alphabetical: {
        QStringList sorted = distinct(*all, false);
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            const QString x = caseKey(a);
            const QString y = caseKey(b);
            // Ties on caseKey are broken by raw comparison. For example, "ABC" comes before "abc"
            // because upper-case letters have lower code points, which keeps the order fixed.
            return x != y ? x < y : a < b;
        });
        return sorted;
    }
    }
    // Reached only for a value outside the enum; it returns the unfiltered list.
    return all;
}

Result<QStringList> namesOfTechnique(const QSqlDatabase& db, const QString& technique)
{
    Result<QStringList> all = column(db, kNamesOfTechnique, {technique});
    if (!all) return all;
    return distinct(*all, false);
}

Result<std::optional<Project>> byName(const QSqlDatabase& db, const QString& name)
{
    return first(db, kByName, name);
}

Result<std::optional<Project>> byNameIgnoringCase(const QSqlDatabase& db, const QString& name)
{
    // Rows are scanned in rowkey order and the first match wins. Rows with a null name are skipped
    // before comparing.
    Result<QSqlQuery> q = runSql(db, kAll);
    if (!q) return q.failure();
    while (q->next())
        if (!q->value(2).isNull() && sameIgnoringCase(q->value(2).toString(), name))
            return std::optional<Project>(projectOf(*q));
    return std::optional<Project>();
}

Result<std::optional<Project>> byId(const QSqlDatabase& db, const QString& id)
{
    return first(db, kById, id);
}

Result<QList<Project>> all(const QSqlDatabase& db)
{
    Result<QSqlQuery> q = runSql(db, kAll);
    if (!q) return q.failure();
    QList<Project> projects;
    while (q->next())
        projects.append(projectOf(*q));
    return projects;
}

Result<bool> idTaken(const QSqlDatabase& db, const QString& id)
{
    // Identifiers are compared as stored, without trimming, unlike names.
    return anyEqual(db, kIds, id, false);
}

Result<bool> nameTaken(const QSqlDatabase& db, const QString& name)
{
    return anyEqual(db, kNames, name, true);
}

Result<> add(const QSqlDatabase& db, const Project& p)
{
    const Result<QSqlQuery> q = runSql(
        db, kInsert, {p.id, p.name, p.type, dateValue(p.start), dateValue(p.end), p.technique});
    if (!q) return q.failure();
    // The summary gets the project's row when it is read next.
    if (const Result<> marked = markSummaryPending(db, p.id); !marked) return marked;
    return announce(db, DataTopic::Projects, p.id);
}

} // namespace tervox::projects

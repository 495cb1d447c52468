/*
 * Copies every row of this program's tables from one connection into another, and counts tables.
 * copyTables looks up each of the target's tables in the source by name without regard to case.
 * Then, inside one transact call on the target, it hands each table to copyOneTable, which matches
 * the columns, has copyTable empty the target table and refill it through batched multi-row
 * inserts, and recounts both sides. Row keys are synced last. countTables reads the same table
 * list, with a count(*) for each.
 */
#include "table_copy.h"

#include "store/schema.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QSqlRecord>
#include <QVariant>

namespace tervox {

namespace {

// Rows per insert: a few statements for many rows, within the engines'
// limits on bound values.
constexpr int kValuesPerInsert = 900;

// The name in `names` equal to `name` without regard to case, or empty.
QString findName(const QStringList& names, const QString& name)
{
    // The first match wins, and the spelling returned is the one in names, so the source is
    // queried by its own spelling of the table.
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

// This program's tables of the database, its version bookkeeping left out.
Result<QStringList> copiedTables(const QSqlDatabase& db)
{
    Result<QStringList> tables = tableNames(db);
    if (!tables) return tables;
    // The schema version table is dropped by name without regard to case, so it is neither counted
    // nor overwritten by a copy.
    tables->removeIf(
        [](const QString& t) { return t.compare(kSchemaVersionTable, Qt::CaseInsensitive) == 0; });
    tables->sort(Qt::CaseInsensitive);
    return tables;
}

Result<qint64> rowCount(const QSqlDatabase& db, const QString& table)
{
    const Result<QVariant> n =
        scalar(db, QStringLiteral("SELECT count(*) FROM ") + quotedName(db, table));
    if (!n) return n.failure();
    return n->toLongLong();
}

QString insertText(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                   int rows)
{
    // One placeholder group per row, with values bound in row order: three columns and two rows
    // give (?,?,?),(?,?,?).
    const QString one = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(quotedName(db, table), columns.join(u','), QStringList(rows, one).join(u','));
}

// Copies one table's rows; how many.
Result<qint64> copyTable(const QSqlDatabase& from, const QString& source, const QSqlDatabase& to,
                         const QString& table, const QStringList& columns,
                         const QStringList& sourceColumns)
{
    // The target table is emptied first, so afterwards it holds exactly the rows read from the
    // source.
    const Result<QSqlQuery> emptied =
        runSql(to, QStringLiteral("DELETE FROM ") + quotedName(to, table));
    if (!emptied) return emptied.failure();
    Result<QSqlQuery> read =
        runSql(from, QStringLiteral("SELECT %1 FROM %2")
                         .arg(sourceColumns.join(u','), quotedName(from, source)));
    if (!read) return read.failure();
    // Rows per statement keep the bound values near kValuesPerInsert. With 7 columns, 900 / 7 =
    // 128 rows, so 1000 rows become seven inserts of 128 and one of 104. Past 900 columns each
    // insert takes one row, and no columns at all still divides by 1.
    const int perInsert =
        std::max(1, kValuesPerInsert / int(std::max<qsizetype>(1, columns.size())));
    std::optional<Statement> full;
    QVariantList values;
    qint64 rows = 0;
    int pending = 0;
    auto flush = [&]() -> Result<> {
        if (pending == 0) return {};
        // Full batches reuse one statement, prepared on the first full batch; a shorter last batch
        // gets its own text for its row count.
        if (pending == perInsert && full) {
            const Result<> r = full->run(values);
            if (!r) return r;
        } else {
            Result<Statement> s = Statement::prepare(to, insertText(to, table, columns, pending));
            if (!s) return s.failure();
            const Result<> r = s->run(values);
            if (!r) return r;
            if (pending == perInsert) full = std::move(*s);
        }
        values.clear();
        pending = 0;
        return {};
    };
    while (read->next()) {
        for (int i = 0; i < columns.size(); ++i)
            values << read->value(i);
        ++rows;
        if (++pending == perInsert) {
            const Result<> r = flush();
            if (!r) return r.failure();
        }
    }
    // An error that ended the read loop is returned rather than taken as the end of the rows, so a
    // cut-short read does not pass as a complete copy.
    if (read->lastError().isValid()) return failureOf(read->lastError());
    const Result<> r = flush();
    if (!r) return r.failure();
    return rows;
}

// One table's rows into its namesake, by the columns both have; with
// `strict`, a column the source lacks fails the copy. The source and the copy
// must then hold as many rows as were copied.
Result<TableRows> copyOneTable(const QSqlDatabase& from, const QString& source,
                               const QSqlDatabase& to, const QString& table, bool strict)
{
    const QSqlRecord wanted = to.record(table);
    const QSqlRecord offered = from.record(source);
    QStringList columns;
    QStringList sourceColumns;
    QStringList missing;
    for (int i = 0; i < wanted.count(); ++i) {
        const QString column = wanted.fieldName(i);
        // QSqlRecord finds fields without regard to case. Target columns the source lacks are
        // collected, and source columns the target lacks are never read.
        const int at = offered.indexOf(column);
        if (at < 0) {
            missing << column;
            continue;
        }
        columns << quotedName(to, column);
        sourceColumns << quotedName(from, offered.fieldName(at));
    }
    if (strict && !missing.isEmpty())
        return Failure{QStringLiteral("the table %1 lacks the column(s) %2.")
                           .arg(table, missing.join(QStringLiteral(", ")))};
    const Result<qint64> rows = copyTable(from, source, to, table, columns, sourceColumns);
    if (!rows)
        return Failure{
            QStringLiteral("the table %1 could not be copied: %2").arg(table, rows.error()),
            rows.lostRace()};
    const Result<qint64> offeredRows = rowCount(from, source);
    if (!offeredRows) return offeredRows.failure();
    const Result<qint64> storedRows = rowCount(to, table);
    if (!storedRows) return storedRows.failure();
    // Both the source's count and the target's count must equal the number of rows read, so a
    // target left with more or fewer rows than were read fails the copy.
    if (*offeredRows != *rows || *storedRows != *rows)
        return Failure{QStringLiteral("the table %1 holds %2 rows, but %3 were copied.")
                           .arg(table)
                           .arg(*offeredRows)
                           .arg(*storedRows)};
    return TableRows{table, *rows};
}

} // namespace

Result<QList<TableRows>> countTables(const QSqlDatabase& db)
{
    const Result<QStringList> tables = copiedTables(db);
    if (!tables) return tables.failure();
    QList<TableRows> counts;
    for (const QString& t : *tables) {
        const Result<qint64> n = rowCount(db, t);
        if (!n) return n.failure();
        counts.append({t, *n});
    }
    return counts;
}

Result<QList<TableRows>> copyTables(const QSqlDatabase& from, const QSqlDatabase& to,
                                    Salvage salvage)
{
    const bool strict = salvage == Salvage::Strict;
    const Result<QStringList> sourceTables = copiedTables(from);
    if (!sourceTables) return sourceTables.failure();
    Result<QStringList> tables = copiedTables(to);
    if (!tables) return tables.failure();
    QStringList missingTables;
    for (const QString& table : std::as_const(*tables))
        if (findName(*sourceTables, table).isEmpty()) missingTables << table;
    // Lenient mode drops the tables the source lacks instead of failing, so those target tables
    // are not touched and keep the rows they hold.
    if (!strict) tables->removeIf([&](const QString& t) { return missingTables.contains(t); });
    if (!strict) missingTables.clear();
    if (missingTables.size() == 1)
        return Failure{QStringLiteral("the table %1 is missing.").arg(missingTables.first())};
    if (!missingTables.isEmpty())
        return Failure{QStringLiteral("the tables %1 are missing.")
                           .arg(missingTables.join(QStringLiteral(", ")))};

    // Tables go in case-insensitive name order, and the first table that fails ends the lambda
    // with its failure; no later table is copied.
    return transact<QList<TableRows>>(to, [&]() -> Result<QList<TableRows>> {
        QList<TableRows> copied;
        for (const QString& table : std::as_const(*tables)) {
            const Result<TableRows> rows =
                copyOneTable(from, findName(*sourceTables, table), to, table, strict);
            if (!rows) return rows.failure();
            copied.append(*rows);
        }
        // The rows came with their keys; new rows get keys after them.
        const Result<> synced = syncRowKeys(to, *tables);
        if (!synced) return synced.failure();
        return copied;
    });
}

} // namespace tervox

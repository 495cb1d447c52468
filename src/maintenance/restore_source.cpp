/*
 * Prepares and vets a database chosen as a restore source. copySource copies the file, and any
 * non-empty -wal or -journal companion, into a private temporary folder, then opens the copy once
 * for writing so its log is applied there and not in the source. checkSourceSizes refuses a source
 * whose projects, use cases per project, holidays or history rows exceed the program's limits.
 * checkSourceRows runs on the database built from the copy. It first refuses rows whose values
 * break the per-column rules, naming up to five. Then, through transact, it deletes rows of
 * missing projects and duplicate or dateless holidays, returning one line per kind of row removed.
 */
#include "restore_source.h"

#include "common/input_ranges.h"
#include "costing/costing_entry.h"
#include "estimation/sheet_checks.h"
#include "estimation/ucp.h"
#include "evidence/evidence_store.h"
#include "interchange/holiday_import.h"
#include "interchange/use_case_csv.h"
#include "project/project_register.h"
#include "store/connection.h"
#include "store/organisation.h"
#include "store/schema.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <sys/stat.h>

namespace tervox {

namespace {

// The absolute path with the platform's separators, as shown in messages.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// What a path that is not a regular file is, in words.
QString kindOf(const struct stat& st)
{
    // Character and block devices are both reported as a device.
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("a pipe");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
    return QStringLiteral("not a plain file");
}

// The file's bytes into `to`, read in pieces.
QString copyBytes(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    while (!in.atEnd()) {
        // Pieces of 1 MiB keep memory use flat however large the file is.
        const QByteArray piece = in.read(1 << 20);
        // An empty read counts as a failure only when the file reports an error; otherwise the
        // loop tests atEnd again.
        if (piece.isEmpty() && in.error() != QFileDevice::NoError) return in.errorString();
        if (out.write(piece) != piece.size()) return out.errorString();
    }
    // Flushing makes a late write error show up here instead of at close, where it would go
    // unreported.
    return out.flush() ? QString() : out.errorString();
}

// ---- sizes ----

struct SizeLimit {
    const char* table;
    const char* what; // in the message
    qint64 limit;
    const char* perGroup; // a column counted per value, or null for the whole table
};

// checkSourceSizes reads this table, and a table that is missing from the source is skipped. With
// perGroup set, the largest group is compared: "use cases in one project" is checked against the
// project with the most use cases.
const SizeLimit kSizeLimits[] = {
    {"project", "projects", kMaxProjects, nullptr},
    {"tmcqv_usecase_list", "use cases in one project", kMaxUseCasesPerProject, "fmc_qv_project_id"},
    {"tmcqv_holidays", "holidays", kMaxHolidays, nullptr},
    {"tmcqv_history", "history rows", kMaxHistoryRows, nullptr},
};

// ---- rows ----

enum class Rule { Text, NonBlank, Number, NotNegative, Whole, Rating, Effort, Date, Complexity };

struct ColumnRule {
    const char* table;
    const char* column;
    Rule rule;
    qint64 limit = 0; // the length of a text, the largest whole number
};

// Beyond this no field of Tervox holds a text.
constexpr qint64 kLongestText = 10'000;
// What an actor count box takes: three digits.
constexpr qint64 kLargestActorCount = 999;

// What the windows and the imports let be stored, column by column. Columns
// not named here hold a number or nothing when the schema says they hold a
// number, and a text of at most kLongestText characters otherwise.
const ColumnRule kColumnRules[] = {
    {"project", "fmc_qv_project_id", Rule::NonBlank, kProjectTextLength},
    {"project", "fmc_qv_project_name", Rule::NonBlank, kProjectTextLength},
    {"project", "fmc_qv_project_type", Rule::Text, kProjectTextLength},
    {"project", "fmc_et_est_tech", Rule::Text, kProjectTextLength},
    {"project", "fmc_qv_project_start_date", Rule::Date},
    {"project", "fmc_qv_project_end_date", Rule::Date},
    {"project", "fmc_qv_productivity", Rule::NotNegative},
    {"project", "fmc_qv_estime", Rule::Effort},
    {"project", "fmc_qv_pd_cost", Rule::NotNegative},
    {"tmcqv_usecase_list", "fmc_qv_use_module", Rule::NonBlank, estimation::kModuleLength},
    {"tmcqv_usecase_list", "fmc_qv_Usecase_Desc", Rule::NonBlank, interchange::kUseCaseNameLength},
    {"tmcqv_usecase_list", "fmc_qv_complexity", Rule::Complexity},
    {"tmcqv_usecase_list", "fmc_qv_actors_simple", Rule::Whole, kLargestActorCount},
    {"tmcqv_usecase_list", "fmc_qv_actors_average", Rule::Whole, kLargestActorCount},
    {"tmcqv_usecase_list", "fmc_qv_actors_complex", Rule::Whole, kLargestActorCount},
    {"schedule", "fmc_qv_kickoff", Rule::Effort},
    {"schedule", "fmc_qv_reqs", Rule::Effort},
    {"schedule", "fmc_qv_design", Rule::Effort},
    {"schedule", "fmc_qv_const", Rule::Effort},
    {"schedule", "fmc_qv_test", Rule::Effort},
    {"schedule", "fmc_qv_docs", Rule::Effort},
    {"schedule", "fmc_qv_trg", Rule::Effort},
    {"schedule", "fmc_qv_close", Rule::Effort},
    {"schedule", "fmc_qv_anals", Rule::Whole, qint64(kMaxCount)},
    {"schedule", "fmc_qv_pgmrs", Rule::Whole, qint64(kMaxCount)},
    {"schedule", "fmc_qv_prj_stdt", Rule::Date},
    {"schedule", "fmc_qv_eff_pd", Rule::Effort},
    {"tmcqv_holidays", "fmc_qv_holiday", Rule::Date},
    {"tmcqv_holidays", "fmc_qv_holiday_desc", Rule::Text, interchange::kHolidayDescriptionLength},
    {"tmcqv_cost_items", "fmc_qv_cst_itm_desc", Rule::NonBlank, kCostItemDescriptionLength},
    {"tmcqv_cost_items", "fmc_qv_cst_itm_utrt", Rule::Text, kCostItemRateLength},
    {"Tmcqv_CompanyDetails", "fmc_qv_companyname", Rule::Text, kOrganisationNameLength},
    {"tmcqv_actuals", "fmc_qv_actual_days", Rule::Effort},
    {"tmcqv_actuals", "fmc_qv_completed", Rule::Date},
    {"tmcqv_actuals", "fmc_qv_note", Rule::Text, evidence::kMaxNoteLength},
    {"tmcqv_history", "fmc_qv_aucp", Rule::NotNegative},
    {"tmcqv_history", "fmc_qv_actual_days", Rule::Effort},
    {"tmcqv_history", "fmc_qv_completed", Rule::Date},
};

// The ratings of the factor sheets: a whole part of 5 at most.
const char* const kRatingTables[] = {"tmcqv_tf", "tmcqv_ef"};

// Rows that belong to a project, by the column naming it.
const std::pair<const char*, const char*> kProjectRows[] = {
    {"tmcqv_usecase_list", "fmc_qv_project_id"},
    {"tmcqv_tf", "fmc_qv_project_id"},
    {"tmcqv_ef", "fmc_qv_project_id"},
    {"schedule", "fmc_qv_project_id"},
    {"Report_UseCase", "Project_Id"},
    {"Report_costing", "fmc_qv_project_id"},
    {"tmcqv_actuals", "fmc_qv_project_id"},
    {"tmcqv_actor_class", "fmc_qv_project_id"},
};

// The SQL condition that a value of `c` breaks `rule`. The database built
// from a source is always an SQLite file, whose own functions these are.
QString broken(Rule rule, const QString& c, qint64 limit)
{
    // The cast makes length and trim see numbers as their text, so 12.5 counts as 4 characters.
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(c);
    const QString notNumber =
        QStringLiteral("typeof(%1) NOT IN ('integer', 'real') OR abs(%1) > 1e308").arg(c);
    QString bad;
    switch (rule) {
    case Rule::Text:
        bad = QStringLiteral("length(%1) > %2").arg(text).arg(limit);
        break;
    case Rule::NonBlank:
        // Text made only of spaces counts as blank. NULL passes here, as it does for every rule
        // (see the wrapper below).
        bad = QStringLiteral("trim(%1) = '' OR length(%1) > %2").arg(text).arg(limit);
        break;
    case Rule::Number:
        bad = notNumber;
        break;
    case Rule::NotNegative:
        bad = notNumber + QStringLiteral(" OR %1 < 0").arg(c);
        break;
    case Rule::Whole:
        bad = notNumber +
              QStringLiteral(" OR %1 < 0 OR %1 > %2 OR %1 <> round(%1)").arg(c).arg(limit);
        break;
    case Rule::Rating:
        // A rating must be below 6, so 5.9 passes and 6 fails; fractions are allowed.
        bad = notNumber + QStringLiteral(" OR %1 < 0 OR %1 >= 6").arg(c);
        break;
    case Rule::Effort:
        bad = notNumber +
              QStringLiteral(" OR %1 < 0 OR %1 > %2").arg(c).arg(kMaxEffortDays, 0, 'f', 0);
        break;
    // A date must be text in the fixed YYYY-MM-DD form, a real day, and no earlier than
    // firstAllowedDate. That last test compares text, which orders correctly only because the form
    // is fixed.
    case Rule::Date:
        // A modifier makes the engine carry a day past its month's end over
        // (2026-02-30 becomes 2026-03-02), so only a real day equals itself.
        bad = QStringLiteral(
                  "typeof(%1) <> 'text' OR %1 NOT GLOB "
                  "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' OR date(%1, '+0 days') IS NOT %1 "
                  "OR %1 < '%2'")
                  .arg(c, firstAllowedDate().toString(Qt::ISODate));
        break;
    case Rule::Complexity:
        // Both sides are compared in upper case, so the case of the stored word does not matter.
        bad = QStringLiteral("upper(%1) NOT IN ('%2')")
                  .arg(text, ucp::kClasses.join(QStringLiteral("', '")).toUpper());
        break;
    }
    // NULL never breaks a rule, so every column may be empty, whatever its rule.
    return QStringLiteral("(%1 IS NOT NULL AND (%2))").arg(c, bad);
}

// The words shown beside a named value for the rule it breaks, with the limit filled in where the
// text uses one.
QString ruleText(Rule rule, qint64 limit)
{
    switch (rule) {
    case Rule::Text:
        return QStringLiteral("at most %1 characters").arg(limit);
    case Rule::NonBlank:
        return QStringLiteral("not blank, at most %1 characters").arg(limit);
    case Rule::Number:
        return QStringLiteral("a number");
    case Rule::NotNegative:
        return QStringLiteral("a number from 0");
    case Rule::Whole:
        return QStringLiteral("a whole number from 0 to %1").arg(limit);
    case Rule::Rating:
        return QStringLiteral("a rating from 0 to 5");
    case Rule::Effort:
        return QStringLiteral("from 0 to 1000000 person days");
    case Rule::Date:
        return QStringLiteral("a date YYYY-MM-DD from 1900-01-01 to 9999-12-31");
    case Rule::Complexity:
        return ucp::kClasses.join(QStringLiteral(", "));
    }
    return {};
}

// One column's rule, worked out from its declared type and the tables above.
struct Check {
    QString column;
    Rule rule;
    qint64 limit;
};

// Every column of `table` with the rule its values must keep.
Result<QList<Check>> checksOf(const QSqlDatabase& db, const QString& table)
{
    Result<QSqlQuery> q =
        runSql(db, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?)"), {table});
    if (!q) return q.failure();
    QList<Check> checks;
    bool keyed = false;
    while (q->next()) {
        const QString column = q->value(0).toString();
        // rowkey names and finds bad rows and gets no check of its own; its presence is noted for
        // the test after the loop.
        if (column.compare(QStringLiteral("rowkey"), Qt::CaseInsensitive) == 0) {
            keyed = true;
            continue;
        }
        const QString type = q->value(1).toString();
        // A declared type that contains INT, REAL or DOUBLE makes a column numeric, so BIGINT also
        // counts as numeric.
        const bool numeric = type.contains(QStringLiteral("INT")) ||
                             type.contains(QStringLiteral("REAL")) ||
                             type.contains(QStringLiteral("DOUBLE"));
        Check check{column, numeric ? Rule::Number : Rule::Text, numeric ? 0 : kLongestText};
        // A named rule replaces the default, and table and column names match case-blind.
        for (const ColumnRule& r : kColumnRules)
            if (table.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0 &&
                column.compare(QLatin1String(r.column), Qt::CaseInsensitive) == 0)
                check = {column, r.rule, r.limit};
        // In the rating tables every numeric column becomes a rating, and this comes after the
        // named rules, so it wins.
        for (const char* ratings : kRatingTables)
            if (numeric && table.compare(QLatin1String(ratings), Qt::CaseInsensitive) == 0)
                check = {column, Rule::Rating, 0};
        checks.append(check);
    }
    // Only the bookkeeping of the schema version has no row key; this
    // program writes it itself.
    if (!keyed) checks.clear();
    return checks;
}

QString quoted(const QString& value)
{
    QString shown = value;
    shown.replace(u'\n', u' ').replace(u'\r', u' ');
    // Values longer than 60 characters are cut to 60 plus an ellipsis. badRowsOf fetches 61
    // characters so that the cut shows.
    if (shown.size() > 60) shown = shown.left(60) + QChar(0x2026);
    return u'"' + shown + u'"';
}

// Up to `room` rows of `table` that break a rule, named with the first rule
// each breaks.
Result<QStringList> badRowsOf(const QSqlDatabase& db, const QString& table, qsizetype room)
{
    const Result<QList<Check>> checks = checksOf(db, table);
    if (!checks) return checks.failure();
    // All column conditions are joined with OR, so one query finds the rows that break any rule.
    QStringList any;
    for (const Check& c : *checks)
        any << broken(c.rule, quotedName(db, c.column), c.limit);
    // No checks (a table without rowkey) means no bad rows.
    if (any.isEmpty()) return QStringList();
    Result<QSqlQuery> rows =
        runSql(db, QStringLiteral("SELECT rowkey FROM %1 WHERE %2 ORDER BY rowkey LIMIT %3")
                       .arg(quotedName(db, table), any.join(QStringLiteral(" OR ")))
                       .arg(room));
    if (!rows) return rows.failure();
    QList<qint64> keys;
    while (rows->next())
        keys << rows->value(0).toLongLong();
    QStringList found;
    // Each row is then tested column by column in check order, and the first column that breaks
    // its rule names the row, as in project row 7, then the column, its quoted value and the
    // rule's words.
    for (const qint64 key : std::as_const(keys)) {
        for (const Check& c : *checks) {
            const QString column = quotedName(db, c.column);
            Result<QSqlQuery> value =
                runSql(db,
                       QStringLiteral(
                           "SELECT substr(CAST(%1 AS TEXT), 1, 61) FROM %2 WHERE rowkey = ? AND %3")
                           .arg(column, quotedName(db, table), broken(c.rule, column, c.limit)),
                       {key});
            if (!value) return value.failure();
            // No row back means this column keeps its rule for that key.
            if (!value->next()) continue;
            found << QStringLiteral("%1 row %2, %3 %4 (%5)")
                         .arg(table)
                         .arg(key)
                         .arg(c.column, quoted(value->value(0).toString()),
                              ruleText(c.rule, c.limit));
            break;
        }
    }
    return found;
}

// Lists the given keys and adds ", ..." when total is larger; for example, keys 3 and 8 out of 12
// rows give "3, 8, ...".
QString keysText(const QList<qint64>& keys, qint64 total)
{
    QStringList shown;
    for (const qint64 k : keys)
        shown << QString::number(k);
    return shown.join(QStringLiteral(", ")) +
           (total > keys.size() ? QStringLiteral(", ...") : QString());
}

// Deletes the rows of `table` that `condition` picks; a line naming them,
// or nothing when there were none.
Result<QString> leaveOut(const QSqlDatabase& db, const QString& table, const QString& condition,
                         const QString& what)
{
    Result<QSqlQuery> picked =
        runSql(db, QStringLiteral("SELECT rowkey FROM %1 WHERE %2 ORDER BY rowkey")
                       .arg(quotedName(db, table), condition));
    if (!picked) return picked.failure();
    QList<qint64> keys;
    qint64 total = 0;
    while (picked->next()) {
        // Only the first 10 keys are kept for the message, but every row is counted.
        if (keys.size() < 10) keys << picked->value(0).toLongLong();
        ++total;
    }
    // When no row matches, nothing is deleted and the line is empty.
    if (total == 0) return QString();
    const Result<QSqlQuery> gone =
        runSql(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(quotedName(db, table), condition));
    if (!gone) return gone.failure();
    // For example: "4 rows of projects that do not exist (tmcqv_ef rows 2, 5, 9, 11)".
    return QStringLiteral("%1 %2 (%3 rows %4)").arg(total).arg(what, table, keysText(keys, total));
}

} // namespace

Result<SourceCopy> copySource(const QString& source)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes, and for any other kind of
    // path the mode names it in the message.
    if (::stat(QFile::encodeName(source).constData(), &st) != 0)
        return Failure{QStringLiteral("The file %1 does not exist.").arg(native(source))};
    if (!S_ISREG(st.st_mode))
        return Failure{
            QStringLiteral("%1 is not a regular file (it is %2).").arg(native(source), kindOf(st))};
    SourceCopy copy;
    // The returned copy owns the temporary folder, so the copied files last as long as the copy
    // does.
    copy.folder = std::make_unique<QTemporaryDir>();
    if (!copy.folder->isValid()) return Failure{QStringLiteral("No temporary folder can be made.")};
    copy.path = copy.folder->filePath(QStringLiteral("source.mdb"));
    // The source's modification time is recorded before its bytes are read.
    copy.saved = QFileInfo(source).lastModified();
    // The file first, then its journals: a writer would have to change the
    // log after the file for the two to disagree, and the check finds that.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        struct stat companion {};
        // The main file is always copied. A companion is copied only when it exists as a non-empty
        // regular file, and is otherwise skipped without a message.
        if (!suffix.isEmpty() &&
            (::stat(QFile::encodeName(source + suffix).constData(), &companion) != 0 ||
             !S_ISREG(companion.st_mode) || companion.st_size == 0))
            continue;
        // Each companion keeps its suffix beside source.mdb, so the opening below finds it with
        // the copy.
        const QString error = copyBytes(source + suffix, copy.path + suffix);
        if (!error.isEmpty())
            return Failure{QStringLiteral("%1 cannot be restored: %2 cannot be read: %3")
                               .arg(native(source), native(source + suffix), error)};
    }
    // Opened once for writing, the copy takes in its log or rolls back an
    // interrupted write, as the source would at its next opening.
    const Result<> applied =
        withDatabase(copy.path, Access::ReadWrite, [](QSqlDatabase db) -> Result<> {
            // Reading the journal mode is just a statement to run; opening for writing is what
            // applies the log.
            const Result<QVariant> mode = scalar(db, QStringLiteral("PRAGMA journal_mode"));
            if (!mode) return mode.failure();
            return {};
        });
    if (!applied)
        return Failure{
            // The damaged flag of the opening's error is carried over into this failure.
            QStringLiteral("%1 cannot be restored: %2").arg(native(source), applied.error()), false,
            applied.damaged()};
    return copy;
}

Result<> checkSourceSizes(const QSqlDatabase& source)
{
    const Result<QStringList> tables = tableNames(source);
    if (!tables) return tables.failure();
    for (const SizeLimit& s : kSizeLimits) {
        QString table;
        // Table names match case-blind, and the last match wins.
        for (const QString& t : *tables)
            if (t.compare(QLatin1String(s.table), Qt::CaseInsensitive) == 0) table = t;
        if (table.isEmpty()) continue;
        // With a group column, the largest group is compared; projects holding 40 and 120 use
        // cases give 120.
        const QString sql =
            s.perGroup
                ? QStringLiteral("SELECT max(n) FROM (SELECT count(*) AS n FROM %1 GROUP BY %2)")
                      .arg(quotedName(source, table), QLatin1String(s.perGroup))
                : QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(source, table));
        const Result<QVariant> n = scalar(source, sql);
        if (!n) return n.failure();
        // Only a count above the limit fails, so a count equal to it passes, and the first table
        // over its limit ends the check.
        if (n->toLongLong() > s.limit)
            return Failure{QStringLiteral("it holds %1 %2; Tervox works with at most %3.")
                               .arg(n->toLongLong())
                               .arg(QLatin1String(s.what))
                               .arg(s.limit)};
    }
    return {};
}

Result<QStringList> checkSourceRows(const QSqlDatabase& fresh)
{
    Result<QStringList> tables = tableNames(fresh);
    if (!tables) return tables.failure();
    // Sorting keeps the named bad rows the same from run to run, table by table.
    tables->sort(Qt::CaseInsensitive);
    // At most five rows are named in all, and each table gets the room that is left.
    constexpr qsizetype kNamed = 5;
    QStringList bad;
    for (const QString& table : std::as_const(*tables)) {
        if (bad.size() >= kNamed) break;
        const Result<QStringList> found = badRowsOf(fresh, table, kNamed - bad.size());
        if (!found) return found.failure();
        bad << *found;
    }
    // Any bad value refuses the whole source before anything is deleted.
    if (!bad.isEmpty())
        return Failure{QStringLiteral("it holds values Tervox does not store: %1.")
                           .arg(bad.join(QStringLiteral("; ")))};

    // The deletions run through transact, and the first error returned stops the remaining steps.
    return transact<QStringList>(fresh, [&]() -> Result<QStringList> {
        QStringList leftOut;
        const auto note = [&](const Result<QString>& line) -> Result<> {
            if (!line) return line.failure();
            if (!line->isEmpty()) leftOut << *line;
            return {};
        };
        // Rows that name no project, or a project absent from project, are deleted from each
        // project-owned table. The subquery drops NULL ids because a single NULL in a NOT IN list
        // makes the test never true, which would keep every row.
        for (const auto& [table, column] : kProjectRows) {
            const QString c = quotedName(fresh, QLatin1String(column));
            const Result<> noted = note(leaveOut(
                fresh, QLatin1String(table),
                QStringLiteral("%1 IS NULL OR %1 NOT IN (SELECT fmc_qv_project_id FROM project "
                               "WHERE fmc_qv_project_id IS NOT NULL)")
                    .arg(c),
                QStringLiteral("rows of projects that do not exist")));
            if (!noted) return noted.failure();
        }
        // For each holiday date only the row with the smallest rowkey stays, and rows with no date
        // go as well.
        const Result<> noted = note(leaveOut(
            fresh, QStringLiteral("tmcqv_holidays"),
            QStringLiteral("fmc_qv_holiday IS NULL OR rowkey NOT IN (SELECT min(rowkey) FROM "
                           "tmcqv_holidays GROUP BY fmc_qv_holiday)"),
            QStringLiteral("holidays without a date or held twice")));
        if (!noted) return noted.failure();
        // The lines come in kProjectRows order, then holidays, and tell the user what was left
        // out.
        return leftOut;
    });
}

} // namespace tervox

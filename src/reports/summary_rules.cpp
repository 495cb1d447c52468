/*
 * Implements the rules for a single summary row, shared by its callers. A caller picks a table
 * with sourceOf and reads it with sourceSql. It passes each row whose key matches to
 * foldResultRow, flagging the key's first row, which builds one KeyFigures per key. outcomeOf then
 * turns those figures into an Outcome through perRow, loc or cocomo. SummaryWriter writes the
 * outcomes as chunked statements: it keeps one prepared insert for summary rows, while efforts get
 * fresh text for each chunk.
 */
#include "summary_rules.h"

#include "common/numbers.h"
#include "estimation_summary.h"

#include <cmath>

namespace tervox::summary {

namespace {

// Summary rows go in by chunks at the places their projects have in the
// summary: the figures computed here are bound, the texts are copied from the
// project rows by the engine. A row already there is written only when it
// changes, so a rebuild over unchanged projects writes nearly nothing.
// The first value bound is the place of the chunk's first row, then each
// row's project key, size and effort.
const QString kInsertSummary = QStringLiteral(
    "INSERT INTO Report_EstimationData (rowkey, fmcqv_prjid, fmcqv_prjname, fmcqv_tech, "
    "fmcqv_size, fmcqv_pd) SELECT CAST(? AS BIGINT) + v.column4, p.fmc_qv_project_id, "
    "p.fmc_qv_project_name, p.fmc_et_est_tech, v.column2, v.column3 FROM (VALUES %1) v "
    "CROSS JOIN project p WHERE p.rowkey = v.column1 "
    "ON CONFLICT (rowkey) DO UPDATE SET fmcqv_prjid = excluded.fmcqv_prjid, "
    "fmcqv_prjname = excluded.fmcqv_prjname, fmcqv_tech = excluded.fmcqv_tech, "
    "fmcqv_size = excluded.fmcqv_size, fmcqv_pd = excluded.fmcqv_pd "
    "WHERE Report_EstimationData.fmcqv_prjid IS DISTINCT FROM excluded.fmcqv_prjid "
    "OR Report_EstimationData.fmcqv_prjname IS DISTINCT FROM excluded.fmcqv_prjname "
    "OR Report_EstimationData.fmcqv_tech IS DISTINCT FROM excluded.fmcqv_tech "
    "OR Report_EstimationData.fmcqv_size IS DISTINCT FROM excluded.fmcqv_size "
    "OR Report_EstimationData.fmcqv_pd IS DISTINCT FROM excluded.fmcqv_pd");
// One VALUES row holds the project rowkey, size, effort and the row's index in the chunk (%1). The
// index is added to the first bound place, so a chunk of three starting at place 7 fills rowkeys
// 7, 8 and 9.
const QString kInsertSummaryRow = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION), "
                                                 "CAST(? AS DOUBLE PRECISION), %1)");
// Efforts go in by chunks too: one statement for many projects.
const QString kUpdateEfforts =
    QStringLiteral("UPDATE project SET fmc_qv_estime = v.column2 FROM (VALUES %1) v "
                   "WHERE project.rowkey = v.column1");
// An effort row holds only the project rowkey and its new effort, with no index.
const QString kUpdateEffortRow = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION))");

// A statement of `rows` rows of `row` text, numbered from 0 where it asks.
QString chunkStatement(const QString& statement, const QString& row, int rows)
{
    QStringList values;
    // Where the row text asks for %1 it gets the row's index, otherwise it is repeated as is. For
    // example, three rows become "(…,0),(…,1),(…,2)", joined into the statement's own %1.
    for (int i = 0; i < rows; ++i)
        values << (row.contains(QStringLiteral("%1")) ? row.arg(i) : row);
    return statement.arg(values.join(u','));
}

// The branches that take every result row of the project: the last row wins.
QString perRow(const QVariant& id, const QVariant& tech, const KeyFigures* found, Outcome* out)
{
    // With no result row the outcome stays empty: size and pd stay null and estime stays unset, so
    // no effort is written.
    if (!found) return {};
    const KeyFigures& f = *found;
    if (f.bad) return badValueText(id, tech, f.bad->column, f.bad->value);
    out->size = f.size;
    out->pd = r2(f.effort);
    // Setting estime hands the rounded effort to the caller as the project's effort to store.
    out->estime = out->pd;
    return {};
}

QString loc(const QVariant& id, const QVariant& tech, const KeyFigures* found,
            const QVariant& stored, Outcome* out)
{
    Figure productivity;
    if (!readFigure(stored, &productivity))
        return badValueText(id, tech, "fmc_qv_productivity", stored);
    // Productivity is rounded to two decimals and held as a float. An empty productivity gives 0,
    // which takes the branch that writes no effort.
    const float perDay = productivity ? static_cast<float>(roundHalfEven(*productivity, 2)) : 0.0f;

    float lines = 0.0f;
    if (found) {
        if (found->bad) return badValueText(id, tech, found->bad->column, found->bad->value);
        lines = found->lines;
    }
    out->size = static_cast<double>(lines);
    if (perDay > 0.0f) {
        // The division is done in double, narrowed to float, then rounded. For example, 100 lines
        // at 3.00 per day give 33.333334f, and pd becomes 33.33.
        const float quotient =
            static_cast<float>(static_cast<double>(lines) / static_cast<double>(perDay));
        out->pd = roundHalfEven(static_cast<double>(quotient), 2);
        out->estime = out->pd;
    } else {
        // Without a positive productivity, pd is 0 and estime stays unset, so the project's stored
        // effort is left as it is.
        out->pd = 0.0;
    }
    return {};
}

QString cocomo(const QVariant& id, const QVariant& tech, const KeyFigures* found, Outcome* out)
{
    if (!found) {
        // Without rows COCOMO-I still shows pd 0 with an empty size, whereas perRow leaves pd
        // empty.
        out->pd = 0.0;
        return {};
    }
    if (found->bad) return badValueText(id, tech, found->bad->column, found->bad->value);
    out->pd = r2(found->effort);
    out->estime = out->pd;
    out->size = found->size;
    return {};
}

} // namespace

Technique techniqueOf(const QVariant& tech)
{
    if (tech.isNull()) return Technique::None;
    const int at = kEstimationTechniques.indexOf(tech.toString());
    // The list position plus one selects the enumerator after None, so position 0 gives
    // ObjectPoints.
    return at < 0 ? Technique::None : static_cast<Technique>(at + 1);
}

bool groupBefore(const QVariant& a, const QVariant& b)
{
    // A null technique comes before any text, and two nulls fall in the same group because this is
    // false both ways.
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    const QString x = a.toString();
    const QString y = b.toString();
    // Texts are compared ignoring case first; only texts equal apart from case are ordered
    // exactly. So "LOC" and "loc" form adjacent groups, with "LOC" first.
    if (const int c = x.toUpper().compare(y.toUpper())) return c < 0;
    return x < y;
}

bool waitsForProductivity(Technique technique)
{
    return technique == Technique::Loc || technique == Technique::Fpa2;
}

// In the order they are opened: a missing table is reported before any
// figure.
const QList<Source>& sources()
{
    // sourceOf takes the first entry for a technique. None and Fpa2 have no entry, so they get
    // null. A null second column means the table has one figure column.
    static const QList<Source> all{
        {Technique::ObjectPoints,
         "Report_ObjectPoints",
         "projectid",
         {"TotalObjectPoints", "EffortPerMonth"}},
        {Technique::FunctionPoints, "Report_FP", "ProjectId", {"T_AdjFP", "PerDays"}},
        {Technique::TaskBased, "Report_TaskEstimator", "Project_ID", {"effort", nullptr}},
        {Technique::UseCasePoints, "Report_UseCase", "Project_Id", {"AUCP", "Effort_Req"}},
        {Technique::Loc, "Tmcqv_loc", "Projid", {"fmc_qv_exp_loc", nullptr}},
        {Technique::Cocomo, "Tmcqv_cocomo1", "fmc_qv_prjno", {"fmc_qv_effort", "fmc_qv_loc"}},
    };
    return all;
}

const Source* sourceOf(Technique technique)
{
    for (const Source& s : sources())
        if (s.technique == technique) return &s;
    return nullptr;
}

QString sourceSql(const Source& source, bool oneKey)
{
    // The key is always column 0 and the figures follow from column 1, the layout foldResultRow
    // reads.
    QString columns = QString::fromLatin1(source.key);
    for (const char* c : source.columns)
        if (c) columns += QStringLiteral(", ") + QString::fromLatin1(c);
    const QString where =
        oneKey ? QStringLiteral(" WHERE upper(%1) = upper(?)").arg(QString::fromLatin1(source.key))
               : QString();
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowkey")
        .arg(columns, QString::fromLatin1(source.table), where);
}

QString tableError(const QString& table, const QString& engineText)
{
    return table + QStringLiteral(": ") + engineText;
}

bool readFigure(const QVariant& value, Figure* out)
{
    if (value.isNull()) {
        out->reset();
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty()) {
            out->reset();
            return true;
        }
        if (!isNumeric(text)) return false;
        *out = valueOf(text);
        return true;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A server's number column can hold NaN and infinities, which no figure is.
    if (!ok || !std::isfinite(number)) return false;
    *out = number;
    return true;
}

Figure r2(Figure value)
{
    // Ties go to even: 0.125 becomes 0.12.
    return value ? Figure(roundHalfEven(*value, 2)) : Figure();
}

QVariant variantOf(Figure value)
{
    // An empty figure binds as a null typed as Double rather than an invalid QVariant.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

bool sameValue(const QVariant& stored, const Figure& wanted)
{
    // Null and empty count as the same. Otherwise only a Double holding exactly the figure
    // matches, so a stored integer or numeric text counts as different and gets rewritten.
    if (stored.isNull() || !wanted) return stored.isNull() == !wanted;
    return stored.typeId() == QMetaType::Double && stored.toDouble() == *wanted;
}

void foldResultRow(const Source& source, const QSqlQuery& q, int figureColumns, KeyFigures& f,
                   bool first)
{
    // A key's first value that is not a number is kept; its later rows are
    // not looked at. COCOMO-I takes a project's first row only.
    if (f.bad || (source.technique == Technique::Cocomo && !first)) return;
    // values[i] pairs with columns[i]. With one figure column, values[1] stays empty.
    Figure values[2];
    for (int i = 0; i < figureColumns && !f.bad; ++i) {
        const QVariant value = q.value(i + 1);
        // A line count must be there as well.
        if (!readFigure(value, &values[i]) || (source.technique == Technique::Loc && !values[i]))
            f.bad = BadValue{source.columns[i], value};
    }
    // Once bad is set, the early return above skips every later row of the key.
    if (f.bad) return;
    switch (source.technique) {
    case Technique::TaskBased:
        // A task-based row gives size 0 and takes its effort from its one column, so the last
        // row's effort stands.
        f.size = 0.0;
        f.effort = values[0];
        break;
    case Technique::Loc:
        // Lines are summed in float over every row of the key; the check above guarantees each
        // value is present. For example, rows of 100 and 250 give 350.
        f.lines = static_cast<float>(static_cast<double>(f.lines) + *values[0]);
        break;
    case Technique::Cocomo:
        // Only the key's first row gets here, with effort in the first column and size in the
        // second.
        f.effort = values[0];
        f.size = values[1];
        break;
    default: // the last row wins
        // Object points, function points and use case points take size from the first column and
        // effort from the second, and each later row overwrites them.
        f.size = values[0];
        f.effort = values[1];
        break;
    }
}

QString badValueText(const QVariant& id, const QVariant& tech, const char* column,
                     const QVariant& value)
{
    // A null value shows as the word empty; any other value is shown in quotes.
    const QString shown =
        value.isNull() ? QStringLiteral("empty") : QStringLiteral("\"%1\"").arg(value.toString());
    return QStringLiteral("project \"%1\" (%2): %3 is %4, not a number")
        .arg(id.toString(), tech.toString(), QString::fromLatin1(column), shown);
}

QString outcomeOf(Technique technique, const QVariant& id, const QVariant& tech,
                  const KeyFigures* found, const QVariant& productivity, Outcome* out)
{
    switch (technique) {
    case Technique::None:
    // None and Mark II leave the outcome untouched and report no failure.
    case Technique::Fpa2: // computed by the Mark II rules
        return {};
    case Technique::ObjectPoints:
    case Technique::FunctionPoints:
    case Technique::TaskBased:
    case Technique::UseCasePoints:
        return perRow(id, tech, found, out);
    case Technique::Loc:
        return loc(id, tech, found, productivity, out);
    case Technique::Cocomo:
        return cocomo(id, tech, found, out);
    }
    return {};
}

QString SummaryWriter::write(qint64 firstPlace, const QList<std::pair<qint64, Outcome>>& rows)
{
    if (rows.isEmpty()) return {};
    const int count = static_cast<int>(rows.size());
    // The statement is prepared again only when the chunk's row count changes, so repeated chunks
    // of one size reuse it.
    if (count != preparedRows_ || !insert_) {
        Result<Statement> prepared =
            Statement::prepare(db_, chunkStatement(kInsertSummary, kInsertSummaryRow, count));
        if (!prepared) return tableError(QStringLiteral("Report_EstimationData"), prepared.error());
        insert_ = std::move(*prepared);
        preparedRows_ = count;
    }
    // Bound in order: the first place, then rowkey, size and effort for each row, matching the
    // VALUES rows.
    QVariantList values{firstPlace};
    for (const auto& [rowkey, outcome] : rows)
        values << rowkey << variantOf(outcome.size) << variantOf(outcome.pd);
    const Result<> r = insert_->run(values);
    if (!r) return tableError(QStringLiteral("Report_EstimationData"), r.error());
    return {};
}

QString SummaryWriter::writeEfforts(const QList<std::pair<qint64, Figure>>& efforts)
{
    // Efforts go in chunks of kRowsPerInsert, so 250 efforts run as 100, 100 and 50. The first
    // failure returns, and chunks already run stay applied.
    for (qsizetype from = 0; from < efforts.size(); from += kRowsPerInsert) {
        const qsizetype rows = std::min<qsizetype>(kRowsPerInsert, efforts.size() - from);
        QVariantList values;
        for (qsizetype i = from; i < from + rows; ++i)
            values << efforts.at(i).first << variantOf(efforts.at(i).second);
        const Result<QSqlQuery> q =
            runSql(db_, chunkStatement(kUpdateEfforts, kUpdateEffortRow, int(rows)), values);
        if (!q) return tableError(QStringLiteral("project"), q.error());
    }
    return {};
}

} // namespace tervox::summary

#include "estimation_summary.h"

#include "common/numbers.h"
#include "fpa2.h"
#include "store/database.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tervox {

namespace {

// Rows are kept at the place they have in the summary (its rowkey); those
// without a place go.
const QString kDeleteBeforeFirst =
    QStringLiteral("DELETE FROM Report_EstimationData WHERE rowkey < 1");
const QString kDeleteAfterLast =
    QStringLiteral("DELETE FROM Report_EstimationData WHERE rowkey > ?");
// Every technique text in use and how many projects carry it; the index on
// the column makes this quick.
const QString kSelectTechniques =
    QStringLiteral("SELECT fmc_et_est_tech, COUNT(*) FROM project GROUP BY fmc_et_est_tech");
// The projects of one technique in insertion order, through the same index.
const QString kSelectGroup =
    QStringLiteral("SELECT rowkey, fmc_qv_project_id, fmc_qv_productivity, fmc_qv_estime "
                   "FROM project WHERE fmc_et_est_tech = ? ORDER BY rowkey");
const QString kSelectGroupWithoutTechnique =
    QStringLiteral("SELECT rowkey, fmc_qv_project_id, fmc_qv_productivity, fmc_qv_estime "
                   "FROM project WHERE fmc_et_est_tech IS NULL ORDER BY rowkey");
// Summary rows go in by chunks at the places their projects have in the
// summary: the figures computed here are bound, the texts are copied from the
// project rows by the engine. A row already there is written only when it
// changes, so a rebuild over unchanged projects writes nearly nothing.
// The first value bound is the place before the chunk, then each row's
// project key, size and effort.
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
const QString kInsertSummaryRow = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION), "
                                                 "CAST(? AS DOUBLE PRECISION), %1)");
constexpr int kRowsPerInsert = 100;
// Efforts go in by chunks too: one statement for many projects.
const QString kUpdateEfforts =
    QStringLiteral("UPDATE project SET fmc_qv_estime = v.column2 FROM (VALUES %1) v "
                   "WHERE project.rowkey = v.column1");
const QString kUpdateEffortRow = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION))");
const QString kSelectSummary =
    QStringLiteral("SELECT fmcqv_prjid, fmcqv_prjname, fmcqv_tech, fmcqv_size, fmcqv_pd "
                   "FROM Report_EstimationData ORDER BY rowkey");

// Result tables of the techniques: the key column first, then the figures.
const QString kSelectObjectPoints = QStringLiteral(
    "SELECT projectid, TotalObjectPoints, EffortPerMonth FROM Report_ObjectPoints ORDER BY rowkey");
const QString kSelectFunctionPoints =
    QStringLiteral("SELECT ProjectId, T_AdjFP, PerDays FROM Report_FP ORDER BY rowkey");
const QString kSelectTaskBased =
    QStringLiteral("SELECT Project_ID, effort FROM Report_TaskEstimator ORDER BY rowkey");
const QString kSelectUseCase =
    QStringLiteral("SELECT Project_Id, AUCP, Effort_Req FROM Report_UseCase ORDER BY rowkey");
const QString kSelectLoc =
    QStringLiteral("SELECT Projid, fmc_qv_exp_loc FROM Tmcqv_loc ORDER BY rowkey");
const QString kSelectCocomo = QStringLiteral(
    "SELECT fmc_qv_prjno, fmc_qv_effort, fmc_qv_loc FROM Tmcqv_cocomo1 ORDER BY rowkey");

enum class Technique {
    None,
    ObjectPoints,
    FunctionPoints,
    TaskBased,
    UseCasePoints,
    Loc,
    Cocomo,
    Fpa2
};

// Exact, letter case included; an empty or unknown text matches none.
Technique techniqueOf(const QVariant& tech)
{
    if (tech.isNull()) return Technique::None;
    const int at = kEstimationTechniques.indexOf(tech.toString());
    return at < 0 ? Technique::None : static_cast<Technique>(at + 1);
}

// The result table of each technique that has one, in the order they are
// opened (a missing table is reported before any figure), with the names of
// its figure columns in the order they are checked.
struct Source {
    Technique technique;
    const QString& sql;
    const char* table;
    const char* columns[2];
};
const Source kSources[] = {
    {Technique::ObjectPoints,
     kSelectObjectPoints,
     "Report_ObjectPoints",
     {"TotalObjectPoints", "EffortPerMonth"}},
    {Technique::FunctionPoints, kSelectFunctionPoints, "Report_FP", {"T_AdjFP", "PerDays"}},
    {Technique::TaskBased, kSelectTaskBased, "Report_TaskEstimator", {"effort", nullptr}},
    {Technique::UseCasePoints, kSelectUseCase, "Report_UseCase", {"AUCP", "Effort_Req"}},
    {Technique::Loc, kSelectLoc, "Tmcqv_loc", {"fmc_qv_exp_loc", nullptr}},
    {Technique::Cocomo, kSelectCocomo, "Tmcqv_cocomo1", {"fmc_qv_effort", "fmc_qv_loc"}},
};

const Source* sourceOf(Technique technique)
{
    for (const Source& s : kSources)
        if (s.technique == technique) return &s;
    return nullptr;
}

QString tableError(const QString& table, const QString& engineText)
{
    return table + QStringLiteral(": ") + engineText;
}

QString tableError(const char* table, const QString& engineText)
{
    return tableError(QString::fromLatin1(table), engineText);
}

using Figure = std::optional<double>; // empty is an empty value

// A figure read from a technique table: Null and empty text stay empty,
// numbers and numeric texts give their value; anything else is refused.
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

// Two decimals, ties to even; an empty value stays empty.
Figure r2(Figure value)
{
    return value ? Figure(roundHalfEven(*value, 2)) : Figure();
}

QVariant variantOf(Figure value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// The first value of a project's result rows that is not a number: it stops
// the rebuild, reported against the project.
struct BadValue {
    const char* column = nullptr;
    QVariant value;
};

// What one technique table says about one project key, folded row by row as
// the table is read, so that only this and not the rows is held.
struct KeyFigures {
    std::optional<BadValue> bad;
    Figure size;
    Figure effort;
    float lines = 0; // lines of code, summed in single precision
};

// One project as its technique's group reads it.
struct ProjectRow {
    qint64 rowkey = 0;
    QVariant id;
    QString key;
    QVariant productivity;
    QVariant estime;
};

// What a project's branch produces: its summary row's figures and, when the
// branch writes it, the project's new effort.
struct Outcome {
    Figure size;
    Figure pd;
    std::optional<Figure> estime;
};

// Projects of one technique text, handled together. `place` is the summary
// row before the group's first: groups follow each other in the summary's
// order, projects in insertion order within one.
struct Group {
    QVariant tech;
    Technique technique = Technique::None;
    qint64 count = 0;
    qint64 place = 0;
};

// Lines of code and Mark II take the productivity of the first project row
// with the project's key, which may belong to any technique: their groups
// are written last, once every project has been read.
bool waitsForProductivity(Technique technique)
{
    return technique == Technique::Loc || technique == Technique::Fpa2;
}

class Rebuild {
public:
    explicit Rebuild(QSqlDatabase db) : db_(std::move(db)) {}
    QString run();

private:
    QString loadGroups();
    QString openSources();
    QString readGroup(const Group& group, const std::function<void(const ProjectRow&)>& use);
    QString loadProductivities();
    void noticeProductivity(const ProjectRow& p, const QVariant& productivity);
    QVariant productivityOf(const QString& key) const;
    QString foldTable(Technique technique);
    QString writeGroup(const Group& group);
    QString outcomeOf(const Group& group, const ProjectRow& p, Outcome* out);
    QString perRow(const Group& group, const ProjectRow& p, Outcome* out) const;
    QString loc(const Group& group, const ProjectRow& p, Outcome* out) const;
    QString cocomo(const Group& group, const ProjectRow& p, Outcome* out) const;
    QString fpa2(const ProjectRow& p, Outcome* out);
    QString badValue(const Group& group, const ProjectRow& p, const char* column,
                     const QVariant& value) const;
    QString flush(std::optional<Statement>& insert, int* preparedRows);
    QString updateEfforts();
    QString deleteAfterLast();

    QSqlDatabase db_;
    QList<Group> groups_;
    // Productivity by key, the first project row with the key winning; only
    // the keys of lines of code and Mark II projects.
    struct Productivity {
        qint64 rowkey = 0;
        bool found = false;
        QVariant value;
    };
    TextKeyMap<Productivity> productivityByKey_;
    TextKeyMap<KeyFigures> figures_; // of the group being written
    Fpa2Inputs fpa2Inputs_;
    std::optional<Fpa2Result> lastFpa2_;
    // The summary row the first failing project would have had, and why: as
    // groups are not written in the summary's order, the one that comes first
    // there is reported.
    qint64 failedPlace_ = std::numeric_limits<qint64>::max();
    QString failure_;
    qint64 chunkPlace_ = 0;
    QList<std::pair<qint64, Outcome>> chunk_;
    QList<std::pair<qint64, Figure>> efforts_; // to write once the group is read
};

QString Rebuild::badValue(const Group& group, const ProjectRow& p, const char* column,
                          const QVariant& value) const
{
    const QString shown =
        value.isNull() ? QStringLiteral("empty") : QStringLiteral("\"%1\"").arg(value.toString());
    return QStringLiteral("project \"%1\" (%2): %3 is %4, not a number")
        .arg(p.id.toString(), group.tech.toString(), QString::fromLatin1(column), shown);
}

QString Rebuild::loadGroups()
{
    Result<QSqlQuery> q = runSql(db_, kSelectTechniques);
    if (!q) return tableError(QStringLiteral("project"), q.error());
    while (q->next()) {
        const QVariant tech = q->value(0);
        groups_.append({tech, techniqueOf(tech), q->value(1).toLongLong(), 0});
    }
    // Grouped by technique text in ascending order, letter case aside as the
    // database's text order has it (an empty technique first); insertion
    // order within one technique.
    std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        if (a.tech.isNull() || b.tech.isNull()) return a.tech.isNull() && !b.tech.isNull();
        const QString x = a.tech.toString();
        const QString y = b.tech.toString();
        if (const int c = x.toUpper().compare(y.toUpper())) return c < 0;
        return x < y;
    });
    qint64 place = 0;
    for (Group& g : groups_) {
        g.place = place;
        place += g.count;
    }
    return {};
}

bool uses(const QList<Group>& groups, Technique technique)
{
    return std::any_of(groups.begin(), groups.end(),
                       [technique](const Group& g) { return g.technique == technique; });
}

QString Rebuild::openSources()
{
    // A technique's table is read only when some project uses the technique.
    for (const Source& s : kSources) {
        if (!uses(groups_, s.technique)) continue;
        const Result<Statement> q = Statement::prepare(db_, s.sql);
        if (!q) return tableError(s.table, q.error());
    }
    if (uses(groups_, Technique::Fpa2)) {
        const Result<> loaded = fpa2Load(db_, &fpa2Inputs_);
        if (!loaded) return loaded.error();
    }
    return {};
}

// Hands each project of the group to `use`, in insertion order.
QString Rebuild::readGroup(const Group& group, const std::function<void(const ProjectRow&)>& use)
{
    Result<QSqlQuery> q = group.tech.isNull() ? runSql(db_, kSelectGroupWithoutTechnique)
                                              : runSql(db_, kSelectGroup, {group.tech});
    if (!q) return tableError(QStringLiteral("project"), q.error());
    ProjectRow p;
    while (q->next()) {
        p.rowkey = q->value(0).toLongLong();
        p.id = q->value(1);
        p.key = textKey(p.id);
        p.productivity = q->value(2);
        p.estime = q->value(3);
        use(p);
    }
    return {};
}

// The keys that lines of code and Mark II projects look up, with what their
// own rows give; every other project is noticed as its group is read.
QString Rebuild::loadProductivities()
{
    for (const Group& g : std::as_const(groups_)) {
        if (!waitsForProductivity(g.technique)) continue;
        const QString error = readGroup(g, [this](const ProjectRow& p) {
            productivityByKey_[p.key]; // looked up, found or not
            noticeProductivity(p, p.productivity);
        });
        if (!error.isEmpty()) return error;
    }
    return {};
}

void Rebuild::noticeProductivity(const ProjectRow& p, const QVariant& productivity)
{
    if (p.key.isNull()) return;
    Productivity* wanted = productivityByKey_.find(p.key);
    if (!wanted || (wanted->found && wanted->rowkey < p.rowkey)) return;
    *wanted = {p.rowkey, true, productivity};
}

QVariant Rebuild::productivityOf(const QString& key) const
{
    const Productivity* found = productivityByKey_.find(key);
    return found ? found->value : QVariant();
}

// Reads the technique's table once, folding each project key's rows.
QString Rebuild::foldTable(Technique technique)
{
    figures_.clear();
    const Source* source = sourceOf(technique);
    Result<QSqlQuery> read = runSql(db_, source->sql);
    if (!read) return tableError(source->table, read.error());
    QSqlQuery& q = *read;
    const int figureColumns = q.record().count() - 1;
    while (q.next()) {
        const QString key = textKey(q.value(0));
        if (key.isNull()) continue;
        const auto [entry, first] = figures_.tryEmplace(key);
        KeyFigures& f = *entry;
        // A key's first value that is not a number is kept; its later rows
        // are not looked at. COCOMO-I takes a project's first row only.
        if (f.bad || (technique == Technique::Cocomo && !first)) continue;
        Figure values[2];
        for (int i = 0; i < figureColumns && !f.bad; ++i) {
            const QVariant value = q.value(i + 1);
            // A line count must be there as well.
            if (!readFigure(value, &values[i]) || (technique == Technique::Loc && !values[i]))
                f.bad = BadValue{source->columns[i], value};
        }
        if (f.bad) continue;
        switch (technique) {
        case Technique::TaskBased:
            f.size = 0.0;
            f.effort = values[0];
            break;
        case Technique::Loc:
            f.lines = static_cast<float>(static_cast<double>(f.lines) + *values[0]);
            break;
        case Technique::Cocomo:
            f.effort = values[0];
            f.size = values[1];
            break;
        default: // the last row wins
            f.size = values[0];
            f.effort = values[1];
            break;
        }
    }
    return {};
}

// Branches that take every result row of the project: the last row wins.
QString Rebuild::perRow(const Group& group, const ProjectRow& p, Outcome* out) const
{
    const KeyFigures* found = figures_.find(p.key);
    if (!found) return {};
    const KeyFigures& f = *found;
    if (f.bad) return badValue(group, p, f.bad->column, f.bad->value);
    out->size = f.size;
    out->pd = r2(f.effort);
    out->estime = out->pd;
    return {};
}

QString Rebuild::loc(const Group& group, const ProjectRow& p, Outcome* out) const
{
    const QVariant stored = productivityOf(p.key);
    Figure productivity;
    if (!readFigure(stored, &productivity))
        return badValue(group, p, "fmc_qv_productivity", stored);
    const float perDay = productivity ? static_cast<float>(roundHalfEven(*productivity, 2)) : 0.0f;

    float lines = 0.0f;
    if (const KeyFigures* found = figures_.find(p.key)) {
        const KeyFigures& f = *found;
        if (f.bad) return badValue(group, p, f.bad->column, f.bad->value);
        lines = f.lines;
    }
    out->size = static_cast<double>(lines);
    if (perDay > 0.0f) {
        const float quotient =
            static_cast<float>(static_cast<double>(lines) / static_cast<double>(perDay));
        out->pd = roundHalfEven(static_cast<double>(quotient), 2);
        out->estime = out->pd;
    } else {
        out->pd = 0.0;
    }
    return {};
}

QString Rebuild::cocomo(const Group& group, const ProjectRow& p, Outcome* out) const
{
    const KeyFigures* found = figures_.find(p.key);
    if (!found) {
        out->pd = 0.0;
        return {};
    }
    const KeyFigures& f = *found;
    if (f.bad) return badValue(group, p, f.bad->column, f.bad->value);
    out->pd = r2(f.effort);
    out->estime = out->pd;
    out->size = f.size;
    return {};
}

QString Rebuild::fpa2(const ProjectRow& p, Outcome* out)
{
    const Fpa2Counts* counts = fpa2Inputs_.counts.find(p.key);
    lastFpa2_ = fpa2Compute(p.id.toString(), counts ? *counts : Fpa2Counts(), productivityOf(p.key),
                            fpa2Inputs_.tcafOf(p.key));
    out->size = static_cast<double>(lastFpa2_->fpi);
    out->pd = lastFpa2_->pd;
    out->estime = out->pd;
    return {};
}

QString Rebuild::outcomeOf(const Group& group, const ProjectRow& p, Outcome* out)
{
    switch (group.technique) {
    case Technique::None:
        return {};
    case Technique::ObjectPoints:
    case Technique::FunctionPoints:
    case Technique::TaskBased:
    case Technique::UseCasePoints:
        return perRow(group, p, out);
    case Technique::Loc:
        return loc(group, p, out);
    case Technique::Cocomo:
        return cocomo(group, p, out);
    case Technique::Fpa2:
        return fpa2(p, out);
    }
    return {};
}

bool sameValue(const QVariant& stored, const Figure& wanted)
{
    if (stored.isNull() || !wanted) return stored.isNull() == !wanted;
    return stored.typeId() == QMetaType::Double && stored.toDouble() == *wanted;
}

// A statement of `rows` rows of `row` text, numbered from 0 where it asks.
QString chunkStatement(const QString& statement, const QString& row, int rows)
{
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << (row.contains(QStringLiteral("%1")) ? row.arg(i) : row);
    return statement.arg(values.join(u','));
}

QString Rebuild::flush(std::optional<Statement>& insert, int* preparedRows)
{
    if (chunk_.isEmpty()) return {};
    const int rows = static_cast<int>(chunk_.size());
    if (rows != *preparedRows || !insert) {
        Result<Statement> prepared =
            Statement::prepare(db_, chunkStatement(kInsertSummary, kInsertSummaryRow, rows));
        if (!prepared) return tableError(QStringLiteral("Report_EstimationData"), prepared.error());
        insert = std::move(*prepared);
        *preparedRows = rows;
    }
    QVariantList values{chunkPlace_ + 1};
    for (const auto& [rowkey, outcome] : std::as_const(chunk_))
        values << rowkey << variantOf(outcome.size) << variantOf(outcome.pd);
    chunkPlace_ += rows;
    chunk_.clear();
    const Result<> r = insert->run(values);
    if (!r) return tableError(QStringLiteral("Report_EstimationData"), r.error());
    return {};
}

// Efforts; writing the value a project already holds would change nothing.
QString Rebuild::updateEfforts()
{
    for (qsizetype from = 0; from < efforts_.size(); from += kRowsPerInsert) {
        const qsizetype rows = std::min<qsizetype>(kRowsPerInsert, efforts_.size() - from);
        QVariantList values;
        for (qsizetype i = from; i < from + rows; ++i)
            values << efforts_.at(i).first << variantOf(efforts_.at(i).second);
        const Result<QSqlQuery> q =
            runSql(db_, chunkStatement(kUpdateEfforts, kUpdateEffortRow, int(rows)), values);
        if (!q) return tableError(QStringLiteral("project"), q.error());
    }
    efforts_.clear();
    return {};
}

QString Rebuild::writeGroup(const Group& group)
{
    QString error;
    if (group.technique != Technique::None && group.technique != Technique::Fpa2) {
        error = foldTable(group.technique);
        if (!error.isEmpty()) return error;
    }
    std::optional<Statement> insert;
    int preparedRows = 0;
    chunkPlace_ = group.place;
    chunk_.reserve(kRowsPerInsert);
    qint64 place = group.place;
    error = readGroup(group, [&](const ProjectRow& p) {
        ++place;
        if (!waitsForProductivity(group.technique)) noticeProductivity(p, p.productivity);
        // After a failure only a project placed before it can change what is
        // reported.
        if (!error.isEmpty() || place > failedPlace_) return;
        Outcome outcome;
        if (const QString failure = outcomeOf(group, p, &outcome); !failure.isEmpty()) {
            failedPlace_ = place;
            failure_ = failure;
            return;
        }
        if (!failure_.isEmpty()) return; // nothing is written once a project failed
        if (outcome.estime && !sameValue(p.estime, *outcome.estime))
            efforts_.append({p.rowkey, *outcome.estime});
        chunk_.append({p.rowkey, outcome});
        if (chunk_.size() == kRowsPerInsert) error = flush(insert, &preparedRows);
    });
    if (error.isEmpty() && failure_.isEmpty()) error = flush(insert, &preparedRows);
    if (error.isEmpty() && failure_.isEmpty()) error = updateEfforts();
    chunk_.clear();
    efforts_.clear();
    figures_.clear();
    return error;
}

// Rows past the last project, left from a longer summary.
QString Rebuild::deleteAfterLast()
{
    const qint64 last = groups_.isEmpty() ? 0 : groups_.last().place + groups_.last().count;
    if (const Result<QSqlQuery> q = runSql(db_, kDeleteAfterLast, {last}); !q)
        return tableError(QStringLiteral("Report_EstimationData"), q.error());
    return {};
}

QString Rebuild::run()
{
    if (const Result<QSqlQuery> q = runSql(db_, kDeleteBeforeFirst); !q)
        return tableError(QStringLiteral("Report_EstimationData"), q.error());
    QString error = loadGroups();
    if (error.isEmpty()) error = openSources();
    if (error.isEmpty()) error = loadProductivities();
    // One technique at a time: its table is folded, its projects streamed;
    // those that need every project's productivity come last.
    for (const bool waiting : {false, true})
        for (qsizetype i = 0; error.isEmpty() && i < groups_.size(); ++i)
            if (waitsForProductivity(groups_.at(i).technique) == waiting)
                error = writeGroup(groups_.at(i));
    if (error.isEmpty()) error = failure_;
    if (error.isEmpty()) error = deleteAfterLast();
    if (!error.isEmpty()) return error;

    if (lastFpa2_) {
        const Result<> written = fpa2Write(db_, *lastFpa2_);
        if (!written) return tableError(QStringLiteral("Report_fpa2"), written.error());
    }
    // The rows came with their places as keys.
    Result<> r = syncRowKeys(db_, {QStringLiteral("Report_EstimationData")});
    if (r) r = announce(db_, DataTopic::Summary);
    return r ? QString() : r.error();
}

Result<> failed(const Result<>& r)
{
    if (r) return r;
    return Failure{QStringLiteral("The estimation summary was not rebuilt: ") + r.error(),
                   r.lostRace()};
}

} // namespace

Result<> estimationdata(const QSqlDatabase& db)
{
    return failed(transact(db, [&]() -> Result<> {
        // A rebuild run again after a lost race starts from nothing.
        Rebuild rebuild(db);
        const QString error = rebuild.run();
        if (error.isEmpty()) return {};
        return Failure{error};
    }));
}

Result<> estimationdata(Database& database)
{
    return database.withConnection([](QSqlDatabase db) { return estimationdata(db); });
}

Result<> forEachEstimationRow(const QSqlDatabase& db,
                              const std::function<void(const EstimateRow&)>& row)
{
    Result<QSqlQuery> q = runSql(db, kSelectSummary);
    if (!q) return q.failure();
    while (q->next())
        row({q->value(0), q->value(1), q->value(2), q->value(3), q->value(4)});
    return {};
}

Result<QList<EstimateRow>> estimationRows(const QSqlDatabase& db)
{
    QList<EstimateRow> rows;
    const Result<> read =
        forEachEstimationRow(db, [&rows](const EstimateRow& r) { rows.append(r); });
    if (!read) return read.failure();
    return rows;
}

} // namespace tervox

#include "estimation_summary.h"

#include "common/numbers.h"
#include "fpa2.h"
#include "store/con_class.h"
#include "store/database.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace tervox {

namespace {

// Projects in insertion order; Rebuild::loadProjects groups them by technique.
const QString kCountProjects = QStringLiteral("SELECT count(*) FROM project");
const QString kSelectProjects =
    QStringLiteral("SELECT rowkey, fmc_qv_project_id, fmc_qv_project_name, fmc_et_est_tech, "
                   "fmc_qv_productivity, fmc_qv_estime FROM project ORDER BY rowkey");
const QString kDeleteSummary = QStringLiteral("DELETE FROM Report_EstimationData");
// Summary rows go in by chunks of several rows per statement.
const QString kInsertSummary =
    QStringLiteral("INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_prjname, fmcqv_tech, "
                   "fmcqv_size, fmcqv_pd) VALUES ");
const QString kInsertSummaryRow = QStringLiteral("(?,?,?,?,?)");
constexpr int kSummaryColumns = 5;
constexpr qsizetype kRowsPerInsert = 100;
const QString kUpdateEffort =
    QStringLiteral("UPDATE project SET fmc_qv_estime = ? WHERE rowkey = ?");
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

struct Project {
    qint64 rowkey = 0;
    QVariant id;
    QVariant name;
    QVariant tech;
    QVariant productivity;
    QVariant estime;
    Technique technique = Technique::None;
};

// Rows of one technique table by project key, in insertion order, without
// the key column.
using TableRows = QHash<QString, QList<QVariantList>>;

QString tableError(const QString& table, const QString& engineText)
{
    return table + QStringLiteral(": ") + engineText;
}

QString loadRows(QSqlDatabase db, const QString& sql, const QString& table, bool firstRowOnly,
                 TableRows* rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString error;
    if (!q.prepare(sql)) return tableError(table, q.lastError().databaseText());
    if (!run(q, &error)) return tableError(table, error);
    const int columns = q.record().count();
    while (q.next()) {
        const QString key = textKey(q.value(0));
        if (key.isNull()) continue;
        QList<QVariantList>& list = (*rows)[key];
        if (firstRowOnly && !list.isEmpty()) continue;
        QVariantList values;
        values.reserve(columns - 1);
        for (int i = 1; i < columns; ++i)
            values << q.value(i);
        list.append(std::move(values));
    }
    return {};
}

// A figure read from a technique table: Null and empty text stay empty,
// numbers and numeric texts give their value; anything else is refused.
bool readFigure(const QVariant& value, QVariant* out)
{
    if (value.isNull()) {
        *out = QVariant();
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty()) {
            *out = QVariant();
            return true;
        }
        if (!isNumeric(text)) return false;
        *out = valueOf(text);
        return true;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return false;
    *out = number;
    return true;
}

// Two decimals, ties to even; an empty value stays empty.
QVariant r2(const QVariant& value)
{
    return value.isNull() ? QVariant() : QVariant(roundHalfEven(value.toDouble(), 2));
}

// What a project's branch produces: its summary row's figures and, when the
// branch writes it, the project's new effort.
struct Outcome {
    QVariant size;
    QVariant pd;
    std::optional<QVariant> estime;
};

class Rebuild {
public:
    explicit Rebuild(QSqlDatabase db) : db_(std::move(db)) {}
    QString run();

private:
    QString loadProjects();
    QString loadSources();
    QString outcomeOf(const Project& p, Outcome* out);
    QString perRow(const Project& p, const TableRows& table, const char* sizeColumn,
                   const char* effortColumn, Outcome* out);
    QString loc(const Project& p, Outcome* out);
    QString cocomo(const Project& p, Outcome* out);
    QString fpa2(const Project& p, Outcome* out);
    QString badValue(const Project& p, const char* column, const QVariant& value) const;
    QString write(const QList<Outcome>& outcomes);

    QSqlDatabase db_;
    QList<Project> projects_;
    QHash<QString, QVariant> productivityById_; // of the first project with the key
    bool uses_[8] = {};
    TableRows objectPoints_, functionPoints_, taskBased_, useCase_, loc_, cocomo_;
    Fpa2Inputs fpa2Inputs_;
    std::optional<Fpa2Result> lastFpa2_;
};

QString Rebuild::badValue(const Project& p, const char* column, const QVariant& value) const
{
    const QString shown =
        value.isNull() ? QStringLiteral("empty") : QStringLiteral("\"%1\"").arg(value.toString());
    return QStringLiteral("project \"%1\" (%2): %3 is %4, not a number")
        .arg(p.id.toString(), p.tech.toString(), QString::fromLatin1(column), shown);
}

QString Rebuild::loadProjects()
{
    QString error;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(kCountProjects) || !tervox::run(q, &error) || !q.next())
        return tableError(QStringLiteral("project"),
                          error.isEmpty() ? q.lastError().databaseText() : error);
    QList<Project> inserted;
    inserted.reserve(q.value(0).toLongLong());
    if (!q.prepare(kSelectProjects) || !tervox::run(q, &error))
        return tableError(QStringLiteral("project"),
                          error.isEmpty() ? q.lastError().databaseText() : error);
    while (q.next()) {
        Project p;
        p.rowkey = q.value(0).toLongLong();
        p.id = q.value(1);
        p.name = q.value(2);
        p.tech = q.value(3);
        p.productivity = q.value(4);
        p.estime = q.value(5);
        p.technique = techniqueOf(p.tech);
        uses_[static_cast<int>(p.technique)] = true;
        // Productivity is looked up by identifier: the first project row wins.
        const QString key = textKey(p.id);
        if (!key.isNull() && !productivityById_.contains(key))
            productivityById_.insert(key, p.productivity);
        inserted.append(std::move(p));
    }

    // Grouped by technique text in ascending order, letter case aside as the
    // database's text order has it (an empty technique first); insertion
    // order within one technique. Few distinct texts: sort those, not rows.
    QList<qsizetype> noTechnique;
    QHash<QString, QList<qsizetype>> byTechnique;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        const QVariant& tech = inserted.at(i).tech;
        if (tech.isNull())
            noTechnique.append(i);
        else
            byTechnique[tech.toString()].append(i);
    }
    QStringList techniques = byTechnique.keys();
    std::sort(techniques.begin(), techniques.end(), [](const QString& a, const QString& b) {
        if (const int c = a.toUpper().compare(b.toUpper())) return c < 0;
        return a < b;
    });
    projects_.reserve(inserted.size());
    for (qsizetype i : noTechnique)
        projects_.append(std::move(inserted[i]));
    for (const QString& tech : techniques)
        for (qsizetype i : byTechnique.value(tech))
            projects_.append(std::move(inserted[i]));
    return {};
}

QString Rebuild::loadSources()
{
    struct Source {
        Technique technique;
        const QString& sql;
        const char* table;
        bool firstRowOnly;
        TableRows* rows;
    };
    const Source sources[] = {
        {Technique::ObjectPoints, kSelectObjectPoints, "Report_ObjectPoints", false,
         &objectPoints_},
        {Technique::FunctionPoints, kSelectFunctionPoints, "Report_FP", false, &functionPoints_},
        {Technique::TaskBased, kSelectTaskBased, "Report_TaskEstimator", false, &taskBased_},
        {Technique::UseCasePoints, kSelectUseCase, "Report_UseCase", false, &useCase_},
        {Technique::Loc, kSelectLoc, "Tmcqv_loc", false, &loc_},
        {Technique::Cocomo, kSelectCocomo, "Tmcqv_cocomo1", true, &cocomo_},
    };
    // A technique's table is read only when some project uses the technique.
    for (const Source& s : sources) {
        if (!uses_[static_cast<int>(s.technique)]) continue;
        const QString error =
            loadRows(db_, s.sql, QString::fromLatin1(s.table), s.firstRowOnly, s.rows);
        if (!error.isEmpty()) return error;
    }
    if (uses_[static_cast<int>(Technique::Fpa2)]) return fpa2Load(db_, &fpa2Inputs_);
    return {};
}

// Branches that take every result row of the project: the last row wins.
QString Rebuild::perRow(const Project& p, const TableRows& table, const char* sizeColumn,
                        const char* effortColumn, Outcome* out)
{
    for (const QVariantList& row : table.value(textKey(p.id))) {
        QVariant size = 0;
        int at = 0;
        if (sizeColumn) {
            if (!readFigure(row.at(at), &size)) return badValue(p, sizeColumn, row.at(at));
            ++at;
        }
        QVariant effort;
        if (!readFigure(row.at(at), &effort)) return badValue(p, effortColumn, row.at(at));
        out->size = size;
        out->pd = r2(effort);
        out->estime = out->pd;
    }
    return {};
}

QString Rebuild::loc(const Project& p, Outcome* out)
{
    QVariant productivity;
    const QVariant stored = productivityById_.value(textKey(p.id));
    if (!readFigure(stored, &productivity)) return badValue(p, "fmc_qv_productivity", stored);
    const float perDay = productivity.isNull()
                             ? 0.0f
                             : static_cast<float>(roundHalfEven(productivity.toDouble(), 2));

    float lines = 0.0f;
    for (const QVariantList& row : loc_.value(textKey(p.id))) {
        QVariant expected;
        if (!readFigure(row.at(0), &expected) || expected.isNull())
            return badValue(p, "fmc_qv_exp_loc", row.at(0));
        lines = static_cast<float>(static_cast<double>(lines) + expected.toDouble());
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

QString Rebuild::cocomo(const Project& p, Outcome* out)
{
    const QList<QVariantList> rows = cocomo_.value(textKey(p.id));
    if (rows.isEmpty()) {
        out->pd = 0.0;
        return {};
    }
    const QVariantList& first = rows.first();
    QVariant effort;
    QVariant lines;
    if (!readFigure(first.at(0), &effort)) return badValue(p, "fmc_qv_effort", first.at(0));
    if (!readFigure(first.at(1), &lines)) return badValue(p, "fmc_qv_loc", first.at(1));
    out->pd = r2(effort);
    out->estime = out->pd;
    out->size = lines;
    return {};
}

QString Rebuild::fpa2(const Project& p, Outcome* out)
{
    const QString key = textKey(p.id);
    const auto rated = fpa2Inputs_.ratings.constFind(key);
    lastFpa2_ =
        fpa2Compute(p.id.toString(), fpa2Inputs_.counts.value(key), productivityById_.value(key),
                    rated == fpa2Inputs_.ratings.constEnd() ? std::nullopt
                                                            : std::optional<QVariantList>(*rated));
    out->size = static_cast<double>(lastFpa2_->fpi);
    out->pd = lastFpa2_->pd;
    out->estime = out->pd;
    return {};
}

QString Rebuild::outcomeOf(const Project& p, Outcome* out)
{
    switch (p.technique) {
    case Technique::None:
        return {};
    case Technique::ObjectPoints:
        return perRow(p, objectPoints_, "TotalObjectPoints", "EffortPerMonth", out);
    case Technique::FunctionPoints:
        return perRow(p, functionPoints_, "T_AdjFP", "PerDays", out);
    case Technique::TaskBased:
        return perRow(p, taskBased_, nullptr, "effort", out);
    case Technique::UseCasePoints:
        return perRow(p, useCase_, "AUCP", "Effort_Req", out);
    case Technique::Loc:
        return loc(p, out);
    case Technique::Cocomo:
        return cocomo(p, out);
    case Technique::Fpa2:
        return fpa2(p, out);
    }
    return {};
}

bool sameValue(const QVariant& stored, const QVariant& wanted)
{
    if (stored.isNull() || wanted.isNull()) return stored.isNull() == wanted.isNull();
    return stored.typeId() == QMetaType::Double && stored.toDouble() == wanted.toDouble();
}

QString insertStatement(qsizetype rows)
{
    QStringList marks;
    for (qsizetype i = 0; i < rows; ++i)
        marks << kInsertSummaryRow;
    return kInsertSummary + marks.join(u',');
}

QString Rebuild::write(const QList<Outcome>& outcomes)
{
    QString error;
    // Summary rows, in the order of projects_.
    QSqlQuery insert(db_);
    qsizetype prepared = 0;
    for (qsizetype from = 0; from < projects_.size(); from += kRowsPerInsert) {
        const qsizetype rows = std::min(kRowsPerInsert, projects_.size() - from);
        if (rows != prepared) {
            if (!insert.prepare(insertStatement(rows)))
                return tableError(QStringLiteral("Report_EstimationData"),
                                  insert.lastError().databaseText());
            prepared = rows;
        }
        for (qsizetype i = 0; i < rows; ++i) {
            const Project& p = projects_.at(from + i);
            const Outcome& o = outcomes.at(from + i);
            const int at = static_cast<int>(i) * kSummaryColumns;
            insert.bindValue(at, p.id);
            insert.bindValue(at + 1, p.name);
            insert.bindValue(at + 2, p.tech);
            insert.bindValue(at + 3, o.size);
            insert.bindValue(at + 4, o.pd);
        }
        if (!tervox::run(insert, &error))
            return tableError(QStringLiteral("Report_EstimationData"), error);
    }

    // Efforts; writing the value a project already holds would change nothing.
    QSqlQuery update(db_);
    if (!update.prepare(kUpdateEffort))
        return tableError(QStringLiteral("project"), update.lastError().databaseText());
    for (qsizetype i = 0; i < projects_.size(); ++i) {
        const Project& p = projects_.at(i);
        const Outcome& o = outcomes.at(i);
        if (!o.estime || sameValue(p.estime, *o.estime)) continue;
        update.bindValue(0, *o.estime);
        update.bindValue(1, p.rowkey);
        if (!tervox::run(update, &error)) return tableError(QStringLiteral("project"), error);
    }

    if (lastFpa2_) {
        error = fpa2Write(db_, *lastFpa2_);
        if (!error.isEmpty()) return tableError(QStringLiteral("Report_fpa2"), error);
    }
    return {};
}

QString Rebuild::run()
{
    QString error;
    ScopedTransaction transaction(db_);
    if (!transaction.begin(&error)) return error;
    // Emptying the table first takes the write lock before anything is read.
    if (!tervox::run(db_, kDeleteSummary, &error))
        return tableError(QStringLiteral("Report_EstimationData"), error);
    error = loadProjects();
    if (error.isEmpty()) error = loadSources();
    if (!error.isEmpty()) return error;

    QList<Outcome> outcomes(projects_.size());
    for (qsizetype i = 0; i < projects_.size(); ++i) {
        error = outcomeOf(projects_.at(i), &outcomes[i]);
        if (!error.isEmpty()) return error;
    }
    error = write(outcomes);
    if (!error.isEmpty()) return error;
    transaction.commit(&error);
    return error;
}

QString failed(const QString& reason)
{
    return reason.isEmpty() ? reason
                            : QStringLiteral("The estimation summary was not rebuilt: ") + reason;
}

} // namespace

QString estimationdata(QSqlDatabase db)
{
    return failed(Rebuild(db).run());
}

QString estimationdata(const QString& databasePath)
{
    ConClass con(databasePath);
    const QString error = con.conopen(nullptr);
    if (!error.isEmpty()) return failed(error);
    return estimationdata(con.cn());
}

QList<EstimateRow> estimationRows(QSqlDatabase db, QString* error)
{
    QList<EstimateRow> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(kSelectSummary) || !run(q, error)) {
        if (error && error->isEmpty()) *error = q.lastError().databaseText();
        return {};
    }
    while (q.next())
        rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    return rows;
}

} // namespace tervox

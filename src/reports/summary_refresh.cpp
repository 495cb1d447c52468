// Bringing the estimation summary up to date for the projects that changed:
// the rows of the marked projects only, by the rebuild's rules, so that a
// reader never waits for the summary of every project.

#include "estimation_summary.h"

#include "fpa2.h"
#include "store/news.h"
#include "store/schema.h"
#include "store/sql.h"
#include "store/summary_pending.h"
#include "store/transaction.h"
#include "summary_rules.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace tervox {

namespace {

using namespace summary;

const QString kAnyPending = QStringLiteral("SELECT 1 FROM tmcqv_summary_pending LIMIT 1");
const QString kPending =
    QStringLiteral("SELECT fmc_qv_project_id FROM tmcqv_summary_pending ORDER BY rowkey");
const QString kClearPending = QStringLiteral("DELETE FROM tmcqv_summary_pending");
// A key's project rows and summary rows: the engine finds the candidates by
// the index on their upper-case key, the program compares them exactly as
// the rebuild does.
const QString kProjectsOfKey =
    QStringLiteral("SELECT rowkey, fmc_qv_project_id, fmc_et_est_tech, fmc_qv_productivity, "
                   "fmc_qv_estime FROM project WHERE upper(fmc_qv_project_id) = upper(?) "
                   "ORDER BY rowkey");
const QString kSummaryRowsOfKey =
    QStringLiteral("SELECT rowkey, fmcqv_prjid, fmcqv_tech FROM Report_EstimationData "
                   "WHERE upper(fmcqv_prjid) = upper(?) ORDER BY rowkey");
// Where a project's row goes: after every project of the groups before its
// own and of its own group registered before it.
const QString kTechniqueCounts =
    QStringLiteral("SELECT fmc_et_est_tech, COUNT(*) FROM project GROUP BY fmc_et_est_tech");
const QString kEarlierInGroup = QStringLiteral(
    "SELECT COUNT(*) FROM project WHERE fmc_et_est_tech = ? AND rowkey < CAST(? AS BIGINT)");
const QString kEarlierInGroupWithoutTechnique = QStringLiteral(
    "SELECT COUNT(*) FROM project WHERE fmc_et_est_tech IS NULL AND rowkey < CAST(? AS BIGINT)");
// Rows make room or close up by moving every row from a place on: out of the
// way first (negative keys), then back, so that no two rows share a key on
// the way.
const QString kDeleteRow = QStringLiteral("DELETE FROM Report_EstimationData WHERE rowkey = ?");
const QString kMoveOut =
    QStringLiteral("UPDATE Report_EstimationData SET rowkey = -(rowkey + CAST(? AS BIGINT)) "
                   "WHERE rowkey >= CAST(? AS BIGINT)");
const QString kMoveBack =
    QStringLiteral("UPDATE Report_EstimationData SET rowkey = -rowkey WHERE rowkey < 0");

// A project row of a marked key.
struct KeyProject {
    qint64 rowkey = 0;
    QVariant id;
    QVariant tech;
    QVariant productivity;
    QVariant estime;
    Outcome outcome;
};

// A summary row of a marked key.
struct KeyRow {
    qint64 place = 0;
    QVariant tech;
};

bool sameText(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

// Summary order within one key's projects.
bool summaryOrder(const KeyProject& a, const KeyProject& b)
{
    if (groupBefore(a.tech, b.tech)) return true;
    if (groupBefore(b.tech, a.tech)) return false;
    return a.rowkey < b.rowkey;
}

class Refresh {
public:
    explicit Refresh(QSqlDatabase db) : db_(db), writer_(std::move(db)) {}
    // Empty on success; `rebuild` set when a full rebuild must do it.
    QString run(bool* rebuild);

private:
    QString takeKey(const QString& key, bool* rebuild);
    QString figuresOf(Technique technique, const QString& key, const QVariant& id,
                      const KeyFigures** found);
    QString move(qint64 from, qint64 by);
    QString placeOf(const KeyProject& p, qint64* place);
    QString loadGroupCounts();

    QSqlDatabase db_;
    SummaryWriter writer_;
    QHash<int, std::optional<KeyFigures>> figures_; // of the key being taken, by technique
    // Rows that stay where they are, and what changes in the rows' places.
    QList<std::pair<qint64, KeyProject>> inPlace_;
    QList<qint64> removed_;
    QList<KeyProject> added_;
    QList<std::pair<qint64, Figure>> efforts_;
    std::optional<QList<std::pair<QVariant, qint64>>> groupCounts_;
};

QString Refresh::figuresOf(Technique technique, const QString& key, const QVariant& id,
                           const KeyFigures** found)
{
    *found = nullptr;
    const Source* source = sourceOf(technique);
    if (!source) return {};
    auto cached = figures_.find(int(technique));
    if (cached == figures_.end()) {
        Result<QSqlQuery> read = runSql(db_, sourceSql(*source, true), {id});
        if (!read) return tableError(QString::fromLatin1(source->table), read.error());
        QSqlQuery& q = *read;
        int figureColumns = 0;
        for (const char* c : source->columns)
            figureColumns += c ? 1 : 0;
        std::optional<KeyFigures> f;
        while (q.next()) {
            if (textKey(q.value(0)) != key) continue;
            const bool first = !f;
            if (first) f.emplace();
            foldResultRow(*source, q, figureColumns, *f, first);
        }
        cached = figures_.insert(int(technique), f);
    }
    if (*cached) *found = &**cached;
    return {};
}

// Reads a marked key's project rows and summary rows and works out what
// becomes of them.
QString Refresh::takeKey(const QString& key, bool* rebuild)
{
    const QString id = key; // bound as marked; compared by textKey
    QList<KeyProject> projects;
    {
        Result<QSqlQuery> q = runSql(db_, kProjectsOfKey, {id});
        if (!q) return tableError(QStringLiteral("project"), q.error());
        while (q->next()) {
            if (textKey(q->value(1)) != textKey(id)) continue;
            KeyProject p;
            p.rowkey = q->value(0).toLongLong();
            p.id = q->value(1);
            p.tech = q->value(2);
            p.productivity = q->value(3);
            p.estime = q->value(4);
            projects.append(p);
        }
    }
    QList<KeyRow> rows;
    {
        Result<QSqlQuery> q = runSql(db_, kSummaryRowsOfKey, {id});
        if (!q) return tableError(QStringLiteral("Report_EstimationData"), q.error());
        while (q->next())
            if (textKey(q->value(1)) == textKey(id))
                rows.append({q->value(0).toLongLong(), q->value(2)});
    }
    // The Mark II figures of the summary come with the one-row table of the
    // project processed last: the whole summary is rebuilt for them.
    for (const KeyProject& p : std::as_const(projects))
        if (techniqueOf(p.tech) == Technique::Fpa2) {
            *rebuild = true;
            return {};
        }

    // The productivity of the key's first project row, whatever its technique.
    const QVariant productivity = projects.isEmpty() ? QVariant() : projects.first().productivity;
    figures_.clear();
    for (KeyProject& p : projects) {
        const Technique technique = techniqueOf(p.tech);
        const KeyFigures* found = nullptr;
        QString error = figuresOf(technique, textKey(id), p.id, &found);
        if (error.isEmpty())
            error = outcomeOf(technique, p.id, p.tech, found,
                              technique == Technique::Loc ? productivity : QVariant(), &p.outcome);
        if (!error.isEmpty()) return error;
        if (p.outcome.estime && !sameValue(p.estime, *p.outcome.estime))
            efforts_.append({p.rowkey, *p.outcome.estime});
    }
    std::stable_sort(projects.begin(), projects.end(), summaryOrder);

    bool stays = projects.size() == rows.size();
    for (qsizetype i = 0; stays && i < projects.size(); ++i)
        stays = sameText(projects.at(i).tech, rows.at(i).tech);
    if (stays) {
        for (qsizetype i = 0; i < projects.size(); ++i)
            inPlace_.append({rows.at(i).place, projects.at(i)});
    } else {
        // Registered, removed or moved to another technique: the key's rows
        // leave their places and its projects take theirs.
        for (const KeyRow& r : std::as_const(rows))
            removed_.append(r.place);
        added_ += projects;
    }
    return {};
}

// Moves every row from place `from` on by `by` places.
QString Refresh::move(qint64 from, qint64 by)
{
    Result<QSqlQuery> q = runSql(db_, kMoveOut, {by, from});
    if (q) q = runSql(db_, kMoveBack);
    if (!q) return tableError(QStringLiteral("Report_EstimationData"), q.error());
    return {};
}

QString Refresh::loadGroupCounts()
{
    if (groupCounts_) return {};
    Result<QSqlQuery> q = runSql(db_, kTechniqueCounts);
    if (!q) return tableError(QStringLiteral("project"), q.error());
    groupCounts_.emplace();
    while (q->next())
        groupCounts_->append({q->value(0), q->value(1).toLongLong()});
    return {};
}

QString Refresh::placeOf(const KeyProject& p, qint64* place)
{
    if (const QString error = loadGroupCounts(); !error.isEmpty()) return error;
    qint64 before = 0;
    for (const auto& [tech, count] : std::as_const(*groupCounts_))
        if (groupBefore(tech, p.tech)) before += count;
    const Result<QVariant> earlier = p.tech.isNull()
                                         ? scalar(db_, kEarlierInGroupWithoutTechnique, {p.rowkey})
                                         : scalar(db_, kEarlierInGroup, {p.tech, p.rowkey});
    if (!earlier) return tableError(QStringLiteral("project"), earlier.error());
    *place = before + earlier->toLongLong() + 1;
    return {};
}

QString Refresh::run(bool* rebuild)
{
    Result<QSqlQuery> pending = runSql(db_, kPending);
    if (!pending) return tableError(kSummaryPendingTable, pending.error());
    QStringList keys;
    QSet<QString> seen;
    while (pending->next()) {
        const QString id = pending->value(0).toString();
        if (seen.contains(textKey(id))) continue;
        seen.insert(textKey(id));
        keys << id;
    }
    for (const QString& key : std::as_const(keys)) {
        if (const QString error = takeKey(key, rebuild); !error.isEmpty() || *rebuild) return error;
    }

    QString error;
    for (const auto& [place, p] : std::as_const(inPlace_))
        if (error.isEmpty()) error = writer_.write(place, {{p.rowkey, p.outcome}});
    // Rows that leave close up, from the last; rows that come make room, from
    // the first, each at the place it has among all projects.
    std::sort(removed_.begin(), removed_.end(), std::greater<>());
    for (const qint64 place : std::as_const(removed_)) {
        if (!error.isEmpty()) break;
        if (const Result<QSqlQuery> q = runSql(db_, kDeleteRow, {place}); !q)
            return tableError(QStringLiteral("Report_EstimationData"), q.error());
        error = move(place + 1, -1);
    }
    std::multimap<qint64, const KeyProject*> arriving;
    for (const KeyProject& p : std::as_const(added_)) {
        qint64 place = 0;
        if (error.isEmpty()) error = placeOf(p, &place);
        arriving.insert({place, &p});
    }
    for (const auto& [place, p] : arriving) {
        if (!error.isEmpty()) break;
        error = move(place, 1);
        if (error.isEmpty()) error = writer_.write(place, {{p->rowkey, p->outcome}});
    }
    if (error.isEmpty()) error = writer_.writeEfforts(efforts_);
    if (!error.isEmpty()) return error;

    if (const Result<QSqlQuery> q = runSql(db_, kClearPending); !q)
        return tableError(kSummaryPendingTable, q.error());
    Result<> r;
    if (!arriving.empty()) r = syncRowKeys(db_, {QStringLiteral("Report_EstimationData")});
    if (r) r = announce(db_, DataTopic::Summary);
    return r ? QString() : r.error();
}

bool readOnly(const QSqlDatabase& db)
{
    return db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

} // namespace

Result<std::optional<ProjectFigures>> projectFigures(const QSqlDatabase& db,
                                                     const QString& projectId)
{
    QVariant id;
    QVariant tech;
    QVariant productivity;
    {
        Result<QSqlQuery> q = runSql(db, kProjectsOfKey, {projectId});
        if (!q) return q.failure();
        while (q->next()) {
            if (textKey(q->value(1)) != textKey(projectId)) continue;
            // The key's first project row gives the productivity, whatever
            // its technique; the project's own row its technique.
            if (!productivity.isValid()) productivity = q->value(3);
            if (q->value(1).toString() == projectId && !id.isValid()) {
                id = q->value(1);
                tech = q->value(2);
            }
        }
    }
    if (!id.isValid()) return std::optional<ProjectFigures>();
    ProjectFigures figures{tech.toString(), {}, {}};
    const Technique technique = techniqueOf(tech);
    const QString key = textKey(id);
    if (technique == Technique::Fpa2) {
        Fpa2Inputs inputs;
        if (const Result<> loaded = fpa2Load(db, &inputs, key); !loaded) return loaded.failure();
        const Fpa2Counts* counts = inputs.counts.find(key);
        const Fpa2Result r = fpa2Compute(id.toString(), counts ? *counts : Fpa2Counts(),
                                         productivity, inputs.tcafOf(key));
        figures.size = double(r.fpi);
        figures.pd = r.pd;
        return std::optional<ProjectFigures>(figures);
    }
    std::optional<KeyFigures> folded;
    if (const Source* source = sourceOf(technique)) {
        Result<QSqlQuery> q = runSql(db, sourceSql(*source, true), {id});
        if (!q) return Failure{tableError(QString::fromLatin1(source->table), q.error())};
        const int figureColumns = source->columns[1] ? 2 : 1;
        while (q->next()) {
            if (textKey(q->value(0)) != key) continue;
            const bool first = !folded;
            if (first) folded.emplace();
            foldResultRow(*source, *q, figureColumns, *folded, first);
        }
    }
    Outcome outcome;
    const QString error =
        outcomeOf(technique, id, tech, folded ? &*folded : nullptr,
                  technique == Technique::Loc ? productivity : QVariant(), &outcome);
    if (!error.isEmpty()) return Failure{error};
    figures.size = outcome.size;
    figures.pd = outcome.pd;
    return std::optional<ProjectFigures>(figures);
}

Result<> refreshEstimationSummary(const QSqlDatabase& db)
{
    // Most reads find nothing waiting, and take no write lock for it.
    const Result<QVariant> any = scalar(db, kAnyPending);
    if (!any)
        return Failure{QStringLiteral("The estimation summary was not brought up to date: ") +
                       any.error()};
    // A file that cannot be written here shows the figures as they are.
    if (!any->isValid() || readOnly(db)) return {};
    bool rebuild = false;
    const Result<> r = transact(db, [&]() -> Result<> {
        // Run again after a lost race, it starts from what is stored.
        rebuild = false;
        Refresh refresh(db);
        const QString error = refresh.run(&rebuild);
        if (!error.isEmpty()) return Failure{error};
        if (rebuild) return estimationdata(db);
        return {};
    });
    if (r || rebuild) return r; // a rebuild's failure says so itself
    return Failure{QStringLiteral("The estimation summary was not brought up to date: ") +
                       r.error(),
                   r.lostRace()};
}

} // namespace tervox

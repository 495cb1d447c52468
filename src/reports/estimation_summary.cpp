#include "estimation_summary.h"

#include "common/numbers.h"
#include "fpa2.h"
#include "store/database.h"
#include "store/summary_pending.h"
#include "summary_rules.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tervox {

namespace {

using namespace summary;

// Rows are kept at the place they have in the summary (its rowkey); those
// without a place go.
const QString kDeleteBeforeFirst =
    QStringLiteral("DELETE FROM Report_EstimationData WHERE rowkey < 1");
const QString kDeleteAfterLast =
    QStringLiteral("DELETE FROM Report_EstimationData WHERE rowkey > ?");
// A rebuild takes every project in: none is left to bring up to date.
const QString kClearPending = QStringLiteral("DELETE FROM tmcqv_summary_pending");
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
const QString kSelectSummary =
    QStringLiteral("SELECT fmcqv_prjid, fmcqv_prjname, fmcqv_tech, fmcqv_size, fmcqv_pd "
                   "FROM Report_EstimationData ORDER BY rowkey");

// One project as its technique's group reads it.
struct ProjectRow {
    qint64 rowkey = 0;
    QVariant id;
    QString key;
    QVariant productivity;
    QVariant estime;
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

class Rebuild {
public:
    Rebuild(QSqlDatabase db, RebuildProgress progress)
        : db_(db), writer_(std::move(db)), progress_(std::move(progress))
    {
    }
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
    QString fpa2(const ProjectRow& p, Outcome* out);
    QString flush();
    QString deleteAfterLast();

    QSqlDatabase db_;
    SummaryWriter writer_;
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
    RebuildProgress progress_;
    qint64 total_ = 0;
    qint64 done_ = 0;
};

QString Rebuild::loadGroups()
{
    Result<QSqlQuery> q = runSql(db_, kSelectTechniques);
    if (!q) return tableError(QStringLiteral("project"), q.error());
    while (q->next()) {
        const QVariant tech = q->value(0);
        groups_.append({tech, techniqueOf(tech), q->value(1).toLongLong(), 0});
    }
    std::sort(groups_.begin(), groups_.end(),
              [](const Group& a, const Group& b) { return groupBefore(a.tech, b.tech); });
    qint64 place = 0;
    for (Group& g : groups_) {
        g.place = place;
        place += g.count;
    }
    total_ = place;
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
    for (const Source& s : sources()) {
        if (!uses(groups_, s.technique)) continue;
        const Result<Statement> q = Statement::prepare(db_, sourceSql(s, false));
        if (!q) return tableError(QString::fromLatin1(s.table), q.error());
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
    Result<QSqlQuery> read = runSql(db_, sourceSql(*source, false));
    if (!read) return tableError(QString::fromLatin1(source->table), read.error());
    QSqlQuery& q = *read;
    const int figureColumns = q.record().count() - 1;
    while (q.next()) {
        const QString key = textKey(q.value(0));
        if (key.isNull()) continue;
        const auto [entry, first] = figures_.tryEmplace(key);
        foldResultRow(*source, q, figureColumns, *entry, first);
    }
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
    if (group.technique == Technique::Fpa2) return fpa2(p, out);
    const KeyFigures* found = figures_.find(p.key);
    const QVariant productivity =
        group.technique == Technique::Loc ? productivityOf(p.key) : QVariant();
    return summary::outcomeOf(group.technique, p.id, group.tech, found, productivity, out);
}

QString Rebuild::flush()
{
    if (chunk_.isEmpty()) return {};
    const QString error = writer_.write(chunkPlace_ + 1, chunk_);
    chunkPlace_ += chunk_.size();
    chunk_.clear();
    return error;
}

QString Rebuild::writeGroup(const Group& group)
{
    QString error;
    if (group.technique != Technique::None && group.technique != Technique::Fpa2) {
        error = foldTable(group.technique);
        if (!error.isEmpty()) return error;
    }
    chunkPlace_ = group.place;
    chunk_.reserve(kRowsPerInsert);
    qint64 place = group.place;
    error = readGroup(group, [&](const ProjectRow& p) {
        ++place;
        if (progress_ && ++done_ % 500 == 0) progress_(done_, total_);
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
        if (chunk_.size() == kRowsPerInsert) error = flush();
    });
    if (error.isEmpty() && failure_.isEmpty()) error = flush();
    // Efforts; writing the value a project already holds would change nothing.
    if (error.isEmpty() && failure_.isEmpty()) error = writer_.writeEfforts(efforts_);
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
    if (const Result<QSqlQuery> q = runSql(db_, kClearPending); !q)
        return tableError(kSummaryPendingTable, q.error());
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
    return estimationdata(db, RebuildProgress());
}

Result<> estimationdata(const QSqlDatabase& db, const RebuildProgress& progress)
{
    return failed(transact(db, [&]() -> Result<> {
        // A rebuild run again after a lost race starts from nothing.
        Rebuild rebuild(db, progress);
        const QString error = rebuild.run();
        if (error.isEmpty()) return {};
        return Failure{error};
    }));
}

Result<> estimationdata(Database& database, const RebuildProgress& progress)
{
    return database.withConnection(
        [&progress](QSqlDatabase db) { return estimationdata(db, progress); });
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

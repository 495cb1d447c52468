#pragma once
// The estimation summary: one row per project in Report_EstimationData with
// its name, technique, size in the technique's own unit and effort in person
// days, gathered from the result tables of all seven estimation techniques.
// Rebuilding it also writes each project's effort into project.fmc_qv_estime,
// where the schedule and the cost report read it.

#include "store/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace tervox {

// The technique texts a project can carry, compared exactly (letter case
// included) and in this order; any other text gathers no figures.
inline const QStringList kEstimationTechniques = {QStringLiteral("Object Points"),
                                                  QStringLiteral("Function Points"),
                                                  QStringLiteral("Task Based Estimation"),
                                                  QStringLiteral("Use Case Points"),
                                                  QStringLiteral("LOC"),
                                                  QStringLiteral("COCOMO-I"),
                                                  QStringLiteral("FPAII")};

// The technique this program estimates by; projects of the others are shown,
// never estimated, here.
inline const QString kUseCasePointsTechnique = QStringLiteral("Use Case Points");

// One row of the summary table. Texts and numbers as stored; a null QVariant
// is an empty value.
struct EstimateRow {
    QVariant prjid;
    QVariant prjname;
    QVariant tech;
    QVariant size;
    QVariant pd;
};

class Database;

// Rebuilds the summary table on `db` and brings every project's effort up to
// date, in one transaction: on any failure (a missing table, a value that is
// not a number) the reason, and the previous table and efforts are left
// exactly as they were. No project is left waiting for its row
// (store/summary_pending.h).
Result<> estimationdata(const QSqlDatabase& db);

// How far a rebuild has come: projects done of all of them.
using RebuildProgress = std::function<void(qint64 done, qint64 total)>;
// The same, telling `progress` as it goes (every few hundred projects).
Result<> estimationdata(const QSqlDatabase& db, const RebuildProgress& progress);

// The same on a connection of its own to the database, closed again; on any
// thread (each thread's connection is its own).
Result<> estimationdata(Database& database, const RebuildProgress& progress = {});

// Brings the summary up to date for the projects whose figures changed since
// it last took them in (store/summary_pending.h): their rows only, at their
// places and by the rebuild's rules, and their efforts in
// project.fmc_qv_estime, in one transaction. Nothing is written when no
// project waits, or on a file that cannot be written here. Every reader of
// the summary or of the projects' efforts calls it first, so what it shows
// is the current estimate without waiting for a rebuild of every project.
Result<> refreshEstimationSummary(const QSqlDatabase& db);

// A project's size and effort as its technique's results give them now, by
// the summary's rules, with nothing written: what is shown of a project that
// another technique estimates. None for an unknown identifier.
struct ProjectFigures {
    QString technique;
    std::optional<double> size;
    std::optional<double> pd;
};
Result<std::optional<ProjectFigures>> projectFigures(const QSqlDatabase& db,
                                                     const QString& projectId);

// The rows of the summary table in the order they were written.
Result<QList<EstimateRow>> estimationRows(const QSqlDatabase& db);

// The same rows handed to `row` one at a time, so that a summary of 100,000
// projects is printed without a list of them.
Result<> forEachEstimationRow(const QSqlDatabase& db,
                              const std::function<void(const EstimateRow&)>& row);

} // namespace tervox

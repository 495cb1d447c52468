/*
 * Records a project in the pending table with one parameterised insert. The conflict clause turns
 * a repeated mark into a no-op that still succeeds.
 */
#include "summary_pending.h"

#include "sql.h"

namespace tervox {

namespace {

const QString kMark = QStringLiteral("INSERT INTO tmcqv_summary_pending (fmc_qv_project_id) "
                                     "VALUES (?) ON CONFLICT (fmc_qv_project_id) DO NOTHING");

} // namespace

Result<> markSummaryPending(const QSqlDatabase& db, const QString& projectId)
{
    if (projectId.isNull()) return {};
    const Result<QSqlQuery> q = runSql(db, kMark, {projectId});
    // The query object is discarded; only a failure is passed back to the caller.
    if (!q) return q.failure();
    return {};
}

} // namespace tervox

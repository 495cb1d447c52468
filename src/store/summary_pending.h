#pragma once
// Projects whose row of the estimation summary is out of date. A write that
// changes what a project's summary row holds (its figures, its registration)
// marks the project inside its own transaction, so the mark commits or rolls
// back with the change; the summary's readers bring the marked rows up to
// date (reports/estimation_summary.h) before they read.

#include "result.h"

#include <QSqlDatabase>
#include <QString>

namespace tervox {

inline const QString kSummaryPendingTable = QStringLiteral("tmcqv_summary_pending");

// Marks the project with this identifier; marking it again changes nothing.
// A project without an identifier has no figures to bring up to date.
Result<> markSummaryPending(const QSqlDatabase& db, const QString& projectId);

} // namespace tervox

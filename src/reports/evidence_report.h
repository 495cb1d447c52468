#pragma once
// The "Estimate Evidence" report of one project: its figures, the
// productivity suggestion, the effort range, the sensitivity table and the
// calibration it rests on, from the same evidence logic the windows and the
// command line show.

#include "report_model.h"
#include "store/result.h"

#include <QSqlDatabase>
#include <optional>

namespace tervox::report {

// None for an unknown project name.
Result<std::optional<ReportJob>> evidenceReportJob(const QSqlDatabase& db,
                                                   const QString& projectName);

} // namespace tervox::report

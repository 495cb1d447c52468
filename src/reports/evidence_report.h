#pragma once
// The "Estimate Evidence" report of one project: its figures, the
// productivity suggestion, the effort range, the sensitivity table and the
// calibration it rests on, from the same evidence logic the windows and the
// command line show.

#include "report_model.h"

#include <QSqlDatabase>
#include <optional>

namespace tervox::report {

// None for an unknown project name (`error` empty) or a failure (`error` set).
std::optional<ReportJob> evidenceReportJob(QSqlDatabase db, const QString& projectName,
                                           QString* error);

} // namespace tervox::report

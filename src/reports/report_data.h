#pragma once
// The records the report layouts print, read with plain SQL and grouped into
// the levels the layouts expect. Every level comes in insertion order.

#include "report_model.h"
#include "store/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tervox::report {

// Command21: every row of the estimation summary table.
Result<RecordSet> estimationSummaryRecords(const QSqlDatabase& db);

// Command28: the cost report row of one project.
Result<RecordSet> costingRecords(const QSqlDatabase& db, const QString& projectId);

// Command5_Grouping: the project of the given technique and identifier with
// the organisation's name (Command5), grouped by project name, type and
// technique; below each, the project's Report_UseCase rows (Command6).
Result<RecordSet> projectSummaryRecords(const QSqlDatabase& db, const QString& technique,
                                        const QString& projectId);

// Command9_Grouping: as above grouped by name and technique (Command9); below
// each, the project's Report_UseCase rows (Command13), below each of those the
// project's use cases grouped by module (Command14_Grouping, Command14).
Result<RecordSet> projectDetailRecords(const QSqlDatabase& db, const QString& technique,
                                       const QString& projectId);

// The records of `rows` grouped by the values of `keys`, groups in the order
// their first record comes; each group record holds the key values and its
// records as the child set `rows.member`.
RecordSet groupRecords(const RecordSet& rows, const QStringList& keys, const QString& member);

// The four reports as their callers show them.
// The summary of all project estimates, headed by the organisation name.
Result<ReportJob> allProjectsReport(const QSqlDatabase& db, const QString& organisation);
// The summary (DataReport3) or detailed (DataReport6) report of one project;
// the caption is "REPORT ON " and the technique in upper case.
Result<ReportJob> projectSummaryReport(const QSqlDatabase& db, const QString& technique,
                                       const QString& projectId);
Result<ReportJob> projectDetailReport(const QSqlDatabase& db, const QString& technique,
                                      const QString& projectId);
// The cost report of the project whose Report_costing row has `projectId`.
Result<ReportJob> costEstimationReport(const QSqlDatabase& db, const QString& projectId,
                                       const QString& organisation, const QString& projectName);

} // namespace tervox::report

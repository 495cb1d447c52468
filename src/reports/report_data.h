#pragma once
// The records the report layouts print, read with plain SQL and grouped into
// the levels the layouts expect. Every level comes in insertion order.

#include "report_model.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tervox::report {

// Command21: every row of the estimation summary table.
RecordSet estimationSummaryRecords(QSqlDatabase db, QString* error);

// Command28: the cost report row of one project.
RecordSet costingRecords(QSqlDatabase db, const QString& projectId, QString* error);

// Command5_Grouping: the project of the given technique and identifier with
// the organisation's name (Command5), grouped by project name, type and
// technique; below each, the project's Report_UseCase rows (Command6).
RecordSet projectSummaryRecords(QSqlDatabase db, const QString& technique, const QString& projectId,
                                QString* error);

// Command9_Grouping: as above grouped by name and technique (Command9); below
// each, the project's Report_UseCase rows (Command13), below each of those the
// project's use cases grouped by module (Command14_Grouping, Command14).
RecordSet projectDetailRecords(QSqlDatabase db, const QString& technique, const QString& projectId,
                               QString* error);

// The records of `rows` grouped by the values of `keys`, groups in the order
// their first record comes; each group record holds the key values and its
// records as the child set `rows.member`.
RecordSet groupRecords(const RecordSet& rows, const QStringList& keys, const QString& member);

// Names of the projects of a technique, each once, in the order first stored.
QStringList projectNamesOfTechnique(QSqlDatabase db, const QString& technique, QString* error);

// The identifier and name of the first project stored under `name`; false
// when there is none (or on a failure, with `error` set).
bool findProjectByName(QSqlDatabase db, const QString& name, QString* id, QString* storedName,
                       QString* error);

// The four reports as their callers show them.
// The summary of all project estimates, headed by the organisation name.
ReportJob allProjectsReport(QSqlDatabase db, const QString& organisation, QString* error);
// The summary (DataReport3) or detailed (DataReport6) report of one project;
// the caption is "REPORT ON " and the technique in upper case.
ReportJob projectSummaryReport(QSqlDatabase db, const QString& technique, const QString& projectId,
                               QString* error);
ReportJob projectDetailReport(QSqlDatabase db, const QString& technique, const QString& projectId,
                              QString* error);
// The cost report of the project whose Report_costing row has `projectId`.
ReportJob costEstimationReport(QSqlDatabase db, const QString& projectId,
                               const QString& organisation, const QString& projectName,
                               QString* error);

} // namespace tervox::report

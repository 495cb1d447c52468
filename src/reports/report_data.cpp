#include "report_data.h"

#include "report_layouts.h"
#include "store/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tervox::report {

namespace {

const QString kSummaryRows = QStringLiteral("SELECT * FROM Report_EstimationData ORDER BY rowkey");
const QString kCostingRow =
    QStringLiteral("SELECT * FROM Report_costing WHERE fmc_qv_project_id = ? ORDER BY rowkey");

// The project with the organisation's name beside it, once per organisation
// row. The organisation is joined so that a missing row still prints the
// project, with an empty organisation name.
const QString kProjectWithTypeAndOrganisation = QStringLiteral(
    "SELECT p.fmc_qv_project_name AS fmc_qv_project_name, "
    "p.fmc_qv_project_type AS fmc_qv_project_type, p.fmc_et_est_tech AS fmc_et_est_tech, "
    "p.fmc_qv_project_id AS fmc_qv_project_id, c.fmc_qv_companyname AS fmc_qv_companyname "
    "FROM project p LEFT JOIN Tmcqv_CompanyDetails c ON 1 = 1 "
    "WHERE p.fmc_et_est_tech = ? AND p.fmc_qv_project_id = ? "
    "GROUP BY p.fmc_qv_project_name, p.fmc_qv_project_type, p.fmc_et_est_tech, "
    "p.fmc_qv_project_id, c.fmc_qv_companyname ORDER BY min(p.rowkey), min(c.rowkey)");
const QString kProjectWithOrganisation = QStringLiteral(
    "SELECT p.fmc_qv_project_name AS fmc_qv_project_name, p.fmc_et_est_tech AS fmc_et_est_tech, "
    "p.fmc_qv_project_id AS fmc_qv_project_id, c.fmc_qv_companyname AS fmc_qv_companyname "
    "FROM project p LEFT JOIN Tmcqv_CompanyDetails c ON 1 = 1 "
    "WHERE p.fmc_et_est_tech = ? AND p.fmc_qv_project_id = ? "
    "GROUP BY p.fmc_qv_project_name, p.fmc_et_est_tech, p.fmc_qv_project_id, "
    "c.fmc_qv_companyname ORDER BY min(p.rowkey), min(c.rowkey)");
const QString kUseCaseFigures =
    QStringLiteral("SELECT * FROM Report_UseCase WHERE Project_Id = ? ORDER BY rowkey");
const QString kUseCases =
    QStringLiteral("SELECT * FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ? ORDER BY rowkey");

const QString kProjectNamesOfTechnique =
    QStringLiteral("SELECT fmc_qv_project_name FROM project WHERE fmc_et_est_tech = ? "
                   "GROUP BY fmc_qv_project_name ORDER BY min(rowkey)");
const QString kProjectByName = QStringLiteral(
    "SELECT fmc_qv_project_id, fmc_qv_project_name FROM project WHERE fmc_qv_project_name = ? "
    "ORDER BY rowkey LIMIT 1");

// Every row of a prepared query as records of `member`.
bool readRecords(QSqlDatabase db, const QString& sql, const QVariantList& params,
                 const QString& member, RecordSet* out, QString* error)
{
    out->member = member;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!run(q, error)) return false;
    const QSqlRecord columns = q.record();
    while (q.next()) {
        Record r;
        for (int i = 0; i < columns.count(); ++i)
            r.set(columns.fieldName(i), q.value(i));
        out->records.push_back(std::move(r));
    }
    return true;
}

// Keys compare exactly; an empty (Null) key differs from an empty text.
QString groupKey(const Record& record, const QStringList& keys)
{
    QString key;
    for (const QString& k : keys) {
        const QVariant v = record.value(k);
        key += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
        key += QChar(0x1f);
    }
    return key;
}

// The project level with its organisation, each record carrying the
// project's Report_UseCase rows as `figuresMember`.
bool projectLevel(QSqlDatabase db, const QString& sql, const QString& technique,
                  const QString& projectId, const QString& member, const QString& figuresMember,
                  RecordSet* out, QString* error)
{
    if (!readRecords(db, sql, {technique, projectId}, member, out, error)) return false;
    for (Record& project : out->records) {
        RecordSet figures;
        if (!readRecords(db, kUseCaseFigures, {project.value(QStringLiteral("fmc_qv_project_id"))},
                         figuresMember, &figures, error))
            return false;
        project.children.push_back(std::move(figures));
    }
    return true;
}

} // namespace

RecordSet groupRecords(const RecordSet& rows, const QStringList& keys, const QString& member)
{
    RecordSet groups;
    groups.member = member;
    QHash<QString, size_t> index;
    for (const Record& row : rows.records) {
        const QString key = groupKey(row, keys);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            Record group;
            for (const QString& k : keys)
                group.set(k, row.value(k));
            group.children.push_back(RecordSet{rows.member, {}});
            groups.records.push_back(std::move(group));
            it = index.insert(key, groups.records.size() - 1);
        }
        groups.records[it.value()].children.front().records.push_back(row);
    }
    return groups;
}

RecordSet estimationSummaryRecords(QSqlDatabase db, QString* error)
{
    RecordSet set;
    readRecords(db, kSummaryRows, {}, QStringLiteral("Command21"), &set, error);
    return set;
}

RecordSet costingRecords(QSqlDatabase db, const QString& projectId, QString* error)
{
    RecordSet set;
    readRecords(db, kCostingRow, {projectId}, QStringLiteral("Command28"), &set, error);
    return set;
}

RecordSet projectSummaryRecords(QSqlDatabase db, const QString& technique, const QString& projectId,
                                QString* error)
{
    RecordSet projects;
    if (!projectLevel(db, kProjectWithTypeAndOrganisation, technique, projectId,
                      QStringLiteral("Command5"), QStringLiteral("Command6"), &projects, error))
        return RecordSet{QStringLiteral("Command5_Grouping"), {}};
    return groupRecords(projects,
                        {QStringLiteral("fmc_qv_project_name"),
                         QStringLiteral("fmc_qv_project_type"), QStringLiteral("fmc_et_est_tech")},
                        QStringLiteral("Command5_Grouping"));
}

RecordSet projectDetailRecords(QSqlDatabase db, const QString& technique, const QString& projectId,
                               QString* error)
{
    const QString top = QStringLiteral("Command9_Grouping");
    RecordSet projects;
    if (!projectLevel(db, kProjectWithOrganisation, technique, projectId,
                      QStringLiteral("Command9"), QStringLiteral("Command13"), &projects, error))
        return RecordSet{top, {}};
    for (Record& project : projects.records) {
        for (Record& figures : project.children.front().records) {
            RecordSet useCases;
            if (!readRecords(db, kUseCases, {figures.value(QStringLiteral("Project_Id"))},
                             QStringLiteral("Command14"), &useCases, error))
                return RecordSet{top, {}};
            figures.children.push_back(groupRecords(
                useCases,
                {QStringLiteral("fmc_qv_project_id"), QStringLiteral("fmc_qv_use_module")},
                QStringLiteral("Command14_Grouping")));
        }
    }
    return groupRecords(
        projects, {QStringLiteral("fmc_qv_project_name"), QStringLiteral("fmc_et_est_tech")}, top);
}

QStringList projectNamesOfTechnique(QSqlDatabase db, const QString& technique, QString* error)
{
    QStringList names;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(kProjectNamesOfTechnique);
    q.addBindValue(technique.trimmed());
    if (!run(q, error)) return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool findProjectByName(QSqlDatabase db, const QString& name, QString* id, QString* storedName,
                       QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(kProjectByName);
    q.addBindValue(name);
    if (!run(q, error) || !q.next()) return false;
    *id = q.value(0).toString();
    *storedName = q.value(1).toString();
    return true;
}

ReportJob allProjectsReport(QSqlDatabase db, const QString& organisation, QString* error)
{
    ReportJob job{allProjectsSummaryLayout(), estimationSummaryRecords(db, error)};
    fillSlot(job.layout, kSummaryOrganisation, organisation);
    return job;
}

namespace {
ReportJob projectReport(Layout layout, const QString& technique, RecordSet data)
{
    layout.caption = QStringLiteral("REPORT ON ") + technique.toUpper();
    return ReportJob{std::move(layout), std::move(data)};
}
} // namespace

ReportJob projectSummaryReport(QSqlDatabase db, const QString& technique, const QString& projectId,
                               QString* error)
{
    return projectReport(
        projectSummaryLayout(), technique,
        projectSummaryRecords(db, technique.trimmed(), projectId.trimmed(), error));
}

ReportJob projectDetailReport(QSqlDatabase db, const QString& technique, const QString& projectId,
                              QString* error)
{
    return projectReport(projectDetailLayout(), technique,
                         projectDetailRecords(db, technique.trimmed(), projectId.trimmed(), error));
}

ReportJob costEstimationReport(QSqlDatabase db, const QString& projectId,
                               const QString& organisation, const QString& projectName,
                               QString* error)
{
    ReportJob job{costReportLayout(), costingRecords(db, projectId.trimmed(), error)};
    job.layout.caption = QStringLiteral("REPORT ON PROJECT COSTING");
    fillSlot(job.layout, kCostOrganisation, organisation);
    fillSlot(job.layout, kCostProjectName, projectName.trimmed());
    return job;
}

} // namespace tervox::report

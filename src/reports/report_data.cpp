/*
 * Reads the report tables into RecordSet trees, each set named by a member string, and pairs each
 * tree with its layout in a ReportJob. The all-projects and costing reports are flat reads. The
 * project reports read the project rows with the organisation's name and hang each project's
 * Report_UseCase rows under it. For the detailed report, the use cases of each figures row are
 * also hung under that row, grouped by module. Finally groupRecords groups the projects by name
 * and technique, and by type as well for the summary.
 */
#include "report_data.h"

#include "report_layouts.h"
#include "store/sql.h"

#include <QSqlRecord>

namespace tervox::report {

namespace {

const QString kSummaryRows = QStringLiteral("SELECT * FROM Report_EstimationData ORDER BY rowkey");
// Matched on the id as passed; costEstimationReport trims it first. Every column is kept.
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
// The same join as the query above, without the project type column. ON 1 = 1 pairs the project
// with every organisation row, GROUP BY folds rows that repeat the same values, and the result is
// ordered by the earliest rowkeys.
const QString kProjectWithOrganisation = QStringLiteral(
    "SELECT p.fmc_qv_project_name AS fmc_qv_project_name, p.fmc_et_est_tech AS fmc_et_est_tech, "
    "p.fmc_qv_project_id AS fmc_qv_project_id, c.fmc_qv_companyname AS fmc_qv_companyname "
    "FROM project p LEFT JOIN Tmcqv_CompanyDetails c ON 1 = 1 "
    "WHERE p.fmc_et_est_tech = ? AND p.fmc_qv_project_id = ? "
    "GROUP BY p.fmc_qv_project_name, p.fmc_et_est_tech, p.fmc_qv_project_id, "
    "c.fmc_qv_companyname ORDER BY min(p.rowkey), min(c.rowkey)");
// Keyed on Project_Id, which is filled from each project record's fmc_qv_project_id.
const QString kUseCaseFigures =
    QStringLiteral("SELECT * FROM Report_UseCase WHERE Project_Id = ? ORDER BY rowkey");
// Each figures row's Project_Id selects its use cases, which are then grouped by project and
// module.
const QString kUseCases =
    QStringLiteral("SELECT * FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ? ORDER BY rowkey");

// Every row of a query as records of `member`.
Result<RecordSet> readRecords(const QSqlDatabase& db, const QString& sql,
                              const QVariantList& params, const QString& member)
{
    // A failed query returns its failure; an empty result gives a RecordSet with no records.
    Result<QSqlQuery> q = runSql(db, sql, params);
    if (!q) return q.failure();
    RecordSet out;
    out.member = member;
    // The column names are taken once from the result's record, so SELECT * carries every column
    // into the records under its own name.
    const QSqlRecord columns = q->record();
    while (q->next()) {
        Record r;
        for (int i = 0; i < columns.count(); ++i)
            r.set(columns.fieldName(i), q->value(i));
        out.records.push_back(std::move(r));
    }
    return out;
}

// Keys compare exactly; an empty (Null) key differs from an empty text.
QString groupKey(const Record& record, const QStringList& keys)
{
    QString key;
    for (const QString& k : keys) {
        const QVariant v = record.value(k);
        // Null gives character 1, and any other value gives character 2 followed by its text; each
        // key ends with 0x1f. Example: name 'A' with a Null type gives 2, 'A', 0x1f, 1, 0x1f,
        // while an empty type text gives 2, 0x1f in place of 1, 0x1f.
        key += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
        key += QChar(0x1f);
    }
    return key;
}

// The project level with its organisation, each record carrying the
// project's Report_UseCase rows as `figuresMember`.
Result<RecordSet> projectLevel(const QSqlDatabase& db, const QString& sql, const QString& technique,
                               const QString& projectId, const QString& member,
                               const QString& figuresMember)
{
    // The technique and the project id bind to the query's two placeholders in that order.
    Result<RecordSet> out = readRecords(db, sql, {technique, projectId}, member);
    if (!out) return out;
    for (Record& project : out->records) {
        // One figures query runs per project record, using that record's own id.
        Result<RecordSet> figures =
            readRecords(db, kUseCaseFigures, {project.value(QStringLiteral("fmc_qv_project_id"))},
                        figuresMember);
        if (!figures) return figures;
        // The figures become the record's first child, and projectDetailRecords relies on that
        // position.
        project.children.push_back(std::move(*figures));
    }
    return out;
}

} // namespace

RecordSet groupRecords(const RecordSet& rows, const QStringList& keys, const QString& member)
{
    RecordSet groups;
    groups.member = member;
    // Maps each group key to the group's position, so groups keep the order in which their keys
    // first appear.
    QHash<QString, size_t> index;
    for (const Record& row : rows.records) {
        const QString key = groupKey(row, keys);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            Record group;
            // A new group holds only the key columns and one child set that carries the rows'
            // member name.
            for (const QString& k : keys)
                group.set(k, row.value(k));
            group.children.push_back(RecordSet{rows.member, {}});
            groups.records.push_back(std::move(group));
            it = index.insert(key, groups.records.size() - 1);
        }
        // Rows are added to their group's only child in input order.
        groups.records[it.value()].children.front().records.push_back(row);
    }
    return groups;
}

Result<RecordSet> estimationSummaryRecords(const QSqlDatabase& db)
{
    // Flat: one record per summary row, in rowkey order.
    return readRecords(db, kSummaryRows, {}, QStringLiteral("Command21"));
}

Result<RecordSet> costingRecords(const QSqlDatabase& db, const QString& projectId)
{
    return readRecords(db, kCostingRow, {projectId}, QStringLiteral("Command28"));
}

Result<RecordSet> projectSummaryRecords(const QSqlDatabase& db, const QString& technique,
                                        const QString& projectId)
{
    const Result<RecordSet> projects =
        projectLevel(db, kProjectWithTypeAndOrganisation, technique, projectId,
                     QStringLiteral("Command5"), QStringLiteral("Command6"));
    if (!projects) return projects;
    // The summary groups by name, type and technique, so project rows that differ only in id or
    // organisation share a group.
    return groupRecords(*projects,
                        {QStringLiteral("fmc_qv_project_name"),
                         QStringLiteral("fmc_qv_project_type"), QStringLiteral("fmc_et_est_tech")},
                        QStringLiteral("Command5_Grouping"));
}

Result<RecordSet> projectDetailRecords(const QSqlDatabase& db, const QString& technique,
                                       const QString& projectId)
{
    Result<RecordSet> projects =
        projectLevel(db, kProjectWithOrganisation, technique, projectId, QStringLiteral("Command9"),
                     QStringLiteral("Command13"));
    if (!projects) return projects;
    for (Record& project : projects->records) {
        // children.front() is the figures set that projectLevel added.
        for (Record& figures : project.children.front().records) {
            const Result<RecordSet> useCases =
                readRecords(db, kUseCases, {figures.value(QStringLiteral("Project_Id"))},
                            QStringLiteral("Command14"));
            if (!useCases) return useCases;
            // The grouped use cases become the only child of each figures row.
            figures.children.push_back(groupRecords(
                *useCases,
                {QStringLiteral("fmc_qv_project_id"), QStringLiteral("fmc_qv_use_module")},
                QStringLiteral("Command14_Grouping")));
        }
    }
    // Grouping comes after the children are attached, so each grouped project carries its figures
    // and use cases.
    return groupRecords(*projects,
                        {QStringLiteral("fmc_qv_project_name"), QStringLiteral("fmc_et_est_tech")},
                        QStringLiteral("Command9_Grouping"));
}

Result<ReportJob> allProjectsReport(const QSqlDatabase& db, const QString& organisation)
{
    Result<RecordSet> data = estimationSummaryRecords(db);
    if (!data) return data.failure();
    ReportJob job{dataReport9(), std::move(*data)};
    // Only the organisation label is set; the layout's caption is left as it is.
    job.layout.setLabelCaption(QStringLiteral("Section4"), QStringLiteral("Label5"), organisation);
    return job;
}

namespace {
Result<ReportJob> projectReport(Layout layout, const QString& technique, Result<RecordSet> data)
{
    if (!data) return data.failure();
    // Example: technique 'Use Case Points' gives the caption REPORT ON USE CASE POINTS. The
    // caption uses the untrimmed text, while the queries received it trimmed.
    layout.caption = QStringLiteral("REPORT ON ") + technique.toUpper();
    return ReportJob{std::move(layout), std::move(*data)};
}
} // namespace

Result<ReportJob> projectSummaryReport(const QSqlDatabase& db, const QString& technique,
                                       const QString& projectId)
{
    // The technique and the id are trimmed before the query.
    return projectReport(dataReport3(), technique,
                         projectSummaryRecords(db, technique.trimmed(), projectId.trimmed()));
}

Result<ReportJob> projectDetailReport(const QSqlDatabase& db, const QString& technique,
                                      const QString& projectId)
{
    return projectReport(dataReport6(), technique,
                         projectDetailRecords(db, technique.trimmed(), projectId.trimmed()));
}

Result<ReportJob> costEstimationReport(const QSqlDatabase& db, const QString& projectId,
                                       const QString& organisation, const QString& projectName)
{
    // The id is trimmed. A project with no costing rows yields an empty record set, not a failure.
    Result<RecordSet> data = costingRecords(db, projectId.trimmed());
    if (!data) return data.failure();
    ReportJob job{dataReport15(), std::move(*data)};
    job.layout.caption = QStringLiteral("REPORT ON PROJECT COSTING");
    job.layout.setLabelCaption(QStringLiteral("Section4"), QStringLiteral("Label8"), organisation);
    // The project name printed in the header is trimmed too.
    job.layout.setLabelCaption(QStringLiteral("Section4"), QStringLiteral("Label12"),
                               projectName.trimmed());
    return job;
}

} // namespace tervox::report

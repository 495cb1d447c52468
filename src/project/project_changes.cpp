/*
 * Stores edits to a registered project and deletes projects, each inside one transact call so that
 * either every statement takes effect or none does. change_project runs the checks that need no
 * database first, then inside the transaction refuses a name held by another row and updates by
 * row key. delete_project removes the register row and then, unless the identifier is shared, the
 * identifier's rows in kProjectTables. Both make their announcements inside the same transaction
 * as their writes.
 */
#include "project_changes.h"

#include "store/news.h"
#include "store/sql.h"
#include "store/transaction.h"

namespace tervox {

namespace {

const QString kUpdate = QStringLiteral(
    "UPDATE project SET fmc_qv_project_name = ?, fmc_qv_project_type = ?, "
    "fmc_qv_project_start_date = ?, fmc_qv_project_end_date = ? WHERE rowkey = ?");
// Other rows' names are compared in code rather than in SQL, so the comparison follows
// projects::sameIgnoringCase after trimming.
const QString kOtherNames =
    QStringLiteral("SELECT fmc_qv_project_name FROM project WHERE rowkey <> ?");
// Counts other rows registered under the same identifier; delete_project keeps the shared rows
// when the count is above 0.
const QString kSameId =
    QStringLiteral("SELECT COUNT(*) FROM project WHERE fmc_qv_project_id = ? AND rowkey <> ?");
const QString kDeleteProject = QStringLiteral("DELETE FROM project WHERE rowkey = ?");

// The column holding the project's identifier in each of its tables.
struct ProjectTable {
    const char* table;
    const char* idColumn;
};
// Each entry becomes a DELETE of the rows whose idColumn equals the project's identifier; the
// column name differs for Report_UseCase and Report_EstimationData. This order is the order rows
// are emptied and reported.
const ProjectTable kProjectTables[] = {
    {"tmcqv_usecase_list", "fmc_qv_project_id"},
    {"tmcqv_tf", "fmc_qv_project_id"},
    {"tmcqv_ef", "fmc_qv_project_id"},
    {"Report_UseCase", "Project_Id"},
    {"schedule", "fmc_qv_project_id"},
    {"Report_costing", "fmc_qv_project_id"},
    {"Report_EstimationData", "fmcqv_prjid"},
    {"tmcqv_actuals", "fmc_qv_project_id"},
    {"tmcqv_actor_class", "fmc_qv_project_id"},
};

SaveOutcome refused(const QString& message, ProjectField focus)
{
    // A check's refusal: not saved, not a database failure, and the field is never emptied.
    return {false, false, message, focus, false};
}

// Whether another project row holds the name, blanks and letter case aside.
Result<bool> nameTakenByOther(const QSqlDatabase& db, const QString& name, qint64 rowkey)
{
    Result<QSqlQuery> q = runSql(db, kOtherNames, {rowkey});
    if (!q) return q.failure();
    // Null names are skipped; a stored "  Alpha " matches an entered "alpha", since the stored
    // name is trimmed, the caller trims its own, and case is ignored.
    while (q->next())
        if (!q->value(0).isNull() &&
            projects::sameIgnoringCase(q->value(0).toString().trimmed(), name))
            return true;
    return false;
}

QVariant dateValue(const QDate& d)
{
    // An invalid date is stored as the store's null value; a valid one as ISO yyyy-MM-dd text.
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : nullText();
}

} // namespace

SaveOutcome change_project(const QSqlDatabase& db, const ProjectChange& change)
{
    const QString name = change.name.trimmed();
    const QString type = change.type.trimmed();
    // The placeholder text counts as no name, so a box left at it is refused like an empty one.
    if (name == kAddNew || name.isEmpty()) return refused(kEnterName, ProjectField::Name);
    if (type.isEmpty()) return refused(kSelectType, ProjectField::Type);
    // Equal dates are refused too: the end must be strictly later than the start.
    if (change.start >= change.end) return refused(kEndAfterStart, ProjectField::None);
    std::optional<SaveOutcome> refusal;
    const Result<> stored = transact(db, [&]() -> Result<> {
        // Cleared at the start of the body in case transact runs it more than once, so a later run
        // does not carry an earlier refusal.
        refusal.reset();
        const Result<bool> taken = nameTakenByOther(db, name, change.project.rowkey);
        if (!taken) return taken.failure();
        if (*taken) {
            refusal = refused(kNameExists, ProjectField::Name);
            // Returns success so the transaction ends without the update; the refusal is reported
            // after transact returns.
            return {};
        }
        const Result<qint64> changed =
            changedRows(db, kUpdate,
                        {name, type, dateValue(change.start), dateValue(change.end),
                         change.project.rowkey});
        if (!changed) return changed.failure();
        // No row matched the row key, so the project was removed after it was read; nothing is
        // written and no news is announced.
        if (*changed == 0) {
            refusal = refused(QStringLiteral("The project was deleted meanwhile"),
                              ProjectField::None);
            return {};
        }
        return announce(db, DataTopic::Projects, change.project.id);
    });
    // Checked before the refusal, so a database failure is what the caller sees.
    if (!stored)
        return {false, true,
                QStringLiteral("The project could not be saved, nothing was written: ") +
                    stored.error(),
                ProjectField::None, false};
    if (refusal) return *refusal;
    return {true, false, QStringLiteral("Project saved"), ProjectField::None, false};
}

const QStringList& projectTables()
{
    // Built once, on the first call, from kProjectTables, so this list and the deletions share one
    // order.
    static const QStringList tables = [] {
        QStringList t;
        for (const ProjectTable& p : kProjectTables)
            t << QString::fromLatin1(p.table);
        return t;
    }();
    return tables;
}

Result<DeletedProject> delete_project(const QSqlDatabase& db, const projects::Project& project)
{
    // Refused before any transaction, so a project of another technique is never touched; an empty
    // technique reads as "no technique" in the message. The refusal comes back as a value, not as
    // a failure.
    if (project.technique != kUseCasePoints)
        return DeletedProject{
            QStringLiteral("%1 is a project of %2, which Tervox does not estimate; it is left "
                           "to the program that made it")
                .arg(project.name, project.technique.isEmpty() ? QStringLiteral("no technique")
                                                                : project.technique),
            {}};
    return transact<DeletedProject>(db, [&]() -> Result<DeletedProject> {
        DeletedProject deleted;
        const Result<qint64> removed = changedRows(db, kDeleteProject, {project.rowkey});
        if (!removed) return removed.failure();
        // The row vanished after it was listed: reported as a refusal with no rows counted and no
        // news announced.
        if (*removed == 0)
            return DeletedProject{QStringLiteral("The project was deleted meanwhile"), {}};
        deleted.rows.append({QStringLiteral("project"), *removed});
        // Rows of an identifier two registrations share belong to both.
        const Result<QVariant> sharing = scalar(db, kSameId, {project.id, project.rowkey});
        if (!sharing) return sharing.failure();
        if (sharing->toLongLong() == 0) {
            for (const ProjectTable& t : kProjectTables) {
                const Result<qint64> rows =
                    changedRows(db,
                                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(t.table), QLatin1String(t.idColumn)),
                                {project.id});
                if (!rows) return rows.failure();
                // Zero counts are kept too, so when nothing is shared, rows lists the register row
                // and then every table in kProjectTables order.
                deleted.rows.append({QString::fromLatin1(t.table), *rows});
            }
        }
        // Every topic is announced even when only the register row went; the first failed
        // announcement fails the whole transaction.
        for (DataTopic topic : {DataTopic::Projects, DataTopic::UseCases, DataTopic::Ratings,
                                DataTopic::Schedule, DataTopic::Costing, DataTopic::Summary,
                                DataTopic::Evidence})
            if (const Result<> told = announce(db, topic, project.id); !told) return told.failure();
        return deleted;
    });
}

} // namespace tervox

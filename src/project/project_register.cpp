/*
 * Validates and stores new projects, either fresh or copied from an existing one, and provides the
 * type list, key filter and source lookups the new-project window uses. Both commands trim their
 * inputs and run the checks that need no database. They then hand registerChecked a callback,
 * which runs the identifier and name uniqueness checks and the callback in one transaction and
 * turns the result into one SaveOutcome. A copy adds the register row, duplicates three tables'
 * rows under the new identifier, marks its summary pending and announces the use cases.
 */
#include "project_register.h"

#include "store/database.h"
#include "store/summary_pending.h"

#include <QVariant>

namespace tervox {

namespace {

// The copied columns of each table, copied in this order of tables.
struct CopiedTable {
    const char* table;
    const char* columns;
};
// Each column list is pasted into both the INSERT and the SELECT halves, so the columns line up on
// both sides; fmc_qv_project_id is left out of the lists because the new identifier is supplied
// separately.
const CopiedTable kCopiedTables[] = {
    {"tmcqv_usecase_list",
     "fmc_qv_Usecase_Desc, fmc_qv_Usecase_Type, fmc_qv_complexity, fmc_qv_actors_simple, "
     "fmc_qv_actors_average, fmc_qv_actors_complex, fmc_qv_productivity, fmc_qv_use_module"},
    {"tmcqv_tf", "fmc_qv_distri_sys, fmc_qv_resp_adj, fmc_qv_eue, fmc_qv_compl_proc, "
                 "fmc_qv_reuse_code, fmc_qv_easy_install, fmc_qv_easy_use, fmc_qv_portable, "
                 "fmc_qv_easy_change, fmc_qv_concurrent, fmc_qv_secuirity, "
                 "fmc_qv_third_parties, fmc_qv_spl_training"},
    {"tmcqv_ef", "fmc_qv_rup, fmc_qv_app_exp, fmc_qv_ooe, fmc_qv_lac, fmc_qv_motivation, "
                 "fmc_qv_stable_req, fmc_qv_ptw, fmc_qv_dpl"},
};

QString copyRowsSql(const CopiedTable& t)
{
    // The first parameter is the new identifier written into each copied row, and the second
    // selects the source's rows; ORDER BY rowkey takes them in the source's row order.
    return QStringLiteral("INSERT INTO %1 (fmc_qv_project_id, %2) SELECT ?, %2 FROM %1 "
                          "WHERE fmc_qv_project_id = ? ORDER BY rowkey")
        .arg(QLatin1String(t.table), QLatin1String(t.columns));
}

const QString kEnterId = QStringLiteral("Enter the Project ID");
const QString kStartBeforeEnd = QStringLiteral("Start date should be less than the end date");
const QString kEnterNewName = QStringLiteral("Enter the New Project Name");
const QString kEnterNewId = QStringLiteral("Enter the New Project ID");
const QString kIdExists =
    QStringLiteral("Project ID already exists ,please enter other project ID");
const QString kNoSource = QStringLiteral(
    "There is no existing project to copy from. Register a project first, then copy it.");
const QString kSaved = QStringLiteral("Project saved");

// Checks that need no database leave the field as typed; only the uniqueness refusals pass clear
// as true.
SaveOutcome refuse(const QString& message, ProjectField focus, bool clear = false)
{
    return {false, false, message, focus, clear};
}

SaveOutcome databaseFailure(const QString& error)
{
    // databaseFailed set apart from saved lets the caller tell a store error from a failed check.
    return {false, true,
            QStringLiteral("The project could not be saved, nothing was written: ") + error,
            ProjectField::None, false};
}

// The identifier and name checks shared by both commands, in the order
// given; a refusal, or none when both pass.
Result<std::optional<SaveOutcome>> checkUnique(const QSqlDatabase& db, const QString& id,
                                               const QString& name, bool nameFirst)
{
    struct Check {
        Result<bool> (*taken)(const QSqlDatabase&, const QString&);
        const QString& value;
        const QString& message;
        ProjectField field;
    };
    const Check idCheck{projects::idTaken, id, kIdExists, ProjectField::Id};
    const Check nameCheck{projects::nameTaken, name, kNameExists, ProjectField::Name};
    // A copy checks the name first and a new registration the identifier first, so when both are
    // taken a copy says the name exists while a new project says the identifier exists.
    for (const Check* c : {nameFirst ? &nameCheck : &idCheck, nameFirst ? &idCheck : &nameCheck}) {
        const Result<bool> taken = c->taken(db, c->value);
        if (!taken) return taken.failure();
        // The first taken value ends the checks, and its field is emptied as well as focused.
        if (*taken) return std::optional<SaveOutcome>(refuse(c->message, c->field, true));
    }
    return std::optional<SaveOutcome>();
}

using Refusal = std::optional<SaveOutcome>;

// Runs the uniqueness checks and `add` in one transaction: the saved
// outcome, a refusal (of the checks or of `add`), or the database's failure.
SaveOutcome registerChecked(const QSqlDatabase& db, const QString& id, const QString& name,
                            bool nameFirst, const std::function<Result<Refusal>()>& add)
{
    const Result<Refusal> outcome = transact<Refusal>(db, [&]() -> Result<Refusal> {
        Result<Refusal> refused = checkUnique(db, id, name, nameFirst);
        // A store failure or a refusal returns without calling add, so nothing is inserted.
        if (!refused || *refused) return refused;
        return add();
    });
    if (!outcome) return databaseFailure(outcome.error());
    // Refusals, including those add returns, come back through the transaction as values rather
    // than failures.
    if (*outcome) return **outcome;
    return {true, false, kSaved, ProjectField::None, false};
}

} // namespace

const QStringList& projectTypes()
{
    static const QStringList types = {
        QStringLiteral("Development"),   QStringLiteral("Testing & QA"),
        QStringLiteral("Maintenance"),   QStringLiteral("Conversion"),
        QStringLiteral("Reengineering"), QStringLiteral("Implementation")};
    return types;
}

char16_t filter_project_key(char16_t code)
{
    const bool accepted = code == 8 || code == 32 || (code >= 45 && code <= 57) ||
                          (code >= 65 && code <= 90) || code == 95 || (code >= 97 && code <= 122);
    return accepted ? code : 0;
}

bool fits_project_box(const QString& text)
{
    if (text.size() > kProjectTextLength) return false;
    // Backspace passes the key filter but is refused as a character of text, so "ab" followed by
    // code 8 fails; a 51-character text fails on its length before any character is looked at.
    for (QChar c : text)
        if (c.unicode() == 8 || filter_project_key(c.unicode()) == 0) return false;
    return true;
}

SaveOutcome create_project(const QSqlDatabase& db, const NewProject& entry)
{
    const QString name = entry.name.trimmed();
    const QString id = entry.id.trimmed();
    const QString type = entry.type.trimmed();
    // Checks stop at the first failure in this order: name, identifier, type, dates, then
    // uniqueness in registerChecked.
    if (name == kAddNew || name.isEmpty()) return refuse(kEnterName, ProjectField::Name);
    if (id.isEmpty()) return refuse(kEnterId, ProjectField::Id);
    if (type.isEmpty()) return refuse(kSelectType, ProjectField::Type);
    if (entry.start >= entry.end) return refuse(kEndAfterStart, ProjectField::None);
    projects::Project p;
    p.id = id;
    p.name = name;
    p.type = type;
    // Stored as given, trimmed; delete_project later refuses any project whose technique is not
    // kUseCasePoints.
    p.technique = entry.technique.trimmed();
    p.start = entry.start;
    p.end = entry.end;
    // false: the identifier is checked before the name.
    return registerChecked(db, id, name, false, [&]() -> Result<Refusal> {
        const Result<> added = projects::add(db, p);
        if (!added) return added.failure();
        return Refusal();
    });
}

SaveOutcome copy_project(const QSqlDatabase& db, const ProjectCopy& entry)
{
    const QString name = entry.name.trimmed();
    const QString id = entry.id.trimmed();
    if (name.isEmpty()) return refuse(kEnterNewName, ProjectField::Name);
    if (id.isEmpty()) return refuse(kEnterNewId, ProjectField::Id);
    // Unlike create_project, the two date cases differ: a later start gives its own message with
    // no focus, while equal dates send the focus to the end date.
    if (entry.start > entry.end) return refuse(kStartBeforeEnd, ProjectField::None);
    if (entry.start == entry.end) return refuse(kEndAfterStart, ProjectField::EndDate);
    projects::Project p;
    p.id = id;
    p.name = name;
    // Type and technique are the source's as shown and are not checked here; without a source the
    // callback refuses below.
    p.type = entry.sourceType.trimmed();
    p.technique = entry.sourceTechnique.trimmed();
    p.start = entry.start;
    p.end = entry.end;
    // true: the name is checked before the identifier.
    return registerChecked(db, id, name, true, [&]() -> Result<Refusal> {
        // Without a source the copy would register a project without type
        // or technique and copy nothing.
        if (entry.sourceId.isEmpty()) return Refusal(refuse(kNoSource, ProjectField::Source));
        Result<> r = projects::add(db, p);
        // Rows are copied only after the register row is added; a failure of either fails the
        // transaction, so no partial copy remains.
        if (r) r = copy_project_rows(db, entry.sourceId, id);
        if (!r) return r.failure();
        return Refusal();
    });
}

Result<> copy_project_rows(const QSqlDatabase& db, const QString& sourceId, const QString& newId)
{
    for (const CopiedTable& t : kCopiedTables) {
        // Only failure is checked, not how many rows were copied, so a source with no rows copies
        // nothing without complaint.
        const Result<QSqlQuery> q = runSql(db, copyRowsSql(t), {newId, sourceId});
        if (!q) return q.failure();
    }
    // Runs after all three tables are copied; the summary marking and the UseCases news are part
    // of the caller's transaction.
    if (const Result<> marked = markSummaryPending(db, newId); !marked) return marked;
    return announce(db, DataTopic::UseCases, newId);
}

Result<QStringList> list_source_projects(const QSqlDatabase& db)
{
    return projects::names(db, projects::Names::Alphabetical);
}

Result<SourceProject> show_source_project(const QSqlDatabase& db, const QString& name)
{
    const Result<std::optional<projects::Project>> p = projects::byName(db, name);
    if (!p) return p.failure();
    SourceProject source;
    // No row of that name is not an error: the result carries found as false and empty fields.
    if (!*p) return source;
    source.found = true;
    source.id = (*p)->id;
    source.type = (*p)->type;
    source.start = (*p)->start;
    source.end = (*p)->end;
    source.technique = (*p)->technique;
    return source;
}

} // namespace tervox

#include "project_register.h"

#include "store/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace tervox {

namespace {

const QString kIdsSql = QStringLiteral("SELECT fmc_qv_project_id FROM project ORDER BY rowkey");
const QString kNamesSql = QStringLiteral("SELECT fmc_qv_project_name FROM project ORDER BY rowkey");
const QString kInsertProjectSql = QStringLiteral(
    "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_qv_project_type, "
    "fmc_qv_project_start_date, fmc_qv_project_end_date, fmc_et_est_tech) "
    "VALUES (?, ?, ?, ?, ?, ?)");
const QString kRegisteredSql =
    QStringLiteral("SELECT fmc_qv_project_id, fmc_qv_project_name, fmc_qv_project_type, "
                   "fmc_et_est_tech, fmc_qv_project_start_date, fmc_qv_project_end_date "
                   "FROM project ORDER BY rowkey");
const QString kDistinctNamesSql =
    QStringLiteral("SELECT DISTINCT fmc_qv_project_name FROM project");
const QString kSourceSql =
    QStringLiteral("SELECT fmc_qv_project_id, fmc_qv_project_type, fmc_qv_project_start_date, "
                   "fmc_qv_project_end_date, fmc_et_est_tech FROM project "
                   "WHERE fmc_qv_project_name = ? ORDER BY rowkey");

// The copied columns of each table, copied in this order of tables.
struct CopiedTable {
    const char* table;
    const char* columns;
};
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
    return QStringLiteral("INSERT INTO %1 (fmc_qv_project_id, %2) SELECT ?, %2 FROM %1 "
                          "WHERE fmc_qv_project_id = ? ORDER BY rowkey")
        .arg(QLatin1String(t.table), QLatin1String(t.columns));
}

const QString kEnterName = QStringLiteral("Enter the Project Name");
const QString kEnterId = QStringLiteral("Enter the Project ID");
const QString kSelectType = QStringLiteral("Select the Project Type");
const QString kEndAfterStart = QStringLiteral("End date should be greater than Start date");
const QString kStartBeforeEnd = QStringLiteral("Start date should be less than the end date");
const QString kEnterNewName = QStringLiteral("Enter the New Project Name");
const QString kEnterNewId = QStringLiteral("Enter the New Project ID");
const QString kIdExists =
    QStringLiteral("Project ID already exists ,please enter other project ID");
const QString kNameExists =
    QStringLiteral("Project Name already exists ,please enter other Project Name");
const QString kNoSource = QStringLiteral(
    "There is no existing project to copy from. Register a project first, then copy it.");
const QString kSaved = QStringLiteral("Project saved");

SaveOutcome refuse(const QString& message, ProjectField focus, bool clear = false)
{
    return {false, false, message, focus, clear};
}

SaveOutcome databaseFailure(const QString& error)
{
    return {false, true,
            QStringLiteral("The project could not be saved, nothing was written: ") + error,
            ProjectField::None, false};
}

// True when a row's first column, with surrounding blanks removed when
// `trimStored`, equals `wanted` in capitals. Stops at an engine failure.
bool anyRowEquals(QSqlDatabase db, const QString& sql, const QString& wanted, bool trimStored,
                  bool* found, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!run(q, error)) return false;
    const QString key = wanted.toUpper();
    *found = false;
    while (q.next()) {
        const QString stored = q.value(0).toString();
        if ((trimStored ? stored.trimmed() : stored).toUpper() == key) {
            *found = true;
            break;
        }
    }
    return true;
}

QString isoDate(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

QString insertProject(QSqlDatabase db, const QString& id, const QString& name, const QString& type,
                      const QDate& start, const QDate& end, const QString& technique)
{
    QSqlQuery q(db);
    q.prepare(kInsertProjectSql);
    q.addBindValue(id);
    q.addBindValue(name);
    q.addBindValue(type);
    q.addBindValue(isoDate(start));
    q.addBindValue(isoDate(end));
    q.addBindValue(technique);
    QString error;
    run(q, &error);
    return error;
}

// The identifier and name checks shared by both commands; `nameFirst` gives
// the copy's order.
bool checkUnique(QSqlDatabase db, const QString& id, const QString& name, bool nameFirst,
                 SaveOutcome* outcome)
{
    struct Check {
        const QString& sql;
        const QString& value;
        bool trimStored;
        const QString& message;
        ProjectField field;
    };
    const Check idCheck{kIdsSql, id, false, kIdExists, ProjectField::Id};
    const Check nameCheck{kNamesSql, name, true, kNameExists, ProjectField::Name};
    const Check* const order[2] = {nameFirst ? &nameCheck : &idCheck,
                                   nameFirst ? &idCheck : &nameCheck};
    for (const Check* c : order) {
        bool found = false;
        QString error;
        if (!anyRowEquals(db, c->sql, c->value, c->trimStored, &found, &error)) {
            *outcome = databaseFailure(error);
            return false;
        }
        if (found) {
            *outcome = refuse(c->message, c->field, true);
            return false;
        }
    }
    return true;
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
    for (QChar c : text)
        if (c.unicode() == 8 || filter_project_key(c.unicode()) == 0) return false;
    return true;
}

SaveOutcome create_project(QSqlDatabase db, const NewProject& entry)
{
    const QString name = entry.name.trimmed();
    const QString id = entry.id.trimmed();
    const QString type = entry.type.trimmed();
    if (name == kAddNew || name.isEmpty()) return refuse(kEnterName, ProjectField::Name);
    if (id.isEmpty()) return refuse(kEnterId, ProjectField::Id);
    if (type.isEmpty()) return refuse(kSelectType, ProjectField::Type);
    if (entry.start >= entry.end) return refuse(kEndAfterStart, ProjectField::None);
    SaveOutcome outcome;
    if (!checkUnique(db, id, name, false, &outcome)) return outcome;
    const QString error =
        insertProject(db, id, name, type, entry.start, entry.end, entry.technique.trimmed());
    if (!error.isEmpty()) return databaseFailure(error);
    return {true, false, kSaved, ProjectField::None, false};
}

SaveOutcome copy_project(QSqlDatabase db, const ProjectCopy& entry)
{
    const QString name = entry.name.trimmed();
    const QString id = entry.id.trimmed();
    if (name.isEmpty()) return refuse(kEnterNewName, ProjectField::Name);
    if (id.isEmpty()) return refuse(kEnterNewId, ProjectField::Id);
    if (entry.start > entry.end) return refuse(kStartBeforeEnd, ProjectField::None);
    if (entry.start == entry.end) return refuse(kEndAfterStart, ProjectField::EndDate);
    SaveOutcome outcome;
    if (!checkUnique(db, id, name, true, &outcome)) return outcome;
    // Without a source the copy would register a project without type or
    // technique and copy nothing.
    if (entry.sourceId.isEmpty()) return refuse(kNoSource, ProjectField::Source);

    ScopedTransaction transaction(db);
    QString error;
    if (!transaction.begin(&error)) return databaseFailure(error);
    error = insertProject(db, id, name, entry.sourceType.trimmed(), entry.start, entry.end,
                          entry.sourceTechnique.trimmed());
    if (error.isEmpty()) error = copy_project_rows(db, entry.sourceId, id);
    if (error.isEmpty()) transaction.commit(&error);
    if (!error.isEmpty()) return databaseFailure(error);
    return {true, false, kSaved, ProjectField::None, false};
}

QString copy_project_rows(QSqlDatabase db, const QString& sourceId, const QString& newId)
{
    for (const CopiedTable& t : kCopiedTables) {
        QSqlQuery q(db);
        q.prepare(copyRowsSql(t));
        q.addBindValue(newId);
        q.addBindValue(sourceId);
        QString error;
        if (!run(q, &error)) return error;
    }
    return {};
}

QStringList list_source_projects(QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(kDistinctNamesSql);
    QStringList names;
    if (!run(q, error)) return names;
    while (q.next())
        names << q.value(0).toString();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

namespace {
QDate storedDate(const QVariant& v)
{
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}
} // namespace

QList<RegisteredProject> registered_projects(QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(kRegisteredSql);
    QList<RegisteredProject> projects;
    if (!run(q, error)) return projects;
    while (q.next())
        projects.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), storedDate(q.value(4)), storedDate(q.value(5))});
    return projects;
}

SourceProject show_source_project(QSqlDatabase db, const QString& name, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(kSourceSql);
    q.addBindValue(name);
    SourceProject source;
    if (!run(q, error) || !q.next()) return source;
    source.found = true;
    source.id = q.value(0).toString();
    source.type = q.value(1).toString();
    source.start = storedDate(q.value(2));
    source.end = storedDate(q.value(3));
    source.technique = q.value(4).toString();
    return source;
}

} // namespace tervox

#pragma once
// Registering a project, and registering one as a copy of an existing
// project's use cases and factor ratings. The checks run in a fixed order and
// the first that fails ends the command with one message; the windows only
// show what these functions return.

#include "store/project_directory.h"
#include "store/result.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tervox {

// Title of every message of the new-project window.
inline const QString kInformation = QStringLiteral("Information");
// Placeholder of an empty project name box; never accepted as a name.
inline const QString kAddNew = QStringLiteral("AddNew");
// Technique of a project registered here.
inline const QString kUseCasePoints = QStringLiteral("Use Case Points");

// The project types offered for a new project, in their order.
const QStringList& projectTypes();

// Typing filter of project names and identifiers: returns the code when it is
// accepted (backspace, blank, "-" "." "/" and digits, letters, "_"), else 0.
// Quotes, commas and accented letters never reach a name or identifier.
char16_t filter_project_key(char16_t code);

// Messages of the new-project window's checks that a change of a registered
// project (project set) gives as well.
inline const QString kEnterName = QStringLiteral("Enter the Project Name");
inline const QString kSelectType = QStringLiteral("Select the Project Type");
inline const QString kEndAfterStart = QStringLiteral("End date should be greater than Start date");
inline const QString kNameExists =
    QStringLiteral("Project Name already exists ,please enter other Project Name");

// Longest name or identifier the boxes take.
inline constexpr int kProjectTextLength = 50;

// True when every character of the text passes filter_project_key and it is
// no longer than the boxes take: what can be typed into a name or identifier
// box. Text from outside the window (the command line) is held to the same.
bool fits_project_box(const QString& text);

// The field a failed check sends the user back to.
enum class ProjectField { None, Name, Id, Type, EndDate, Source };

struct SaveOutcome {
    bool saved = false;
    bool databaseFailed = false; // the database failed, not a check
    // Shown with the information icon and the title "Information": the
    // failed check's message, a database failure, or "Project saved".
    QString message;
    ProjectField focus = ProjectField::None;
    bool clearField = false; // the field in `focus` is emptied
};

struct NewProject {
    QString name;
    QString id;
    QString type;
    QString technique;
    QDate start;
    QDate end;
};

// Checks the entry and adds its `project` row (values without surrounding
// blanks). The checks and the add are one transaction, so two users
// registering the same name at once cannot both succeed.
SaveOutcome create_project(const QSqlDatabase& db, const NewProject& entry);

struct ProjectCopy {
    QString name;
    QString id;
    QDate start;
    QDate end;
    // As shown for the chosen source project.
    QString sourceId;
    QString sourceType;
    QString sourceTechnique;
};

// Checks the entry and adds the new `project` row with the source's type and
// technique plus copies of the source's use case and factor rows, all in one
// transaction: either the whole copy is there or nothing is.
SaveOutcome copy_project(const QSqlDatabase& db, const ProjectCopy& entry);

// Copies the use case, technical factor and environmental factor rows of
// project `sourceId` to `newId`, in that order and in each table's row order.
// Runs inside the caller's transaction.
Result<> copy_project_rows(const QSqlDatabase& db, const QString& sourceId, const QString& newId);

// Distinct names of all registered projects, sorted alphabetically without
// regard to case.
Result<QStringList> list_source_projects(const QSqlDatabase& db);

struct SourceProject {
    bool found = false;
    QString id;
    QString type;
    QString technique;
    QDate start;
    QDate end;
};

// The first project row of that name; `found` false when there is none.
Result<SourceProject> show_source_project(const QSqlDatabase& db, const QString& name);

} // namespace tervox

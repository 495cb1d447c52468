#pragma once
// Changing and deleting a registered project. A change is checked as a new
// registration is (the new-project window's checks and messages); a deletion
// removes the project with every row Tervox keeps for it, in one transaction.

#include "project_register.h"

namespace tervox {

// What a change of a registered project gives: the project row (by its row
// key, as read) and its new name, type and dates.
struct ProjectChange {
    projects::Project project;
    QString name;
    QString type;
    QDate start;
    QDate end;
};

// Checks the change as create_project checks a registration (a name taken by
// another project, letter case and blanks aside, is refused) and stores it,
// in one transaction. "Project saved" when stored.
SaveOutcome change_project(const QSqlDatabase& db, const ProjectChange& change);

// The tables that hold a project's rows by its identifier, in the order they
// are emptied after the register's row.
const QStringList& projectTables();

struct DeletedProject {
    QString refusal; // empty when deleted
    // Rows removed, per table, the register's row ("project") first.
    QList<QPair<QString, qint64>> rows;
};

// Deletes the project row and, unless another registered project has the
// same identifier, every row of the project's identifier in projectTables():
// all or nothing. A project of another estimation technique is refused: its
// figures belong to the program that made it.
Result<DeletedProject> delete_project(const QSqlDatabase& db, const projects::Project& project);

} // namespace tervox

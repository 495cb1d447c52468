#pragma once
// What the Import... and Export... buttons of the windows do: the file
// chosen through the Prompter (an export's in the last export folder), the preview of every row
// before anything is stored, and a notice of what was done. The windows only call these.

#include "common/app_context.h"
#include "estimation/estimate.h"
#include "plan_export.h"
#include "use_case_csv.h"

#include <QSqlDatabase>

class QWidget;

namespace tervox::interchange {

// Messages go out under `title`, as the calling window titles its own.
struct DialogSeams {
    QWidget* parent = nullptr;
    AppContext context;
    QString title;
};

// Holidays from an .ics file, previewed with the years to take them from.
// True when dates were stored.
bool importHolidayCalendar(const DialogSeams& seams, QSqlDatabase db);
void exportHolidayCalendar(const DialogSeams& seams, QSqlDatabase db);

// Use cases from a CSV file into `target`'s project, every row previewed with
// its verdict. True when they were stored; `recount` is then the recount.
bool importUseCaseList(const DialogSeams& seams, QSqlDatabase db, const UseCaseTarget& target,
                       estimation::Recount* recount);
void exportUseCaseList(const DialogSeams& seams, QSqlDatabase db, const QString& projectId,
                       const QString& projectName);

// Use cases from a model (a diagram, an XMI file or a use case text) into
// `target`'s project, previewed with every count, choice and verdict. True
// when they were stored; `recount` is then the recount.
bool importUseCaseModel(const DialogSeams& seams, QSqlDatabase db, const UseCaseTarget& target,
                        estimation::Recount* recount);
// The project's use cases as a PlantUML use case diagram.
void exportUseCaseDiagram(const DialogSeams& seams, QSqlDatabase db, const QString& projectId,
                          const QString& projectName);

// The plan as Microsoft Project XML, or a TaskJuggler project when the chosen
// file ends in .tjp.
void exportPlanFile(const DialogSeams& seams, QSqlDatabase db, const ExportPlan& plan);

} // namespace tervox::interchange

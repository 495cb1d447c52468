// tervox-cli export-schedule: a stored project's detailed schedule written to
// a spreadsheet, as the schedule window exports it.

#include "cli_command.h"
#include "project_plan.h"
#include "schedule/schedule_export.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QDir>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runExportSchedule(Context& ctx)
{
    if (ctx.value(QStringLiteral("project")).isEmpty()) throw UsageError(QStringLiteral("--project needs a name"));
    const QString folder = ctx.value(QStringLiteral("folder"));
    if (folder.isEmpty()) throw UsageError(QStringLiteral("--folder needs a folder"));

    // The plan the schedule window shows for the project when it is opened
    // on it.
    const auto con = openDatabase(ctx);
    const QString project = projectName(ctx, con->cn());
    const interchange::ExportPlan plan = projectPlan(con->cn(), project);
    const QList<DetailRow>& rows = plan.activities;

    // The folder as given: its path is printed as given too.
    const ExportResult result =
        export_schedule(folder, project, rows, scheduleTemplatePath(ctx.dataDir), ctx.databasePath);
    if (!result.error.isEmpty()) throw UsageError(result.error);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("file"), result.path}});
    else
        ctx.out << result.path << "\n";
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("export-schedule"),
    .summary = QStringLiteral("write the project's detailed schedule to DIR/NAME.xlsx"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true},
                {QStringLiteral("folder"), QStringLiteral("DIR"),
                 QStringLiteral("the folder to write the workbook into"), true}},
    .run = runExportSchedule,
});

} // namespace tervox::cli

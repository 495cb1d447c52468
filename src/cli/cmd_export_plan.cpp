// tervox-cli export-plan: a stored project's phase plan and detailed plan for
// a project scheduler, as Microsoft Project XML or a TaskJuggler project.

#include "cli_command.h"
#include "interchange/mspdi_writer.h"
#include "interchange/output_file.h"
#include "interchange/tjp_writer.h"
#include "project_plan.h"
#include "store/con_class.h"

#include <QFileInfo>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Both accepted formats come from one plan, so they carry the same phases, activities and
// non-working days.
int runExportPlan(Context& ctx)
{
    const QString format = ctx.value(QStringLiteral("format"));
    // The format is checked before the file path is resolved or the database opened.
    if (format != QLatin1String("mspdi") && format != QLatin1String("tjp"))
        throw UsageError(QStringLiteral("--format must be mspdi or tjp"));
    // QFileInfo resolves a relative FILE against the current working directory, and the absolute
    // path is what gets written and printed.
    const QString file = QFileInfo(ctx.positional(0)).absoluteFilePath();

    const auto con = openDatabase(ctx);
    const QString project = projectName(ctx, con->cn());
    const interchange::ExportPlan plan = projectPlan(con->cn(), project);
    // Only the writer differs between the formats; the plan passed to each is the same.
    const QByteArray bytes = format == QLatin1String("mspdi") ? interchange::writeMspdi(plan)
                                                              : interchange::writeTjp(plan);
    // The database path goes along with the target; an empty returned string means the file was
    // written.
    const QString error = interchange::writeOutputFile(file, ctx.databasePath, bytes);
    if (!error.isEmpty()) throw UsageError(error);
    if (ctx.json)
        ctx.printJson(
            QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("format"), format}});
    else
        ctx.out << file << "\n";
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("export-plan"),
    .summary = QStringLiteral("write the project's plan for a project scheduler"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true},
                {QStringLiteral("format"), QStringLiteral("mspdi|tjp"),
                 QStringLiteral("Microsoft Project XML or a TaskJuggler project"), true}},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the file to write")}},
    .run = runExportPlan,
    .details = QStringLiteral(
        "The plan is the one the schedule window shows when opened on the project: its stored "
        "schedule, else the default split of its estimate from today. Both formats carry the "
        "eight phases, the 54 activities with their dependencies, and the weekends and "
        "holidays as non-working days; a working day has 8 hours."),
});

} // namespace tervox::cli

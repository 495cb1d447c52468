// tervox-cli export-schedule: a stored project's detailed schedule written to
// a spreadsheet, as the schedule window exports it.

#include "cli_command.h"
#include "plan_arguments.h"

#include "common/numbers.h"
#include "schedule/schedule_export.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QDir>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runExportSchedule(Context& ctx)
{
    const QString project = ctx.value(QStringLiteral("project"));
    if (project.isEmpty()) throw UsageError(QStringLiteral("--project needs a name"));
    const QString folder = ctx.value(QStringLiteral("folder"));
    if (folder.isEmpty()) throw UsageError(QStringLiteral("--folder needs a folder"));

    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    QString error;
    const auto found = projectByName(db, project, &error);
    checkDatabase(error);
    if (!found) throw UsageError(QStringLiteral("no project named \"") + project + u'"');

    // The figures the schedule window shows for the project when it is
    // opened on it: the stored schedule, else the default split of the
    // estimate with no resources from today.
    const auto stored = loadSchedule(db, found->id, &error);
    checkDatabase(error);
    const QDate today = QDate::currentDate();
    PhaseEfforts efforts = default_efforts(valueOf(estimatedEffortText(found->estimatedEffort)));
    QString analysts;
    QString programmers;
    QDate start = today;
    if (stored) {
        efforts = stored->efforts;
        analysts = textOf(stored->analysts);
        programmers = textOf(stored->programmers);
        if (stored->startDate.isValid()) start = stored->startDate;
    }
    const HolidaySet holidays = loadHolidays(db, &error);
    checkDatabase(error);
    const PhasePlan plan =
        schedule_phases(efforts, valueOf(analysts), valueOf(programmers), start, holidays);
    const QString beyond = planBeyondCalendar(plan);
    if (!beyond.isEmpty()) throw UsageError(beyond);
    const QList<TemplateRow> activities = loadActivityTemplate(db, &error);
    checkDatabase(error);
    const QList<DetailRow> rows =
        build_detail_rows(activities, {plan, analysts, programmers, holidays}, &error);
    if (!error.isEmpty()) throw UsageError(error);
    const QString detailBeyond = detailBeyondCalendar(rows);
    if (!detailBeyond.isEmpty()) throw UsageError(detailBeyond);

    // The folder as given: its path is printed as given too.
    const ExportResult result = export_schedule(folder, project, rows,
                                                scheduleTemplatePath(ctx.dataDir), ctx.databasePath);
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

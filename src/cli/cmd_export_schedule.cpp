// tervox-cli export-schedule: a stored project's detailed schedule written to
// a spreadsheet, as the schedule window exports it.

#include "cli_command.h"

#include "common/numbers.h"
#include "schedule/schedule_export.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runExportSchedule(Context& ctx)
{
    QStringList& args = ctx.args;
    bool present = false;
    const QString project = takeValue(args, QStringLiteral("--project"), &present);
    if (!present || project.isEmpty()) throw UsageError(QStringLiteral("--project is required"));
    const QString folder = takeValue(args, QStringLiteral("--folder"), &present);
    if (!present || folder.isEmpty()) throw UsageError(QStringLiteral("--folder is required"));
    requireNoMore(args);

    ensureDatabase(ctx);
    ConClass con(ctx.databasePath);
    const QString openError = con.conopen(nullptr);
    if (!openError.isEmpty()) throw UsageError(ctx.databasePath + QStringLiteral(": ") + openError);
    QSqlDatabase db = con.cn();
    QString error;
    const auto found = projectByName(db, project, &error);
    if (!error.isEmpty()) throw UsageError(error);
    if (!found) throw UsageError(QStringLiteral("no project named \"") + project + u'"');

    // The figures the schedule window shows for the project when it is
    // opened on it: the stored schedule, else the default split of the
    // estimate with no resources from today.
    const auto stored = loadSchedule(db, found->id, &error);
    if (!error.isEmpty()) throw UsageError(error);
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
    if (!error.isEmpty()) throw UsageError(error);
    const PhasePlan plan =
        schedule_phases(efforts, valueOf(analysts), valueOf(programmers), start, holidays);
    const QList<TemplateRow> activities = loadActivityTemplate(db, &error);
    if (!error.isEmpty()) throw UsageError(error);
    const QList<DetailRow> rows =
        build_detail_rows(activities, {plan, analysts, programmers, holidays}, &error);
    if (!error.isEmpty()) throw UsageError(error);

    const ExportResult result =
        export_schedule(QDir(folder).absolutePath(), project, rows,
                        scheduleTemplatePath(ctx.dataDir), ctx.databasePath);
    if (!result.error.isEmpty()) throw UsageError(result.error);
    if (ctx.json)
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("file"), result.path}})
                       .toJson(QJsonDocument::Compact)
                << "\n";
    else
        ctx.out << result.path << "\n";
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND(QStringLiteral("export-schedule"),
                   QStringLiteral("export-schedule --project NAME --folder DIR   write the "
                                  "project's detailed schedule to DIR/NAME.xlsx"),
                   runExportSchedule);

} // namespace tervox::cli

// tervox-cli schedule show: a project's saved plan as the schedule window
// shows it when opened on the project, read back without saving it again.

#include "cli_command.h"
#include "common/numbers.h"
#include "plan_arguments.h"
#include "project_plan.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"
#include "store/project_directory.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

int runScheduleShow(Context& ctx)
{
    // One connection serves the project lookup, the saved schedule and the plan rebuilt from it.
    const auto con = openDatabase(ctx);
    const QSqlDatabase db = con->cn();
    // projectName reads the --project option, matched letter case aside as its help says.
    const QString name = projectName(ctx, db);
    const std::optional<projects::Project> project = checked(projects::byName(db, name));
    // The project must exist and have a saved schedule; each missing one is a usage error, the
    // second pointing to project schedule to make one.
    if (!project) throw UsageError(QStringLiteral("no project named \"") + name + u'"');
    const std::optional<StoredSchedule> stored = checked(loadSchedule(db, project->id));
    if (!stored)
        throw UsageError(QStringLiteral("\"") + name +
                         QStringLiteral("\" has no saved schedule; save one with project schedule"));
    // projectPlan supplies the start date, resources, phases and activities as the window shows
    // them, while the total comes from the stored efforts.
    const interchange::ExportPlan plan = projectPlan(db, name);
    const QString total = textOf(total_scheduled_pd(stored->efforts));
    // The estimated effort is shown from the project's stored estime, as estimatedEffortText
    // writes it.
    const QString effort = estimatedEffortText(project->estime);
    const bool detail = ctx.isSet(QStringLiteral("detail"));
    // An invalid saved start date gives an empty Start line in text and null in JSON.
    const QString start = plan.startDate.isValid() ? plan.startDate.toString(Qt::ISODate) : QString();
    if (ctx.json) {
        QJsonObject o{{QStringLiteral("id"), project->id},
                      {QStringLiteral("name"), project->name},
                      {QStringLiteral("effort"), effort},
                      {QStringLiteral("start"),
                       start.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(start)},
                      {QStringLiteral("analysts"), textOf(plan.analysts)},
                      {QStringLiteral("programmers"), textOf(plan.programmers)},
                      {QStringLiteral("phases"), phasesJson(plan.phases)},
                      {QStringLiteral("total"), total}};
        // The activities are added only with --detail, in both output forms.
        if (detail) o.insert(QStringLiteral("detail"), detailJson(plan.activities));
        ctx.printJson(o);
        return 0;
    }
    // The text form starts with the project's figures under the window's labels, then the phase
    // plan after a blank line.
    ctx.out << aligned({{QStringLiteral("Project"), project->name},
                        {QStringLiteral("Estimated Effort in Person Days"), effort},
                        {QStringLiteral("Start"), start},
                        {QStringLiteral("Analysts"), textOf(plan.analysts)},
                        {QStringLiteral("Programmers"), textOf(plan.programmers)}})
            << "\n"
            << planText(plan.phases, total);
    if (detail) ctx.out << "\n" << detailText(plan.activities);
    return 0;
}

} // namespace

// --project is required; --detail takes no value.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("schedule show"),
    .summary = QStringLiteral("a project's saved schedule, read back without saving it again"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name (letter case aside)"), true},
                {QStringLiteral("detail"), {}, QStringLiteral("also the 54 activities")}},
    .run = runScheduleShow,
    .details = QStringLiteral("The phases over the working days from the saved start date, with "
                              "the saved efforts and\nresources, skipping the stored holidays."),
    .example = QStringLiteral("tervox-cli schedule show --project \"Billing System\" --detail"),
});

} // namespace tervox::cli

// tervox-cli project schedule: a stored project's phase plan saved as the
// schedule window saves it (its efforts, resources and start date), and
// printed.

#include "cli_command.h"
#include "plan_arguments.h"

#include "common/numbers.h"
#include "reports/estimation_summary.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

// Builds and saves a phase schedule for one project, then prints it. It reads the analyst and
// programmer counts, the start date and an optional effort list, and rejects --efforts together
// with --reschedule before the database is opened. The efforts come from the project's plan
// inputs: the default split, replaced by the stored efforts unless rescheduling, and replaced
// again by any given list. schedule_phases lays those efforts out over the stored holidays. A plan
// that runs past the calendar is refused before either write. The efforts and then the schedule
// record are written, and the result is printed as JSON or as aligned text.
int runProjectSchedule(Context& ctx)
{
    const QString analysts = resourceCount(ctx, QStringLiteral("analysts"));
    const QString programmers = resourceCount(ctx, QStringLiteral("programmers"));
    const QDate start = dateArgument(ctx.value(QStringLiteral("start")), QStringLiteral("--start"));
    const bool given = ctx.isSet(QStringLiteral("efforts"));
    const bool reschedule = ctx.isSet(QStringLiteral("reschedule"));
    // Checked before any parsing of the effort list or database access, so a conflicting command
    // line fails without opening the database.
    if (given && reschedule)
        throw UsageError(QStringLiteral("--efforts and --reschedule exclude each other"));
    // Parsed only when given; otherwise the empty list is never used, because `given` guards the
    // assignment below.
    const PhaseEfforts edited =
        given ? effortList(ctx.value(QStringLiteral("efforts"))) : PhaseEfforts{};

    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    const QString name = projectName(ctx, db);
    const ProjectPlanInputs inputs = projectPlanInputs(db, name);
    const projects::Project& project = inputs.project;

    // As the window shows the project: its stored efforts, else the default
    // split of its estimate; Re-Schedule restores that split; single-phase
    // edits replace efforts.
    PhaseEfforts efforts = inputs.defaultSplit;
    // Precedence traced: no stored plan gives the default split; a stored plan gives its efforts
    // unless --reschedule is set; --efforts overrides both, since it is applied last.
    if (inputs.stored && !reschedule) efforts = inputs.stored->efforts;
    if (given) efforts = edited;
    const HolidaySet& holidays = inputs.holidays;
    const PhasePlan plan =
        schedule_phases(efforts, valueOf(analysts), valueOf(programmers), start, holidays);
    // A non-empty text means the plan cannot be placed on the calendar; it becomes the error
    // message as it stands.
    const QString beyond = planBeyondCalendar(plan);
    if (!beyond.isEmpty()) throw UsageError(beyond);
    // The total comes from the chosen efforts, not from the plan, and the same text is both saved
    // and printed.
    const QString total = textOf(total_scheduled_pd(efforts));

    // Efforts are written before the schedule record, both keyed by the project's id; a failure in
    // the first stops the command before the second.
    checkDatabase(storeEfforts(db, project.id, efforts));
    const ScheduleToSave toSave{start, efforts, valueOf(analysts), valueOf(programmers), total};
    checked(saveSchedule(db, project.id, toSave));

    // The JSON carries the project's name under both "name" and "project", beside its estimate,
    // its phases and the total.
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("id"), project.id},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("project"), name}, // the key before "name"
                                  {QStringLiteral("effort"), estimatedEffortText(project.estime)},
                                  {QStringLiteral("phases"), phasesJson(plan)},
                                  {QStringLiteral("total"), total}});
    else
        ctx.out << aligned({{QStringLiteral("Project"), name},
                            {QStringLiteral("Estimated Effort in Person Days"),
                             estimatedEffortText(project.estime)}})
                << "\n"
                << planText(plan, total);
    // Reached only when every check and both saves succeeded.
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project schedule"),
    .summary = QStringLiteral("save a project's phase plan as the schedule window saves it"),
    .options =
        {
            {QStringLiteral("project"), QStringLiteral("NAME"),
             QStringLiteral("the project's name"), true},
            {QStringLiteral("analysts"), QStringLiteral("A"), QStringLiteral("number of analysts"),
             true},
            {QStringLiteral("programmers"), QStringLiteral("P"),
             QStringLiteral("number of programmers"), true},
            {QStringLiteral("start"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the project start date"), true},
            {QStringLiteral("efforts"), QStringLiteral("E1,...,E8"),
             QStringLiteral("the eight phase efforts in person days")},
            {QStringLiteral("reschedule"),
             {},
             QStringLiteral("the default split of the current estimate instead of the stored "
                            "efforts")},
        },
    .run = runProjectSchedule,
    .details = QStringLiteral(
        "The estimation summary is rebuilt first, so the plan splits the project's latest\n"
        "estimate. A project scheduled before keeps its stored phase efforts unless\n"
        "--efforts or --reschedule is given. The stored holidays are skipped."),
});

} // namespace tervox::cli

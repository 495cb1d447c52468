// tervox-cli estimate: the full recount of a stored project, as choosing it on
// the estimation sheet does, written to its summary row and printed.

#include "cli_command.h"
#include "estimation/estimate.h"
#include "evidence/evidence_store.h"
#include "evidence/project_evidence.h"
#include "evidence/units.h"
#include "evidence_output.h"
#include "store/con_class.h"

namespace tervox::cli {
namespace {

// The database is opened for reading. Per the command's summary, a read-only database gives the
// recount without storing it.
int runEstimate(Context& ctx)
{
    const QString name = ctx.value(QStringLiteral("project"));
    const auto con = openDatabaseForReading(ctx);
    const Result<std::optional<estimation::Recount>> estimated =
        estimation::estimateStoredProject(con->cn(), name);
    // Two failures are told apart: a failing Result is a database error, and an empty optional
    // inside it is a missing project.
    if (!estimated) throw DatabaseError(QStringLiteral("estimate: ") + estimated.error());
    if (!*estimated) throw UsageError(QStringLiteral("no project named ") + name);
    const estimation::Recount& recount = **estimated;
    std::optional<evidence::Suggestion> suggestion;
    // The hours stay at kDefaultHoursPerDay unless --suggest is given; only then is the stored
    // figure read.
    double hours = evidence::kDefaultHoursPerDay;
    if (ctx.isSet(QStringLiteral("suggest"))) {
        const std::optional<evidence::ProjectInputs> inputs =
            checked(evidence::readProjectInputs(con->cn(), name));
        hours = checked(evidence::hoursPerDay(con->cn()));
        // The suggestion stays empty when the project's inputs cannot be read, yet printFigures
        // still gets the stored hours.
        if (inputs) suggestion = evidence::suggestionFor(*inputs, hours);
    }
    // The totals, the figures, the optional suggestion and the hours all go to one printer shared
    // by estimation output.
    printFigures(ctx, recount.totals, recount.figures, suggestion, hours);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("estimate"),
    .summary = QStringLiteral("recount a stored project's use case points and store its summary "
                              "(on a read-only database: without storing)"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true},
                {QStringLiteral("suggest"), QString(),
                 QStringLiteral("also suggest a productivity from the environmental ratings")}},
    .run = runEstimate,
});

} // namespace tervox::cli

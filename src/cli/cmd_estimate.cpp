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

int runEstimate(Context& ctx)
{
    const QString name = ctx.value(QStringLiteral("project"));
    const auto con = openDatabaseForReading(ctx);
    bool found = false;
    estimation::Recount recount;
    QString error;
    if (!estimation::estimateStoredProject(con->cn(), name, &found, &recount, &error))
        throw DatabaseError(QStringLiteral("estimate: ") + error);
    if (!found) throw UsageError(QStringLiteral("no project named ") + name);
    std::optional<evidence::Suggestion> suggestion;
    double hours = evidence::kDefaultHoursPerDay;
    if (ctx.isSet(QStringLiteral("suggest"))) {
        evidence::ProjectInputs inputs;
        if (!evidence::readProjectInputs(con->cn(), name, &found, &inputs, &error))
            throw DatabaseError(error);
        hours = evidence::hoursPerDay(con->cn(), &error);
        checkDatabase(error);
        suggestion = evidence::suggestProductivity(inputs.sheet.environmental.ratings, hours);
    }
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

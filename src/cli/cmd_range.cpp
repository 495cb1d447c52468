// tervox-cli range: a project's effort as P50, P80 and P90 instead of one
// figure, from the completed projects when there are enough, else from a
// three-point estimate around its productivity.

#include "cli_command.h"
#include "common/numbers.h"
#include "evidence/units.h"
#include "evidence_output.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Prints a project's effort as a P50, P80 and P90 range. projectEvidence gathers the project's
// evidence and fills in its name. A missing range is a usage error, and its message depends on
// whether the project has adjusted use case points. Otherwise the range goes out either as raw
// JSON numbers or as text built from rangeLine and daysText.
int runRange(Context& ctx)
{
    QString name;
    const evidence::ProjectEvidence e = projectEvidence(ctx, &name);
    // The message is chosen by AUCP: at or below 0, for example 0, it blames the missing points;
    // above 0, it blames the missing productivity and the lack of completed projects.
    if (!e.range)
        throw UsageError(name + (valueOf(e.inputs.figures.aucp) <= 0
                                     ? QStringLiteral(" has no adjusted use case points")
                                     : QStringLiteral(" has no productivity and fewer than 3 "
                                                      "completed projects to go by")));
    const evidence::Range& r = *e.range;
    if (ctx.json) {
        // JSON gives the figures as numbers, with the 80 % interval as a two-element array, low
        // first.
        ctx.printJson(QJsonObject{{QStringLiteral("method"), evidence::rangeMethodKey(r.method)},
                                  {QStringLiteral("n"), r.n},
                                  {QStringLiteral("p50"), r.p50},
                                  {QStringLiteral("p80"), r.p80},
                                  {QStringLiteral("p90"), r.p90},
                                  {QStringLiteral("interval80"), QJsonArray{r.low80, r.high80}}});
        return kExitOk;
    }
    // The text form shows the project's AUCP beside the range so the figures can be checked
    // against it.
    ctx.out << aligned({{QStringLiteral("project"), name},
                        {QStringLiteral("aucp"), e.inputs.figures.aucp},
                        {QStringLiteral("range"), evidence::rangeLine(r)},
                        {QStringLiteral("80 % interval"),
                         QStringLiteral("%1 to %2 person days")
                             .arg(evidence::daysText(r.low80), evidence::daysText(r.high80))}});
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("range"),
    .summary = QStringLiteral("a project's effort as P50, P80 and P90 person days"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true}},
    .run = runRange,
    .details = QStringLiteral(
        "With 3 or more other completed projects: the prediction interval of their person days "
        "per AUCP, worked out on its logarithm. Otherwise a three-point estimate from the "
        "project's productivity (4/3, 1 and 2/3 of it) combined by PERT on the logarithms. "
        "Either way every figure is above 0 and the range reaches further above P50 than "
        "below it, as efforts do."),
});

} // namespace tervox::cli

// tervox-cli estimate: the full recount of a stored project, as choosing it on
// the estimation sheet does, written to its summary row and printed.

#include "cli_command.h"
#include "estimation/estimate.h"
#include "estimation/figures_output.h"
#include "store/con_class.h"

namespace tervox::cli {
namespace {

int runEstimate(Context& ctx)
{
    bool given = false;
    const QString name = takeValue(ctx.args, QStringLiteral("--project"), &given);
    if (!given) throw UsageError(QStringLiteral("estimate needs --project NAME"));
    requireNoMore(ctx.args);
    ensureDatabase(ctx);

    ConClass con(ctx.databasePath);
    const QString openError = con.conopen(nullptr);
    if (!openError.isEmpty()) throw UsageError(ctx.databasePath + QStringLiteral(": ") + openError);
    bool found = false;
    estimation::Recount recount;
    QString error;
    if (!estimation::estimateStoredProject(con.cn(), name, &found, &recount, &error))
        throw UsageError(QStringLiteral("estimate: ") + error);
    if (!found) throw UsageError(QStringLiteral("no project named ") + name);
    ctx.out << (ctx.json ? ucp::figuresAsJson(recount.totals, recount.figures)
                         : ucp::figuresAsText(recount.totals, recount.figures));
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND(QStringLiteral("estimate"),
                   QStringLiteral("estimate --project NAME    recount a stored project's use case "
                                  "points and store its summary"),
                   runEstimate);

} // namespace tervox::cli

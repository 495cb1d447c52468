#include "sheet_state.h"

#include "common/numbers.h"
#include "store/project_directory.h"

namespace tervox::cli {

SheetState sheetState(QSqlDatabase db, const QString& projectName)
{
    SheetState state;
    const std::optional<projects::Project> project = checked(projects::byName(db, projectName));
    if (!project) throw UsageError(QStringLiteral("no project named \"") + projectName + u'"');
    state.projectId = project->id;
    state.factors = checked(estimation::storedFactors(db, state.projectId));
    const std::optional<double> product = checked(estimation::summaryProduct(db, state.projectId));
    // A freshly opened sheet shows 0 for a project without a summary row.
    state.productivity = product ? textOf(*product) : QStringLiteral("0");
    return state;
}

void printRecount(const Context& ctx, const estimation::Recount& recount)
{
    ctx.out << (ctx.json ? figuresAsJson(recount.totals, recount.figures)
                         : figuresAsText(recount.totals, recount.figures));
}

} // namespace tervox::cli

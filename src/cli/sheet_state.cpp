/*
 * Rebuilds the estimation sheet's state for a named project, using calls that report through
 * out-parameters. A failing call becomes a DatabaseError and an unknown name becomes a UsageError.
 * printRecount prints a recount as figures text or as one compact JSON line.
 */
#include "sheet_state.h"

#include "common/numbers.h"

namespace tervox::cli {

SheetState sheetState(QSqlDatabase db, const QString& projectName)
{
    SheetState state;
    std::optional<QString> id;
    QString error;
    // A failed lookup is a database failure, while a lookup that succeeds but finds no identifier
    // is bad input.
    if (!estimation::projectIdOf(db, projectName, &id, &error)) throw DatabaseError(error);
    if (!id) throw UsageError(QStringLiteral("no project named \"") + projectName + u'"');
    state.projectId = *id;
    if (!estimation::storedFactors(db, state.projectId, &state.factors, &error))
        throw DatabaseError(error);
    std::optional<double> product;
    if (!estimation::summaryProduct(db, state.projectId, &product, &error))
        throw DatabaseError(error);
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

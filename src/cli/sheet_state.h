#pragma once
// What the estimation sheet holds for a project just chosen on it: the
// project's identifier, the TCF and EF of its stored ratings under the stored
// weights, and the productivity its summary row shows. The use case, rating
// and productivity commands write from that state, as the sheet does.

#include "cli_command.h"
#include "estimation/estimate.h"
#include "figures_output.h"

namespace tervox::cli {

struct SheetState {
    QString projectId;
    estimation::Factors factors;
    QString productivity;
};

// Bad input when no project has the name.
SheetState sheetState(QSqlDatabase db, const QString& projectName);

// The recount as estimate prints it.
void printRecount(const Context& ctx, const estimation::Recount& recount);

} // namespace tervox::cli

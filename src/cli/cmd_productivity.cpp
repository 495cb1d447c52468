// tervox-cli productivity: a project's productivity, checked and stored as
// the sheet's productivity box and "Save project" store it, then the recount.

#include "cli_command.h"
#include "sheet_state.h"

#include "estimation/sheet_checks.h"
#include "store/con_class.h"

namespace tervox::cli {
namespace {

// The productivity box takes digits and points, at most 5 of them.
constexpr int kProductivityLength = 5;

// Checks run from the simplest to the estimation's own, all before the database is opened: a
// negative number first, then the typable form, then productivityProblem and saveProjectProblem.
int runProductivity(Context& ctx)
{
    const QString productivity = ctx.positional(0);
    if (isNegativeNumber(productivity))
        refuseBelowRange(QStringLiteral("the productivity"), QStringLiteral("above 0"),
                         productivity);
    // Example: "12.50" passes, "123.45" is one character too long, and "1,5" holds a comma. This
    // loop does not count points, so "1..2" passes it.
    bool typable = productivity.size() <= kProductivityLength;
    for (QChar c : productivity)
        typable = typable && ((c >= u'0' && c <= u'9') || c == u'.');
    if (!typable)
        throw UsageError(QStringLiteral("the productivity takes digits and points, at most %1 "
                                        "characters: ")
                             .arg(kProductivityLength) +
                         productivity);
    QString problem = estimation::productivityProblem(productivity);
    // saveProjectProblem runs only when productivityProblem found nothing, so the first message
    // found is the one shown.
    if (problem.isEmpty()) problem = estimation::saveProjectProblem(productivity);
    if (!problem.isEmpty()) throw UsageError(problem);
    const auto con = openDatabase(ctx);
    const SheetState state = sheetState(con->cn(), projectName(ctx, con->cn()));
    // The productivity is stored with the sheet's current factors, and the Recount returned is
    // printed.
    printRecount(ctx, checked(estimation::saveProductivity(con->cn(), state.projectId, productivity,
                                                           state.factors)));
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("productivity"),
    .summary = QStringLiteral("save a project's productivity and recount its estimate"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true}},
    .positionals = {{QStringLiteral("P"),
                     QStringLiteral("adjusted use case points one person completes per day, not 0 "
                                    "(digits and one point, at most 5 characters)")}},
    .run = runProductivity,
});

} // namespace tervox::cli

// tervox-cli rate: a project's technical and environmental factor ratings,
// checked and saved as the sheet's factor tabs save them, then the recount.

#include "cli_command.h"
#include "sheet_state.h"

#include "estimation/sheet_checks.h"
#include "store/con_class.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

// The ratings of one kind as its boxes take them (one digit 0 to 5 each),
// with the check made on leaving each box and the one made on saving.
QStringList ratingsOf(const Context& ctx, const QString& option, estimation::FactorKind kind)
{
    // The expected count is the number of factor ids of this kind, so "3,4" against a longer id
    // list is refused here.
    const QStringList ids = estimation::factorIds(kind);
    // Splitting an empty value gives one empty entry, so an empty option fails the count check
    // unless the kind has exactly one id.
    const QStringList ratings = ctx.value(option).split(u',');
    if (ratings.size() != ids.size())
        throw UsageError(QStringLiteral("--%1 needs %2 ratings separated by commas")
                             .arg(option)
                             .arg(ids.size()));
    for (qsizetype i = 0; i < ratings.size(); ++i) {
        const QString& r = ratings.at(i);
        // Refuses anything longer than one character or a non-digit. Digits 6 to 9 and empty
        // entries pass this check and are left to ratingProblem.
        if (r.size() > 1 || (r.size() == 1 && !(r.at(0) >= u'0' && r.at(0) <= u'9')))
            throw UsageError(QStringLiteral("--%1: %2 takes one digit, 0 to 5, not \"%3\"")
                                 .arg(option, ids.at(i), r));
        // The per-box check is applied to each rating in order, and the first failure is reported
        // with its factor id.
        const QString problem = ucp::ratingProblem(ids.at(i), r);
        if (!problem.isEmpty()) throw UsageError(ids.at(i) + QStringLiteral(": ") + problem);
    }
    // The whole-list check runs only after every single rating has passed.
    if (const auto problem = estimation::ratingSaveProblem(kind, ratings))
        throw UsageError(problem->message);
    return ratings;
}

int runRate(Context& ctx)
{
    const bool technical = ctx.isSet(QStringLiteral("tf"));
    const bool environmental = ctx.isSet(QStringLiteral("ef"));
    // Either option or both may be given; with neither there is nothing to save.
    if (!technical && !environmental) throw UsageError(QStringLiteral("rate needs --tf or --ef"));
    // Both lists are validated before the database is opened, so a bad rating fails without
    // touching it.
    const QStringList tf =
        technical ? ratingsOf(ctx, QStringLiteral("tf"), estimation::FactorKind::Technical)
                  : QStringList();
    const QStringList ef =
        environmental ? ratingsOf(ctx, QStringLiteral("ef"), estimation::FactorKind::Environmental)
                      : QStringList();
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    SheetState state = sheetState(db, projectName(ctx, db));
    // Each save overwrites this, so with both options the environmental save's recount is the one
    // printed.
    estimation::Recount recount;
    // Each tab's Save, the technical one first.
    for (const auto& [kind, ratings] : {std::pair{estimation::FactorKind::Technical, tf},
                                        std::pair{estimation::FactorKind::Environmental, ef}}) {
        // A kind whose option was not given is skipped.
        if (ratings.isEmpty()) continue;
        // The stored weights are used when present; otherwise the kind's default weights are used.
        const std::optional<estimation::FactorWeights> weights =
            checked(estimation::readFactorWeights(db, kind));
        const estimation::SavedRatings saved = checked(estimation::saveFactorRatings(
            db, state.projectId, kind,
            weights.value_or(estimation::defaultFactorWeights(kind)).weights, ratings,
            state.productivity, state.factors));
        // The updated factors are carried into the next save, so the environmental save sees the
        // new technical factors.
        state.factors = saved.factors;
        recount = saved.recount;
    }
    printRecount(ctx, recount);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("rate"),
    .summary = QStringLiteral("save a project's factor ratings and recount its estimate"),
    .options =
        {
            {QStringLiteral("project"), QStringLiteral("NAME"),
             QStringLiteral("the project's name"), true},
            {QStringLiteral("tf"), QStringLiteral("R1,...,R13"),
             QStringLiteral("the 13 technical factor ratings T1 to T13, each 0 to 5")},
            {QStringLiteral("ef"), QStringLiteral("R1,...,R8"),
             QStringLiteral("the 8 environmental factor ratings E1 to E8, each 0 to 5")},
        },
    .run = runRate,
    .details = QStringLiteral("Saved with the stored factor weights, as the factor tabs' Save "
                              "does; prints the recounted figures."),
});

} // namespace tervox::cli

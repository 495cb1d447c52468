// tervox-cli ucp: the use case points arithmetic of the estimation sheet for
// use cases and ratings given on the command line, with the default weights.

#include "cli_command.h"
#include "common/factor_defaults.h"
#include "common/numbers.h"
#include "estimation/ucp.h"
#include "evidence/suggestion.h"
#include "evidence/units.h"
#include "evidence_output.h"
#include "use_case_arguments.h"

#include <QRegularExpression>

namespace tervox::cli {
namespace {

// True only for one or more ASCII digits: signs, spaces, decimal points and the empty text all
// fail. The pattern is built once.
bool isWhole(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// A use case checked as use-case add checks it: one of the three classes and
// counts the sheet would store (not all 0, whole, up to three characters).
ucp::UseCase parseUseCase(const QString& value)
{
    const QStringList parts = value.split(u',');
    // Exactly four comma-separated parts: "Average,1,2,0" passes, "Average,1,2" is refused.
    if (parts.size() != 4)
        throw UsageError(QStringLiteral("--use-case needs CLASS,SIMPLE,AVERAGE,COMPLEX: ") + value);
    const QString what = QStringLiteral("--use-case ") + value;
    const QString complexity = complexityArgument(parts.at(0), what + QStringLiteral(": the class"));
    estimation::EntryTexts counts;
    // The three counts are joined back with commas, so takeActorCounts reads them as it reads
    // --actors S,A,C.
    takeActorCounts(parts.mid(1).join(u','), what, &counts);
    // This is the sheet's own count check, so counts that use-case add would refuse, such as
    // 0,0,0, are refused here in its words.
    if (const auto problem = estimation::actorCountsProblem(counts))
        throw UsageError(what + QStringLiteral(": ") + problem->message);
    return {complexity, valueOf(counts.actorsSimple), valueOf(counts.actorsAverage),
            valueOf(counts.actorsComplex)};
}

// The ratings given with `option`, or all "0" when it is absent.
QStringList parseRatings(const Context& ctx, const QString& option, int count)
{
    // An absent option gives count zeros; a given one must have exactly count parts.
    if (!ctx.isSet(option)) return QStringList(count, QStringLiteral("0"));
    const QString value = ctx.value(option);
    QStringList ratings = value.split(u',');
    if (ratings.size() != count)
        throw UsageError(QStringLiteral("--") + option +
                         QStringLiteral(" needs %1 ratings: ").arg(count) + value);
    for (QString& r : ratings) {
        // Each rating is trimmed in place, so " 3" is returned as "3". "6", "-1" and "2.5" are
        // refused, and because isWhole is tested first, valueOf never sees non-digits.
        r = r.trimmed();
        if (!isWhole(r) || valueOf(r) > 5)
            throw UsageError(QStringLiteral("--") + option +
                             QStringLiteral(" ratings must be 0 to 5: ") + value);
    }
    return ratings;
}

// The default weights as texts, in the order of the defaults table, so each pairs by position with
// the rating at the same index.
template <typename Defaults> QStringList defaultWeights(const Defaults& defaults)
{
    QStringList weights;
    for (const auto& f : defaults)
        weights << textOf(f.weight);
    return weights;
}

int runUcp(Context& ctx)
{
    QList<ucp::UseCase> useCases;
    // --use-case may be given any number of times, none included; each is checked before anything
    // is computed.
    for (const QString& v : ctx.values(QStringLiteral("use-case")))
        useCases << parseUseCase(v);
    const QStringList tf = parseRatings(ctx, QStringLiteral("tf"), kTechnicalFactors);
    const QStringList ef = parseRatings(ctx, QStringLiteral("ef"), kEnvironmentalFactors);
    const QString productivity = ctx.value(QStringLiteral("productivity"));
    // A negative productivity gets the range refusal; any other text that is not a plain unsigned
    // number, such as "+2" or "abc", gets the must-be-a-number one. An empty productivity passes,
    // and the option's help says no effort is given without it.
    if (isNegativeNumber(productivity))
        refuseBelowRange(QStringLiteral("--productivity"), QStringLiteral("0 or above"),
                         productivity);
    if (!productivity.isEmpty() &&
        (!isNumeric(productivity) || productivity.trimmed().startsWith(u'-') ||
         productivity.trimmed().startsWith(u'+')))
        throw UsageError(QStringLiteral("--productivity must be a number: ") + productivity);

    const ucp::Totals totals = ucp::projectTotals(useCases);
    // TCF and EF each come from the default weights and the given ratings. EF goes back to a
    // number through efValueOf, TCF through valueOf.
    const QString tcf = ucp::technicalComplexityFactor(
        ucp::calculatedFactors(defaultWeights(kTechnicalDefaults), tf));
    const QString efText = ucp::environmentalFactor(
        ucp::calculatedFactors(defaultWeights(kEnvironmentalDefaults), ef));
    const ucp::Figures figures =
        ucp::recompute(totals, valueOf(tcf), ucp::efValueOf(efText), productivity);
    std::optional<evidence::Suggestion> suggestion;
    // The hours per day are read only with --suggest; otherwise the default is passed along with
    // no suggestion.
    double hours = evidence::kDefaultHoursPerDay;
    if (ctx.isSet(QStringLiteral("suggest"))) {
        hours = hoursPerDayOf(ctx);
        suggestion = evidence::suggestProductivity(ef, hours);
    }
    printFigures(ctx, totals, figures, suggestion, hours);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("ucp"),
    .summary = QStringLiteral("use case points figures for the use cases and ratings given, with "
                              "the default weights"),
    .options =
        {
            {QStringLiteral("use-case"), QStringLiteral("CLASS,SIMPLE,AVERAGE,COMPLEX"),
             QStringLiteral("a use case: Simple, Average or Complex, and its numbers of simple, "
                            "average and complex actors"),
             false, true},
            {QStringLiteral("tf"), QStringLiteral("R1,...,R13"),
             QStringLiteral("the 13 technical factor ratings, 0 to 5 (default all 0)")},
            {QStringLiteral("ef"), QStringLiteral("R1,...,R8"),
             QStringLiteral("the 8 environmental factor ratings, 0 to 5 (default all 0)")},
            {QStringLiteral("productivity"), QStringLiteral("P"),
             QStringLiteral("adjusted use case points per person day; no effort without it")},
            {QStringLiteral("suggest"), QString(),
             QStringLiteral("also suggest a productivity from the environmental ratings")},
        },
    .run = runUcp,
});

} // namespace tervox::cli

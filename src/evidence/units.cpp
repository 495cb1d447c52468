/*
 * Converts productivity between AUCP/PD and hours per use case point and formats both for boxes,
 * lines and interval texts. bothUnits and interval95Text both go through productivityBoxText, so a
 * productivity reads the same wherever it is shown.
 */
#include "units.h"

#include "common/numbers.h"

namespace tervox::evidence {

namespace {
// Characters a productivity box text may take.
constexpr int kBoxLength = 5;
}

double productivityOf(double hoursPerUcp, double hoursPerDay)
{
    return hoursPerDay / hoursPerUcp;
}

double hoursPerUcpOf(double productivity, double hoursPerDay)
{
    return hoursPerDay / productivity;
}

QString productivityBoxText(double productivity)
{
    // Tries 3, 2, then 1 decimals and keeps the first text of at most 5 characters. 0.28571 gives
    // 0.286. 12.3456 gives 12.346, which is 6 characters, and then 12.35.
    for (int places = 3; places > 0; --places) {
        const QString text = textOf(roundHalfEven(productivity, places));
        if (text.size() <= kBoxLength) return text;
    }
    // Reached only when even one decimal is too long; 12345.6 ends as a whole number, which may
    // itself be longer than five characters.
    return textOf(roundWhole(productivity));
}

QString hoursPerUcpText(double hoursPerUcp)
{
    return textOf(roundHalfEven(hoursPerUcp, 1));
}

QString bothUnits(double productivity, double hoursPerDay)
{
    // The hours are computed back from the productivity: 0.4 AUCP/PD at 8 hours a day gives 8 /
    // 0.4 = 20 h/UCP.
    return QStringLiteral("%1 AUCP/PD (%2 h/UCP)")
        .arg(productivityBoxText(productivity),
             hoursPerUcpText(hoursPerUcpOf(productivity, hoursPerDay)));
}

QString daysText(double days)
{
    return formatFixed(days, 1);
}

QString interval95Text(std::optional<double> low, std::optional<double> high)
{
    // A missing low bound stands for fewer than two projects; a missing high bound alone still
    // shows the low one, followed by no upper bound.
    if (!low) return QStringLiteral("The confidence interval needs at least 2 projects.");
    return QStringLiteral("95 % confidence interval through the origin: %1 to %2 AUCP/PD")
        .arg(productivityBoxText(*low),
             high ? productivityBoxText(*high) : QStringLiteral("no upper bound"));
}

} // namespace tervox::evidence

/*
 * Turns a project's environmental rating texts into a suggested productivity, then into one line
 * of text. suggestProductivity counts the poor conditions and picks the hours per use case point
 * from that count. suggestionLine renders the result, or the text that stands in for it when there
 * is no figure.
 */
#include "suggestion.h"

#include "common/numbers.h"
#include "units.h"

namespace tervox::evidence {

Suggestion suggestProductivity(const QStringList& environmentalRatings, double hoursPerDay)
{
    Suggestion s;
    if (environmentalRatings.isEmpty()) {
        s.rated = false;
        return s;
    }
    for (qsizetype i = 0; i < environmentalRatings.size(); ++i) {
        const double rating = valueOf(environmentalRatings.at(i));
        // E1..E6 describe strengths of the team (poor below 3), E7 and E8
        // burdens (poor above 3).
        if (i < 6 ? rating < 3 : rating > 3) ++s.count;
    }
    // A count of 0 to 2 gives 20 h/UCP and 3 or 4 give 28; 5 or more leave hoursPerUcp empty and
    // set the warning instead. With 8 hours a day, 20 h/UCP becomes 8 / 20 = 0.4 AUCP/PD.
    if (s.count <= 2)
        s.hoursPerUcp = 20;
    else if (s.count <= 4)
        s.hoursPerUcp = 28;
    else
        s.warning = kHighRiskWarning;
    if (s.hoursPerUcp) s.productivity = productivityOf(*s.hoursPerUcp, hoursPerDay);
    return s;
}

QString suggestionLine(const Suggestion& suggestion, double hoursPerDay)
{
    if (!suggestion.rated) return kRateEnvironmentFirst;
    // A rated suggestion lacks a figure only when its count reached 5, so the warning is the whole
    // line.
    if (!suggestion.productivity) return suggestion.warning;
    return QStringLiteral("Suggested: %1, %2 of 8 conditions poor")
        .arg(bothUnits(*suggestion.productivity, hoursPerDay))
        .arg(suggestion.count);
}

} // namespace tervox::evidence

#pragma once
// A productivity suggested from a project's environmental ratings: the more
// of the team's conditions are poor, the more hours each use case point takes.

#include <QString>
#include <QStringList>
#include <optional>

namespace tervox::evidence {

inline const QString kHighRiskWarning =
    QStringLiteral("This project is at high risk with this team and should be restructured "
                   "before it is estimated.");

// What stands in place of a suggestion while a project's environmental
// factors are not rated: unrated factors read as 0, which would call every
// new project poor on six counts.
inline const QString kRateEnvironmentFirst =
    QStringLiteral("No suggestion until the environmental factors are rated.");

struct Suggestion {
    bool rated = true;                  // false without environmental ratings: nothing else is set
    int count = 0;                      // E1..E6 rated below 3 plus E7..E8 rated above 3
    std::optional<double> hoursPerUcp;  // 20 or 28; none at a count of 5 or more
    std::optional<double> productivity; // AUCP/PD for those hours
    QString warning;                    // set when there is no figure
};

// From the eight environmental rating texts, E1 first; none (an empty list)
// for a project whose environmental factors are not rated yet.
Suggestion suggestProductivity(const QStringList& environmentalRatings, double hoursPerDay);

// The suggestion as one line of text: "Suggested: 0.4 AUCP/PD (20 h/UCP),
// 2 poor conditions" or the warning.
QString suggestionLine(const Suggestion& suggestion, double hoursPerDay);

} // namespace tervox::evidence

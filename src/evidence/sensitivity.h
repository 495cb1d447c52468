#pragma once
// Which factor rating moves the effort most: each of the 21 ratings one point
// lower and one point higher, every other input unchanged, through the very
// arithmetic of the estimation sheet (its texts and roundings included).

#include "estimation/ucp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervox::evidence {

// One kind of factor as the sheet holds it: descriptions, weight texts and
// rating texts in factor order.
struct FactorSheet {
    QStringList descriptions;
    QStringList weights;
    QStringList ratings;
    bool rated = true; // false when the project has no stored ratings (they read 0)
};

struct SensitivityInputs {
    ucp::Totals totals;
    FactorSheet technical;     // T1..T13
    FactorSheet environmental; // E1..E8
    QString productivity;
};

struct FactorSwing {
    QString factor; // "T1".."T13", "E1".."E8"
    QString description;
    QString rating;        // as rated now
    double effortDown = 0; // rating one point lower, not below 0
    double effortUp = 0;   // one point higher, not above 5
    double largestChange(double effort) const;
};

struct Sensitivity {
    double effort = 0;          // with the ratings as they are
    QList<FactorSwing> factors; // largest absolute change first, ties in factor order
};

// The effort of the inputs as the sheet computes it; none while the
// productivity's value is 0.
std::optional<double> sheetEffort(const SensitivityInputs& inputs);
// None while the productivity's value is 0: there is no effort to move.
std::optional<Sensitivity> sensitivity(const SensitivityInputs& inputs);

} // namespace tervox::evidence

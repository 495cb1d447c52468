#pragma once
// A small history of completed projects whose figures are worked out by hand
// in the tests: sizes 10, 20, 30, 40 and 10 AUCP took 20, 50, 60, 100 and 40
// person days (own productivities 0.5, 0.4, 0.5, 0.4 and 0.25 AUCP/PD).

#include "evidence/calibration.h"

#include <cmath>

namespace tervox::test {

inline QList<evidence::Observation> fiveProjects()
{
    return {{QStringLiteral("A"), QStringLiteral("Development"), 10, 20, false},
            {QStringLiteral("B"), QStringLiteral("Development"), 20, 50, false},
            {QStringLiteral("C"), QStringLiteral("Maintenance"), 30, 60, true},
            {QStringLiteral("D"), QStringLiteral("Development"), 40, 100, true},
            {QStringLiteral("E"), QStringLiteral("Maintenance"), 10, 40, false}};
}

// Student's t quantiles in closed form, as tables give them.
// Two degrees of freedom: t = (2p - 1) / sqrt(2p(1 - p)).
inline double studentT2(double p)
{
    return (2 * p - 1) / std::sqrt(2 * p * (1 - p));
}
// Four degrees of freedom: with a = 4p(1 - p) and q = cos(acos(sqrt(a)) / 3) / sqrt(a),
// t = 2 sqrt(q - 1), negative below p = 0.5.
inline double studentT4(double p)
{
    const double a = 4 * p * (1 - p);
    const double q = std::cos(std::acos(std::sqrt(a)) / 3) / std::sqrt(a);
    return std::copysign(2 * std::sqrt(q - 1), p - 0.5);
}

} // namespace tervox::test

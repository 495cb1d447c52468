#pragma once
// Ranges of effort instead of one figure: from the spread of completed
// projects when there are enough of them, else a three-point estimate around
// the project's own productivity. Both work on the logarithm of the person
// days per AUCP: effort is never below 0 and spreads in proportion to its
// size, so a range is always positive and reaches further above its P50 than
// below it.

#include "calibration.h"

#include <QString>
#include <optional>

namespace tervox::evidence {

// Completed projects needed before their spread gives the range.
inline constexpr int kCalibratedRangeMinimum = 3;

struct Range {
    enum class Method { Calibration, ThreePoint };
    Method method = Method::ThreePoint;
    int n = 0; // completed projects in the calibration (fewer than 3 for three-point)
    double p50 = 0, p80 = 0, p90 = 0; // person days
    double low80 = 0, high80 = 0;     // 80 % two-sided interval
};

// "calibration" or "three-point".
QString rangeMethodKey(Range::Method method);

// The prediction interval of ln(D / AUCP) over the completed projects: mean
// m and deviation s of their logarithms, a new project's spread
// s x sqrt(1 + 1/n) and Student's t at n - 1 degrees of freedom; Pq =
// AUCP x e^(m + t(q) x spread). None below 3 projects or without size.
std::optional<Range> calibratedRange(double aucp, const Calibration& calibration);
// Efforts a, m, b at the optimistic P x 4/3, most likely P and pessimistic
// P x 2/3, combined by PERT on their logarithms: mean (ln a + 4 ln m + ln b)
// / 6, deviation (ln b - ln a) / 6, P80 and P90 at 0.84 and 1.28 deviations.
// None without size or productivity.
std::optional<Range> threePointRange(double aucp, double productivity, int n = 0);
// The calibrated range where the calibration allows, else the three-point one.
std::optional<Range> rangeOf(double aucp, double productivity,
                             const std::optional<Calibration>& calibration);

// "P50 12.4 - P80 14.0 - P90 15.1 person days (from 14 completed projects)".
QString rangeLine(const Range& range);

} // namespace tervox::evidence

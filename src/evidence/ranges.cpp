#include "ranges.h"

#include "student_t.h"
#include "units.h"

#include <cmath>

namespace tervox::evidence {

QString rangeMethodKey(Range::Method method)
{
    return method == Range::Method::Calibration ? QStringLiteral("calibration")
                                                : QStringLiteral("three-point");
}

std::optional<Range> calibratedRange(double aucp, const Calibration& calibration)
{
    if (aucp <= 0 || calibration.n < kCalibratedRangeMinimum || !calibration.s || !calibration.seK)
        return std::nullopt;
    const double effort = calibration.k * aucp;
    const double se = std::sqrt(*calibration.s * *calibration.s +
                                aucp * aucp * *calibration.seK * *calibration.seK);
    const int df = calibration.n - 1;
    Range r;
    r.method = Range::Method::Calibration;
    r.n = calibration.n;
    r.p50 = effort; // t at 0.5 is 0
    r.p80 = effort + studentTQuantile(0.80, df) * se;
    r.p90 = effort + studentTQuantile(0.90, df) * se;
    r.low80 = effort - studentTQuantile(0.90, df) * se;
    r.high80 = r.p90;
    return r;
}

std::optional<Range> threePointRange(double aucp, double productivity, int n)
{
    if (aucp <= 0 || productivity <= 0) return std::nullopt;
    const double a = aucp / (productivity * 4 / 3);
    const double m = aucp / productivity;
    const double b = aucp / (productivity * 2 / 3);
    const double mean = (a + 4 * m + b) / 6;
    const double sd = (b - a) / 6;
    Range r;
    r.method = Range::Method::ThreePoint;
    r.n = n;
    r.p50 = mean;
    r.p80 = mean + 0.84 * sd;
    r.p90 = mean + 1.28 * sd;
    // The two-sided 80 % interval of the same normal approximation.
    r.low80 = mean - 1.28 * sd;
    r.high80 = r.p90;
    return r;
}

std::optional<Range> rangeOf(double aucp, double productivity,
                             const std::optional<Calibration>& calibration)
{
    if (calibration) {
        if (auto r = calibratedRange(aucp, *calibration)) return r;
    }
    return threePointRange(aucp, productivity, calibration ? calibration->n : 0);
}

QString rangeLine(const Range& range)
{
    const QString figures = QStringLiteral("P50 %1 - P80 %2 - P90 %3 person days")
                                .arg(daysText(range.p50), daysText(range.p80), daysText(range.p90));
    if (range.method == Range::Method::Calibration)
        return figures + QStringLiteral(" (from %1 completed projects)").arg(range.n);
    return figures + QStringLiteral(" (three-point, from the productivity)");
}

} // namespace tervox::evidence

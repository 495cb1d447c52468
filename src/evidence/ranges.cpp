#include "ranges.h"

#include "student_t.h"
#include "units.h"

#include <cmath>

namespace tervox::evidence {

namespace {

// The range of a project of `aucp` whose ln(days per AUCP) is centred on
// `centre` with the deviation `spread`; `z80` and `z90` are the quantiles of
// the distribution assumed at 0.80 and 0.90.
Range onLogScale(double aucp, double centre, double spread, double z80, double z90)
{
    Range r;
    r.p50 = aucp * std::exp(centre);
    r.p80 = aucp * std::exp(centre + z80 * spread);
    r.p90 = aucp * std::exp(centre + z90 * spread);
    r.low80 = aucp * std::exp(centre - z90 * spread);
    r.high80 = r.p90;
    return r;
}

} // namespace

QString rangeMethodKey(Range::Method method)
{
    return method == Range::Method::Calibration ? QStringLiteral("calibration")
                                                : QStringLiteral("three-point");
}

std::optional<Range> calibratedRange(double aucp, const Calibration& calibration)
{
    if (aucp <= 0 || calibration.n < kCalibratedRangeMinimum || !calibration.logRatioSd)
        return std::nullopt;
    const int n = calibration.n;
    // A new project varies as much as those before it, and their mean is
    // itself only known to s / sqrt(n).
    const double spread = *calibration.logRatioSd * std::sqrt(1 + 1.0 / n);
    Range r = onLogScale(aucp, calibration.logRatioMean, spread, studentTQuantile(0.80, n - 1),
                         studentTQuantile(0.90, n - 1));
    r.method = Range::Method::Calibration;
    r.n = n;
    return r;
}

std::optional<Range> threePointRange(double aucp, double productivity, int n)
{
    if (aucp <= 0 || productivity <= 0) return std::nullopt;
    // ln(days per AUCP) at the three productivities.
    const double a = -std::log(productivity * 4 / 3);
    const double m = -std::log(productivity);
    const double b = -std::log(productivity * 2 / 3);
    Range r = onLogScale(aucp, (a + 4 * m + b) / 6, (b - a) / 6, 0.84, 1.28);
    r.method = Range::Method::ThreePoint;
    r.n = n;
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

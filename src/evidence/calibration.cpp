/*
 * Fits a productivity, in AUCP per day, to past projects by three methods: total AUCP over total
 * days, a least-squares line through the origin for days against AUCP, and the median of the
 * per-project ratios. Each fit is scored by its mean relative error, its share of projects within
 * 25% and, with two or more projects, a leave-one-out mean relative error. calibrate runs all
 * three fits, then adds the slope k of the line through the origin with its spread and an
 * interval, and the mean and sample deviation of log(days/AUCP). An empty list gives no
 * calibration.
 */
#include "calibration.h"

#include "student_t.h"

#include <algorithm>
#include <cmath>

namespace tervox::evidence {

namespace {

double ratioOfSums(const QList<Observation>& obs)
{
    double size = 0, days = 0;
    for (const Observation& o : obs) {
        size += o.aucp;
        days += o.days;
    }
    // E.g. projects of (10 AUCP, 2 days) and (30, 4) give 40 / 6 ≈ 6.67.
    return size / days;
}

struct Origin {
    double k;
    double sumSquares; // sum of AUCP^2
};

Origin throughOrigin(const QList<Observation>& obs)
{
    double products = 0, squares = 0;
    for (const Observation& o : obs) {
        products += o.days * o.aucp;
        squares += o.aucp * o.aucp;
    }
    // k is the slope of days ≈ k·AUCP. For the two projects above, 140 / 1000 = 0.14 days per
    // AUCP, so the productivity is 1/k ≈ 7.14.
    return {products / squares, squares};
}

double medianRatio(const QList<Observation>& obs)
{
    QList<double> ratios;
    ratios.reserve(obs.size());
    for (const Observation& o : obs)
        ratios << o.aucp / o.days;
    std::sort(ratios.begin(), ratios.end());
    const qsizetype n = ratios.size();
    // Even counts average the middle pair, e.g. ratios 5 and 7.5 give 6.25.
    return n % 2 ? ratios.at(n / 2) : (ratios.at(n / 2 - 1) + ratios.at(n / 2)) / 2;
}

// The productivity each project gets from the others alone (n >= 2), in the
// order of the observations. Sums and ranks are taken once, so this is
// linear in n after one sort rather than n fits of n - 1 projects.
QList<double> leaveOneOut(Method method, const QList<Observation>& obs)
{
    const qsizetype n = obs.size();
    QList<double> out(n);
    if (method == Method::MedianRatio) {
        QList<qsizetype> order(n);
        for (qsizetype i = 0; i < n; ++i)
            order[i] = i;
        auto ratio = [&](qsizetype i) { return obs.at(i).aucp / obs.at(i).days; };
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return ratio(a) < ratio(b); });
        const qsizetype m = n - 1;
        for (qsizetype rank = 0; rank < n; ++rank) {
            // The q-th smallest of the others skips the left-out rank.
            auto nth = [&](qsizetype q) { return ratio(order.at(q < rank ? q : q + 1)); };
            out[order.at(rank)] = m % 2 ? nth(m / 2) : (nth(m / 2 - 1) + nth(m / 2)) / 2;
        }
        return out;
    }
    double size = 0, days = 0, products = 0, squares = 0;
    for (const Observation& o : obs) {
        size += o.aucp;
        days += o.days;
        products += o.days * o.aucp;
        squares += o.aucp * o.aucp;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const Observation& o = obs.at(i);
        // The left-out project's terms are taken from the sums. The through-origin branch gives
        // 1/k directly as squares over products. Leaving out (10, 2) from the pair above gives 30
        // / 4 = 7.5 and 900 / 120 = 7.5.
        out[i] = method == Method::RatioOfSums
                     ? (size - o.aucp) / (days - o.days)
                     : (squares - o.aucp * o.aucp) / (products - o.days * o.aucp);
    }
    return out;
}

MethodFit fitOf(Method method, const QList<Observation>& obs)
{
    MethodFit fit;
    fit.productivity = productivityBy(method, obs);
    Accuracy& a = fit.accuracy;
    int within = 0;
    for (const Observation& o : obs) {
        const double error = relativeError(o, fit.productivity);
        a.mmre += error;
        if (withinQuarter(error)) ++within;
    }
    // obs is never empty here, because calibrate returns early on an empty list.
    a.mmre /= obs.size();
    a.pred25 = static_cast<double>(within) / obs.size();
    if (obs.size() >= 2) {
        const QList<double> others = leaveOneOut(method, obs);
        double sum = 0;
        for (qsizetype i = 0; i < obs.size(); ++i)
            sum += relativeError(obs.at(i), others.at(i));
        // With one project, looMmre keeps its default.
        a.looMmre = sum / obs.size();
    }
    return fit;
}

} // namespace

QString methodName(Method method)
{
    switch (method) {
    case Method::RatioOfSums:
        return QStringLiteral("Ratio of sums");
    case Method::ThroughOrigin:
        return QStringLiteral("Through the origin");
    case Method::MedianRatio:
        break;
    }
    // MedianRatio, and any other value, ends here.
    return QStringLiteral("Median ratio");
}

QString methodKey(Method method)
{
    switch (method) {
    case Method::RatioOfSums:
        return QStringLiteral("ratio_of_sums");
    case Method::ThroughOrigin:
        return QStringLiteral("through_origin");
    case Method::MedianRatio:
        break;
    }
    return QStringLiteral("median_ratio");
}

double productivityBy(Method method, const QList<Observation>& observations)
{
    switch (method) {
    case Method::RatioOfSums:
        return ratioOfSums(observations);
    case Method::ThroughOrigin:
        return 1 / throughOrigin(observations).k;
    case Method::MedianRatio:
        break;
    }
    return medianRatio(observations);
}

double relativeError(const Observation& observation, double productivity)
{
    // The error is taken on days, against the days the productivity predicts. E.g. 10 AUCP at 6.67
    // predicts 1.5 days against 2, an error of 0.25.
    return std::abs(observation.days - observation.aucp / productivity) / observation.days;
}

bool withinQuarter(double relativeError)
{
    // The tiny tolerance lets an error that is 0.25 up to rounding, as in the example above, count
    // as within a quarter.
    return relativeError <= 0.25 * (1 + 1e-12);
}

const MethodFit& Calibration::fit(Method method) const
{
    switch (method) {
    case Method::RatioOfSums:
        return ratioOfSums;
    case Method::ThroughOrigin:
        return throughOrigin;
    case Method::MedianRatio:
        break;
    }
    return medianRatio;
}

std::optional<Calibration> calibrate(const QList<Observation>& observations)
{
    if (observations.isEmpty()) return std::nullopt;
    Calibration c;
    c.n = static_cast<int>(observations.size());
    c.ratioOfSums = fitOf(Method::RatioOfSums, observations);
    c.throughOrigin = fitOf(Method::ThroughOrigin, observations);
    c.medianRatio = fitOf(Method::MedianRatio, observations);
    const Origin origin = throughOrigin(observations);
    c.k = origin.k;
    for (const Observation& o : observations)
        c.logRatioMean += std::log(o.days / o.aucp);
    c.logRatioMean /= c.n;
    if (c.n >= 2) {
        double residuals = 0;
        for (const Observation& o : observations) {
            // Residuals of the line through the origin. With one fitted parameter, the spread
            // below divides by n - 1.
            const double r = o.days - c.k * o.aucp;
            residuals += r * r;
        }
        c.s = std::sqrt(residuals / (c.n - 1));
        // The standard error of k scales s by the root of the summed AUCP squares.
        c.seK = *c.s / std::sqrt(origin.sumSquares);
        // t comes from studentTQuantile at 0.975 with n - 1 degrees of freedom, and sets the k ±
        // t·seK interval.
        const double t = studentTQuantile(0.975, c.n - 1);
        c.kLow95 = c.k - t * *c.seK;
        c.kHigh95 = c.k + t * *c.seK;
        // Productivity is 1/k, so the upper bound of k gives the lower bound of productivity.
        c.productivityLow95 = 1 / *c.kHigh95;
        // When the lower bound of k is not positive, the upper productivity bound is left unset.
        if (*c.kLow95 > 0) c.productivityHigh95 = 1 / *c.kLow95;
        double squares = 0;
        for (const Observation& o : observations) {
            const double d = std::log(o.days / o.aucp) - c.logRatioMean;
            squares += d * d;
        }
        c.logRatioSd = std::sqrt(squares / (c.n - 1));
    }
    return c;
}

} // namespace tervox::evidence

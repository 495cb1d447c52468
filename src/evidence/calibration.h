#pragma once
// Productivity from completed projects: three ways of fitting AUCP/PD to
// pairs of adjusted use case points and actual person days, each with its
// accuracy on the same pairs.

#include <QList>
#include <QString>
#include <optional>

namespace tervox::evidence {

// One completed project: its size and the effort it actually took.
struct Observation {
    QString name;
    QString type;
    double aucp = 0;
    double days = 0;      // actual person days
    bool history = false; // imported, not a project of this database
};

enum class Method { RatioOfSums, ThroughOrigin, MedianRatio };
inline constexpr Method kMethods[] = {Method::RatioOfSums, Method::ThroughOrigin,
                                      Method::MedianRatio};
// "Ratio of sums", "Through the origin", "Median ratio".
QString methodName(Method method);
// "ratio_of_sums", "through_origin", "median_ratio".
QString methodKey(Method method);

// The productivity a method fits to the observations (at least one).
double productivityBy(Method method, const QList<Observation>& observations);

// |D - AUCP / P| / D: how far the effort predicted with `productivity` is off.
double relativeError(const Observation& observation, double productivity);
// Whether a relative error counts for PRED(25). An error that is 0.25 but for
// the last bits of the division counts.
bool withinQuarter(double relativeError);

struct Accuracy {
    double mmre = 0;               // mean relative error
    double pred25 = 0;             // share of projects with a relative error <= 0.25
    std::optional<double> looMmre; // each project predicted from the others; n >= 2
};

struct MethodFit {
    double productivity = 0;
    Accuracy accuracy;
};

struct Calibration {
    int n = 0;
    MethodFit ratioOfSums;
    MethodFit throughOrigin;
    MethodFit medianRatio;
    // Regression of effort on size through the origin: D = k x AUCP.
    double k = 0;                          // person days per AUCP
    std::optional<double> s;               // residual standard deviation, n >= 2
    std::optional<double> seK;             // standard error of k, n >= 2
    std::optional<double> kLow95, kHigh95; // 95 % confidence interval of k, n >= 2
    // The interval as productivities: 1 / kHigh95 and 1 / kLow95; no upper
    // bound when the interval of k reaches 0 or below.
    std::optional<double> productivityLow95, productivityHigh95;
    // The logarithms of the projects' own person days per AUCP, ln(D / AUCP):
    // their mean, and their standard deviation (n - 1 in the divisor), n >= 2.
    // Effort is positive and spreads in proportion to its size, so its range
    // is worked out on this scale.
    double logRatioMean = 0;
    std::optional<double> logRatioSd;

    const MethodFit& fit(Method method) const;
};

// None without observations. Observations must have AUCP > 0 and days > 0.
std::optional<Calibration> calibrate(const QList<Observation>& observations);

} // namespace tervox::evidence

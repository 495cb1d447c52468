// Calibration of the productivity on a small history worked out by hand, the
// thresholds of what needs two or three projects, and the effort ranges.

#include "evidence/calibration.h"
#include "evidence/ranges.h"
#include "history_fixture.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::evidence;
using tervox::test::fiveProjects;
using tervox::test::studentT2;
using tervox::test::studentT4;

namespace {

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// s and SE(k) of the five projects: residuals (31 D - 74 AUCP) / 31 are
// -120, 70, -360, 140 and 500 over 31, so s^2 = 418500 / 961 / 4.
const double kS = std::sqrt(104625.0) / 31;
const double kSeK = kS / std::sqrt(3100.0);

// The body of the tables of figures: actual and expected agree to the
// last bits of double arithmetic.
void compareNear()
{
    QFETCH(double, actual);
    QFETCH(double, expected);
    QVERIFY2(
        near(actual, expected),
        qPrintable(
            QStringLiteral("%1 instead of %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

QList<Observation> firstOf(int n)
{
    return fiveProjects().mid(0, n);
}

double square(double x)
{
    return x * x;
}

// Three projects of one size, far apart in effort.
QList<Observation> threeOfAHundred()
{
    return {{"F", {}, 100, 20, false}, {"G", {}, 100, 80, false}, {"H", {}, 100, 50, false}};
}

} // namespace

class TestCalibration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("expected");
        const Calibration c = *calibrate(fiveProjects());
        const Accuracy& rs = c.ratioOfSums.accuracy;
        const Accuracy& to = c.throughOrigin.accuracy;
        const Accuracy& md = c.medianRatio.accuracy;
        const double t = studentT4(0.975);

        // clang-format off
        QTest::newRow("ratio of sums is 110 AUCP over 270 days") << c.ratioOfSums.productivity << 110.0 / 270;
        // Predicted 270/11 x AUCP: errors 5/22, 1/55, 5/22, 1/55 and 17/44.
        QTest::newRow("ratio of sums is off by 193/1100 on average") << rs.mmre << 193.0 / 1100;
        QTest::newRow("ratio of sums is within a quarter for four of five") << rs.pred25 << 0.8;
        // From the others: 0.4, 90/220, 80/210, 70/170, 100/230 give errors
        // 1/4, 1/45, 5/16, 1/35 and 17/40.
        QTest::newRow("ratio of sums left one out") << *rs.looMmre << (0.25 + 1.0 / 45 + 0.3125 + 1.0 / 35 + 0.425) / 5;

        QTest::newRow("through the origin: k is 7400 over 3100") << c.k << 74.0 / 31;
        QTest::newRow("through the origin: P is 1/k") << c.throughOrigin.productivity << 31.0 / 74;
        QTest::newRow("through the origin: residual deviation") << *c.s << kS;
        QTest::newRow("through the origin: standard error of k") << *c.seK << kSeK;
        QTest::newRow("95 % interval of k, low") << *c.kLow95 << 74.0 / 31 - t * kSeK;
        QTest::newRow("95 % interval of k, high") << *c.kHigh95 << 74.0 / 31 + t * kSeK;
        QTest::newRow("95 % interval as productivities, low") << *c.productivityLow95 << 1 / (74.0 / 31 + t * kSeK);
        QTest::newRow("95 % interval as productivities, high") << *c.productivityHigh95 << 1 / (74.0 / 31 - t * kSeK);
        // Errors |31 D - 74 AUCP| / 31 D: 6/31, 7/155, 6/31, 7/155, 25/62.
        QTest::newRow("through the origin is off by 273/1550 on average") << to.mmre << 273.0 / 1550;
        QTest::newRow("through the origin is within a quarter for four of five") << to.pred25 << 0.8;
        // From the others k = 72/30, 64/27, 56/22, 34/15, 7/3.
        QTest::newRow("through the origin left one out") << *to.looMmre << (0.2 + 7.0 / 135 + 3.0 / 11 + 7.0 / 75 + 5.0 / 12) / 5;

        QTest::newRow("median of 0.25, 0.4, 0.4, 0.5, 0.5") << c.medianRatio.productivity << 0.4;
        // Errors 1/4, 0, 1/4, 0, 3/8: the two of exactly a quarter count.
        QTest::newRow("median is off by 0.175 on average") << md.mmre << 0.175;
        QTest::newRow("median counts errors of exactly a quarter") << md.pred25 << 0.8;
        // From the others the median is 0.4, 0.45, 0.4, 0.45, 0.45.
        QTest::newRow("median left one out") << *md.looMmre << 7.0 / 30;

        const Calibration even = *calibrate(firstOf(4));
        QTest::newRow("median of an even count is the mean of the middle two") << even.medianRatio.productivity << 0.45;
        // clang-format on
    }
    void figures() { compareNear(); }

    void thresholds_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("interval");        // s, SE(k), the 95 % interval, leave-one-out
        QTest::addColumn<bool>("calibratedRange"); // the range comes from the calibration
        // clang-format off
        QTest::newRow("one project gives productivities but no spread") << 1 << false << false;
        QTest::newRow("two projects give an interval but a three-point range") << 2 << true << false;
        QTest::newRow("three projects give the range") << 3 << true << true;
        QTest::newRow("five projects give the range") << 5 << true << true;
        // clang-format on
    }
    void thresholds()
    {
        QFETCH(int, n);
        QFETCH(bool, interval);
        QFETCH(bool, calibratedRange);
        const Calibration c = *calibrate(firstOf(n));
        const bool spread = c.s && c.seK && c.kLow95 && c.ratioOfSums.accuracy.looMmre &&
                            c.medianRatio.accuracy.looMmre;
        const auto range = rangeOf(50, 0.5, c);
        QCOMPARE(QList<bool>({c.n == n, spread, range->method == Range::Method::Calibration}),
                 QList<bool>({true, interval, calibratedRange}));
    }

    void noProjectsNoCalibration() { QVERIFY(!calibrate({})); }

    void wideIntervalHasNoUpperProductivity()
    {
        // Two projects far apart: t at 1 degree of freedom is 12.7, so the
        // interval of k reaches below 0 and 1/k has no upper bound.
        const Calibration c = *calibrate({{"A", {}, 10, 10, false}, {"B", {}, 10, 40, false}});
        QCOMPARE(QList<bool>({*c.kLow95 < 0, c.productivityHigh95.has_value()}),
                 QList<bool>({true, false}));
    }

    void ranges_data()
    {
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("expected");
        // The five projects took 2, 2.5, 2, 2.5 and 4 person days per AUCP,
        // whose product is 100: the mean of the logarithms is ln(100) / 5, so
        // P50 is the size times the geometric mean 100^(1/5) = 2.5119.
        const Range five = *calibratedRange(50, *calibrate(fiveProjects()));
        const double g = std::pow(100.0, 0.2);
        const double s = std::sqrt((2 * square(std::log(2 / g)) + 2 * square(std::log(2.5 / g)) +
                                    square(std::log(4 / g))) /
                                   4);
        // A new project's spread: s x sqrt(1 + 1/5).
        const double spread = s * std::sqrt(1.2);
        // clang-format off
        QTest::newRow("deviation of the logarithms of days per AUCP") << *calibrate(fiveProjects())->logRatioSd << 0.28300927801197595;
        QTest::newRow("calibrated P50 is AUCP x the geometric mean of days per AUCP") << five.p50 << 50 * g;
        QTest::newRow("calibrated P50 is 125.59...") << five.p50 << 125.594321575479;
        QTest::newRow("calibrated P80 is e^(t(0.80, 4) x spread) times P50") << five.p80 << 50 * g * std::exp(studentT4(0.80) * spread);
        QTest::newRow("calibrated P90 is e^(t(0.90, 4) x spread) times P50") << five.p90 << 50 * g * std::exp(studentT4(0.90) * spread);
        QTest::newRow("calibrated 80 % interval, low, divides P50 by as much") << five.low80 << 50 * g / std::exp(studentT4(0.90) * spread);
        QTest::newRow("calibrated 80 % interval, high") << five.high80 << 202.0233704326952;
        QTest::newRow("calibrated range counts its projects") << double(five.n) << 5.0;

        // Three projects of 100 AUCP that took 20, 80 and 50 days: P50 is the
        // geometric mean (20 x 80 x 50)^(1/3) = 43.09 person days per 100
        // AUCP; the logarithms of 0.2, 0.8 and 0.5 have the deviation 0.705.
        const Calibration spreadOut = *calibrate(threeOfAHundred());
        const double m = std::log(80000.0) / 3 - std::log(100.0);
        const double s3 = std::sqrt((square(std::log(0.2) - m) + square(std::log(0.8) - m) +
                                     square(std::log(0.5) - m)) / 2);
        const double spread3 = s3 * std::sqrt(1 + 1.0 / 3);
        const Range hundred = *calibratedRange(100, spreadOut);
        // The first three of the five (2, 2.5 and 2 days per AUCP) at 20 AUCP.
        const double m2 = std::log(10.0) / 3;
        const double s2 = std::sqrt((2 * square(std::log(2.0) - m2) + square(std::log(2.5) - m2)) / 2);
        QTest::newRow("three projects: P80 with t at 2 degrees of freedom") << calibratedRange(20, *calibrate(firstOf(3)))->p80 << 20 * std::exp(m2 + studentT2(0.80) * s2 * std::sqrt(1 + 1.0 / 3));
        const Range small = *calibratedRange(13.5, spreadOut);
        QTest::newRow("three projects: P50 at their size is their geometric mean") << hundred.p50 << std::cbrt(80000.0);
        QTest::newRow("three far-apart projects: P80 with t at 2 degrees of freedom") << hundred.p80 << std::cbrt(80000.0) * std::exp(studentT2(0.80) * spread3);
        QTest::newRow("three projects: the interval of a small project starts above 0") << small.low80 << 13.5 * std::exp(m - studentT2(0.90) * spread3);
        QTest::newRow("three projects: 1.25 days at the least") << small.low80 << 1.253233343976071;
        QTest::newRow("three projects: 27.0 days at the most") << small.high80 << 26.999906090659557;

        // The user guide's example: 10, 20 and 50 AUCP took 16, 40 and 125
        // days, 1.6, 2 and 2.5 days per AUCP: m = ln 2, s = ln 1.25.
        const Range guide = *calibratedRange(40, *calibrate({{"J", {}, 10, 16, true}, {"K", {}, 20, 40, true}, {"L", {}, 50, 125, true}}));
        const double guideSpread = std::log(1.25) * std::sqrt(1 + 1.0 / 3);
        QTest::newRow("the guide's example: P50 80.0") << guide.p50 << 80.0;
        QTest::newRow("the guide's example: P80 105.1") << guide.p80 << 80 * std::exp(studentT2(0.80) * guideSpread);
        QTest::newRow("the guide's example: P90 130.0") << guide.p90 << 130.04525334705292;
        QTest::newRow("the guide's example: interval from 49.2") << guide.low80 << 80 / std::exp(studentT2(0.90) * guideSpread);

        // The worked example: 41.61 AUCP at 3 AUCP/PD, m = 13.87 days. On the
        // logarithms a = m x 3/4 and b = m x 3/2 give the mean ln m +
        // ln(9/8) / 6 and the deviation ln 2 / 6.
        const Range pert = *threePointRange(41.61, 3);
        const double p50 = 13.87 * std::pow(9.0 / 8, 1.0 / 6);
        QTest::newRow("three-point P50 is m x (9/8)^(1/6)") << pert.p50 << p50;
        QTest::newRow("three-point P50 is 14.1449...") << pert.p50 << 14.14496513991593;
        QTest::newRow("three-point P80 is 0.84 deviations above") << pert.p80 << p50 * std::pow(2, 0.84 / 6);
        QTest::newRow("three-point P90 is 1.28 deviations above") << pert.p90 << 16.399160406415994;
        QTest::newRow("three-point 80 % interval, low") << pert.low80 << p50 / std::pow(2, 1.28 / 6);
        QTest::newRow("three-point 80 % interval, high") << pert.high80 << p50 * std::pow(2, 1.28 / 6);
        // clang-format on
    }
    void ranges() { compareNear(); }

    // Effort is never below 0 and spreads with its size: every range is
    // positive, P50 < P80 < P90, and its 80 % interval reaches as far above
    // P50 as a ratio as it reaches below, so further in person days.
    void rangesArePositiveAndSkewed_data()
    {
        QTest::addColumn<QString>("history"); // "far apart", "five" or none
        QTest::addColumn<double>("aucp");
        QTest::addColumn<double>("productivity");
        // clang-format off
        QTest::newRow("three projects far apart, a small project") << "far apart" << 13.5 << 0.0;
        QTest::newRow("three projects far apart, one of their size") << "far apart" << 100.0 << 0.0;
        QTest::newRow("three projects far apart, a large project") << "far apart" << 5000.0 << 0.0;
        QTest::newRow("five projects, a tiny project") << "five" << 0.5 << 0.0;
        QTest::newRow("five projects, a project beyond them") << "five" << 1000.0 << 0.0;
        QTest::newRow("three-point from a low productivity") << "" << 41.61 << 0.05;
        QTest::newRow("three-point from a high productivity") << "" << 41.61 << 30.0;
        // clang-format on
    }
    void rangesArePositiveAndSkewed()
    {
        QFETCH(QString, history);
        QFETCH(double, aucp);
        QFETCH(double, productivity);
        const QList<Observation> projects = history == "far apart" ? threeOfAHundred()
                                            : history == "five"    ? fiveProjects()
                                                                   : QList<Observation>();
        const Range r = *rangeOf(aucp, productivity, calibrate(projects));
        const QString figures = QStringLiteral("%1 < %2 < %3 < %4 = %5")
                                    .arg(r.low80)
                                    .arg(r.p50)
                                    .arg(r.p80)
                                    .arg(r.p90)
                                    .arg(r.high80);
        QVERIFY2(r.low80 > 0 && r.low80 < r.p50 && r.p50 < r.p80 && r.p80 < r.p90 &&
                     r.high80 == r.p90 && near(r.high80 / r.p50, r.p50 / r.low80) &&
                     r.high80 - r.p50 > r.p50 - r.low80,
                 qPrintable(figures));
    }

    void rangeLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("three-point figures to one decimal") << rangeLine(*threePointRange(41.61, 3)) << "P50 14.1 - P80 15.6 - P90 16.4 person days (three-point, from the productivity)";
        Range r;
        r.method = Range::Method::Calibration;
        r.n = 14;
        r.p50 = 12.4;
        r.p80 = 13.96;
        r.p90 = 15.1;
        QTest::newRow("calibrated figures name their projects") << rangeLine(r) << "P50 12.4 - P80 14.0 - P90 15.1 person days (from 14 completed projects)";
        // clang-format on
    }
    void rangeLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void noRangeWithoutSizeOrProductivity_data()
    {
        QTest::addColumn<double>("aucp");
        QTest::addColumn<double>("productivity");
        QTest::addColumn<int>("n");
        QTest::newRow("no size, even with five projects") << 0.0 << 3.0 << 5;
        QTest::newRow("no productivity and too few projects") << 41.61 << 0.0 << 2;
    }
    void noRangeWithoutSizeOrProductivity()
    {
        QFETCH(double, aucp);
        QFETCH(double, productivity);
        QFETCH(int, n);
        QVERIFY(!rangeOf(aucp, productivity, calibrate(firstOf(n))));
    }

    void calibratedRangeNeedsNoProductivity()
    {
        QCOMPARE(rangeOf(50, 0, calibrate(fiveProjects()))->method, Range::Method::Calibration);
    }
};

QTEST_GUILESS_MAIN(TestCalibration)
#include "test_calibration.moc"

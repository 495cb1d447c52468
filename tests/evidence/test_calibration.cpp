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
        // Prediction at 50 AUCP from the five projects: D = 50 x 74/31 and
        // se^2 = s^2 + 2500 SE(k)^2 = s^2 (1 + 2500/3100).
        const Range five = *calibratedRange(50, *calibrate(fiveProjects()));
        const double d = 50 * 74.0 / 31;
        const double se = kS * std::sqrt(1 + 2500.0 / 3100);
        // clang-format off
        QTest::newRow("calibrated P50 is k x AUCP") << five.p50 << d;
        QTest::newRow("calibrated P80 adds t(0.80, 4) standard errors") << five.p80 << d + studentT4(0.80) * se;
        QTest::newRow("calibrated P90 adds t(0.90, 4) standard errors") << five.p90 << d + studentT4(0.90) * se;
        QTest::newRow("calibrated 80 % interval, low") << five.low80 << d - studentT4(0.90) * se;
        QTest::newRow("calibrated 80 % interval, high") << five.high80 << d + studentT4(0.90) * se;
        QTest::newRow("calibrated range counts its projects") << double(five.n) << 5.0;

        // Three projects (10/20, 20/50, 30/60): k = 3000/1400 = 15/7,
        // residuals 20 - 150/7, 50 - 300/7, 60 - 450/7 = -10/7, 50/7, -30/7,
        // s^2 = (100 + 2500 + 900) / 49 / 2, SE(k)^2 = s^2 / 1400.
        const Range three = *calibratedRange(20, *calibrate(firstOf(3)));
        const double s2 = 3500.0 / 49 / 2;
        const double se3 = std::sqrt(s2 + 400 * s2 / 1400);
        QTest::newRow("three projects: P80 with t at 2 degrees of freedom") << three.p80 << 20 * 15.0 / 7 + studentT2(0.80) * se3;

        // The worked example: 41.61 AUCP at 3 AUCP/PD. Efforts a = 41.61/4,
        // m = 13.87, b = 41.61/2; mean 86.6875/6, sd 10.4025/6.
        const Range pert = *threePointRange(41.61, 3);
        const double mean = (10.4025 + 4 * 13.87 + 20.805) / 6;
        const double sd = (20.805 - 10.4025) / 6;
        QTest::newRow("three-point P50 is the PERT mean") << pert.p50 << mean;
        QTest::newRow("three-point P50 is 14.4479...") << pert.p50 << 14.447916666666666;
        QTest::newRow("three-point P80 adds 0.84 sd") << pert.p80 << 15.904266666666666;
        QTest::newRow("three-point P90 adds 1.28 sd") << pert.p90 << mean + 1.28 * sd;
        QTest::newRow("three-point 80 % interval, low") << pert.low80 << mean - 1.28 * sd;
        QTest::newRow("three-point 80 % interval, high") << pert.high80 << 16.667116666666666;
        // clang-format on
    }
    void ranges() { compareNear(); }

    void rangeLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("three-point figures to one decimal") << rangeLine(*threePointRange(41.61, 3)) << "P50 14.4 - P80 15.9 - P90 16.7 person days (three-point, from the productivity)";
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

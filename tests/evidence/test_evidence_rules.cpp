// The productivity suggestion from the environmental ratings, the units it is
// shown in, and the sensitivity of the worked example's effort to each rating.

#include "common/factor_defaults.h"
#include "common/numbers.h"
#include "evidence/sensitivity.h"
#include "evidence/suggestion.h"
#include "evidence/units.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::evidence;

namespace {

// Every factor in the defaults gets its description, its weight as text and the same rating, so
// the three lists line up index by index.
template <typename Defaults> FactorSheet sheetOf(const Defaults& defaults, const QString& rating)
{
    FactorSheet sheet;
    for (const auto& f : defaults) {
        sheet.descriptions << QString::fromUtf8(f.description);
        sheet.weights << textOf(f.weight);
        sheet.ratings << rating;
    }
    return sheet;
}

// Three use cases (actors 3/1/2, one of each class), every rating 3 and the
// default weights, productivity 3: AUCP 41.61 and 13.87 person days.
SensitivityInputs workedExample()
{
    SensitivityInputs in;
    in.totals = {"3", "1", "2", "1", "1", "1"};
    in.technical = sheetOf(kTechnicalDefaults, QStringLiteral("3"));
    in.environmental = sheetOf(kEnvironmentalDefaults, QStringLiteral("3"));
    in.productivity = QStringLiteral("3");
    return in;
}

} // namespace

class TestEvidenceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void suggestion_data()
    {
        QTest::addColumn<QString>("ratings");  // E1..E8
        QTest::addColumn<QString>("expected"); // count, h/UCP, AUCP/PD at 8 hours, warning
        // clang-format off
        QTest::newRow("ratings of 3 are not poor") << "3,3,3,3,3,3,3,3" << "0 20 0.4 -";
        // E1 at 2 and E7 at 4 make 2 poor conditions, which still gives 20 h/UCP.
        QTest::newRow("two poor conditions: 20 h/UCP") << "2,3,3,3,3,3,4,3" << "2 20 0.4 -";
        // E1, E2 and E8 are poor. 8 / 28 = 0.285714…
        QTest::newRow("three poor conditions: 28 h/UCP") << "0,1,3,3,3,3,3,5" << "3 28 0.285714285714286 -";
        QTest::newRow("four poor conditions: 28 h/UCP") << "2,2,2,5,5,5,3,4" << "4 28 0.285714285714286 -";
        // E1 to E4 and E7 make 5 poor conditions, which yields no figure but the high-risk
        // warning.
        QTest::newRow("five poor conditions: no figure but a warning") << "0,0,0,0,5,5,5,3" << "5 - - " + kHighRiskWarning;
        QTest::newRow("not rated yet: neither a figure nor a warning") << "" << "0 - - " + kRateEnvironmentFirst;
        // clang-format on
    }
    void suggestion()
    {
        QFETCH(QString, ratings);
        QFETCH(QString, expected);
        // Splitting an empty QString gives one empty element, so "not rated" has to be passed as
        // an empty list explicitly.
        const Suggestion s =
            suggestProductivity(ratings.isEmpty() ? QStringList() : ratings.split(u','), 8);
        // The fourth field carries suggestionLine() only when there is no productivity, so
        // warnings and the rate-first text are compared too.
        const QString got =
            QStringList{QString::number(s.count),
                        s.hoursPerUcp ? textOf(*s.hoursPerUcp) : QStringLiteral("-"),
                        s.productivity ? textOf(*s.productivity) : QStringLiteral("-"),
                        s.productivity ? QStringLiteral("-") : suggestionLine(s, 8)}
                .join(u' ');
        QCOMPARE(got, expected);
    }

    void units_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("20 h/UCP at 8 hours a day") << bothUnits(productivityOf(20, 8), 8) << "0.4 AUCP/PD (20 h/UCP)";
        // 8 / 28 = 0.2857 is shown with three decimals as 0.286.
        QTest::newRow("28 h/UCP fits the productivity box in 5 characters") << bothUnits(productivityOf(28, 8), 8) << "0.286 AUCP/PD (28 h/UCP)";
        // 7.5 / 20 = 0.375 AUCP/PD.
        QTest::newRow("a 7.5-hour day") << bothUnits(productivityOf(20, 7.5), 7.5) << "0.375 AUCP/PD (20 h/UCP)";
        QTest::newRow("a productivity of 12.3456 keeps two decimals") << productivityBoxText(12.3456) << "12.35";
        // 8 / 0.41 = 19.51 hours per point, shown as 19.5.
        QTest::newRow("hours to one decimal") << hoursPerUcpText(hoursPerUcpOf(0.41, 8)) << "19.5";
        QTest::newRow("the suggestion line") << suggestionLine(suggestProductivity(QString("3,3,3,3,3,3,3,3").split(u','), 8), 8) << "Suggested: 0.4 AUCP/PD (20 h/UCP), 0 of 8 conditions poor";
        // clang-format on
    }
    void units()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // 41.61 AUCP at productivity 3 gives 13.87 person days.
    void workedExampleEffort() { QCOMPARE(*sheetEffort(workedExample()), 13.87); }

    void sensitivity_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("expected"); // factor, rating, effort down, effort up
        // E6 (weight 2) moves EF by 0.06: 41 x 1.02 x 1.055 = 44.12 -> 14.71 days,
        // 41 x 1.02 x 0.935 = 39.1 -> 13.03 days.
        // clang-format off
        QTest::newRow("E6 moves the effort most") << 0 << "E6 Stable Requirements 3 14.71 13.03";
        // E1 (weight 1.5): EF 1.04 -> 43.49 -> 14.5; EF 0.95 -> 39.73 -> 13.24.
        QTest::newRow("E1 comes second") << 1 << "E1 Familiar With RUP 3 14.5 13.24";
        // Weight 1 moves EF by 0.03: 42.87 -> 14.29 and 40.36 -> 13.45, by 0.42
        // each way; E7 and E8 weigh -1 and move the other way. Ties keep
        // factor order.
        QTest::newRow("E3 ties with E5, E7 and E8 and leads them") << 2 << "E3 Object Oriented Experience 3 14.29 13.45";
        // At place 5, E8 comes last of the weight-1 ties at places 2 to 5. Its negative weight
        // makes effort down larger than effort up.
        QTest::newRow("E8 is the last of the four") << 5 << "E8 Difficult Programming Language 3 13.45 14.29";
        // T1 (weight 2) moves TCF by 0.02: 40.79 -> 13.6 and 42.43 -> 14.14.
        QTest::newRow("T1 is the strongest technical factor") << 6 << "T1 Distributed System 3 13.6 14.14";
        // clang-format on
    }
    void sensitivity()
    {
        QFETCH(int, place);
        QFETCH(QString, expected);
        // Places index into the factors sorted by how far each one moves the effort, with ties in
        // factor order.
        const FactorSwing f = evidence::sensitivity(workedExample())->factors.at(place);
        QCOMPARE(QStringList(
                     {f.factor, f.description, f.rating, textOf(f.effortDown), textOf(f.effortUp)})
                     .join(u' '),
                 expected);
    }

    void sensitivityKeepsRatingsWithinZeroToFive()
    {
        SensitivityInputs in = workedExample();
        // E6 at 0 cannot be lowered, so its effortDown has to equal the base effort. T1 at 5
        // cannot be raised, so its effortUp has to equal the base effort too.
        in.environmental.ratings[5] = QStringLiteral("0");
        in.technical.ratings[0] = QStringLiteral("5");
        const auto s = evidence::sensitivity(in);
        QList<double> bounds;
        for (const FactorSwing& f : s->factors)
            if (f.factor == "E6")
                bounds << f.effortDown;
            else if (f.factor == "T1")
                bounds << f.effortUp;
        QCOMPARE(bounds, QList<double>({s->effort, s->effort}));
    }

    void noSensitivityWithoutProductivity()
    {
        SensitivityInputs in = workedExample();
        in.productivity = QStringLiteral("0");
        // A productivity of 0 gives no sensitivity at all.
        QVERIFY(!evidence::sensitivity(in));
    }
};

QTEST_GUILESS_MAIN(TestEvidenceRules)
#include "test_evidence_rules.moc"

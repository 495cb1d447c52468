// The use case points model: the whole chain from use cases and ratings to the
// effort, the factor rows, rounding, the rating checks and the upkeep of the
// totals between full recounts.

#include "common/numbers.h"
#include "estimation/ucp.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::ucp;

// Lets a list of use cases be a QTest column type.
Q_DECLARE_METATYPE(QList<tervox::ucp::UseCase>)

namespace {

// The weight boxes' default texts, blanks included, as the sheet shows them.
const QStringList kTechnicalWeightTexts = {"    2", "    1", "    1", "    1", "    1",
                                           "  0.5", "  0.5", "   2",  "   1",  "   1",
                                           "   1",  "   1",  "   1  "};
// The leading blanks match the sheet's boxes; `calculatedFactor` is expected to ignore them, as a
// row below checks.
const QStringList kEnvironmentalWeightTexts = {" 1.5", " 0.5", " 1",  " 0.5",
                                               " 1",   " 2",   " -1", " -1"};

QStringList repeat(const QString& rating, int n)
{
    return QStringList(n, rating);
}

// UAW 1 + (2 + 3) + (2×1 + 3) = 11 and use case weights 5 + 10 + 15 = 30, so UUCP is 41.
QList<UseCase> threeUseCases()
{
    return {{kSimple, 1, 0, 0}, {kAverage, 0, 1, 1}, {kComplex, 2, 0, 1}};
}

} // namespace

class TestUcp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected texts follow `namedFigures`' order: actor counts simple, average, complex; use
    // case counts by class; UAW, UUCW, UUCP, TCF, EF, AUCP, effort.
    void chain_data()
    {
        QTest::addColumn<QList<UseCase>>("useCases");
        QTest::addColumn<QStringList>("technical");
        QTest::addColumn<QStringList>("environmental");
        QTest::addColumn<QString>("productivity");
        QTest::addColumn<QString>("expected"); // actor totals, counts, UAW ... effort

        const QStringList e5 = {"5", "5", "5", "5", "5", "5", "0", "0"};
        const QStringList e7 = {"0", "0", "0", "0", "0", "0", "5", "5"};
        // clang-format off
        QTest::newRow("three use cases with every rating 3 and productivity 3") << threeUseCases() << repeat("3", 13) << repeat("3", 8) << "3" << "3 1 2 1 1 1 11 30 41 1.02 0.995 41.61 13.87";
        QTest::newRow("a project without use cases has no points") << QList<UseCase>{} << repeat("3", 13) << repeat("3", 8) << "3" << "0 0 0 0 0 0 0 0 0 1.02 0.995 0 0";
        // Ratings of 0 leave TCF 0.6 and EF 1.4, whose product is 0.84, so 41 × 0.84 = 34.44.
        QTest::newRow("every rating 0 leaves UUCP times 0.84") << threeUseCases() << repeat("0", 13) << repeat("0", 8) << "3" << "3 1 2 1 1 1 11 30 41 0.6 1.4 34.44 11.48";
        QTest::newRow("every rating 5 gives the largest TCF") << threeUseCases() << repeat("5", 13) << repeat("5", 8) << "2" << "3 1 2 1 1 1 11 30 41 1.3 0.725 38.64 19.32";
        // e5 rates only the positive weights (sum 6.5 × 5 = 32.5), so EF = 1.4 − 0.975 = 0.425.
        QTest::newRow("the smallest EF") << threeUseCases() << repeat("0", 13) << e5 << "1" << "3 1 2 1 1 1 11 30 41 0.6 0.425 10.45 10.45";
        // e7 rates only the two −1 weights, giving a weighted sum of −10 and EF 1.4 + 0.3 = 1.7.
        QTest::newRow("the largest EF") << threeUseCases() << repeat("0", 13) << e7 << "1" << "3 1 2 1 1 1 11 30 41 0.6 1.7 41.82 41.82";
        QTest::newRow("productivity 0 computes no effort") << threeUseCases() << repeat("3", 13) << repeat("3", 8) << "0" << "3 1 2 1 1 1 11 30 41 1.02 0.995 41.61 none";
        QTest::newRow("an empty productivity computes no effort") << threeUseCases() << repeat("3", 13) << repeat("3", 8) << "" << "3 1 2 1 1 1 11 30 41 1.02 0.995 41.61 none";
        // Actors still count whatever the complexity text (UAW 1 + 2×2 = 5), while lowercase
        // "simple" and an empty text put no use case into a class.
        QTest::newRow("a complexity other than the three classes counts in no class") << QList<UseCase>{{"simple", 1, 0, 0}, {"", 0, 2, 0}} << repeat("0", 13) << repeat("0", 8) << "1" << "1 2 0 0 0 0 5 0 5 0.6 1.4 4.2 4.2";
        QList<UseCase> many;
        for (int i = 0; i < 40000; ++i)
            many << UseCase{kSimple, 1, 0, 0};
        // 40,000 simple use cases give UUCW 200,000 and UUCP 240,000, and 240,000 × 0.84 =
        // 201,600.
        QTest::newRow("40,000 actors and use cases do not wrap") << many << repeat("0", 13) << repeat("0", 8) << "1" << "40000 0 0 40000 0 0 40000 200000 240000 0.6 1.4 201600 201600";
        // clang-format on
    }
    void chain()
    {
        QFETCH(QList<UseCase>, useCases);
        QFETCH(QStringList, technical);
        QFETCH(QStringList, environmental);
        QFETCH(QString, productivity);
        QFETCH(QString, expected);

        const Totals totals = projectTotals(useCases);
        const QString tcf =
            technicalComplexityFactor(calculatedFactors(kTechnicalWeightTexts, technical));
        const QString ef =
            environmentalFactor(calculatedFactors(kEnvironmentalWeightTexts, environmental));
        // The factor texts are turned back into numbers, so the chain also checks that the shown
        // texts carry enough digits.
        const Figures figures = recompute(totals, valueOf(tcf), efValueOf(ef), productivity);
        QStringList shown;
        for (const auto& [name, text] : namedFigures(totals, figures))
            shown << text.value_or(QStringLiteral("none"));
        QCOMPARE(shown.join(u' '), expected);
    }

    void calculatedFactorOfARow_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("factor");
        // clang-format off
        QTest::newRow("T1 rated 4 with the default weight") << "    2" << "4" << "8";
        QTest::newRow("E7 rated 3 with a negative weight") << " -1" << "3" << "-3";
        QTest::newRow("a weight with blanks around it") << "   1  " << "4" << "4";
        QTest::newRow("a half weight") << "  0.5" << "3" << "1.5";
        QTest::newRow("an empty rating counts as 0") << "2" << "" << "0";
        // clang-format on
    }
    void calculatedFactorOfARow()
    {
        QFETCH(QString, weight);
        QFETCH(QString, rating);
        QFETCH(QString, factor);
        QCOMPARE(calculatedFactor(weight, rating), factor);
    }

    void roundingHalfToEven_data()
    {
        QTest::addColumn<QString>("aucp");
        QTest::addColumn<QString>("productivity");
        QTest::addColumn<QString>("effort");
        // clang-format off
        QTest::newRow("a quotient of 0.125 shows 0.12") << "0.25" << "2" << "0.12";
        QTest::newRow("a quotient of 0.375 shows 0.38") << "0.75" << "2" << "0.38";
        QTest::newRow("13.87 stays 13.87") << "41.61" << "3" << "13.87";
        QTest::newRow("a whole quotient has no point") << "26" << "2" << "13";
        // 3 / 1.5 = 2 is shown without a decimal point.
        QTest::newRow("a decimal productivity") << "3" << "1.5" << "2";
        // clang-format on
    }
    void roundingHalfToEven()
    {
        QFETCH(QString, aucp);
        QFETCH(QString, productivity);
        QFETCH(QString, effort);
        QCOMPARE(ucp::effort(aucp, productivity).value_or(QStringLiteral("none")), effort);
    }

    void adjustedPointsRounding_data()
    {
        QTest::addColumn<QString>("uucp");
        QTest::addColumn<QString>("aucp");
        // clang-format off
        QTest::newRow("an exact half goes down to even") << "0.125" << "0.12";
        QTest::newRow("an exact half goes up to even") << "0.375" << "0.38";
        QTest::newRow("a whole product") << "13" << "13";
        // clang-format on
    }
    void adjustedPointsRounding()
    {
        QFETCH(QString, uucp);
        QFETCH(QString, aucp);
        // TCF and EF of "1" leave UUCP unchanged, so only the rounding shows.
        QCOMPARE(adjustedPoints(uucp, "1", "1"), aucp);
    }

    void theTcfBeforeItIsSetIsEmpty()
    {
        // No TCF yet: the TCF text stays empty and AUCP and effort come out "0" rather than
        // missing.
        const Figures f = recompute(projectTotals(threeUseCases()), std::nullopt, 0.0f, "3");
        QCOMPARE(QStringList({f.tcf, f.ef, f.aucp, f.effort.value_or("none")}),
                 QStringList({"", "0", "0", "0"}));
    }

    void ratingCheck_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("a rating of 5 is accepted") << "T1" << "5" << "";
        QTest::newRow("a rating of 0 is accepted") << "E8" << "0" << "";
        QTest::newRow("an empty rating") << "T1" << "" << kEnterIntegers;
        QTest::newRow("a letter") << "T2" << "a" << kEnterIntegers;
        QTest::newRow("6 is refused with two blanks") << "T1" << "6" << kAtMostFive;
        // T9 and E1 use the wording with one blank; the other factors shown use two.
        QTest::newRow("T9 words it with one blank") << "T9" << "6" << kAtMostFiveOneBlank;
        QTest::newRow("E1 words it with one blank") << "E1" << "9" << kAtMostFiveOneBlank;
        QTest::newRow("E2 words it with two blanks") << "E2" << "7" << kAtMostFive;
        // Ratings are rounded to whole numbers before the check, so 5.4 passes as 5 and 5.5 fails
        // as 6.
        QTest::newRow("5.4 is whole 5 and accepted") << "T3" << "5.4" << "";
        QTest::newRow("5.5 is whole 6 and refused") << "T3" << "5.5" << kAtMostFive;
        // clang-format on
    }
    void ratingCheck()
    {
        QFETCH(QString, factor);
        QFETCH(QString, rating);
        QFETCH(QString, message);
        QCOMPARE(ratingProblem(factor, rating), message);
    }

    void saveCheck_data()
    {
        QTest::addColumn<QString>("rating");
        QTest::addColumn<bool>("tooHigh");
        QTest::newRow("5 may be saved") << "5" << false;
        QTest::newRow("6 may not") << "6" << true;
        // Unlike the entry check, the save check treats an empty rating as 0 and accepts it.
        QTest::newRow("an empty rating saves as 0") << "" << false;
    }
    void saveCheck()
    {
        QFETCH(QString, rating);
        QFETCH(bool, tooHigh);
        QCOMPARE(ratingTooHigh(rating), tooHigh);
    }
};

QTEST_GUILESS_MAIN(TestUcp)
#include "test_ucp.moc"

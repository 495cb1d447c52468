/*
 * Computes the use case points chain from totals down to effort. Each step reads the previous
 * step's text through valueOf and returns text through textOf. recompute runs UAW, UUCW, UUCP,
 * AUCP and effort using the TCF and EF passed in. technicalComplexityFactor and
 * environmentalFactor work those factors out from rating rows. Both rating checks use the
 * threshold 6 on a rating's whole number.
 */
#include "ucp.h"

#include "common/numbers.h"

namespace tervox::ucp {

namespace {

QString wholeText(qint64 value)
{
    return textOf(value);
}

} // namespace

// Actor sums go through roundWhole, while the use case counts are already whole.
Totals totalsOf(double sumSimple, double sumAverage, double sumComplex, qint64 countSimple,
                qint64 countAverage, qint64 countComplex)
{
    Totals t;
    t.actorsSimple = wholeText(roundWhole(sumSimple));
    t.actorsAverage = wholeText(roundWhole(sumAverage));
    t.actorsComplex = wholeText(roundWhole(sumComplex));
    t.useCasesSimple = wholeText(countSimple);
    t.useCasesAverage = wholeText(countAverage);
    t.useCasesComplex = wholeText(countComplex);
    return t;
}

Totals projectTotals(const QList<UseCase>& useCases)
{
    double simple = 0, average = 0, complex = 0;
    qint64 counts[3] = {0, 0, 0};
    for (const UseCase& u : useCases) {
        simple += u.actorsSimple;
        average += u.actorsAverage;
        complex += u.actorsComplex;
        // indexOf is case-sensitive, so a complexity other than exactly Simple, Average or Complex
        // is not counted, though its actors are still summed.
        const qsizetype cls = kClasses.indexOf(u.complexity);
        if (cls >= 0) ++counts[cls];
    }
    return totalsOf(simple, average, complex, counts[0], counts[1], counts[2]);
}

QString actorWeight(const QString& simple, const QString& average, const QString& complex)
{
    // Example: 2 simple, 1 average and 3 complex actors give 2 + 2 + 9 = 13.
    return textOf(valueOf(simple) + valueOf(average) * 2 + 3 * valueOf(complex));
}

QString useCaseWeight(const QString& simple, const QString& average, const QString& complex)
{
    // Example: 2 simple, 1 average and 1 complex use case give 10 + 10 + 15 = 35.
    return textOf(valueOf(simple) * 5 + valueOf(average) * 10 + 15 * valueOf(complex));
}

QString unadjustedPoints(const QString& uaw, const QString& uucw)
{
    return textOf(valueOf(uaw) + valueOf(uucw));
}

QString calculatedFactor(const QString& weight, const QString& rating)
{
    return textOf(valueOf(weight) * valueOf(rating));
}

QStringList calculatedFactors(const QStringList& weights, const QStringList& ratings)
{
    QStringList factors;
    // Pairing stops at the shorter list, so extra weights or ratings are dropped.
    for (qsizetype i = 0; i < weights.size() && i < ratings.size(); ++i)
        factors << calculatedFactor(weights.at(i), ratings.at(i));
    return factors;
}

QString technicalComplexityFactor(const QStringList& calculated)
{
    double sum = 0;
    for (const QString& cf : calculated)
        sum += valueOf(cf);
    // Example: calculated factors summing to 30 give 0.6 + 0.3 = 0.9.
    return textOf(0.6 + sum / 100);
}

QString environmentalFactor(const QStringList& calculated)
{
    double sum = 0;
    for (const QString& cf : calculated)
        sum += valueOf(cf);
    // Example: a sum of 20 gives 1.4 - 0.6 = 0.8, and sums above about 46.7 give a negative EF.
    return textOf(1.4 + (-0.03 * sum));
}

float efValueOf(const QString& efText)
{
    return static_cast<float>(valueOf(efText));
}

QString tcfText(std::optional<double> tcfValue)
{
    return tcfValue ? textOf(*tcfValue) : QString();
}

QString adjustedPoints(const QString& uucp, const QString& tcf, const QString& ef)
{
    return textOf(roundHalfEven(valueOf(uucp) * valueOf(tcf) * valueOf(ef), 2));
}

std::optional<QString> effort(const QString& aucp, const QString& productivity)
{
    const double per = valueOf(productivity);
    if (per == 0) return std::nullopt;
    // Example: an AUCP of 45.9 at productivity 2.5 gives 18.36.
    return textOf(roundHalfEven(valueOf(aucp) / per, 2));
}

Figures recompute(const Totals& totals, std::optional<double> tcfValue, float efValue,
                  const QString& productivity)
{
    Figures f;
    f.uaw = actorWeight(totals.actorsSimple, totals.actorsAverage, totals.actorsComplex);
    f.uucw = useCaseWeight(totals.useCasesSimple, totals.useCasesAverage, totals.useCasesComplex);
    f.uucp = unadjustedPoints(f.uaw, f.uucw);
    f.tcf = tcfText(tcfValue);
    f.ef = textOf(efValue);
    // Each step reads the texts the step before produced, so AUCP is computed from the TCF and EF
    // exactly as they will be shown.
    f.aucp = adjustedPoints(f.uucp, f.tcf, f.ef);
    f.effort = effort(f.aucp, productivity);
    return f;
}

QList<QPair<QString, std::optional<QString>>> namedFigures(const Totals& totals,
                                                           const Figures& figures)
{
    return {
        {QStringLiteral("actors_simple"), totals.actorsSimple},
        {QStringLiteral("actors_average"), totals.actorsAverage},
        {QStringLiteral("actors_complex"), totals.actorsComplex},
        {QStringLiteral("usecases_simple"), totals.useCasesSimple},
        {QStringLiteral("usecases_average"), totals.useCasesAverage},
        {QStringLiteral("usecases_complex"), totals.useCasesComplex},
        {QStringLiteral("uaw"), figures.uaw},
        {QStringLiteral("uucw"), figures.uucw},
        {QStringLiteral("uucp"), figures.uucp},
        {QStringLiteral("tcf"), figures.tcf},
        {QStringLiteral("ef"), figures.ef},
        {QStringLiteral("aucp"), figures.aucp},
        {QStringLiteral("effort"), figures.effort},
    };
}

QString ratingProblem(const QString& factorId, const QString& rating)
{
    if (!isNumeric(rating)) return kEnterIntegers;
    if (wholeOf(rating) < 6) return {};
    // Only T9 and E1 get the single-blank message; every other factor gets the one with two
    // blanks.
    const bool oneBlank = factorId == QStringLiteral("T9") || factorId == QStringLiteral("E1");
    return oneBlank ? kAtMostFiveOneBlank : kAtMostFive;
}

bool ratingTooHigh(const QString& rating)
{
    // This uses the same threshold as ratingProblem but without its numeric test.
    return wholeOf(rating) >= 6;
}

} // namespace tervox::ucp

#pragma once
// The use case points model: how a project's use cases, its factor ratings and
// its productivity become the figures of the estimation sheet. Every step takes
// the earlier results as the texts the sheet shows and gives texts, so what is
// shown, what is stored and what the next step reads are one value. No widget
// and no SQL here: the sheet and the command line both call these functions.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervox::ucp {

// The three complexity classes, compared case-sensitively.
inline const QString kSimple = QStringLiteral("Simple");
inline const QString kAverage = QStringLiteral("Average");
inline const QString kComplex = QStringLiteral("Complex");
inline const QStringList kClasses = {kSimple, kAverage, kComplex};

// One use case as far as the arithmetic needs it.
struct UseCase {
    QString complexity;
    double actorsSimple = 0;
    double actorsAverage = 0;
    double actorsComplex = 0;
};

// The six totals of a project as the sheet shows them: actor totals per kind
// and use case counts per class. Whole numbers of any size (a project's actor
// total may well pass 32,767).
struct Totals {
    QString actorsSimple = QStringLiteral("0");
    QString actorsAverage = QStringLiteral("0");
    QString actorsComplex = QStringLiteral("0");
    QString useCasesSimple = QStringLiteral("0");
    QString useCasesAverage = QStringLiteral("0");
    QString useCasesComplex = QStringLiteral("0");
    bool operator==(const Totals&) const = default;
};

// Full recount over a project's use cases.
Totals projectTotals(const QList<UseCase>& useCases);
// The same from sums and counts already taken (by the store's aggregates).
Totals totalsOf(double sumSimple, double sumAverage, double sumComplex, qint64 countSimple,
                qint64 countAverage, qint64 countComplex);

// UAW: simple + 2 x average + 3 x complex actors.
QString actorWeight(const QString& simple, const QString& average, const QString& complex);
// UUCW: 5 x simple + 10 x average + 15 x complex use cases.
QString useCaseWeight(const QString& simple, const QString& average, const QString& complex);
// UUCP = UAW + UUCW.
QString unadjustedPoints(const QString& uaw, const QString& uucw);
// Weight x rating of one factor row.
QString calculatedFactor(const QString& weight, const QString& rating);
// The calculated factors of rows whose weights and ratings are given in order.
QStringList calculatedFactors(const QStringList& weights, const QStringList& ratings);
// TCF = 0.6 + (sum of the 13 technical calculated factors) / 100.
QString technicalComplexityFactor(const QStringList& calculated);
// EF = 1.4 - 0.03 x (sum of the 8 environmental calculated factors).
QString environmentalFactor(const QStringList& calculated);
// The sheet's current EF: single precision, from the EF text.
float efValueOf(const QString& efText);
// The sheet's current TCF shown as text: empty until it has been set.
QString tcfText(std::optional<double> tcfValue);
// AUCP = UUCP x TCF x EF, rounded half to even to 2 places.
QString adjustedPoints(const QString& uucp, const QString& tcf, const QString& ef);
// Person days = AUCP / productivity, rounded half to even to 2 places; none
// while the productivity's value is 0 (no division is made).
std::optional<QString> effort(const QString& aucp, const QString& productivity);

// The figures below the totals, recomputed from them with the sheet's current
// TCF and EF (these are not recomputed here).
struct Figures {
    QString uaw;
    QString uucw;
    QString uucp;
    QString tcf;
    QString ef;
    QString aucp;
    std::optional<QString> effort; // none: the effort box keeps its text, 0 is stored
};
Figures recompute(const Totals& totals, std::optional<double> tcfValue, float efValue,
                  const QString& productivity);

// The totals and figures under their stable names (actors_simple ... effort), in
// the order the sheet shows them; the effort is none when none was computed.
QList<QPair<QString, std::optional<QString>>> namedFigures(const Totals& totals,
                                                           const Figures& figures);

// A use case as typed into the entry boxes.
struct Entry {
    QString complexity;
    QString actorsSimple;
    QString actorsAverage;
    QString actorsComplex;
};

// Messages of the rating checks.
inline const QString kEnterIntegers = QStringLiteral("Please Enter Integers");
inline const QString kAtMostFive = QStringLiteral("Please enter less than  or equal to 5 only");
inline const QString kAtMostFiveOneBlank =
    QStringLiteral("Please enter less than or equal to 5 only");
inline const QString kLessThanFive = QStringLiteral("Please enter less than 5 only");

// Checks a rating typed for factor `factorId` ("T1" .. "T13", "E1" .. "E8"):
// empty when accepted, else the message. T9 and E1 word theirs with one blank.
QString ratingProblem(const QString& factorId, const QString& rating);
// The check the factor saves make again: the rating's whole number is 6 or more.
bool ratingTooHigh(const QString& rating);

} // namespace tervox::ucp

#pragma once
// FPA Mark II: size and effort of a project estimated by the sibling Mark II
// tool, from its logical transactions (tmcqv_fpamk2) and its twenty technical
// complexity ratings (tmcqv_tcaf). The arithmetic is pure; fpa2data() reads
// the inputs and rewrites the one-row result table Report_fpa2.

#include "text_key_map.h"
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace tervox {

// Number of entity-reference columns per transaction and of ratings.
inline constexpr int kFpa2EntityColumns = 10;
inline constexpr int kFpa2Ratings = 20;

// Entity references, input and output data element types of a project. Wide
// counters: a large project must not wrap around.
struct Fpa2Counts {
    qint64 etrs = 0;
    qint64 idets = 0;
    qint64 odets = 0;
};

// An entity-reference cell counts when it holds something: not Null, not an
// empty text, not the number 0.
bool fpa2CellHoldsValue(const QVariant& cell);

// Adds one logical transaction: `entities` are its ten entity-reference cells;
// the element counts are read as leading numbers, rounded half to even.
void fpa2AddTransaction(Fpa2Counts& counts, const QVariantList& entities, const QVariant& idets,
                        const QVariant& odets);

// Technical complexity adjustment: 0.65 + 0.005 x the sum of the twenty
// ratings (leading numbers), the sum held in single precision after each of
// its four groups, the factor rounded to three decimals. No ratings row: 0.65.
float fpa2Tcaf(const std::optional<QVariantList>& ratings);

// Productivity used as divisor: the stored value in single precision, 0.65
// when it is Null, empty or 0.
float fpa2Productivity(const QVariant& productivity);

// One row of Report_fpa2.
struct Fpa2Result {
    QString projid;
    Fpa2Counts counts;
    QVariant prod; // the project's productivity, unchanged
    float tcaf = 0;
    float fpi = 0; // the size
    double pd = 0; // person days, two decimals
};

// `tcaf` is fpa2Tcaf() of the project's ratings.
Fpa2Result fpa2Compute(const QString& projid, const Fpa2Counts& counts,
                       const QVariant& productivity, float tcaf);

// The twenty rating columns of tmcqv_tcaf in the order they are added.
QStringList fpa2RatingColumnNames();

// Key of a project identifier as the database's text keys compare: without
// regard to letter case. Null gives a null text, which matches nothing.
QString textKey(const QVariant& id);

// Inputs of the Mark II projects by textKey of their identifier: the
// ratings are kept as the factor they give, not as twenty values.
struct Fpa2Inputs {
    TextKeyMap<Fpa2Counts> counts; // every transaction of the project
    TextKeyMap<float> tcaf;        // of the project's first ratings row

    // The factor of a project's ratings; 0.65 when it has none.
    float tcafOf(const QString& key) const;
};

// Reads the inputs of every project, or of the one whose key is `onlyKey`.
QString fpa2Load(QSqlDatabase db, Fpa2Inputs* inputs, const QString& onlyKey = {});

// Replaces every row of Report_fpa2 by `result`. Runs inside the caller's
// transaction; empty text on success, else the engine's error.
QString fpa2Write(QSqlDatabase db, const Fpa2Result& result);

// Computes project `id` (matched as the database's text keys are, without
// regard to letter case) and rewrites Report_fpa2 with it, in one
// transaction. Empty text on success, else the reason; `result` gets the row.
QString fpa2data(QSqlDatabase db, const QString& id, Fpa2Result* result = nullptr);

} // namespace tervox

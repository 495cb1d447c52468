#pragma once
// The ten cost item rows of a project's costing and the arithmetic over
// them. Figures are texts, computed from their leading numbers in double
// precision, so what the list shows is what is saved.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace tervox {

inline constexpr int kCostRows = 10;

// One working row. An empty row has an empty description, quantity and rate;
// it is free for the next item and is saved as "" with 0 and 0.
struct CostRow {
    QString description;
    QString quantity;
    QString rate;
    bool isFree() const { return description.trimmed().isEmpty(); }
    bool operator==(const CostRow&) const = default;
};
using CostRows = std::array<CostRow, kCostRows>;

// Cost per person day when none is stored.
inline const QString kDefaultCostPerDay = QStringLiteral("2500");

// A costing as stored in the project row.
struct StoredCosting {
    QVariant costPerDay;
    std::array<QVariant, kCostRows> descriptions;
    std::array<QVariant, kCostRows> quantities;
    std::array<QVariant, kCostRows> rates;
};

// Money as every costing figure shows it: two decimals ("2401.00", "0.50").
QString moneyText(double value);

// A stored value counts when it is not Null, not an empty text and not 0.
bool holdsValue(const QVariant& stored);

// What a loaded costing shows: the cost per person day ("2500" when none is
// stored, never for a stored 0), the working rows, and per row the amount text (the product of
// quantity and rate; "0.00" when either is missing, nothing for an empty row).
struct LoadedCosting {
    QString costPerDay;
    CostRows rows;
    std::array<QString, kCostRows> amounts;
};
LoadedCosting loadedCosting(const StoredCosting& stored);

// Cost of effort: cost per person day x effort, as money.
QString costOfEffortText(const QString& costPerDay, const QString& effort);

// Project cost: the cost of effort plus every row's quantity x rate, added
// one row at a time as the figures are kept (as texts), shown as money.
QString projectCostText(const QString& costOfEffort, const CostRows& rows);

// Project cost after the cost per person day changed: the old cost of effort
// taken out, the new one put in. Returns the new project cost and sets
// `costOfEffort` to the new cost of effort.
QString repriceEffort(const QString& projectCost, QString* costOfEffort, const QString& effort,
                      const QString& costPerDay);

// Amount of a row as the list shows it, as money; nothing for an empty row.
QString amountText(const CostRow& row);
// Unit rate of a row as the list shows it, as money; nothing when none is set.
QString rateText(const CostRow& row);

// The row an item goes into: the row already holding this description
// (letter case counts), else the first free row. -1 when all ten rows hold
// an item, even when the description is among them.
int costRowFor(const CostRows& rows, const QString& description);

// Empties every row holding this description.
void clearCostRows(CostRows& rows, const QString& description);

// One pass over the rows: an empty row takes the next row's values and the
// next row becomes empty. One gap closes up; two gaps side by side leave one.
void closeUpCostRows(CostRows& rows);

} // namespace tervox

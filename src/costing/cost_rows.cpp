/*
 * Turns a project's stored costing into the texts the costing window shows, and does the money
 * arithmetic on those texts. loadedCosting converts stored QVariants, which may be Null, text or
 * numbers, into working rows and amounts. The other functions work out cost of effort, project
 * cost and row amounts from texts through valueOf and textOf. costRowFor, clearCostRows and
 * closeUpCostRows place items in the fixed ten rows and remove them.
 */
#include "cost_rows.h"

#include "common/numbers.h"

namespace tervox {

namespace {

double numberOf(const QVariant& stored)
{
    if (stored.isNull()) return 0.0;
    if (stored.typeId() == QMetaType::QString) return valueOf(stored.toString());
    return stored.toDouble();
}

// A value that does not count, such as a stored 0, shows as an empty text; non-text values go
// through textOf.
QString shownText(const QVariant& stored)
{
    if (!holdsValue(stored)) return QString();
    if (stored.typeId() == QMetaType::QString) return stored.toString();
    return textOf(stored.toDouble());
}

} // namespace

QString moneyText(double value)
{
    return formatFixed(value, 2);
}

bool holdsValue(const QVariant& stored)
{
    if (stored.isNull()) return false;
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        // Any non-empty text counts unless isNumeric accepts it and it reads as 0, so "0.00" does
        // not count while a non-empty text isNumeric rejects does.
        return !text.isEmpty() && !(isNumeric(text) && valueOf(text) == 0.0);
    }
    return stored.toDouble() != 0.0;
}

LoadedCosting loadedCosting(const StoredCosting& stored)
{
    LoadedCosting loaded;
    // Only a project never costed is offered the default price; a stored 0
    // (saved before 0 was refused, or by another program) is shown as stored,
    // as the cost report and the summary price it.
    const bool costed = !stored.costPerDay.isNull() && !stored.costPerDay.toString().isEmpty();
    loaded.costPerDay = costed ? textOf(numberOf(stored.costPerDay)) : kDefaultCostPerDay;
    for (int k = 0; k < kCostRows; ++k) {
        CostRow& row = loaded.rows[k];
        row.description = shownText(stored.descriptions[k]);
        row.quantity = shownText(stored.quantities[k]);
        row.rate = shownText(stored.rates[k]);
        const bool priced = holdsValue(stored.quantities[k]) && holdsValue(stored.rates[k]);
        // Example: quantity 3 and rate "12.5" give "37.50". A described row whose quantity is 0
        // shows "0.00", while a free row with both figures 0 shows nothing, because shownText
        // blanks those zeros.
        loaded.amounts[k] =
            priced ? moneyText(numberOf(stored.quantities[k]) * numberOf(stored.rates[k]))
            : row.isFree() && row.quantity.isEmpty() && row.rate.isEmpty() ? QString()
                                                                           : moneyText(0);
    }
    return loaded;
}

QString costOfEffortText(const QString& costPerDay, const QString& effort)
{
    return moneyText(valueOf(costPerDay) * valueOf(effort));
}

QString projectCostText(const QString& costOfEffort, const CostRows& rows)
{
    // The running total is turned back into text after each row, so every addition starts from the
    // textOf form of the sum so far.
    QString cost = textOf(valueOf(costOfEffort));
    for (const CostRow& row : rows)
        cost = textOf(valueOf(cost) + valueOf(row.quantity) * valueOf(row.rate));
    return moneyText(valueOf(cost));
}

QString repriceEffort(const QString& projectCost, QString* costOfEffort, const QString& effort,
                      const QString& costPerDay)
{
    // Example: project cost 30000, old cost of effort 25000, effort 4, cost per day 3000:
    // withoutEffort is 5000, the new cost of effort is "12000.00" and the result is "17000.00".
    const QString withoutEffort = textOf(valueOf(projectCost) - valueOf(*costOfEffort));
    *costOfEffort = moneyText(valueOf(effort) * valueOf(costPerDay));
    return moneyText(valueOf(withoutEffort) + valueOf(*costOfEffort));
}

QString amountText(const CostRow& row)
{
    if (row.isFree() && row.quantity.isEmpty() && row.rate.isEmpty()) return {};
    return moneyText(valueOf(row.quantity) * valueOf(row.rate));
}

QString rateText(const CostRow& row)
{
    return row.rate.isEmpty() ? QString() : moneyText(valueOf(row.rate));
}

int costRowFor(const CostRows& rows, const QString& description)
{
    int described = 0;
    for (const CostRow& row : rows)
        if (!row.isFree()) ++described;
    if (described == kCostRows) return -1;
    // A matching row is sought before a free one, so adding an item again overwrites its row
    // instead of filling a second one.
    for (int k = 0; k < kCostRows; ++k)
        if (rows[k].description == description) return k;
    for (int k = 0; k < kCostRows; ++k)
        if (rows[k].isFree()) return k;
    return -1;
}

void clearCostRows(CostRows& rows, const QString& description)
{
    for (CostRow& row : rows)
        if (row.description == description) row = CostRow{};
}

void closeUpCostRows(CostRows& rows)
{
    // Example: rows A, empty, B, C. At k=1, B moves up and row 2 empties; at k=2, C moves up; so
    // the rows end A, B, C, empty. Only an empty description counts as a gap here, not one made of
    // spaces.
    for (int k = 0; k < kCostRows; ++k) {
        if (!rows[k].description.isEmpty()) continue;
        rows[k] = k + 1 < kCostRows ? rows[k + 1] : CostRow{};
        if (k + 1 < kCostRows) rows[k + 1] = CostRow{};
    }
}

} // namespace tervox

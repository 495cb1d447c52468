/*
 * Builds the lines of a costing list, pairing each of the ten rows with its amount text, and maps
 * the five columns to texts.
 */
#include "cost_table_model.h"

namespace tervox {

CostTableModel::CostTableModel(QObject* parent)
    : RowTableModel({QStringLiteral("Sl. NO"), QStringLiteral("Cost item Description"),
                     QStringLiteral("Quantity"), QStringLiteral("Unit Rate"),
                     QStringLiteral("Amount")},
                    parent)
{
}

// Amounts are worked out again from the working texts with amountText, so an edited row shows its
// new product.
void CostTableModel::setCosting(const CostRows& rows)
{
    QList<CostLine> lines;
    for (const CostRow& row : rows)
        lines.append({row, amountText(row)});
    setRows(lines);
}

// Amounts come from loadedCosting, which computes them from the stored figures rather than from
// the shown texts.
void CostTableModel::setCosting(const LoadedCosting& loaded)
{
    QList<CostLine> lines;
    for (int k = 0; k < kCostRows; ++k)
        lines.append({loaded.rows[k], loaded.amounts[k]});
    setRows(lines);
}

QString CostTableModel::text(const CostLine& line, int index, int column) const
{
    switch (column) {
    case 0:
        return QString::number(index + 1);
    case 1:
        return line.row.description;
    case 2:
        return line.row.quantity;
    case 3:
        // The rate shows as money ("12.5" as "12.50"), while the quantity stays as typed.
        return rateText(line.row);
    case 4:
        return line.amount;
    }
    return {};
}

} // namespace tervox

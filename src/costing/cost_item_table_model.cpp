/*
 * Turns each catalogue item into a three-column list line: its position counted from 1, its
 * description, and its rate text exactly as stored; any other column is empty.
 */
#include "cost_item_table_model.h"

namespace tervox {

CostItemTableModel::CostItemTableModel(QObject* parent)
    : RowTableModel({QStringLiteral("Sl. NO"), QStringLiteral("Material Description"),
                     QStringLiteral("Unit Cost of Material")},
                    parent)
{
}

QString CostItemTableModel::text(const CostItem& item, int index, int column) const
{
    switch (column) {
    case 0:
        return QString::number(index + 1);
    case 1:
        return item.description;
    case 2:
        return item.rate;
    }
    return {};
}

} // namespace tervox

#pragma once
// The cost item catalogue as its list shows it: numbered from 1 in the order
// the items were added, each with its rate as typed.

#include "common/row_table_model.h"
#include "costing/cost_items.h"

namespace tervox {

class CostItemTableModel : public RowTableModel<CostItem> {
public:
    explicit CostItemTableModel(QObject* parent = nullptr);

protected:
    QString text(const CostItem& item, int index, int column) const override;
};

} // namespace tervox

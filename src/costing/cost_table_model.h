#pragma once
// A costing's ten rows as its list shows them: numbered 1 to 10, the
// description and quantity as typed, rate and amount as money.

#include "common/row_table_model.h"
#include "costing/cost_rows.h"

namespace tervox {

// One line of the list: the row and the amount it shows.
struct CostLine {
    CostRow row;
    QString amount;
};

class CostTableModel : public RowTableModel<CostLine> {
public:
    explicit CostTableModel(QObject* parent = nullptr);
    // Working rows: each amount is the row's quantity x rate.
    void setCosting(const CostRows& rows);
    // A costing as loaded: the amounts as computed from the stored figures.
    void setCosting(const LoadedCosting& loaded);

protected:
    QString text(const CostLine& line, int index, int column) const override;
};

} // namespace tervox

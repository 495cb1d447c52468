#pragma once
// The detailed schedule as its list shows it: each activity with the number
// it carries, its duration in general form, dates in the locale's short form
// (with the time of day where a date carries one), predecessor and resources.

#include "common/row_table_model.h"
#include "schedule/detail_rows.h"

namespace tervox {

class DetailTableModel : public RowTableModel<DetailRow> {
public:
    explicit DetailTableModel(QObject* parent = nullptr);

protected:
    QString text(const DetailRow& row, int index, int column) const override;
};

} // namespace tervox

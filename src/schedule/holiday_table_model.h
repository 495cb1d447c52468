#pragma once
// The holiday calendar as its list shows it: numbered from 1, the date in
// the locale's short form (blank where the stored text is no date), the
// description, and a note on a holiday that falls on a weekend. The date column's Qt::UserRole
// holds the date itself, which is what a deletion goes by.

#include "common/row_table_model.h"
#include "schedule/schedule_store.h"

namespace tervox {

class HolidayTableModel : public RowTableModel<StoredHoliday> {
public:
    explicit HolidayTableModel(QObject* parent = nullptr);

protected:
    QString text(const StoredHoliday& row, int index, int column) const override;
    QVariant value(const StoredHoliday& row, int column) const override;
};

} // namespace tervox

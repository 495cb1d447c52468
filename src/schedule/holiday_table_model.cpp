/*
 * Supplies the holiday list's cell text and its one stored value per StoredHoliday row, for
 * RowTableModel to fill the list with.
 */
#include "holiday_table_model.h"

#include "common/serial_date.h"
#include "schedule/phases.h"

namespace tervox {

HolidayTableModel::HolidayTableModel(QObject* parent)
    : RowTableModel({QStringLiteral("Sl. NO"), QStringLiteral("Holiday"),
                     QStringLiteral("Description"), QStringLiteral("Note")},
                    parent)
{
}

QString HolidayTableModel::text(const StoredHoliday& row, int index, int column) const
{
    switch (column) {
    case 0:
        // The row's position in the list gives the number, so the first holiday is 1.
        return QString::number(index + 1);
    case 1:
        // A blank here is what the holiday window's delete refuses as no valid selection.
        return row.date.isValid() ? shortDateText(row.date) : QString();
    case 2:
        return row.description;
    case 3:
        return weekendHolidayNote(row.date);
    }
    return {};
}

QVariant HolidayTableModel::value(const StoredHoliday& row, int column) const
{
    return column == 1 ? QVariant(row.date) : QVariant();
}

} // namespace tervox

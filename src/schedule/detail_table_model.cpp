/*
 * Gives the detailed schedule's list its seven column headings and turns each DetailRow into the
 * text of one cell: numbers and durations go through textOf, and both dates go through
 * shortDateText.
 */
#include "detail_table_model.h"

#include "common/numbers.h"
#include "common/serial_date.h"

namespace tervox {

DetailTableModel::DetailTableModel(QObject* parent)
    : RowTableModel({QStringLiteral("Sl. NO"), QStringLiteral("Activity"),
                     QStringLiteral("Duration"), QStringLiteral("Start Date"),
                     QStringLiteral("End Date"), QStringLiteral("Predecessor"),
                     QStringLiteral("Resources")},
                    parent)
{
}

// The row's index is not used, and a column outside 0 to 6 yields an empty string.
QString DetailTableModel::text(const DetailRow& row, int, int column) const
{
    switch (column) {
    case 0:
        return textOf(row.slNo);
    case 1:
        return row.activity;
    case 2:
        return textOf(row.duration);
    case 3:
        return shortDateText(row.start);
    case 4:
        return shortDateText(row.end);
    case 5:
        return row.predecessor;
    case 6:
        return row.resources;
    }
    return {};
}

} // namespace tervox

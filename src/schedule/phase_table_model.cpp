/*
 * Gives the cell text of the schedule's phase list, one PhaseRow per phase in plan order, with
 * figures through textOf and dates through shortDateText.
 */
#include "phase_table_model.h"

#include "common/numbers.h"
#include "common/serial_date.h"

namespace tervox {

PhaseTableModel::PhaseTableModel(QObject* parent)
    : RowTableModel({QStringLiteral("Sl. NO"), QStringLiteral("Phase"),
                     QStringLiteral("Effort in PD"), QStringLiteral("Duration in Days"),
                     QStringLiteral("Start Date"), QStringLiteral("End Date")},
                    parent)
{
}

void PhaseTableModel::setPlan(const PhasePlan& plan)
{
    // The fixed array of eight rows is copied into the QList the base model keeps.
    setRows(QList<PhaseRow>(plan.begin(), plan.end()));
}

QString PhaseTableModel::text(const PhaseRow& row, int index, int column) const
{
    switch (column) {
    case 0:
        return textOf(index + 1);
    case 1:
        return row.name;
    case 2:
        // This effort text is what Schedule::pick_phase copies into the phase edit box.
        return textOf(row.effort);
    case 3:
        return textOf(row.duration);
    case 4:
        // Both dates come straight from the placed span, so a phase of duration 0 shows an end one
        // day before its start.
        return shortDateText(row.start);
    case 5:
        return shortDateText(row.end);
    }
    return {};
}

} // namespace tervox

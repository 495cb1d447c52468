#pragma once
// The phase plan as the schedule's list shows it: the phases in plan order,
// numbered from 1, figures in general form, dates in the locale's short form
// (with the time of day where a date carries one).

#include "common/row_table_model.h"
#include "schedule/phases.h"

namespace tervox {

class PhaseTableModel : public RowTableModel<PhaseRow> {
public:
    explicit PhaseTableModel(QObject* parent = nullptr);
    void setPlan(const PhasePlan& plan);

protected:
    QString text(const PhaseRow& row, int index, int column) const override;
};

} // namespace tervox

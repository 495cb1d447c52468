#pragma once
// A project's use cases as the sheet's list shows them: numbered from 1 in
// the order they were entered, with the actor counts as figures.

#include "common/row_table_model.h"
#include "estimation/usecase_store.h"

namespace tervox::estimation {

class UseCaseTableModel : public RowTableModel<StoredUseCase> {
public:
    explicit UseCaseTableModel(QObject* parent = nullptr);

protected:
    QString text(const StoredUseCase& row, int index, int column) const override;
};

} // namespace tervox::estimation

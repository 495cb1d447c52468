/*
 * Holds the sheet's chosen project id, its current factors and the add or update entry mode. Mode
 * switches report whether the mode actually changed, so the window can refresh only then.
 */
#include "sheet_state.h"

#include "common/numbers.h"
#include "estimation/ucp.h"

namespace tervox::estimation {

void SheetState::takeProjectId(const std::optional<QString>& id)
{
    if (id) projectId_ = *id;
}

bool SheetState::chooseProject(const std::optional<QString>& id)
{
    takeProjectId(id);
    return endUpdate();
}

void SheetState::takeFactor(FactorKind kind, const FactorFigures& figures)
{
    // The name is qualified because the unqualified name would find this member and recurse.
    tervox::estimation::takeFactor(kind, figures, &factors_);
}

QString SheetState::tcfText() const
{
    return ucp::tcfText(factors_.tcf);
}

QString SheetState::efText() const
{
    return textOf(factors_.ef);
}

bool SheetState::beginUpdate(qint64 rowNo)
{
    const bool changed = mode_ != EntryMode::Update;
    mode_ = EntryMode::Update;
    editedRow_ = rowNo;
    return changed;
}

bool SheetState::endUpdate()
{
    const bool changed = mode_ != EntryMode::Add;
    mode_ = EntryMode::Add;
    // Reset to 0 so a stale row is never reported after returning to Add.
    editedRow_ = 0;
    return changed;
}

} // namespace tervox::estimation

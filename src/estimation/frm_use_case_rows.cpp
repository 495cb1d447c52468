// The estimation sheet's use cases: entry, list, changes and the list in and out as CSV.

#include "frm_use_case.h"

#include "store/project_directory.h"

#include "estimation/summary_panel.h"
#include "estimation/use_case_entry_panel.h"
#include "estimation/use_case_list_page.h"
#include "interchange/exchange_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace tervox {

using estimation::FactorKind;

// ---------------------------------------------------------------- use cases

void Frm_Use_Case::fill_module_list(bool selectFirst)
{
    // The list is emptied before reading, so a store failure leaves no stale modules.
    entry_->clearModules();
    const Result<QStringList> modules = estimation::moduleNames(db(), state_.projectId());
    if (!storeOk(modules.error())) return;
    // store_entry passes false and then selects the module it stored itself.
    entry_->showModules(*modules, selectFirst);
}

void Frm_Use_Case::module_length_check()
{
    QComboBox* module = entry_->moduleBox();
    // The module text is only reported, never cut. It is selected so the user can retype it.
    if (const auto problem = estimation::moduleLengthProblem(module->currentText())) {
        inform(problem->message, nullptr);
        module->lineEdit()->selectAll();
    }
}

bool Frm_Use_Case::projectChosen()
{
    if (state_.hasProject()) return true;
    inform(estimation::kChooseProject, nullptr);
    return false;
}

bool Frm_Use_Case::store_entry()
{
    if (!projectChosen()) return false;
    // Add is a new use case. Otherwise the sheet is updating the row that mnuEdit_Click began.
    const bool adding = state_.mode() == estimation::EntryMode::Add;
    const Result<std::optional<estimation::EntryProblem>> checked =
        estimation::checkEntry(db(), state_.projectId(), entry_->texts(), adding);
    if (!storeOk(checked.error())) return false;
    const std::optional<estimation::EntryProblem>& problem = *checked;
    if (problem) {
        showEntryProblem(*problem);
        return false;
    }
    // Module and description are read before saving because clearUseCase below empties the entry.
    const QString module = entry_->fields().module;
    const QString name = entry_->fields().description;
    if (!(adding ? fmcqv_Usum_Save() : fmcqv_Usum_Update())) return false;
    // The entry is ready for the next use case of the same module.
    entry_->clearUseCase();
    // Refilling picks up a module this use case may have used for the first time, then reselects
    // it.
    fill_module_list(false);
    entry_->selectModule(module);
    // Only an added use case moves focus to the name. An update has already switched to the list
    // tab.
    if (adding) entry_->nameBox()->setFocus(Qt::OtherFocusReason);
    tellSaved(
        (adding ? QStringLiteral("Use case '%1' saved.") : QStringLiteral("Use case '%1' updated."))
            .arg(name));
    return true;
}

void Frm_Use_Case::showEntryProblem(const estimation::EntryProblem& problem)
{
    QWidget* field = entry_->field(problem.field);
    // The message comes first with no field, then the box is cleared and focused. A field that is
    // not a QLineEdit keeps its text.
    if (problem.emptied) { // the refused text stays in sight while the message is read
        inform(problem.message, nullptr);
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->clear();
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    inform(problem.message, field);
    // The module box text is selected whenever the problem asks, whichever field it names.
    if (problem.selected) entry_->moduleBox()->lineEdit()->selectAll();
}

void Frm_Use_Case::showStoredFactors()
{
    // Each kind reads, shows and keeps its stored ratings, so factors() afterwards gives the
    // stored TCF and EF where ratings are stored.
    fmcqv_EF_Cf_Disp();
    fmcqv_TF_Cf_Disp();
}

bool Frm_Use_Case::fmcqv_Usum_Save()
{
    // The project id is looked up again from the name in the combo. A name with no project clears
    // the id.
    const Result<std::optional<projects::Project>> found =
        projects::byName(db(), Cbo_prj_Name->currentText());
    if (!storeOk(found.error())) return false;
    std::optional<QString> id;
    if (*found) id = (*found)->id;
    state_.takeProjectId(id);
    // A use case needs a project to belong to.
    if (!state_.hasProject()) return false;
    showStoredFactors(); // the recount works with the stored ratings
    const Result<estimation::ListWrite> written = estimation::storeUseCase(
        db(), state_.projectId(), entry_->fields(), summary_->productivity(), factors());
    if (!storeOk(written.error())) return false;
    // A refused write shows its refusal at the name box, and nothing is recounted.
    if (!written->stored()) {
        inform(written->refusal, entry_->nameBox());
        return false;
    }
    showRecount(written->recount);
    return true;
}

bool Frm_Use_Case::fmcqv_Usum_Update()
{
    const Result<std::optional<estimation::StoredUseCase>> read =
        estimation::useCaseAt(db(), state_.projectId(), state_.editedRow());
    if (!storeOk(read.error())) return false;
    const std::optional<estimation::StoredUseCase>& row = *read;
    const estimation::UseCaseFields fields = entry_->fields();
    showStoredFactors(); // the recount works with the stored ratings
    // With no row at that number nothing is written, and the summary is only recounted from the
    // store.
    if (row) {
        const Result<estimation::ListWrite> written = estimation::changeUseCase(
            db(), state_.projectId(), *row, fields, summary_->productivity(), factors());
        if (!storeOk(written.error())) return false;
        if (!written->stored()) {
            inform(written->refusal, nullptr);
            switchToTab(1); // the list as it is now
            return false;
        }
        showRecount(written->recount);
    } else {
        fmcqv_Summ_Disp();
    }
    switchToTab(1); // ends update mode and fills the list again
    return true;
}

void Frm_Use_Case::clear_entry()
{
    QComboBox* module = entry_->moduleBox();
    // The first module is chosen only when the list has any.
    if (module->count() > 0) module->setCurrentIndex(0);
    entry_->clearUseCase();
}

void Frm_Use_Case::fill_usecase_list()
{
    list_->clear();
    const Result<QList<estimation::StoredUseCase>> rows =
        estimation::useCases(db(), state_.projectId());
    if (!storeOk(rows.error())) return;
    list_->showUseCases(*rows);
}

std::optional<estimation::StoredUseCase> Frm_Use_Case::chosenUseCase()
{
    // Only the list tab with at least one line yields a use case. The row is read back from the
    // store by the selected row number.
    if (UseTab->currentIndex() != 1 || list_->isEmpty()) return {};
    const Result<std::optional<estimation::StoredUseCase>> row =
        estimation::useCaseAt(db(), state_.projectId(), list_->selectedRowNo());
    if (!storeOk(row.error())) return {};
    return *row;
}

void Frm_Use_Case::mnuEdit_Click()
{
    // The row number is kept to begin update mode on the same line after the tab switch.
    const qint64 rowNo = list_->selectedRowNo();
    const std::optional<estimation::StoredUseCase> row = chosenUseCase();
    if (!row) return;
    switchToTab(0);
    entry_->showUseCase(*row);
    // The entry shows the productivity stored with that use case.
    summary_->showProductivity(row->productivity);
    // Update mode begins before showEntryMode, so the save button reads "Update".
    state_.beginUpdate(rowNo);
    showEntryMode();
    entry_->moduleBox()->setFocus(Qt::OtherFocusReason);
}

void Frm_Use_Case::mnuDelete_Click()
{
    const std::optional<estimation::StoredUseCase> row = chosenUseCase();
    if (!row) return;
    if (!confirmDelete(QStringLiteral("use case '%1'").arg(row->description))) return;
    // The row's class and counts stay in sight during the delete and are cleared once it
    // succeeded.
    entry_->showClassAndCounts(*row);
    const Result<estimation::ListWrite> written = estimation::removeUseCase(
        db(), state_.projectId(), *row, factors(), summary_->productivity());
    if (!storeOk(written.error())) return;
    if (!written->stored()) {
        inform(written->refusal, nullptr);
        switchToTab(1); // the list as it is now
        return;
    }
    showRecount(written->recount);
    switchToTab(1);
    entry_->clearCounts();
    tellSaved(QStringLiteral("Use case '%1' deleted.").arg(row->description));
}

void Frm_Use_Case::import_use_cases(bool fromModel)
{
    if (!projectChosen()) return;
    interchange::UseCaseTarget target;
    target.projectId = state_.projectId();
    target.productivity = summary_->productivity();
    target.factors = factors();
    estimation::Recount recount;
    const interchange::DialogSeams seams{this, context(), noticeTitle()};
    // The import fills recount. A false return leaves the sheet as it was.
    if (!(fromModel ? interchange::importUseCaseModel(seams, db(), target, &recount)
                    : interchange::importUseCaseList(seams, db(), target, &recount)))
        return;
    showRecount(recount);
    // Both lists are refilled, since imported use cases can bring new modules.
    fill_module_list(false);
    fill_usecase_list();
}

void Frm_Use_Case::export_use_cases(bool asDiagram)
{
    if (!projectChosen()) return;
    const interchange::DialogSeams seams{this, context(), noticeTitle()};
    // Both exports write the stored list under the project name as the combo shows it. The sheet
    // itself does not change.
    if (asDiagram)
        interchange::exportUseCaseDiagram(seams, db(), state_.projectId(),
                                          Cbo_prj_Name->currentText());
    else
        interchange::exportUseCaseList(seams, db(), state_.projectId(),
                                       Cbo_prj_Name->currentText());
}

} // namespace tervox

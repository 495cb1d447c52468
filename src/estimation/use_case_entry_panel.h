#pragma once
// The "Estimate Entry" frame of the estimation sheet: a use case's module,
// name, complexity and actor counts, with Save (or Update) and Clear. The
// panel shows and reads its fields; the sheet decides what is stored.

#include "estimation/sheet_checks.h"
#include "estimation/sheet_state.h"
#include "estimation/ucp.h"
#include "estimation/usecase_store.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervox {

class UseCaseEntryPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit UseCaseEntryPanel(QWidget* parent = nullptr);

    QComboBox* moduleBox() const { return module_; }
    QLineEdit* nameBox() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* clearButton() const { return clear_; }
    // The box a check's message is about.
    QWidget* field(estimation::EntryField field) const;

    // The complexity and counts as typed.
    ucp::Entry entry() const;
    // Every field as typed, for the entry checks.
    estimation::EntryTexts texts() const;
    // What is stored: the module upper-cased, the counts' values.
    estimation::UseCaseFields fields() const;

    // The save button says what it does: "Save" a new use case or "Update"
    // the one taken from the list.
    void showMode(estimation::EntryMode mode);
    // No module listed, none typed.
    void clearModules();
    // The project's modules, the first chosen or none.
    void showModules(const QStringList& modules, bool selectFirst);
    void selectModule(const QString& module);
    // The name empty, the first complexity and no actors.
    void clearUseCase();
    void clearCounts();
    // The classes offered, none chosen.
    void resetComplexity();
    void showUseCase(const estimation::StoredUseCase& row);
    // Whether the entry holds a use case the user typed and has not stored:
    // a new one (`adding`) once it has a name, one taken from the list once
    // a field of it was changed.
    bool holdsTypedUseCase(bool adding) const;
    void showClassAndCounts(const estimation::StoredUseCase& row);

private:
    QComboBox* module_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* complexity_ = nullptr;
    QLineEdit* simple_ = nullptr;
    QLineEdit* average_ = nullptr;
    QLineEdit* complex_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
    bool complexityChosen_ = false; // the user chose a class since the entry was filled
};

} // namespace tervox

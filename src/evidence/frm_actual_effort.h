#pragma once
// "Actual Effort": what a completed project really took, in person days, with
// its completion date and a note. Calibration learns the productivity from
// these figures.

#include "ui/task_window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tervox {

class frm_actual_effort : public TaskWindow {
    Q_OBJECT
public:
    explicit frm_actual_effort(const AppContext& context, QWidget* parent = nullptr);

    void refresh();
    // True when the actual effort was stored.
    bool save_actual();
    void clear_actual();

    // An actual effort or note typed and not saved.
    QStringList unsavedChanges() const override;

protected:
    bool saveUnsaved() override { return save_actual(); }
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void showChosen();
    void fillActuals();
    bool projectId(QString* id);

    QComboBox* cmb_project;
    QLineEdit* txt_effort;
    QCheckBox* chk_completed;
    QDateEdit* dt_completed;
    QLineEdit* txt_note;
    QPushButton* cmd_save;
    QPushButton* cmd_clear;
    QTreeWidget* lvw_actuals;
};

} // namespace tervox

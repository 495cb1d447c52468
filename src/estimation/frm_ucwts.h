#pragma once
// Maintenance of the 21 factor descriptions and weights that the estimation
// sheet's factor tabs read.

#include "ui/task_window.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervox {

class frm_ucwts : public TaskWindow {
    Q_OBJECT
public:
    explicit frm_ucwts(const AppContext& ctx, QWidget* parent = nullptr);

    // A description or weight typed for the picked factor and not saved.
    QStringList unsavedChanges() const override;

protected:
    bool saveUnsaved() override { return save_factor(); }
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void list_factors();
    void pick_factor(QTreeWidgetItem* item);
    // True when the factor was stored.
    bool save_factor();
    // The listed description and weight of the factor being edited.
    QTreeWidgetItem* listedFactor() const;

    QString factorId_; // the factor being edited; empty until a row is picked

    QLineEdit* txt_factor = nullptr;
    QLineEdit* txt_wt = nullptr;
    QPushButton* cmd_save = nullptr;
    QTreeWidget* factlist = nullptr;
};

} // namespace tervox

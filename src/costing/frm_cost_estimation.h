#pragma once
// "Project Cost Estimation": prices a project's effort at a cost per person
// day, with up to ten further cost items from the catalogue, and stores the
// costing in the project's row.

#include "cost_rows.h"
#include "ui/task_window.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tervox {

class frm_cost_estimation : public TaskWindow {
    Q_OBJECT
public:
    explicit frm_cost_estimation(const AppContext& context, QWidget* parent = nullptr);

    // Rebuilds the estimation summary and fills the project and cost item
    // lists, choosing the first of each.
    void window_open();

    void project_selected();
    void costing_load();
    void costitems_fill();
    void costitem_selected();
    void effortcost_calc();
    void costitem_add();
    void costitem_delete();
    void costitems_show();
    // True when the costing was stored.
    bool costing_save();
    void print_cost_report();

    // A cost per PD typed, or cost items added or deleted, and not saved.
    QStringList unsavedChanges() const override;

protected:
    bool saveUnsaved() override { return costing_save(); }
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void buildControls(QWidget* frame);
    void layOutControls(QWidget* frame);
    void connectControls();
    void refillProjects();
    void followEstimate();

    CostRows rows_;
    QString rate_;             // the chosen catalogue item's rate as stored
    bool rowsChanged_ = false; // cost items added or deleted since the costing was loaded or saved

    QComboBox* cmb_proj_name;
    QLineEdit* txt_pd;
    QLineEdit* txt_cost_pd;
    QLineEdit* txt_cost_eff;
    QLineEdit* txt_amt;
    QPushButton* Command1;
    QPushButton* cmd_prntcost;
    QFrame* Line1;
    QLabel* Label5;
    QComboBox* txt_costitem;
    QLineEdit* txt_qty;
    QLineEdit* txt_utrt;
    QPushButton* savematl;
    QPushButton* Command2;
    QTreeWidget* lvw_cost;
};

} // namespace tervox

#pragma once
// "Calibrate Productivity": the completed projects and the imported history
// with their own productivities, the three ways of fitting a productivity to
// them with each one's accuracy, the scatter of actual effort against size,
// and a project's view (suggestion, range, tornado of its factor ratings).
// The figures come from the evidence logic; the window only shows them.

#include "calibration.h"
#include "ui/task_window.h"

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tervox {

class ScatterPlot;
class TornadoChart;

class frm_calibrate : public TaskWindow {
    Q_OBJECT
public:
    explicit frm_calibrate(const AppContext& context, QWidget* parent = nullptr);

    // Reads the projects, the history and the settings again and shows them.
    void refresh();
    // Asks for a CSV file and imports its history rows.
    void import_history();
    // Deletes the selected history row after asking.
    void delete_history();
    // Puts the chosen method's productivity into the chosen project's summary.
    void apply_to_project();
    // The "Estimate Evidence" report of the chosen project in a preview.
    void show_report();

    // The method chosen in the methods list (through the origin by default).
    evidence::Method chosenMethod() const;

protected:
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    QLayout* buildTopRow();
    QWidget* buildCalibrationTab();
    QWidget* buildProjectTab();
    void connectControls();
    void fillProjects();
    void fillTypes();
    void showCalibration();
    void showRelativeErrors();
    void showProject();

    QComboBox* cmb_project;
    QComboBox* cmb_type;
    QTabWidget* tab_evidence;
    QTreeWidget* lvw_projects;
    QTreeWidget* lvw_methods;
    QLabel* lbl_count;
    QLabel* lbl_interval;
    ScatterPlot* pic_scatter;
    TornadoChart* pic_tornado;
    QLabel* lbl_figures;
    QLabel* lbl_suggestion;
    QLabel* lbl_range;
    QPushButton* cmd_import;
    QPushButton* cmd_delete;
    QPushButton* cmd_apply;
    QPushButton* cmd_refresh;
    QPushButton* cmd_report;

    double hours_ = 8;
    QList<evidence::Observation> observations_;
    std::optional<evidence::Calibration> calibration_;
};

} // namespace tervox

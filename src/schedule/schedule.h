#pragma once
// "Schedule a Project": a project's estimated effort laid out over the eight
// phases, with the analysts, programmers, start date and single-phase efforts
// the estimator adjusts; the second tab breaks the plan down into the
// detailed schedule and exports it.

#include "detail_rows.h"
#include "phases.h"
#include "ui/task_window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;

namespace tervox {

class FolderChooser;

class GanttChart;

class Schedule : public TaskWindow {
    Q_OBJECT
public:
    explicit Schedule(const AppContext& context, QWidget* parent = nullptr);

    // High Level Schedule
    void open_schedule_window();
    void select_project();
    void reset_schedule();
    void store_efforts();
    void recompute();
    void pick_phase();
    void edit_phase_effort();
    // True when the schedule was stored.
    bool save_schedule();
    void reschedule();
    // "plan at P80": the phases laid out over the project's P80 effort
    // instead of its estimate; nothing is stored until the schedule is saved.
    void plan_at_p80();
    static bool accept_resource_key(char16_t code);

    // Detailed Schedule
    void tab_changed();
    void build_detail_rows();
    void show_detail_rows();
    void show_export_controls();
    void export_schedule();
    // The plan as Microsoft Project XML or a TaskJuggler project.
    void export_plan();

    // A phase effort typed and not applied, or resources or a start date
    // changed and not saved.
    QStringList unsavedChanges() const override;

protected:
    bool saveUnsaved() override;
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void buildHighLevelTab(QWidget* tab);
    QGroupBox* buildProjectFrame(QWidget* tab);
    QGroupBox* buildResourceFrame(QWidget* tab);
    QGroupBox* buildPlanFrame(QWidget* tab);
    void connectHighLevelTab();
    // The phase list, the total and the chart, all from plan_.
    void showPlan(const HolidaySet& holidays);
    // Reads the project's estimated effort again and says beside the total
    // when the stored split no longer follows it.
    void refreshEstimate();
    // The project list read again, the chosen project kept.
    void refillProjects();
    void showSplitNote();
    bool phaseEditTyped() const;
    bool resourcesTyped() const;
    void buildDetailTab(QWidget* tab);

    QString projectId_;
    bool hasProject_ = false;
    PhaseEfforts efforts_{};
    PhasePlan plan_{};
    bool computed_ = false;
    QDate shownStart_; // the start date as the project was shown or saved
    QList<DetailRow> detailRows_;

    QTabWidget* tabs_;
    // High Level Schedule
    QComboBox* cmb_proj_name;
    QLineEdit* txt_pd;
    QCheckBox* chk_p80;
    QLineEdit* txt_analysts;
    QLineEdit* txt_pgmrs;
    QDateEdit* dt_prj_stdt;
    QLineEdit* txt_phase;
    QLineEdit* txt_ph_pd;
    QPushButton* cmd_sch_edt;
    QLineEdit* txt_tot_sch_pd;
    QPushButton* cmd_resch;
    QLabel* lbl_split_note;
    QTreeWidget* lvw_sched;
    GanttChart* gantt;
    QPushButton* cmd_save_sch;
    // Detailed Schedule
    QLineEdit* txt_prjname;
    QPushButton* cmd_exp_sch;
    QComboBox* Drive1;
    QTreeView* Dir1;
    FolderChooser* chooser_;
    QPushButton* cmd_exp_go;
    QTreeWidget* lvw_det_sch;
};

} // namespace tervox

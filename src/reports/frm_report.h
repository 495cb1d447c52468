#pragma once
// "Report Generation": the summary of all project estimates, or the summary
// or detailed report of one use case points project, shown in a preview.

#include "ui/task_window.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tervox {

class SummaryRebuildTask;

class Frm_Report : public TaskWindow {
    Q_OBJECT
public:
    explicit Frm_Report(const AppContext& context, QWidget* parent = nullptr);

    // The technique list's choice: enables and fills, or empties, the
    // project and report type lists.
    void technique_chosen();
    void projectlist_fill();
    // "&Generate": checks the choices, then shows the chosen report.
    void report_generate();
    // The summary of all projects, once its table is rebuilt.
    void summary_rebuilt(const QString& error);

    QLabel* Label3 = nullptr;
    QComboBox* cmb_projTech = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmb_projName = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmb_ProjIndividualName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command1 = nullptr;
    QProgressBar* pgb_summary = nullptr;

protected:
    void databaseReplaced() override;
    void storedElsewhere(const DataNews& news) override;

private:
    void information(const QString& text);

    QString org_name;
    // The project of the last successful lookup, kept between generations.
    QString chosenId_;
    QString chosenName_;
    SummaryRebuildTask* rebuild_ = nullptr;
};

} // namespace tervox

// The schedule window's detailed schedule tab: the 54 activities laid out
// over the phase plan, and its export to a workbook or a project scheduler.

#include "schedule.h"

#include "ui/export_file.h"

#include "detail_table_model.h"
#include "interchange/exchange_dialogs.h"
#include "interchange/plan_source.h"
#include "schedule_export.h"
#include "schedule_store.h"
#include "ui/folder_chooser.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

// The detailed tab has two states. At first only cmd_exp_sch shows; show_export_controls hides it
// and shows the drive list, folder tree and cmd_exp_go, and a successful export_schedule swaps
// them back.
void Schedule::buildDetailTab(QWidget* tab)
{
    txt_prjname = makeBox(QStringLiteral("txt_prjname"), tab);
    // tab_changed fills this box from the project list; its text becomes the export file name.
    txt_prjname->setEnabled(false);
    cmd_exp_sch =
        makeButton(QStringLiteral("cmd_exp_sch"), QStringLiteral("E&xport Schedule"), tab);
    setBold(cmd_exp_sch);
    // A drive whose top folder cannot be read is refused at once, as the
    // export could not write there.
    FolderChooser::Options where;
    where.filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives;
    where.needReadable = true;
    where.checkEveryChange = true;
    chooser_ = new FolderChooser(prompter(), where, tab);
    Drive1 = chooser_->driveList();
    Dir1 = chooser_->folderTree();
    Dir1->setMinimumHeight(160);
    cmd_exp_go = makeButton(QStringLiteral("cmd_exp_go"), QStringLiteral("E&xport Schedule"), tab);
    setBold(cmd_exp_go);
    lvw_det_sch = makeReportList(QStringLiteral("lvw_det_sch"), DetailTableModel(), tab);
    fitColumnsToContents(lvw_det_sch);

    auto* head = new QHBoxLayout;
    head->addWidget(makeLabel(QStringLiteral("Name of Project"), tab, true));
    head->addWidget(txt_prjname, 1);
    head->addWidget(cmd_exp_sch);
    // The plan for a project scheduler.
    auto* cmd_exp_plan =
        makeButton(QStringLiteral("cmd_exp_plan"), QStringLiteral("Export &Plan..."), tab);
    setBold(cmd_exp_plan);
    head->addWidget(cmd_exp_plan);
    connect(cmd_exp_plan, &QPushButton::clicked, this, &Schedule::export_plan);
    auto* exportBox = new QVBoxLayout;
    exportBox->addWidget(Drive1);
    exportBox->addWidget(Dir1);
    exportBox->addWidget(cmd_exp_go);
    auto* body = new QHBoxLayout;
    body->addWidget(lvw_det_sch, 3);
    body->addLayout(exportBox, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(head);
    layout->addLayout(body, 1);

    // This is only the first folder; show_export_controls moves the chooser to the last export
    // folder.
    chooser_->startAt(QDir::homePath());
    Drive1->hide();
    Dir1->hide();
    cmd_exp_go->hide();

    connect(cmd_exp_sch, &QPushButton::clicked, this, &Schedule::show_export_controls);
    // The flag the chooser sends with each drive change turns the go button on or off.
    connect(chooser_, &FolderChooser::driveChanged, cmd_exp_go, &QPushButton::setEnabled);
    connect(cmd_exp_go, &QPushButton::clicked, this, &Schedule::export_schedule);
}

// Nothing happens without a chosen project. The plan is made from efforts_ and the typed resources
// and start date, not from plan_, so it does not wait for a computed plan; each reportFailure that
// shows a failure ends the export.
void Schedule::export_plan()
{
    if (!hasProject_) return;
    const Result<QList<interchange::PlanHoliday>> holidays = interchange::planHolidays(db());
    if (reportFailure(holidays.error())) return;
    const Result<QList<TemplateRow>> activities = loadActivityTemplate(db());
    if (reportFailure(activities.error())) return;
    // The window's own inputs give the plan it shows.
    QString error;
    const interchange::ExportPlan plan = interchange::makeExportPlan(
        cmb_proj_name->currentText(), efforts_, txt_analysts->text(), txt_pgmrs->text(),
        dt_prj_stdt->date(), *holidays, *activities, &error);
    if (reportFailure(error)) return;
    interchange::exportPlanFile({this, context(), kAppTitle}, db(), plan);
}

// ---- Detailed Schedule ----

void Schedule::tab_changed()
{
    // Index 1 is the detailed tab. The rows are rebuilt on every tab change, so the list follows
    // the latest plan and resources.
    if (tabs_->currentIndex() == 1) txt_prjname->setText(cmb_proj_name->currentText());
    build_detail_rows();
    show_detail_rows();
}

void Schedule::build_detail_rows()
{
    // Clearing first means that with no computed plan, or a failed load, the list shows empty and
    // export_schedule refuses.
    detailRows_.clear();
    if (!computed_) return;
    const Result<QList<TemplateRow>> activities = loadActivityTemplate(db());
    if (reportFailure(activities.error())) return;
    const Result<HolidaySet> holidays = loadHolidays(db());
    if (reportFailure(holidays.error())) return;
    DetailInputs inputs{plan_, txt_analysts->text(), txt_pgmrs->text(), *holidays};
    QString error;
    detailRows_ = tervox::build_detail_rows(*activities, inputs, &error);
    // A build error is only shown; whatever rows the builder returned are kept and displayed.
    if (!error.isEmpty()) prompter()->information(kAppTitle, error);
}

void Schedule::show_detail_rows()
{
    // A fresh model is built each time, so the list is refilled whole from detailRows_.
    DetailTableModel details;
    details.setRows(detailRows_);
    fillReportList(lvw_det_sch, details);
}

void Schedule::show_export_controls()
{
    // The folder tree opens where the last export of any window went.
    chooser_->startAt(lastExportFolder(db()));
    Drive1->show();
    Dir1->show();
    cmd_exp_go->show();
    cmd_exp_sch->hide();
}

void Schedule::export_schedule()
{
    // Empty rows mean either no computed plan or a build that gave nothing.
    if (detailRows_.isEmpty()) {
        prompter()->information(kAppTitle, QStringLiteral("There is no schedule to export."));
        return;
    }
    const ExportResult result =
        tervox::export_schedule(chooser_->chosenFolder(), txt_prjname->text(), detailRows_,
                                scheduleTemplatePath(context().dataDir), context().databasePath);
    // An unready volume gets its own fixed message in place of result.error.
    if (result.driveUnavailable) {
        prompter()->information(kAppTitle, QStringLiteral("Invalid Drive Selected"));
        return;
    }
    if (!result.error.isEmpty()) {
        prompter()->information(kAppTitle, result.error);
        return;
    }
    // Only a written file records its folder, which show_export_controls in any window opens next
    // time.
    rememberExportFolder(db(), QFileInfo(result.path).absolutePath());
    prompter()->information(kAppTitle, QStringLiteral("Excel file is created at - ") + result.path);
    // The controls close only on success; after a failure they stay open so that another folder
    // can be chosen.
    Drive1->hide();
    Dir1->hide();
    cmd_exp_go->hide();
    cmd_exp_sch->show();
}

} // namespace tervox

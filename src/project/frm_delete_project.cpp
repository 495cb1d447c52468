/*
 * Window that lists the project rows whose technique is kUseCasePoints and that have a name,
 * deletes the chosen one through delete_project, and refills the list afterward and whenever
 * projects change elsewhere or the database is replaced. The combo box and listed_ are kept index
 * for index, so an entry maps to its row by position rather than by name, which may repeat. The
 * constructor opens the connection before the first refresh, which reads through db().
 */
#include "frm_delete_project.h"

#include "project_changes.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervox {

frm_delete_project::frm_delete_project(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Delete Project"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Fr_delete"), QStringLiteral("Delete Project"), this, true);
    cmb_proj_name = makeDropDown(QStringLiteral("cmb_proj_name"), frame);
    cmb_proj_name->setMinimumContentsLength(32);
    cmd_delete = makeButton(QStringLiteral("cmd_delete"), QStringLiteral("&Delete"), frame,
                            QStringLiteral("Delete the project with its use cases, ratings, "
                                           "schedule and costing"));
    cmd_close = makeButton(QStringLiteral("cmd_close"), QStringLiteral("&Close"), frame);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(makeLabel(QStringLiteral("Select  Project"), frame, true), 0, 0);
    grid->addWidget(cmb_proj_name, 0, 1);
    grid->addLayout(buttonRow({cmd_delete, cmd_close}), 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch();

    connect(cmd_delete, &QPushButton::clicked, this, &frm_delete_project::delete_project_chosen);
    connect(cmd_close, &QPushButton::clicked, this, [this] { closeWindow(); });
    enterPressesDefault(cmd_delete);
    escapeClicks(cmd_close);
    flat_buttons(this);

    openConnection();
    refresh();
}

void frm_delete_project::refresh()
{
    const Result<QList<projects::Project>> all = projects::all(db());
    if (!storeOk(all.error())) return;
    // The row key of the entry chosen before the refill, or 0 when no valid entry is chosen.
    // Matching row keys below keeps the same project chosen even when another project of the same
    // name sits earlier in the list.
    const qint64 chosen =
        cmb_proj_name->currentIndex() >= 0 && cmb_proj_name->currentIndex() < listed_.size()
            ? listed_.at(cmb_proj_name->currentIndex()).rowkey
            : 0;
    // Both lists are emptied together so their indexes keep matching.
    listed_.clear();
    cmb_proj_name->clear();
    // Only Tervox's own projects: the others belong to the programs that made them.
    for (const projects::Project& p : *all)
        if (p.technique == kUseCasePoints && p.hasName) {
            listed_.append(p);
            cmb_proj_name->addItem(p.name);
            if (p.rowkey == chosen) cmb_proj_name->setCurrentIndex(int(listed_.size()) - 1);
        }
    // With no listed project Delete is disabled; delete_project_chosen still checks the index
    // itself.
    cmd_delete->setEnabled(!listed_.isEmpty());
}

void frm_delete_project::delete_project_chosen()
{
    const int index = cmb_proj_name->currentIndex();
    if (index < 0 || index >= listed_.size()) return;
    // Copied rather than referenced, since refresh clears listed_ at the end.
    const projects::Project project = listed_.at(index);
    if (!confirmDelete(project.name)) return;
    const Result<DeletedProject> deleted = delete_project(db(), project);
    if (!storeOk(deleted.error())) return;
    // A refusal (another technique, or a row already deleted meanwhile) is shown instead of
    // success; the per-table row counts are not shown.
    if (!deleted->refusal.isEmpty())
        inform(deleted->refusal);
    else
        inform(QStringLiteral("Project deleted"));
    // Refilled whenever the store call succeeded, so a project deleted meanwhile also drops from
    // the list.
    refresh();
}

void frm_delete_project::storedElsewhere(const DataNews& news)
{
    // Only project news and database replacement refill the list; other topics leave the choice
    // untouched.
    if (news.topic == DataTopic::Projects || news.topic == DataTopic::Replaced) refresh();
}

} // namespace tervox

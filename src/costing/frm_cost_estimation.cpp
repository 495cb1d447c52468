/*
 * Runs the project cost estimation window. The user picks a project, sees its effort from the
 * estimation summary, sets a cost per person day and fills up to ten cost item rows from the
 * catalogue, then saves or prints. The working rows live in rows_, with rowsChanged_ marking item
 * edits not yet saved and rate_ holding the chosen catalogue item's rate as stored. The read-only
 * boxes txt_cost_eff and txt_amt hold the current cost of effort and project cost as texts, and
 * effortcost_calc reprices from those texts. News from other windows reloads only the part it
 * touches.
 */
#include "frm_cost_estimation.h"

#include "store/project_directory.h"

#include "common/numbers.h"
#include "cost_items.h"
#include "cost_table_model.h"
#include "costing_entry.h"
#include "costing_store.h"
#include "reports/cost_report.h"
#include "reports/estimation_summary.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/list_keys.h"
#include "ui/project_list.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

frm_cost_estimation::frm_cost_estimation(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Project Cost Estimation"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Project Cost Estimation"), this);
    buildControls(frame);
    layOutControls(frame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    connectControls();
    flat_buttons(this);

    // Loading waits for a connection; without one the window stays empty.
    if (openConnection()) window_open();
}

void frm_cost_estimation::buildControls(QWidget* frame)
{
    cmb_proj_name = makeProjectList(QStringLiteral("cmb_proj_name"), frame);
    txt_pd = makeBox(QStringLiteral("txt_pd"), frame, BoxUse::ReadOnly);
    txt_cost_pd = makeBox(QStringLiteral("txt_cost_pd"), frame);
    limitTyping(txt_cost_pd, kCostPerDayLength);
    txt_cost_eff = makeBox(QStringLiteral("txt_cost_eff"), frame, BoxUse::ReadOnly);
    txt_amt = makeBox(QStringLiteral("txt_amt"), frame, BoxUse::ReadOnly);
    Command1 =
        makeButton(QStringLiteral("Command1"), QStringLiteral("&Save Project Costing"), frame);
    cmd_prntcost =
        makeButton(QStringLiteral("cmd_prntcost"), QStringLiteral("&Print Cost Report"), frame);
    Line1 = new QFrame(frame);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Label5 = makeLabel(QStringLiteral("Other Cost Items"), frame, true);
    Label5->setObjectName(QStringLiteral("Label5"));
    txt_costitem = makeDropDown(QStringLiteral("txt_costitem"), frame);
    txt_qty = makeBox(QStringLiteral("txt_qty"), frame, BoxUse::Typed, kQuantityLength);
    installKeyFilter(txt_qty, digitsAndOnePoint());
    // The box is read-only because the rate comes from the chosen catalogue item, not from typing.
    txt_utrt = makeBox(QStringLiteral("txt_utrt"), frame, BoxUse::ReadOnly);
    installKeyFilter(txt_utrt, digitsAndOnePoint());
    savematl = makeSymbolButton(Symbol::SaveAdd, QStringLiteral("savematl"), QStringLiteral("Save"),
                                frame);
    Command2 = makeSymbolButton(Symbol::Delete, QStringLiteral("Command2"),
                                QStringLiteral("Delete"), frame);
    lvw_cost = makeReportList(QStringLiteral("lvw_cost"), CostTableModel(), frame);
    lvw_cost->setColumnWidth(0, 60);
    lvw_cost->setColumnWidth(1, 320);
    lvw_cost->setColumnWidth(2, 90);
    lvw_cost->setColumnWidth(3, 110);
}

void frm_cost_estimation::layOutControls(QWidget* frame)
{
    auto* grid = new QGridLayout(frame);
    int row = 0;
    grid->addWidget(makeLabel(QStringLiteral("Select  Project"), frame), row, 0);
    grid->addWidget(cmb_proj_name, row++, 1, 1, 3);
    grid->addWidget(makeLabel(QStringLiteral("Effort in PD"), frame), row, 0);
    grid->addWidget(txt_pd, row, 1);
    grid->addWidget(makeLabel(QStringLiteral("Cost per PD"), frame), row, 2);
    grid->addWidget(txt_cost_pd, row++, 3);
    grid->addWidget(makeLabel(QStringLiteral("Cost of Effort"), frame, true), row, 0);
    grid->addWidget(txt_cost_eff, row, 1);
    grid->addWidget(makeLabel(QStringLiteral("Project Cost"), frame), row, 2);
    grid->addWidget(txt_amt, row++, 3);
    grid->addLayout(buttonRow({Command1, cmd_prntcost}), row++, 0, 1, 4);
    grid->addWidget(Line1, row++, 0, 1, 4);
    grid->addWidget(Label5, row++, 0, 1, 4);
    grid->addWidget(makeLabel(QStringLiteral("Cost item Description"), frame), row, 0);
    grid->addWidget(makeLabel(QStringLiteral("Quantity"), frame), row, 1);
    grid->addWidget(makeLabel(QStringLiteral("Unit cost"), frame), row++, 2);
    grid->addWidget(txt_costitem, row, 0);
    grid->addWidget(txt_qty, row, 1);
    grid->addWidget(txt_utrt, row, 2);
    auto* symbols = new QHBoxLayout;
    symbols->addWidget(savematl);
    symbols->addWidget(Command2);
    symbols->addStretch();
    grid->addLayout(symbols, row++, 3);
    grid->addWidget(lvw_cost, row++, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void frm_cost_estimation::connectControls()
{
    connect(cmb_proj_name, &QComboBox::activated, this, &frm_cost_estimation::project_selected);
    connect(txt_costitem, &QComboBox::activated, this, &frm_cost_estimation::costitem_selected);
    // Repricing runs when the cost per day box loses focus, not on every keystroke.
    onFocusOut(txt_cost_pd, [this] { effortcost_calc(); });
    connect(Command1, &QPushButton::clicked, this, &frm_cost_estimation::costing_save);
    connect(cmd_prntcost, &QPushButton::clicked, this, &frm_cost_estimation::print_cost_report);
    connect(savematl, &QPushButton::clicked, this, &frm_cost_estimation::costitem_add);
    enterPressesDefault(Command1);
    // While the description or quantity has focus, Enter adds the item; elsewhere Enter saves the
    // costing.
    defaultWhileFocused(this, savematl, {txt_costitem, txt_qty});
    connect(Command2, &QPushButton::clicked, this, &frm_cost_estimation::costitem_delete);
    onDeleteKey(lvw_cost, [this] { costitem_delete(); });
    addListMenu(lvw_cost, {deleteEntry(this, [this] { costitem_delete(); })});
}

void frm_cost_estimation::window_open()
{
    // costitems_fill appends to the list, so clearing it first keeps a second opening after
    // databaseReplaced from listing items twice.
    txt_costitem->clear();
    // The summary is rebuilt first, so that a project registered since the
    // last rebuild is found with its current effort.
    reportFailure(estimationdata(db()).error());
    const Result<QStringList> names = projects::names(db(), projects::Names::DistinctIgnoringCase);
    // On a failure the list gets no names, and the error is shown after the list is set.
    setProjectNames(cmb_proj_name, names.valueOr({}));
    reportFailure(names.error());
    costitems_fill();
    // The first project and item are chosen so the boxes are filled whenever the lists have
    // entries.
    if (cmb_proj_name->count() > 0) {
        cmb_proj_name->setCurrentIndex(0);
        project_selected();
    }
    if (txt_costitem->count() > 0) {
        txt_costitem->setCurrentIndex(0);
        costitem_selected();
    }
}

void frm_cost_estimation::project_selected()
{
    const QString name = cmb_proj_name->currentText();
    // The project's current estimate: the summary takes in what changed.
    if (reportFailure(refreshEstimationSummary(db()).error())) return;
    const Result<std::optional<QString>> effort = summaryEffortText(db(), name);
    if (reportFailure(effort.error())) return;
    // Both the summary row and the project row must exist. A name missing from either is reported
    // as wrong and leaves the earlier figures shown.
    if (!*effort) {
        prompter()->information(kAppTitle, QStringLiteral("Wrong Project Name"));
        return;
    }
    const Result<std::optional<StoredCosting>> stored = loadStoredCosting(db(), name);
    if (reportFailure(stored.error())) return;
    if (!*stored) {
        prompter()->information(kAppTitle, QStringLiteral("Wrong Project Name"));
        return;
    }
    // The effort is set before costing_load, because costing_load prices the effort from txt_pd.
    txt_pd->setText(**effort);
    costing_load();
}

void frm_cost_estimation::costing_load()
{
    // The list is cleared first. If the load then fails, it stays empty while rows_ and the boxes
    // keep their old values.
    lvw_cost->clear();
    const Result<std::optional<StoredCosting>> stored =
        loadStoredCosting(db(), cmb_proj_name->currentText());
    reportFailure(stored.error());
    if (!stored || !*stored) return;
    const LoadedCosting loaded = loadedCosting(**stored);
    rows_ = loaded.rows;
    // The loaded rows are the saved state, so no item edits are left unsaved.
    rowsChanged_ = false;
    showWhole(txt_cost_pd, loaded.costPerDay, kCostPerDayLength);
    txt_cost_eff->setText(costOfEffortText(loaded.costPerDay, txt_pd->text()));
    txt_amt->setText(projectCostText(txt_cost_eff->text(), rows_));
    CostTableModel lines;
    lines.setCosting(loaded);
    fillReportList(lvw_cost, lines);
}

void frm_cost_estimation::costitems_fill()
{
    const Result<QList<CostItem>> items = costItems(db());
    for (const CostItem& item : items.valueOr({}))
        txt_costitem->addItem(item.description);
    reportFailure(items.error());
}

void frm_cost_estimation::costitem_selected()
{
    // When the item is not found, rate_ and the rate box keep their earlier values.
    const Result<std::optional<QString>> found = costItemRate(db(), txt_costitem->currentText());
    reportFailure(found.error());
    if (!found || !*found) return;
    const std::optional<QString>& rate = *found;
    // The item's own rate goes into the row; the box shows it as money.
    rate_ = *rate;
    txt_utrt->setText(rate->isEmpty() ? QString() : moneyText(valueOf(*rate)));
}

void frm_cost_estimation::effortcost_calc()
{
    // Works only from the box texts: the old cost of effort is taken out of the shown project cost
    // and the new one put in, so the rows are not added up again.
    QString costOfEffort = txt_cost_eff->text();
    const QString projectCost =
        repriceEffort(txt_amt->text(), &costOfEffort, txt_pd->text(), txt_cost_pd->text());
    txt_cost_eff->setText(costOfEffort);
    txt_amt->setText(projectCost);
}

void frm_cost_estimation::costitem_add()
{
    // An empty rate box means no item rate is in effect, so the check reports a blank unit cost
    // instead of using a leftover rate_.
    const QString rate = txt_utrt->text().isEmpty() ? QString() : rate_;
    const CostCheck check =
        tervox::costitem_add(rows_, txt_costitem->currentText(), txt_qty->text(), rate);
    if (!check.passed()) {
        prompter()->information(kAppTitle, check.message);
        if (check.field == CostField::Quantity) txt_qty->setFocus();
        return;
    }
    rowsChanged_ = true;
    costitems_show();
    // costitems_show ends by clearing the rate box and rate_; choosing the item again restores the
    // first item's rate, so another add can follow at once.
    costitem_selected();
}

void frm_cost_estimation::costitems_show()
{
    CostTableModel lines;
    lines.setCosting(rows_);
    fillReportList(lvw_cost, lines);
    // The project cost follows the rows at once, although nothing is saved until costing_save
    // runs.
    txt_amt->setText(projectCostText(txt_cost_eff->text(), rows_));
    if (txt_costitem->count() > 0) {
        txt_costitem->setCurrentIndex(0);
        costitem_selected();
    }
    txt_qty->clear();
    txt_utrt->clear();
    rate_.clear();
    txt_costitem->setFocus();
}

void frm_cost_estimation::costitem_delete()
{
    const QTreeWidgetItem* line = selectedLine(lvw_cost);
    if (!line) return;
    // Deletion goes by the description in column 1, so every row holding exactly that text is
    // emptied, not only the selected line.
    const QString description = line->text(1);
    if (confirmDelete(QStringLiteral("cost item '%1'").arg(description))) {
        clearCostRows(rows_, description);
        rowsChanged_ = true;
    }
    // Gaps left by this or earlier deletions are closed up before the list is redrawn.
    closeUpCostRows(rows_);
    costitems_show();
    prompter()->information(
        kAppTitle,
        QStringLiteral("You need to Save project Costing for the changes to take effect"));
}

bool frm_cost_estimation::costing_save()
{
    // Only the cost per day is checked here; each row was checked when it was added.
    const CostCheck check = check_cost_per_day(txt_cost_pd->text());
    if (!check.passed()) {
        prompter()->information(kAppTitle, check.message);
        txt_cost_pd->setFocus();
        return false;
    }
    const Result<bool> found =
        saveCosting(db(), cmb_proj_name->currentText(), txt_cost_pd->text(), rows_);
    if (reportFailure(found.error())) return false;
    if (!*found) {
        prompter()->information(kAppTitle, QStringLiteral("Wrong project Name"));
        return false;
    }
    // Once both marks are cleared, unsavedChanges reports nothing until the next edit.
    txt_cost_pd->setModified(false);
    rowsChanged_ = false;
    tellSaved(QStringLiteral("Costing of '%1' saved.").arg(cmb_proj_name->currentText()));
    return true;
}

// Only the cost per day box and the item rows count as unsaved work.
QStringList frm_cost_estimation::unsavedChanges() const
{
    QStringList unsaved;
    if (txt_cost_pd->isModified()) unsaved << QStringLiteral("the cost per PD");
    if (rowsChanged_) unsaved << QStringLiteral("the cost items");
    return unsaved;
}

void frm_cost_estimation::print_cost_report()
{
    // The report refuses an empty name; the focus then goes to the project list.
    if (!costreport_print(context(), connection(), cmb_proj_name->currentText(), this) &&
        cmb_proj_name->currentText().trimmed().isEmpty())
        cmb_proj_name->setFocus();
}

void frm_cost_estimation::databaseReplaced()
{
    // Another database means every list and figure is read again, as on opening.
    window_open();
}

// The project list follows the register, the effort the project's estimate;
// another user's catalogue or costing of the shown project is read again.
// The chosen item and project stay chosen.
void frm_cost_estimation::storedElsewhere(const DataNews& news)
{
    if (news.topic == DataTopic::Projects) {
        refillProjects();
    } else if (news.topic == DataTopic::UseCases || news.topic == DataTopic::Ratings ||
               news.topic == DataTopic::Summary) {
        followEstimate();
    } else if (news.topic == DataTopic::CostItems) {
        // The chosen item is found again by its exact text; if it is gone, findText gives -1 and
        // no item stays chosen.
        const QString chosen = txt_costitem->currentText();
        txt_costitem->clear();
        costitems_fill();
        txt_costitem->setCurrentIndex(txt_costitem->findText(chosen));
    } else if (news.topic == DataTopic::Costing &&
               news.key.compare(cmb_proj_name->currentText(), Qt::CaseInsensitive) == 0) {
        // Only the shown project's costing is reloaded. This replaces rows_ and drops item edits
        // not yet saved.
        costing_load();
    }
}

void frm_cost_estimation::refillProjects()
{
    const Result<QStringList> names = projects::names(db(), projects::Names::DistinctIgnoringCase);
    if (reportFailure(names.error())) return;
    // When setProjectNames reports that the shown project was kept, or the list is empty, the
    // figures stay as they are.
    if (setProjectNames(cmb_proj_name, *names) || cmb_proj_name->count() == 0) return;
    // The shown project is gone: the first one is shown, as on opening.
    cmb_proj_name->setCurrentIndex(0);
    project_selected();
}

// A new estimate of the shown project: its effort, the cost of effort and the
// project cost follow it; what is being typed stays.
void frm_cost_estimation::followEstimate()
{
    const QString name = cmb_proj_name->currentText();
    if (name.isEmpty()) return;
    if (reportFailure(refreshEstimationSummary(db()).error())) return;
    const Result<std::optional<QString>> effort = summaryEffortText(db(), name);
    // An unchanged effort returns early, so the boxes and anything being typed stay untouched.
    if (reportFailure(effort.error()) || !*effort || **effort == txt_pd->text()) return;
    txt_pd->setText(**effort);
    // Example: at 2500 per day, effort going from 4 to 5 moves the cost of effort from 10000.00 to
    // 12500.00, and the project cost rises by 2500.00.
    effortcost_calc();
}

} // namespace tervox

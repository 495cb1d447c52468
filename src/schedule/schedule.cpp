/*
 * The Schedule a Project window: pick a project, enter analysts, programmers and a start date, and
 * see the eight-phase plan as a list and a Gantt chart. The phase efforts are kept in efforts_ and
 * written to the database as soon as they change. recompute reads the holidays and the stored
 * efforts, lays out plan_ with schedule_phases and hands it to showPlan. Most steps do nothing
 * until select_project has set hasProject_ and projectId_. A P80 plan changes efforts_ only in
 * memory, and a note warns when the efforts no longer total the default split of the shown
 * estimate.
 */
#include "schedule.h"

#include "store/project_directory.h"

#include "common/numbers.h"
#include "evidence/project_evidence.h"
#include "gantt_chart.h"
#include "interchange/exchange_dialogs.h"
#include "interchange/plan_source.h"
#include "phase_table_model.h"
#include "reports/estimation_summary.h"
#include "schedule_export.h"
#include "schedule_store.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/folder_chooser.h"
#include "ui/key_filter.h"
#include "ui/project_list.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

namespace {

// reschedule asks this before the stored split is thrown away.
const QString kRescheduleWarning =
    QStringLiteral("Warning! - This will remove the existing schedule and makes schedule afresh "
                   "- Do you wish to continue?");

} // namespace

Schedule::Schedule(const AppContext& appContext, QWidget* parent) : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Schedule a Project"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Project Schedule"), this);
    tabs_ = new QTabWidget(frame);
    tabs_->setObjectName(QStringLiteral("Schedule"));
    auto* highLevel = new QWidget(tabs_);
    auto* detailed = new QWidget(tabs_);
    tabs_->addTab(highLevel, QStringLiteral("High Level Schedule"));
    tabs_->addTab(detailed, QStringLiteral("Detailed Schedule"));
    buildHighLevelTab(highLevel);
    buildDetailTab(detailed);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(tabs_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    flat_buttons(this);

    connect(tabs_, &QTabWidget::currentChanged, this, &Schedule::tab_changed);
    // Coming back to the window reads the estimate again (it follows every
    // stored change anyway).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // This fires only when focus enters the window from outside it, not when it moves between
        // the window's own widgets.
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old))) refreshEstimate();
    });
    // Fills the project list and shows the first project straight away.
    open_schedule_window();
}

void Schedule::buildHighLevelTab(QWidget* tab)
{
    QGroupBox* select = buildProjectFrame(tab);
    QGroupBox* resources = buildResourceFrame(tab);
    QGroupBox* plan = buildPlanFrame(tab);
    cmd_save_sch =
        makeButton(QStringLiteral("cmd_save_sch"), QStringLiteral("&Save Schedule"), tab);
    auto* top = new QHBoxLayout;
    top->addWidget(select, 1);
    top->addWidget(resources, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(plan, 1);
    layout->addLayout(buttonRow({cmd_save_sch}));
    connectHighLevelTab();
}

QGroupBox* Schedule::buildProjectFrame(QWidget* tab)
{
    QGroupBox* select = makeFrame(QStringLiteral("Frame2"), QStringLiteral("Select Project"), tab);
    cmb_proj_name = makeProjectList(QStringLiteral("cmb_proj_name"), select);
    txt_pd = makeBox(QStringLiteral("txt_pd"), select);
    // The estimate can only be read here; select_project, plan_at_p80 and refreshEstimate write
    // it.
    txt_pd->setEnabled(false);
    auto* selectGrid = new QGridLayout(select);
    selectGrid->addWidget(makeLabel(QStringLiteral("Project Name"), select), 0, 0);
    selectGrid->addWidget(cmb_proj_name, 0, 1);
    selectGrid->addWidget(makeLabel(QStringLiteral("Estimated Effort in Person Days"), select), 1,
                          0);
    selectGrid->addWidget(txt_pd, 1, 1);
    chk_p80 = new QCheckBox(QStringLiteral("&plan at P80"), select);
    chk_p80->setObjectName(QStringLiteral("chk_p80"));
    chk_p80->setToolTip(QStringLiteral("Schedule the effort that 80 % of such projects stay "
                                       "within, instead of the estimate"));
    selectGrid->addWidget(chk_p80, 2, 1);
    return select;
}

QGroupBox* Schedule::buildResourceFrame(QWidget* tab)
{
    QGroupBox* resources =
        makeFrame(QStringLiteral("Frame3"), QStringLiteral("Project Resources"), tab);
    // Typed boxes whose keys connectHighLevelTab limits to digits and backspace.
    txt_analysts = makeBox(QStringLiteral("txt_analysts"), resources, BoxUse::Typed, 2);
    txt_pgmrs = makeBox(QStringLiteral("txt_pgmrs"), resources, BoxUse::Typed, 2);
    dt_prj_stdt = makeDatePicker(QStringLiteral("dt_prj_stdt"), today(), resources);
    auto* resourceGrid = new QGridLayout(resources);
    resourceGrid->addWidget(makeLabel(QStringLiteral("Analysts"), resources), 0, 0);
    resourceGrid->addWidget(txt_analysts, 0, 1);
    resourceGrid->addWidget(makeLabel(QStringLiteral("Programmers"), resources), 0, 2);
    resourceGrid->addWidget(txt_pgmrs, 0, 3);
    resourceGrid->addWidget(makeLabel(QStringLiteral("Project Start Date"), resources), 1, 0);
    resourceGrid->addWidget(dt_prj_stdt, 1, 1, 1, 3);
    return resources;
}

QGroupBox* Schedule::buildPlanFrame(QWidget* tab)
{
    QGroupBox* plan = makeFrame(QStringLiteral("Frame4"), QStringLiteral("Schedule"), tab);
    txt_phase = makeBox(QStringLiteral("txt_phase"), plan);
    txt_ph_pd = makeBox(QStringLiteral("txt_ph_pd"), plan, BoxUse::Typed, 5);
    cmd_sch_edt = makeSymbolButton(Symbol::SaveAdd, QStringLiteral("cmd_sch_edt"), QString(), plan);
    txt_tot_sch_pd = makeBox(QStringLiteral("txt_tot_sch_pd"), plan);
    cmd_resch = makeButton(QStringLiteral("cmd_resch"), QStringLiteral("R&e-Schedule"), plan);
    // Hidden until showSplitNote finds that the efforts have moved off the estimate.
    lbl_split_note = makeLabel(QString(), plan, true, true);
    lbl_split_note->setObjectName(QStringLiteral("lbl_split_note"));
    lbl_split_note->hide();
    // An empty model, so the list starts without rows; showPlan fills them in.
    lvw_sched = makeReportList(QStringLiteral("lvw_sched"), PhaseTableModel(), plan);
    fitColumnsToContents(lvw_sched);
    gantt = new GanttChart(plan);
    gantt->setObjectName(QStringLiteral("gantt"));
    auto* split = new QSplitter(Qt::Vertical, plan);
    split->addWidget(lvw_sched);
    split->addWidget(gantt);
    // Neither the list nor the chart can be dragged down to nothing.
    split->setChildrenCollapsible(false);

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(makeLabel(QStringLiteral("Software DevelopmentPhase"), plan));
    editRow->addWidget(txt_phase, 2);
    editRow->addWidget(makeLabel(QStringLiteral("Effort in Person Days"), plan));
    editRow->addWidget(txt_ph_pd);
    editRow->addWidget(cmd_sch_edt);
    editRow->addSpacing(20);
    editRow->addWidget(makeLabel(QStringLiteral("Total Scheduled PD "), plan));
    editRow->addWidget(txt_tot_sch_pd);
    editRow->addWidget(lbl_split_note);
    editRow->addWidget(cmd_resch);
    auto* planLayout = new QVBoxLayout(plan);
    planLayout->addLayout(editRow);
    planLayout->addWidget(split, 1);
    return plan;
}

void Schedule::connectHighLevelTab()
{
    // activated fires only on a user's pick, so code that changes the index calls select_project
    // itself.
    connect(cmb_proj_name, &QComboBox::activated, this, &Schedule::select_project);
    for (QLineEdit* field : {txt_analysts, txt_pgmrs}) {
        installKeyFilter(field,
                         [](char16_t code, const QString&) { return accept_resource_key(code); });
        selectAllOnFocus(field);
        // Leaving a resource box re-plans, so the plan follows the typed staff counts without a
        // button.
        onFocusOut(field, [this] { recompute(); });
    }
    // The start date re-plans the same way when the picker loses focus.
    onFocusOut(dt_prj_stdt, [this] { recompute(); });
    selectAllOnFocus(txt_ph_pd);
    connect(cmd_sch_edt, &QPushButton::clicked, this, &Schedule::edit_phase_effort);
    connect(chk_p80, &QCheckBox::toggled, this, &Schedule::plan_at_p80);
    connect(cmd_resch, &QPushButton::clicked, this, &Schedule::reschedule);
    connect(cmd_save_sch, &QPushButton::clicked, this, &Schedule::save_schedule);
    // Enter saves the schedule; in the phase fields it applies the phase's effort.
    enterPressesDefault(cmd_save_sch);
    defaultWhileFocused(this, cmd_sch_edt, {txt_phase, txt_ph_pd});
    // A double click copies the phase's name and effort into the edit boxes.
    connect(lvw_sched, &QTreeWidget::itemDoubleClicked, this, &Schedule::pick_phase);
}

// ---- High Level Schedule ----

void Schedule::open_schedule_window()
{
    openConnection();
    hasProject_ = false;
    const Result<QStringList> names = projects::names(db(), projects::Names::Distinct);
    // The list is filled, empty on a failed read, before the failure is reported.
    setProjectNames(cmb_proj_name, names.valueOr({}));
    if (!names) return (void)reportFailure(names.error());
    tabs_->setCurrentIndex(0);
    if (cmb_proj_name->count() == 0) return; // no project: an empty window
    cmb_proj_name->setCurrentIndex(0);
    select_project();
}

void Schedule::select_project()
{
    // Each project starts on its estimate; P80 is chosen anew.
    const QSignalBlocker block(chk_p80);
    // Blocked so that unchecking here does not run plan_at_p80, which would call select_project
    // again.
    chk_p80->setChecked(false);
    // The project's current estimate: the summary takes in what changed.
    reportFailure(refreshEstimationSummary(db()).error());
    const Result<std::optional<projects::Project>> found =
        projects::byName(db(), cmb_proj_name->currentText());
    if (!found) return (void)reportFailure(found.error());
    // An unknown name returns with the previous project still current.
    if (!*found) return;
    const projects::Project& project = **found;
    // Set before the stored schedule is read, because reset_schedule stores through projectId_ and
    // only when hasProject_ is true.
    projectId_ = project.id;
    hasProject_ = true;
    // This must be shown before the split below, because reset_schedule splits the text of this
    // box.
    txt_pd->setText(estimatedEffortText(project.estime));

    const Result<std::optional<StoredSchedule>> read = loadSchedule(db(), projectId_);
    if (!read) return (void)reportFailure(read.error());
    const std::optional<StoredSchedule>& stored = *read;
    // A project with no stored schedule gets the default split of the estimate just shown, and it
    // is stored at once.
    if (!stored) {
        // The resources and start date stay as the last project left them.
        reset_schedule();
    } else {
        txt_analysts->setText(textOf(stored->analysts));
        txt_pgmrs->setText(textOf(stored->programmers));
        efforts_ = stored->efforts;
        // An invalid stored start date falls back to today.
        dt_prj_stdt->setDate(stored->startDate.isValid() ? stored->startDate : today());
    }
    // The shown start and the cleared modified flags are the baseline that resourcesTyped compares
    // against, so a freshly loaded project has nothing unsaved.
    shownStart_ = dt_prj_stdt->date();
    txt_analysts->setModified(false);
    txt_pgmrs->setModified(false);
    recompute();
}

void Schedule::reset_schedule()
{
    // The split follows whatever the estimate box shows, which is the P80 figure while P80 is
    // checked.
    efforts_ = default_efforts(valueOf(txt_pd->text()));
    // Stored before recompute, which replaces efforts_ with the stored efforts unless P80 is
    // checked.
    store_efforts();
    recompute();
}

void Schedule::store_efforts()
{
    if (!hasProject_) return;
    if (const Result<> stored = storeEfforts(db(), projectId_, efforts_); !stored)
        reportFailure(stored.error());
}

void Schedule::recompute()
{
    if (!hasProject_) return;
    // The holidays are read again on each pass, so a change made in another window shows at the
    // next recompute.
    const Result<HolidaySet> loaded = loadHolidays(db());
    if (!loaded) return (void)reportFailure(loaded.error());
    const HolidaySet& holidays = *loaded;
    // The plan is laid out from the efforts as stored, so what the list, the
    // chart and the next step show is what the project keeps.
    const Result<std::optional<StoredSchedule>> read = loadSchedule(db(), projectId_);
    if (!read) return (void)reportFailure(read.error());
    const std::optional<StoredSchedule>& stored = *read;
    // A plan at P80 is stored nowhere until saved: it keeps its own efforts.
    if (stored && !chk_p80->isChecked()) efforts_ = stored->efforts;
    // A staff count of 0 leaves each of that staff's phases as long as its effort.
    plan_ = schedule_phases(efforts_, valueOf(txt_analysts->text()), valueOf(txt_pgmrs->text()),
                            dt_prj_stdt->date(), holidays);
    // Lets showSplitNote stay quiet until a first plan exists.
    computed_ = true;
    showPlan(holidays);
}

void Schedule::showPlan(const HolidaySet& holidays)
{
    PhaseTableModel phases;
    phases.setPlan(plan_);
    fillReportList(lvw_sched, phases);
    // The total comes from the efforts, not from the estimate box.
    txt_tot_sch_pd->setText(textOf(total_scheduled_pd(efforts_)));
    // The false flag tells the chart that it has a plan to draw.
    gantt->setData({plan_, holidays, today(), false});
    showSplitNote();
}

void Schedule::refreshEstimate()
{
    if (!hasProject_) return;
    if (reportFailure(refreshEstimationSummary(db()).error())) return;
    const Result<std::optional<projects::Project>> project =
        projects::byName(db(), cmb_proj_name->currentText());
    // Nothing changes unless the named project is still the one shown.
    if (!project || !*project || (*project)->id != projectId_) return;
    if (chk_p80->isChecked()) return; // the P80 plan stays as chosen
    txt_pd->setText(estimatedEffortText((*project)->estime));
    // Only the note is refreshed; the plan keeps its split until Re-Schedule.
    showSplitNote();
}

void Schedule::showSplitNote()
{
    const double estimate = valueOf(txt_pd->text());
    // Example: efforts split from 100 total 113; when the estimate becomes 120 its default split
    // totals 133, so the note shows.
    const bool follows = !computed_ || splitFollowsEstimate(efforts_, estimate);
    lbl_split_note->setText(
        follows ? QString()
                : QStringLiteral("The estimate is now %1 PD: Re-Schedule to split it afresh")
                      .arg(txt_pd->text()));
    lbl_split_note->setVisible(!follows);
    QFont f = cmd_resch->font();
    // The Re-Schedule button turns bold while the note shows.
    f.setBold(!follows);
    cmd_resch->setFont(f);
}

void Schedule::pick_phase()
{
    // Columns 1 and 2 of the current line are the phase name and its effort.
    QTreeWidgetItem* item = lvw_sched->currentItem();
    if (!item) return;
    txt_phase->setText(item->text(1));
    txt_ph_pd->setText(item->text(2));
}

void Schedule::edit_phase_effort()
{
    const QString phase = txt_phase->text().trimmed();
    // An empty phase box does nothing and says nothing.
    if (phase.isEmpty()) return;
    if (txt_ph_pd->text().trimmed().isEmpty()) {
        prompter()->information(kAppTitle, QStringLiteral("Effort in Person Days box is empty!!"));
        return;
    }
    for (int i = 0; i < kPhaseCount; ++i)
        if (kPhaseNames[i] == phase) efforts_[i] = static_cast<float>(valueOf(txt_ph_pd->text()));
    store_efforts();
    recompute();
    tellSaved(QStringLiteral("%1: %2 person days saved.").arg(phase, txt_ph_pd->text().trimmed()));
    // Clearing both boxes makes phaseEditTyped false again, which is how saveUnsaved sees that the
    // edit went through.
    txt_phase->clear();
    txt_ph_pd->clear();
}

bool Schedule::save_schedule()
{
    if (!hasProject_) return false;
    ScheduleToSave s;
    s.startDate = dt_prj_stdt->date();
    s.efforts = efforts_;
    s.analysts = valueOf(txt_analysts->text());
    s.programmers = valueOf(txt_pgmrs->text());
    // The total is saved as the text the box shows.
    s.totalText = txt_tot_sch_pd->text();
    if (const Result<bool> saved = saveSchedule(db(), projectId_, s); !saved) {
        reportFailure(saved.error());
        return false;
    }
    // The saved values become the new baseline for resourcesTyped.
    shownStart_ = s.startDate;
    txt_analysts->setModified(false);
    txt_pgmrs->setModified(false);
    tellSaved(QStringLiteral("Schedule of '%1' saved.").arg(cmb_proj_name->currentText()));
    return true;
}

bool Schedule::phaseEditTyped() const
{
    // isModified counts only typing, and setText clears it, so a phase copied in by pick_phase
    // alone is no unsaved edit.
    return !txt_phase->text().trimmed().isEmpty() && txt_ph_pd->isModified() &&
           !txt_ph_pd->text().trimmed().isEmpty();
}

bool Schedule::resourcesTyped() const
{
    // Comparing against shownStart_ catches a date picked but never saved, because the picker has
    // no modified flag.
    return txt_analysts->isModified() || txt_pgmrs->isModified() ||
           dt_prj_stdt->date() != shownStart_;
}

QStringList Schedule::unsavedChanges() const
{
    if (!hasProject_) return {};
    QStringList unsaved;
    if (phaseEditTyped())
        unsaved << QStringLiteral("the effort of %1").arg(txt_phase->text().trimmed());
    if (resourcesTyped()) unsaved << QStringLiteral("the schedule");
    return unsaved;
}

bool Schedule::saveUnsaved()
{
    if (phaseEditTyped()) {
        edit_phase_effort();
        if (phaseEditTyped()) return false; // refused, and said why
    }
    // The schedule is saved only when resources differ from the baseline; otherwise nothing would
    // be lost.
    return !resourcesTyped() || save_schedule();
}

void Schedule::reschedule()
{
    if (!hasProject_) return;
    // Cancelling keeps the current split.
    if (!prompter()->okCancel(kAppTitle, kRescheduleWarning)) return;
    reset_schedule();
    recompute();
}

void Schedule::plan_at_p80()
{
    if (!hasProject_) return;
    // Unchecking reloads the project, which restores its stored efforts and its estimate.
    if (!chk_p80->isChecked()) return select_project();
    const Result<std::optional<evidence::ProjectEvidence>> read =
        evidence::readProjectEvidence(db(), cmb_proj_name->currentText());
    if (!read) return (void)reportFailure(read.error());
    if (!*read || !(*read)->range) {
        // Blocked so that unchecking here does not run plan_at_p80 again and reload the project.
        const QSignalBlocker block(chk_p80);
        chk_p80->setChecked(false);
        prompter()->information(
            kAppTitle, QStringLiteral("This project has no effort range: it needs adjusted use "
                                      "case points and a productivity."));
        return;
    }
    // The P80 figure is rounded half to even to two places before it is shown.
    txt_pd->setText(textOf(roundHalfEven((*read)->range->p80, 2)));
    // The split is made from the shown text, so the rounded figure is what gets divided; recompute
    // then keeps these efforts because P80 is checked.
    efforts_ = default_efforts(valueOf(txt_pd->text()));
    recompute();
}

bool Schedule::accept_resource_key(char16_t code)
{
    // 8 is backspace; any key other than a digit is refused.
    return code == 8 || (code >= u'0' && code <= u'9');
}

// After a restore the projects may have changed: show the list afresh.
void Schedule::databaseReplaced()
{
    open_schedule_window();
}

// The project list follows the register; the shown plan follows another
// window's or user's stored split, the holidays and the project's estimate.
void Schedule::storedElsewhere(const DataNews& news)
{
    // News about projects refills the list and reloads nothing else.
    if (news.topic == DataTopic::Projects) return refillProjects();
    if (!hasProject_) return;
    // Holiday news and this project's own stored schedule re-plan; other projects' schedules are
    // ignored.
    if (news.topic == DataTopic::Holidays ||
        (news.topic == DataTopic::Schedule && news.key == projectId_))
        recompute();
    else if (news.topic == DataTopic::Summary || news.topic == DataTopic::UseCases ||
             news.topic == DataTopic::Ratings)
        refreshEstimate();
}

void Schedule::refillProjects()
{
    const Result<QStringList> names = projects::names(db(), projects::Names::Distinct);
    if (reportFailure(names.error())) return;
    // A true result leaves the shown project and its plan as they are.
    if (setProjectNames(cmb_proj_name, *names)) return;
    // The shown project is gone: the first one is shown, as on opening.
    hasProject_ = false;
    // With no project left the last plan stays on screen, but hasProject_ being false stops every
    // step that stores.
    if (cmb_proj_name->count() == 0) return;
    cmb_proj_name->setCurrentIndex(0);
    select_project();
}

} // namespace tervox

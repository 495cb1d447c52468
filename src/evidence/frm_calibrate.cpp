/*
 * Shows the calibration of productivity against completed projects and imported history, and one
 * project's view of its estimate. refresh reads the hours of a person day, the project and type
 * lists, then showCalibration reads the observations of the chosen type and fits them, keeping
 * them in observations_ and calibration_. showRelativeErrors lists each observation with its error
 * under the method chosen in the methods list and feeds the scatter plot; showProject fills the
 * project tab from the project's evidence. Import, delete and apply write through the evidence
 * logic and then refresh or reshow, and storedElsewhere refreshes everything when projects, use
 * cases, ratings, weights, evidence or settings change elsewhere.
 */
#include "frm_calibrate.h"

#include "store/project_directory.h"

#include "chart_widgets.h"
#include "choice_lists.h"
#include "common/numbers.h"
#include "estimation/usecase_store.h"
#include "evidence_store.h"
#include "history_import.h"
#include "project_evidence.h"
#include "reports/evidence_report.h"
#include "reports/report_preview.h"
#include "store/database_events.h"
#include "ui/widgets.h"
#include "units.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

namespace {

// Index 0 of the type list; showCalibration treats that index as no type filter.
const QString kAllTypes = QStringLiteral("(all types)");

// Turns a share into a percentage with one decimal, for example 0.253 into "25.3 %".
QString percent(double share)
{
    return formatFixed(share * 100, 1) + QStringLiteral(" %");
}

// A wrapping label whose text can be selected with the mouse, for the lines of figures.
QLabel* textLine(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

frm_calibrate::frm_calibrate(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Calibrate Productivity"));

    QLayout* top = buildTopRow();
    tab_evidence = new QTabWidget(this);
    tab_evidence->setObjectName(QStringLiteral("tab_evidence"));
    tab_evidence->addTab(buildCalibrationTab(), QStringLiteral("Calibration"));
    tab_evidence->addTab(buildProjectTab(), QStringLiteral("Project"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tab_evidence, 1);

    connectControls();
    flat_buttons(this);

    openConnection();
    refresh();
}

// The project, and the buttons that act on it.
QLayout* frm_calibrate::buildTopRow()
{
    cmb_project = makeChoiceList(QStringLiteral("cmb_project"), 32, this);
    cmd_apply = makeButton(
        QStringLiteral("cmd_apply"), QStringLiteral("&Apply to project"), this,
        QStringLiteral("Put the chosen method's productivity into the project's summary"));
    cmd_report = makeButton(QStringLiteral("cmd_report"), QStringLiteral("&Evidence Report"), this);
    cmd_refresh = makeButton(QStringLiteral("cmd_refresh"), QStringLiteral("Refre&sh"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(QStringLiteral("Project Name"), this, true));
    top->addWidget(cmb_project);
    top->addWidget(cmd_apply);
    top->addWidget(cmd_report);
    top->addStretch();
    top->addWidget(cmd_refresh);
    return top;
}

// The calibration tab: type, projects, methods, scatter plot.
QWidget* frm_calibrate::buildCalibrationTab()
{
    auto* calibration = new QWidget;
    cmb_type = makeChoiceList(QStringLiteral("cmb_type"), 20, calibration);
    lbl_count = textLine(QStringLiteral("lbl_count"), calibration);
    cmd_import =
        makeButton(QStringLiteral("cmd_import"), QStringLiteral("&Import History..."), calibration);
    cmd_delete = makeButton(QStringLiteral("cmd_delete"), QStringLiteral("&Delete History Row"),
                            calibration);
    auto* filter = new QHBoxLayout;
    filter->addWidget(makeLabel(QStringLiteral("Project Type"), calibration, true));
    filter->addWidget(cmb_type);
    filter->addWidget(lbl_count, 1);
    filter->addWidget(cmd_import);
    filter->addWidget(cmd_delete);

    lvw_projects = makeReportList(QStringLiteral("lvw_projects"),
                                  {QStringLiteral("Sl. NO"), QStringLiteral("Project"),
                                   QStringLiteral("Type"), QStringLiteral("Source"),
                                   QStringLiteral("AUCP"), QStringLiteral("Actual PD"),
                                   QStringLiteral("AUCP/PD"), QStringLiteral("Relative Error")},
                                  calibration);
    lvw_methods = makeReportList(QStringLiteral("lvw_methods"),
                                 {QStringLiteral("Method"), QStringLiteral("Productivity"),
                                  QStringLiteral("MMRE"), QStringLiteral("PRED(25)"),
                                  QStringLiteral("Leave-One-Out MMRE")},
                                 calibration);
    // Limits the methods list to about six text lines plus 12 pixels, enough for the header and
    // the method rows while the projects list above takes the rest.
    lvw_methods->setMaximumHeight(lvw_methods->fontMetrics().height() * 6 + 12);
    lbl_interval = textLine(QStringLiteral("lbl_interval"), calibration);
    pic_scatter = new ScatterPlot(calibration);
    pic_scatter->setObjectName(QStringLiteral("pic_scatter"));

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(lvw_projects, 1);
    leftLayout->addWidget(makeLabel(QStringLiteral("Methods"), left, true));
    leftLayout->addWidget(lvw_methods);
    leftLayout->addWidget(lbl_interval);
    auto* split = new QSplitter(Qt::Horizontal, calibration);
    split->addWidget(left);
    split->addWidget(pic_scatter);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* calibrationLayout = new QVBoxLayout(calibration);
    calibrationLayout->addLayout(filter);
    calibrationLayout->addWidget(split, 1);
    return calibration;
}

// The project tab: figures, suggestion, range and the tornado.
QWidget* frm_calibrate::buildProjectTab()
{
    auto* project = new QWidget;
    lbl_figures = textLine(QStringLiteral("lbl_figures"), project);
    lbl_suggestion = textLine(QStringLiteral("lbl_suggestion"), project);
    lbl_range = textLine(QStringLiteral("lbl_range"), project);
    pic_tornado = new TornadoChart(project);
    pic_tornado->setObjectName(QStringLiteral("pic_tornado"));
    auto* projectLayout = new QGridLayout(project);
    const QList<QPair<QString, QLabel*>> lines = {{QStringLiteral("Estimate"), lbl_figures},
                                                  {QStringLiteral("Suggestion"), lbl_suggestion},
                                                  {QStringLiteral("Range"), lbl_range}};
    for (int r = 0; r < lines.size(); ++r) {
        projectLayout->addWidget(makeLabel(lines[r].first, project, true), r, 0, Qt::AlignTop);
        projectLayout->addWidget(lines[r].second, r, 1);
    }
    projectLayout->addWidget(
        makeLabel(QStringLiteral("Sensitivity of the effort to each rating"), project, true), 3, 0,
        1, 2);
    projectLayout->addWidget(pic_tornado, 4, 0, 1, 2);
    projectLayout->setRowStretch(5, 1);
    projectLayout->setColumnStretch(1, 1);
    return project;
}

void frm_calibrate::connectControls()
{
    connect(cmb_type, &QComboBox::currentIndexChanged, this, [this] { showCalibration(); });
    connect(cmb_project, &QComboBox::currentIndexChanged, this, [this] { showProject(); });
    connect(lvw_methods, &QTreeWidget::currentItemChanged, this, [this] { showRelativeErrors(); });
    connect(cmd_import, &QPushButton::clicked, this, &frm_calibrate::import_history);
    connect(cmd_delete, &QPushButton::clicked, this, &frm_calibrate::delete_history);
    connect(cmd_apply, &QPushButton::clicked, this, &frm_calibrate::apply_to_project);
    connect(cmd_report, &QPushButton::clicked, this, &frm_calibrate::show_report);
    connect(cmd_refresh, &QPushButton::clicked, this, &frm_calibrate::refresh);
}

evidence::Method frm_calibrate::chosenMethod() const
{
    QTreeWidgetItem* item = lvw_methods->currentItem();
    // With no current item row 1 is used, and any row outside 0 to 2 also falls back to row 1.
    const int row = item ? lvw_methods->indexOfTopLevelItem(item) : 1;
    return evidence::kMethods[row >= 0 && row < 3 ? row : 1];
}

void frm_calibrate::refresh()
{
    const Result<double> hours = evidence::hoursPerDay(db());
    if (!storeOk(hours.error())) return;
    // hours_ is set before the lists are filled because showCalibration uses it to show
    // productivities in both units.
    hours_ = *hours;
    fillProjects();
    // Types are refilled before showCalibration so that the filter it reads only offers types that
    // still occur.
    fillTypes();
    showCalibration();
    showProject();
}

void frm_calibrate::fillProjects()
{
    const Result<QStringList> names = projects::names(db(), projects::Names::AsRegistered);
    if (!storeOk(names.error())) return;
    refillKeepingChoice(cmb_project, *names);
}

void frm_calibrate::fillTypes()
{
    // Reads every observation, unfiltered, only to collect the project types.
    const Result<QList<evidence::Observation>> all = evidence::readObservations(db(), QString());
    if (!storeOk(all.error())) return;
    QStringList types;
    for (const evidence::Observation& o : *all) {
        const QString t = o.type.trimmed();
        // Blank types are skipped, and a type already listed under another letter case is dropped,
        // so the first spelling met is the one shown.
        bool known = t.isEmpty();
        for (const QString& k : types)
            known = known || k.compare(t, Qt::CaseInsensitive) == 0;
        if (!known) types << t;
    }
    types.sort(Qt::CaseInsensitive);
    refillKeepingChoice(cmb_type, QStringList{kAllTypes} + types);
}

void frm_calibrate::showCalibration()
{
    // An empty type asks readObservations for all types.
    const QString type = cmb_type->currentIndex() > 0 ? cmb_type->currentText() : QString();
    const Result<QList<evidence::Observation>> read = evidence::readObservations(db(), type);
    if (!storeOk(read.error())) return;
    observations_ = *read;
    calibration_ = evidence::calibrate(observations_);
    // The chosen method row is saved before the list is cleared so that the same method is chosen
    // again after the refit; row 1 is used when none was chosen.
    const int methodRow = lvw_methods->currentItem()
                              ? lvw_methods->indexOfTopLevelItem(lvw_methods->currentItem())
                              : 1;
    lvw_methods->clear();
    if (!calibration_) {
        lbl_count->setText(QStringLiteral("No completed projects yet: enter the actual effort of "
                                          "finished projects or import a history."));
        lbl_interval->clear();
    } else {
        const evidence::Calibration& c = *calibration_;
        // For one project and 8 hours this reads "1 completed project, 8 hours a person day".
        lbl_count->setText(
            QStringLiteral("%1 completed %2, %3 hours a person day")
                .arg(c.n)
                .arg(c.n == 1 ? QStringLiteral("project") : QStringLiteral("projects"),
                     textOf(hours_)));
        for (evidence::Method m : evidence::kMethods) {
            const evidence::MethodFit& f = c.fit(m);
            new QTreeWidgetItem(
                lvw_methods,
                {evidence::methodName(m), evidence::bothUnits(f.productivity, hours_),
                 formatFixed(f.accuracy.mmre, 3), percent(f.accuracy.pred25),
                 f.accuracy.looMmre ? formatFixed(*f.accuracy.looMmre, 3) : QStringLiteral("-")});
        }
        lbl_interval->setText(evidence::interval95Text(c.productivityLow95, c.productivityHigh95));
        // If the saved row is beyond the rebuilt list, topLevelItem returns null and no method is
        // chosen, so chosenMethod falls back to row 1.
        lvw_methods->setCurrentItem(lvw_methods->topLevelItem(methodRow >= 0 ? methodRow : 1));
        lvw_methods->header()->resizeSections(QHeaderView::ResizeToContents);
    }
    showRelativeErrors();
}

void frm_calibrate::showRelativeErrors()
{
    lvw_projects->clear();
    // The chosen method's productivity; 0 while there is no calibration.
    const double p = calibration_ ? calibration_->fit(chosenMethod()).productivity : 0;
    int number = 0;
    // One row per observation in the same order as observations_, so a row's index is its
    // observation's index; delete_history relies on this.
    for (const evidence::Observation& o : observations_) {
        new QTreeWidgetItem(
            lvw_projects, {QString::number(++number), o.name, o.type,
                           o.history ? QStringLiteral("History") : QStringLiteral("This database"),
                           textOf(o.aucp), textOf(roundHalfEven(o.days, 2)),
                           evidence::productivityBoxText(o.aucp / o.days),
                           p > 0 ? percent(evidence::relativeError(o, p)) : QString()});
    }
    lvw_projects->header()->resizeSections(QHeaderView::ResizeToContents);
    evidence::ScatterData data;
    data.observations = observations_;
    // The reciprocal is person days per AUCP; for a productivity of 0.5 it is 2. Without a
    // calibration k keeps its default.
    if (p > 0) data.k = 1 / p;
    pic_scatter->setData(data);
    // Apply needs both a fit and a chosen project; showProject sets the same state because either
    // of the two can change.
    cmd_apply->setEnabled(calibration_.has_value() && cmb_project->currentIndex() >= 0);
}

void frm_calibrate::showProject()
{
    cmd_apply->setEnabled(calibration_.has_value() && cmb_project->currentIndex() >= 0);
    cmd_report->setEnabled(cmb_project->currentIndex() >= 0);
    // Everything on the project tab is cleared first so that a failed read or a missing project
    // leaves no figures of the previous project.
    lbl_figures->clear();
    lbl_suggestion->clear();
    lbl_range->clear();
    pic_tornado->setData(std::nullopt);
    if (cmb_project->currentIndex() < 0) return;
    const Result<std::optional<evidence::ProjectEvidence>> read =
        evidence::readProjectEvidence(db(), cmb_project->currentText());
    if (!storeOk(read.error()) || !*read) return;
    const evidence::ProjectEvidence& e = **read;
    const ucp::Figures& f = e.inputs.figures;
    // The AUCP and productivity are text as the summary holds them; the effort is shown as "none"
    // when the project has no productivity.
    lbl_figures->setText(QStringLiteral("AUCP %1, productivity %2 AUCP/PD, effort %3")
                             .arg(f.aucp, e.inputs.sheet.productivity,
                                  f.effort ? *f.effort + QStringLiteral(" person days")
                                           : QStringLiteral("none (no productivity)")));
    QString apply;
    lbl_suggestion->setText(
        evidence::sheetSuggestionLine(e.suggestion, e.calibration, e.hoursPerDay, &apply));
    lbl_range->setText(e.range ? evidence::rangeLine(*e.range)
                               : QStringLiteral("No range without adjusted use case points and a "
                                                "productivity."));
    pic_tornado->setData(e.sensitivity);
}

void frm_calibrate::import_history()
{
    const QString file =
        prompter()->chooseOpenFile(QStringLiteral("Import History"), context().dataDir,
                                   QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    if (file.isEmpty()) return;
    const evidence::ImportOutcome outcome = evidence::importHistoryFile(db(), file);
    // A failed import shows its message with plain, and the windows are only refreshed when
    // something was stored.
    if (outcome.ok)
        prompter()->information(kAppTitle, outcome.message);
    else
        prompter()->plain(kAppTitle, outcome.message);
    if (outcome.ok) refresh();
}

void frm_calibrate::delete_history()
{
    QTreeWidgetItem* item = lvw_projects->currentItem();
    const int row = item ? lvw_projects->indexOfTopLevelItem(item) : -1;
    // Only rows of the imported history can be deleted here; the projects of this database get
    // their actuals removed in the Actual Effort window.
    if (row < 0 || row >= observations_.size() || !observations_.at(row).history) {
        prompter()->information(kAppTitle, QStringLiteral("Choose a row of the imported history."));
        return;
    }
    const QString name = observations_.at(row).name;
    if (!confirmDelete(QStringLiteral("history project '%1'").arg(name))) return;
    // deleteHistory matches the name by its key, so it removes the stored row whatever its letter
    // case.
    if (!storeOk(evidence::deleteHistory(db(), name).error())) return;
    refresh();
}

void frm_calibrate::apply_to_project()
{
    if (!calibration_ || cmb_project->currentIndex() < 0) return;
    const evidence::Method method = chosenMethod();
    // The productivity is turned into box text before asking, so the figure shown in the question
    // is the one stored.
    const QString productivity =
        evidence::productivityBoxText(calibration_->fit(method).productivity);
    const QString project = cmb_project->currentText();
    if (!prompter()->okCancel(kAppTitle,
                              QStringLiteral("Apply the productivity %1 AUCP/PD (%2) to %3?")
                                  .arg(productivity, evidence::methodName(method), project)))
        return;
    const Result<evidence::AppliedProductivity> applied =
        evidence::applyProductivity(db(), project, productivity);
    // When the project was not found, for example removed meanwhile, the window stops without a
    // message.
    if (!storeOk(applied.error()) || !applied->found) return;
    // A non-empty problem means the productivity was not applied; it is shown and the project tab
    // stays as it was.
    if (!applied->problem.isEmpty()) {
        prompter()->information(QStringLiteral("Information"), applied->problem);
        return;
    }
    const estimation::Recount& recount = applied->recount;
    prompter()->information(
        kAppTitle, QStringLiteral("%1 now has the productivity %2 AUCP/PD and an effort of %3 "
                                  "person days.")
                       .arg(project, recount.productivity,
                            recount.figures.effort.value_or(QStringLiteral("0"))));
    // Only the project tab is reshown; the calibration itself does not depend on the project's
    // summary.
    showProject();
}

void frm_calibrate::show_report()
{
    if (cmb_project->currentIndex() < 0) return;
    Result<std::optional<report::ReportJob>> job =
        report::evidenceReportJob(db(), cmb_project->currentText());
    if (!storeOk(job.error()) || !*job) return;
    showReportPreview(context(), std::move(**job), this);
}

void frm_calibrate::databaseReplaced()
{
    refresh();
}

// Everything the window shows follows what others store: the projects, their
// use cases and ratings, the actual efforts and history, and the hours of a
// person day.
void frm_calibrate::storedElsewhere(const DataNews& news)
{
    // Each of these topics can change the observations, the types, the hours or the project tab,
    // so the whole window is refreshed; other topics are ignored.
    switch (news.topic) {
    case DataTopic::Projects:
    case DataTopic::UseCases:
    case DataTopic::Ratings:
    case DataTopic::Weights:
    case DataTopic::Evidence:
    case DataTopic::Settings:
        refresh();
        break;
    default:
        break;
    }
}

} // namespace tervox

/*
 * Builds the report generation window and runs its two paths. With the first technique entry, the
 * summary of all projects, Generate starts a SummaryRebuildTask that fills the progress bar while
 * the window stays open. The task's finished signal reaches summary_rebuilt, which refreshes the
 * summary, reopens the connection and previews the all-projects report with the organisation's
 * name. With the use case points entry, the user chooses a project and a report type, and the
 * summary or detailed report is built at once and previewed. Database news keeps the project list
 * and the organisation name current.
 */
#include "frm_report.h"

#include "estimation_summary.h"
#include "report_data.h"
#include "report_preview.h"
#include "store/database_events.h"
#include "store/organisation.h"
#include "store/project_directory.h"
#include "summary_rebuild_task.h"
#include "ui/default_button.h"
#include "ui/project_list.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervox {

namespace {

// Entry 0 of the technique list. The code tests the index, not this text, to choose the
// all-projects path.
const QString kAllProjects = QStringLiteral("Summery Of All Projects");
// Entry 1. Its text is passed as the technique to the project list and the report queries.
const QString kUseCasePoints = QStringLiteral("Use Case Points");
const QString kSummaryReport = QStringLiteral("Summary Report");
// Compared with the text of the report type list to pick the detailed report; any other text gives
// the summary.
const QString kDetailedReport = QStringLiteral("Detailed Report");
const QString kInformation = QStringLiteral("Information");

// Captions are centred, in bold Verdana 9, with the kOrange style sheet.
QLabel* captionLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Verdana"), 9);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QString::fromLatin1(kOrange));
    return label;
}

// The window's buttons are in bold Verdana of their own sizes.
QPushButton* button(const QString& name, const QString& text, double points, QWidget* parent)
{
    QPushButton* b = makeButton(name, text, parent);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(true);
    b->setFont(font);
    return b;
}

} // namespace

Frm_Report::Frm_Report(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Report Generation"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Label3 = captionLabel(QStringLiteral("Label3"), QStringLiteral("Technique"), frame);
    cmb_projTech = makeDropDown(QStringLiteral("cmb_projTech"), frame);
    Label4 = captionLabel(QStringLiteral("Label4"), QStringLiteral("Project Name Details"), frame);
    cmb_projName = makeDropDown(QStringLiteral("cmb_projName"), frame);
    Label5 = captionLabel(QStringLiteral("Label5"), QStringLiteral("Report Type"), frame);
    cmb_ProjIndividualName = makeDropDown(QStringLiteral("cmb_ProjIndividualName"), frame);
    cmdOk = button(QStringLiteral("cmdOk"), QStringLiteral("&Generate"), 9.75, frame);
    enterPressesDefault(cmdOk); // Enter generates from every field
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&Close"), 8.25, frame);

    auto* fields = new QVBoxLayout(frame);
    for (QWidget* w :
         {static_cast<QWidget*>(Label3), static_cast<QWidget*>(cmb_projTech),
          static_cast<QWidget*>(Label4), static_cast<QWidget*>(cmb_projName),
          static_cast<QWidget*>(Label5), static_cast<QWidget*>(cmb_ProjIndividualName)})
        fields->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(Command1);
    buttons->addStretch();
    fields->addSpacing(12);
    fields->addLayout(buttons);
    // The rebuild task gets the database and this bar; its finished signal is connected below.
    pgb_summary = makeRebuildBar(frame);
    rebuild_ = new SummaryRebuildTask(context().database, pgb_summary, this);
    fields->addWidget(pgb_summary);
    frame->setFixedWidth(420);

    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(frame);
    row->addStretch();
    outer->addLayout(row);
    outer->addStretch(2);
    flat_buttons(this);

    connect(cmdOk, &QPushButton::clicked, this, &Frm_Report::report_generate);
    connect(Command1, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(rebuild_, &SummaryRebuildTask::finished, this, &Frm_Report::summary_rebuilt);

    // Open: the connection, the techniques, the organisation's name.
    openConnection();
    cmb_projTech->addItems({kAllProjects, kUseCasePoints});
    cmb_projTech->setCurrentIndex(0);
    // addItems on the empty list already made entry 0 current and emitted currentIndexChanged. The
    // signal is connected only after that, so technique_chosen is called once by hand.
    connect(cmb_projTech, &QComboBox::currentIndexChanged, this, &Frm_Report::technique_chosen);
    technique_chosen();
    // The organisation name is loaded only when the connection opened. Otherwise the report
    // headers carry an empty name until organisation news or a restore.
    if (connection().isOpen()) {
        const Result<Organisation> org = loadOrganisation(db());
        if (!reportFailure(org.error())) org_name = org->name;
    }
}

void Frm_Report::technique_chosen()
{
    // Every entry except the first is a one-project technique.
    const bool oneProject = cmb_projTech->currentIndex() != 0;
    cmb_projName->setEnabled(oneProject);
    cmb_ProjIndividualName->setEnabled(oneProject);
    if (!oneProject) {
        cmb_projName->clear();
        cmb_ProjIndividualName->clear();
    } else {
        projectlist_fill();
    }
    // Report types are offered only when a project name is current, and each refill resets the
    // choice to the summary.
    if (!cmb_projName->currentText().isEmpty()) {
        cmb_ProjIndividualName->clear();
        cmb_ProjIndividualName->addItems({kSummaryReport, kDetailedReport});
        cmb_ProjIndividualName->setCurrentIndex(0);
    }
    cmdOk->setEnabled(true);
}

void Frm_Report::projectlist_fill()
{
    cmb_projName->clear();
    // The names come from the technique's text, so the list shows only the projects of that
    // technique.
    const Result<QStringList> names = projects::namesOfTechnique(db(), cmb_projTech->currentText());
    if (reportFailure(names.error())) return;
    cmb_projName->addItems(*names);
    if (!names->isEmpty()) cmb_projName->setCurrentIndex(0);
}

void Frm_Report::report_generate()
{
    const int technique = cmb_projTech->currentIndex();
    // These checks apply only to one-project techniques, and a hidden list is not required.
    if (technique != 0) {
        if (cmb_projTech->currentText().isEmpty() && !cmb_projTech->isHidden()) {
            information(QStringLiteral("Select Project Technique "));
            cmb_projTech->setFocus();
            return;
        }
        if (cmb_projName->currentText().isEmpty() && !cmb_projName->isHidden()) {
            information(QStringLiteral("Select Project Name from the list"));
            cmb_projName->setFocus();
            return;
        }
        // The connection is opened here if needed; when that fails, nothing is generated.
        if (!connection().isOpen() && !openConnection()) return;
    }

    // The lookup runs on both paths. An unknown name leaves chosenId_ and chosenName_ from the
    // previous successful lookup, and the reports then use that id.
    const Result<std::optional<projects::Project>> chosen =
        projects::byName(db(), cmb_projName->currentText());
    if (reportFailure(chosen.error())) return;
    if (*chosen) {
        chosenId_ = (*chosen)->id;
        chosenName_ = (*chosen)->name;
    }

    // Starts as a failure; each branch either returns or assigns a job.
    Result<report::ReportJob> job = Failure{};
    if (technique == 0) {
        // The summary of every project is rebuilt beside the open dialog;
        // the report shows when it is done.
        cmdOk->setEnabled(false);
        // Returns without a job. The report comes from summary_rebuilt when the task's finished
        // signal arrives, and that slot re-enables Generate, which was disabled above.
        rebuild_->start();
        return;
    } else if (cmb_ProjIndividualName->currentText() == kDetailedReport) {
        job = report::projectDetailReport(db(), cmb_projTech->currentText(), chosenId_);
    } else {
        job = report::projectSummaryReport(db(), cmb_projTech->currentText(), chosenId_);
    }
    if (reportFailure(job.error())) return;
    showReportPreview(context(), std::move(*job), this);
}

void Frm_Report::summary_rebuilt(const QString& error)
{
    // Re-enabled first, so Generate stays usable after a failed rebuild too.
    cmdOk->setEnabled(true);
    if (reportFailure(error)) return;
    // What changed since the rebuild began is taken in too.
    if (reportFailure(refreshEstimationSummary(db()).error())) return;
    // The report reads through a fresh connection.
    if (!openConnection()) return;
    // org_name holds the name loaded at opening, or the one from later organisation news.
    Result<report::ReportJob> job = report::allProjectsReport(db(), org_name);
    if (reportFailure(job.error())) return;
    showReportPreview(context(), std::move(*job), this);
}

void Frm_Report::information(const QString& text)
{
    // Every notice of this window uses the Information title.
    prompter()->information(kInformation, text);
}

// The project list follows the register, the chosen project kept; the
// organisation named in the headers follows its details.
void Frm_Report::storedElsewhere(const DataNews& news)
{
    // Project news matters only while the use case points entry is chosen, since the project list
    // is empty otherwise.
    if (news.topic == DataTopic::Projects && cmb_projTech->currentIndex() == 1) {
        const Result<QStringList> names =
            projects::namesOfTechnique(db(), cmb_projTech->currentText());
        if (reportFailure(names.error())) return;
        // When setProjectNames returns false, technique_chosen refills the project list and resets
        // the report type.
        if (!setProjectNames(cmb_projName, *names)) technique_chosen();
    } else if (news.topic == DataTopic::Organisation) {
        const Result<Organisation> org = loadOrganisation(db());
        if (!reportFailure(org.error())) org_name = org->name;
    }
}

// After a restore: the projects and the organisation may have changed.
void Frm_Report::databaseReplaced()
{
    // Refills or empties the lists for the current technique from the restored data.
    technique_chosen();
    const Result<Organisation> org = loadOrganisation(db());
    if (!reportFailure(org.error())) org_name = org->name;
}

} // namespace tervox

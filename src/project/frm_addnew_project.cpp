/*
 * A window for adding a project, either from typed details on the first tab or, on the second, as
 * a copy of an existing project under a new name and id. Each tab's Save gathers its fields into a
 * NewProject or a ProjectCopy and passes it to the tervox function of the same name. finish then
 * shows the returned message, moves the focus to the field the outcome names, and closes the
 * window once the project is saved. The copy tab's list of source projects is filled each time
 * that tab is shown, and refreshed when the database is replaced or projects are stored elsewhere.
 * Whenever the window or its MDI frame becomes active, the name box of the tab shown gets the
 * focus.
 */
#include "frm_addnew_project.h"

#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/project_list.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tervox {

namespace {

// Used for the name and id boxes of both tabs: at most 50 characters, and a key is let through
// only where filter_project_key gives a nonzero code for it.
QLineEdit* makeNameBox(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(50);
    installKeyFilter(edit,
                     [](char16_t code, const QString&) { return filter_project_key(code) != 0; });
    selectAllOnFocus(edit);
    return edit;
}

// Shows one text as the only entry of a display-only combo box.
void showInList(QComboBox* list, const QString& text)
{
    // Clearing first keeps the box at exactly one entry, so its currentText is the text shown.
    list->clear();
    list->addItem(text);
}

} // namespace

Frm_AddNew_Project::Frm_AddNew_Project(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Add New Project"));
    SSTab_New = new QTabWidget(this);
    SSTab_New->setObjectName(QStringLiteral("SSTab_New"));
    QFont verdana(QStringLiteral("Verdana"), 9);
    verdana.setBold(true);
    SSTab_New->setFont(verdana);
    auto* newTab = new QWidget;
    auto* copyTab = new QWidget;
    SSTab_New->addTab(newTab, QStringLiteral("New Project"));
    SSTab_New->addTab(copyTab, QStringLiteral("Copy From Existing Project"));
    buildNewTab(newTab);
    buildCopyTab(copyTab);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab_New);

    connect(SSTab_New, &QTabWidget::currentChanged, this, [this](int index) {
        // Enter saves on the tab shown, from every field of it.
        makeDefault(index == 1 ? cmd_ext_ok : cmdok);
        // Index 1 is the copy tab. Its source list is read again on each switch to it, so projects
        // added in the meantime appear.
        if (index == 1) list_source_projects();
    });
    enterPressesDefault();

    // Runs last, once buildNewTab and buildCopyTab have created every widget it fills.
    load_project_window();
}

void Frm_AddNew_Project::buildNewTab(QWidget* tab)
{
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame3"), QStringLiteral("New Project Details"), tab, true);
    Txt_prjname = makeNameBox(QStringLiteral("Txt_prjname"), frame);
    txtprjid = makeNameBox(QStringLiteral("txtprjid"), frame);
    cmbprjtype = makeDropDown(QStringLiteral("cmbprjtype"), frame);
    DTPicker1 = makeDatePicker(QStringLiteral("DTPicker1"), QDate(), frame);
    DTPicker2 = makeDatePicker(QStringLiteral("DTPicker2"), QDate(), frame);
    cmb_tech = makeDropDown(QStringLiteral("cmb_tech"), frame);
    // The technique box stays hidden, but it still holds the one technique that
    // load_project_window puts in, and create_project passes that text on.
    cmb_tech->hide();
    QLabel* techLabel = makeLabel(QStringLiteral("Technique"), frame, true);
    techLabel->hide();

    auto* form = new QFormLayout(frame);
    form->addRow(makeLabel(QStringLiteral("Project Name"), frame, true), Txt_prjname);
    form->addRow(makeLabel(QStringLiteral("Project Id"), frame, true), txtprjid);
    form->addRow(makeLabel(QStringLiteral("Project Type"), frame, true), cmbprjtype);
    form->addRow(makeLabel(QStringLiteral("Estimation Starts On"), frame, true), DTPicker1);
    form->addRow(makeLabel(QStringLiteral("Estimation Ends On"), frame, true), DTPicker2);
    form->addRow(techLabel, cmb_tech);

    cmdok = makeButton(QStringLiteral("cmdok"), QStringLiteral("S&ave"), tab);
    cmdcancel = makeButton(QStringLiteral("cmdcancel"), QStringLiteral("&Close"), tab);
    connect(cmdok, &QPushButton::clicked, this, &Frm_AddNew_Project::create_project);
    connect(cmdcancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Entering the name box makes this tab's Save the default again; focusNameBoxSoon puts the
    // focus here when the window is activated.
    onFocusIn(Txt_prjname, [this] { makeDefault(cmdok); });

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({cmdok, cmdcancel}));
    layout->addStretch();
}

void Frm_AddNew_Project::buildCopyTab(QWidget* tab)
{
    QGroupBox* newFrame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Enter New Project Details"), tab, true);
    txt_new_prjname = makeNameBox(QStringLiteral("txt_new_prjname"), newFrame);
    txt_new_prjid = makeNameBox(QStringLiteral("txt_new_prjid"), newFrame);
    DTPicker5 = makeDatePicker(QStringLiteral("DTPicker5"), QDate(), newFrame);
    DTPicker6 = makeDatePicker(QStringLiteral("DTPicker6"), QDate(), newFrame);
    auto* newForm = new QFormLayout(newFrame);
    newForm->addRow(makeLabel(QStringLiteral("Project Name"), newFrame, true), txt_new_prjname);
    newForm->addRow(makeLabel(QStringLiteral("Project Id"), newFrame, true), txt_new_prjid);
    newForm->addRow(makeLabel(QStringLiteral("Estimation Starts On"), newFrame, true), DTPicker5);
    newForm->addRow(makeLabel(QStringLiteral("Ends On"), newFrame, true), DTPicker6);

    QGroupBox* sourceFrame = makeFrame(
        QStringLiteral("Frame2"), QStringLiteral("Select Existing Project Details"), tab, true);
    cmb_ext_prjname = makeDropDown(QStringLiteral("cmb_ext_prjname"), sourceFrame);
    Txt_ext_prjid = new QLineEdit(sourceFrame);
    Txt_ext_prjid->setObjectName(QStringLiteral("Txt_ext_prjid"));
    // The source fields are for display only. show_source_project fills them, and copy_project
    // reads the source project's id, type and technique from them.
    Txt_ext_prjid->setEnabled(false);
    cmb_ext_prjtype = makeDropDown(QStringLiteral("cmb_ext_prjtype"), sourceFrame);
    cmb_ext_prjtype->setEnabled(false);
    DTPicker3 = makeDatePicker(QStringLiteral("DTPicker3"), QDate(), sourceFrame);
    DTPicker4 = makeDatePicker(QStringLiteral("DTPicker4"), QDate(), sourceFrame);
    cmb_ext_tech = makeDropDown(QStringLiteral("cmb_ext_tech"), sourceFrame);
    cmb_ext_tech->setEnabled(false);
    cmb_ext_tech->hide();
    QLabel* techLabel = makeLabel(QStringLiteral("Technique"), sourceFrame, true);
    techLabel->hide();
    auto* sourceForm = new QFormLayout(sourceFrame);
    sourceForm->addRow(makeLabel(QStringLiteral("Select Project Name"), sourceFrame, true),
                       cmb_ext_prjname);
    sourceForm->addRow(makeLabel(QStringLiteral("Project Id"), sourceFrame, true), Txt_ext_prjid);
    sourceForm->addRow(makeLabel(QStringLiteral("Select Project Type"), sourceFrame, true),
                       cmb_ext_prjtype);
    sourceForm->addRow(makeLabel(QStringLiteral("Estimation Started On"), sourceFrame, true),
                       DTPicker3);
    sourceForm->addRow(makeLabel(QStringLiteral("Ended On"), sourceFrame, true), DTPicker4);
    sourceForm->addRow(techLabel, cmb_ext_tech);
    // Only a choice shows the project: a change of the text alone does nothing.
    connect(cmb_ext_prjname, &QComboBox::activated, this, &Frm_AddNew_Project::show_source_project);

    cmd_ext_ok = makeButton(QStringLiteral("cmd_ext_ok"), QStringLiteral("&Save"), tab);
    cmd_ext_cancel = makeButton(QStringLiteral("cmd_ext_cancel"), QStringLiteral("&Close"), tab);
    connect(cmd_ext_ok, &QPushButton::clicked, this, &Frm_AddNew_Project::copy_project);
    connect(cmd_ext_cancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    onFocusIn(txt_new_prjname, [this] { makeDefault(cmd_ext_ok); });

    auto* frames = new QHBoxLayout;
    frames->addWidget(newFrame);
    frames->addWidget(sourceFrame);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(frames);
    layout->addLayout(buttonRow({cmd_ext_ok, cmd_ext_cancel}));
    layout->addStretch();
}

void Frm_AddNew_Project::load_project_window()
{
    // The connection opened here is closed by closeEvent once a close is accepted.
    openConnection();
    for (QDateEdit* picker : {DTPicker1, DTPicker2, DTPicker5, DTPicker6})
        picker->setDate(today());
    // Tab 0 is already current after construction, so no currentChanged fires here, and the source
    // list waits until the copy tab is shown.
    SSTab_New->setCurrentIndex(0);
    Txt_prjname->setText(kAddNew);
    flat_buttons(this);
    cmb_tech->clear();
    cmb_tech->addItem(kUseCasePoints);
    cmbprjtype->clear();
    cmbprjtype->addItems(projectTypes());
    cmb_tech->setCurrentIndex(0);
    cmbprjtype->setCurrentIndex(0);
    makeDefault(cmdok);
}

void Frm_AddNew_Project::create_project()
{
    const NewProject entry{Txt_prjname->text(),     txtprjid->text(),  cmbprjtype->currentText(),
                           cmb_tech->currentText(), DTPicker1->date(), DTPicker2->date()};
    const SaveOutcome outcome = tervox::create_project(db(), entry);
    // No end-date widget is passed for this tab, so an EndDate outcome moves the focus nowhere.
    finish(outcome, Txt_prjname, txtprjid, cmbprjtype, nullptr);
}

void Frm_AddNew_Project::copy_project()
{
    const ProjectCopy entry{txt_new_prjname->text(),    txt_new_prjid->text(),
                            DTPicker5->date(),          DTPicker6->date(),
                            Txt_ext_prjid->text(),      cmb_ext_prjtype->currentText(),
                            cmb_ext_tech->currentText()};
    const SaveOutcome outcome = tervox::copy_project(db(), entry);
    if (outcome.saved) ext_prjid = Txt_ext_prjid->text();
    finish(outcome, txt_new_prjname, txt_new_prjid, nullptr, DTPicker6);
}

void Frm_AddNew_Project::finish(const SaveOutcome& outcome, QWidget* name, QWidget* id,
                                QWidget* type, QWidget* endDate)
{
    // Take an outcome with focus Id and clearField set on the copy tab: finish clears
    // txt_new_prjid, shows the message, then focuses that box. clearField empties only line edits,
    // so a type box or a date picker keeps its value.
    QWidget* field = nullptr;
    switch (outcome.focus) {
    case ProjectField::Name:
        field = name;
        break;
    case ProjectField::Id:
        field = id;
        break;
    case ProjectField::Type:
        field = type;
        break;
    case ProjectField::EndDate:
        field = endDate;
        break;
    case ProjectField::Source:
        field = cmb_ext_prjname;
        break;
    case ProjectField::None:
        break;
    }
    if (outcome.clearField)
        if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->clear();
    prompter()->information(kInformation, outcome.message);
    if (field) field->setFocus();
    if (outcome.saved) closeWindow();
}

void Frm_AddNew_Project::list_source_projects()
{
    fillSources(true);
}

void Frm_AddNew_Project::fillSources(bool focusNewName)
{
    const Result<QStringList> listed = tervox::list_source_projects(db());
    // A failed read is reported, but the code goes on: the list is then emptied as if no project
    // existed.
    if (!listed) reportFailure(listed.error());
    const QStringList names = listed.valueOr({});
    cmb_ext_prjname->clear();
    cmb_ext_prjname->addItems(names);
    // The new-name box takes the focus only on a switch to this tab. Refreshes after outside
    // changes pass false and leave the focus where it is.
    if (focusNewName) txt_new_prjname->setFocus();
    // Index -1 leaves no project chosen when the list is empty; otherwise the first project is
    // chosen and then shown.
    cmb_ext_prjname->setCurrentIndex(names.isEmpty() ? -1 : 0);
    if (names.isEmpty()) {
        // Nothing to copy from: no source is shown, and Save says so.
        Txt_ext_prjid->clear();
        cmb_ext_prjtype->clear();
        cmb_ext_tech->clear();
        return;
    }
    show_source_project();
}

void Frm_AddNew_Project::show_source_project()
{
    const Result<SourceProject> found =
        tervox::show_source_project(db(), cmb_ext_prjname->currentText());
    // Stops when reportFailure takes the error as a failure, leaving the shown fields as they
    // were.
    if (reportFailure(found.error())) return;
    const SourceProject& source = *found;
    // Only the id is cleared; the type, technique and dates keep the earlier project's values.
    if (!source.found) {
        Txt_ext_prjid->clear();
        return;
    }
    Txt_ext_prjid->setText(source.id);
    showInList(cmb_ext_prjtype, source.type);
    // An invalid date leaves its picker on its previous date rather than showing a null date.
    if (source.start.isValid()) DTPicker3->setDate(source.start);
    if (source.end.isValid()) DTPicker4->setDate(source.end);
    showInList(cmb_ext_tech, source.technique);
}

void Frm_AddNew_Project::focusNameBoxSoon()
{
    // After the frame has given the focus back to the field that had it last.
    QTimer::singleShot(0, this, [this] {
        // The name box of whichever tab is current gets the focus, judged when the timer fires
        // rather than when it was set.
        if (SSTab_New->currentIndex() == 0)
            Txt_prjname->setFocus(Qt::ActiveWindowFocusReason);
        else
            txt_new_prjname->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void Frm_AddNew_Project::watchFrame()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // watchFrame runs on each ParentChange. Remembering the frame connects its state signal once
    // per frame, not once per event.
    if (!frame || frame == watchedFrame_) return;
    watchedFrame_ = frame;
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Only a change from inactive to active focuses the name box, not every state
                // change of the frame.
                if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) focusNameBoxSoon();
            });
    // A frame that is already active when found gets no such change, so the focus is set now.
    if (frame->isActiveWindow() && frame->windowState() & Qt::WindowActive) focusNameBoxSoon();
}

bool Frm_AddNew_Project::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) watchFrame();
    return TaskWindow::event(event);
}

void Frm_AddNew_Project::changeEvent(QEvent* event)
{
    // On its own (no frame), the window's own activation.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        focusNameBoxSoon();
    QWidget::changeEvent(event);
}

void Frm_AddNew_Project::closeEvent(QCloseEvent* event)
{
    TaskWindow::closeEvent(event);
    // If the base handler ignored the event, the window stays open and keeps its connection.
    if (event->isAccepted()) connection().conclose();
}

void Frm_AddNew_Project::databaseReplaced()
{
    // The new-project tab holds nothing read from the database, and the copy tab, when it is not
    // shown, is refilled on the next switch to it.
    if (SSTab_New->currentIndex() == 1) fillSources(false);
}

// The projects to copy from follow the register; the chosen one stays.
void Frm_AddNew_Project::storedElsewhere(const DataNews& news)
{
    if (news.topic != DataTopic::Projects || SSTab_New->currentIndex() != 1) return;
    const Result<QStringList> listed = tervox::list_source_projects(db());
    if (reportFailure(listed.error())) return;
    // When setProjectNames returns false, the list is refilled whole, which chooses and shows the
    // first project.
    if (!setProjectNames(cmb_ext_prjname, *listed)) fillSources(false);
}

} // namespace tervox

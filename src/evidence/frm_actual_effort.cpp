/*
 * Records the actual person days of a completed project, with an optional completion date and
 * note, and lists every stored actual. The project list, the fields and the list of actuals are
 * all filled from the evidence store: refresh rereads the projects and the actuals, then
 * showChosen loads the chosen project's actual into the fields. Save and clear look the project up
 * by its name, write through the evidence store and then call refresh, so the fields and the list
 * show what was stored. Changes stored by other windows arrive through storedElsewhere, which
 * rereads only what the news concerns.
 */
#include "frm_actual_effort.h"

#include "store/project_directory.h"

#include "choice_lists.h"
#include "common/numbers.h"
#include "common/serial_date.h"
#include "estimation/usecase_store.h"
#include "evidence_store.h"
#include "store/database_events.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

frm_actual_effort::frm_actual_effort(const AppContext& appContext, QWidget* parent)
    : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Actual Effort"));
    QGroupBox* frame = makeFrame(QStringLiteral("Fr_actual"),
                                 QStringLiteral("Actual Effort of a Completed Project"), this);

    cmb_project = makeChoiceList(QStringLiteral("cmb_project"), 32, frame);
    txt_effort = new QLineEdit(frame);
    txt_effort->setObjectName(QStringLiteral("txt_effort"));
    txt_effort->setMaxLength(12);
    chk_completed = new QCheckBox(QStringLiteral("&Completed on"), frame);
    chk_completed->setObjectName(QStringLiteral("chk_completed"));
    // The date edit starts disabled and is only enabled while the check box is ticked, through the
    // toggled connection below; an unticked box stores no completion date.
    dt_completed = new QDateEdit(today(), frame);
    dt_completed->setObjectName(QStringLiteral("dt_completed"));
    dt_completed->setCalendarPopup(true);
    dt_completed->setDateRange(evidence::kEarliestCompletion, evidence::kLatestCompletion);
    dt_completed->setEnabled(false);
    txt_note = new QLineEdit(frame);
    txt_note->setObjectName(QStringLiteral("txt_note"));
    txt_note->setMaxLength(evidence::kMaxNoteLength);
    cmd_save = makeButton(QStringLiteral("cmd_save"), QStringLiteral("&Save"), frame);
    cmd_clear = makeButton(QStringLiteral("cmd_clear"), QStringLiteral("C&lear"), frame,
                           QStringLiteral("Remove the project's actual effort"));
    lvw_actuals = makeReportList(QStringLiteral("lvw_actuals"),
                                 {QStringLiteral("Sl. NO"), QStringLiteral("Project"),
                                  QStringLiteral("Actual PD"), QStringLiteral("Completed"),
                                  QStringLiteral("Note")},
                                 frame);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(makeLabel(QStringLiteral("Project Name"), frame, true), 0, 0);
    grid->addWidget(cmb_project, 0, 1, 1, 2);
    grid->addWidget(makeLabel(QStringLiteral("Actual Effort in Person Days"), frame, false, true),
                    1, 0);
    grid->addWidget(txt_effort, 1, 1);
    grid->addWidget(chk_completed, 2, 0);
    grid->addWidget(dt_completed, 2, 1);
    grid->addWidget(makeLabel(QStringLiteral("Note"), frame), 3, 0);
    grid->addWidget(txt_note, 3, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_save);
    buttons->addWidget(cmd_clear);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->addWidget(makeLabel(QStringLiteral("Completed Projects"), frame, true), 5, 0, 1, 4);
    grid->addWidget(lvw_actuals, 6, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    // Every change of the chosen project, whether by hand, by activating a listed actual or by a
    // refill, reloads the fields from the store.
    connect(cmb_project, &QComboBox::currentIndexChanged, this, [this] { showChosen(); });
    connect(chk_completed, &QCheckBox::toggled, dt_completed, &QDateEdit::setEnabled);
    connect(cmd_save, &QPushButton::clicked, this, &frm_actual_effort::save_actual);
    enterPressesDefault(cmd_save); // Enter in any field saves
    connect(cmd_clear, &QPushButton::clicked, this, &frm_actual_effort::clear_actual);
    connect(txt_effort, &QLineEdit::returnPressed, this, &frm_actual_effort::save_actual);
    // Column 1 holds the project name; findText returns -1 when the name is no longer listed,
    // which leaves no project chosen, so the fields stay empty.
    connect(lvw_actuals, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        cmb_project->setCurrentIndex(cmb_project->findText(item->text(1)));
    });
    flat_buttons(this);

    openConnection();
    refresh();
}

void frm_actual_effort::refresh()
{
    // The list is refilled before showChosen reads the fields, because showChosen looks the
    // project up by the combo box's current text.
    const Result<QStringList> names = projects::names(db(), projects::Names::AsRegistered);
    if (!storeOk(names.error())) return;
    refillKeepingChoice(cmb_project, *names);
    fillActuals();
    showChosen();
}

void frm_actual_effort::fillActuals()
{
    const Result<QList<evidence::NamedActual>> actuals = evidence::readActuals(db());
    if (!storeOk(actuals.error())) return;
    lvw_actuals->clear();
    int number = 0;
    // Rows are numbered from 1 in the store's order, and the date column stays blank for an actual
    // without a completion date.
    for (const evidence::NamedActual& a : *actuals)
        new QTreeWidgetItem(
            lvw_actuals,
            {QString::number(++number), a.projectName, textOf(a.actual.days),
             a.actual.completed.isValid() ? shortDateText(a.actual.completed) : QString(),
             a.actual.note});
}

// Writes the chosen project's id into `id` and returns true; returns false when nothing is chosen,
// the lookup fails or no project has that name, and `id` is then left untouched.
bool frm_actual_effort::projectId(QString* id)
{
    if (cmb_project->currentIndex() < 0) return false;
    const Result<std::optional<projects::Project>> found =
        projects::byName(db(), cmb_project->currentText());
    if (!storeOk(found.error()) || !*found) return false;
    *id = (*found)->id;
    return true;
}

void frm_actual_effort::showChosen()
{
    // The fields are emptied first so that a project without a stored actual, or a failed read,
    // shows blank fields instead of the previous project's figures.
    txt_effort->clear();
    txt_note->clear();
    chk_completed->setChecked(false);
    QString id;
    if (!projectId(&id)) return;
    const Result<std::optional<evidence::Actual>> read = evidence::readActual(db(), id);
    if (!storeOk(read.error()) || !*read) return;
    const std::optional<evidence::Actual>& actual = *read;
    txt_effort->setText(textOf(actual->days));
    txt_note->setText(actual->note);
    chk_completed->setChecked(actual->completed.isValid());
    // With no completion date the date edit keeps its last date; it stays disabled because the box
    // is unticked.
    if (actual->completed.isValid()) dt_completed->setDate(actual->completed);
}

bool frm_actual_effort::save_actual()
{
    QString id;
    if (!projectId(&id)) {
        prompter()->information(kAppTitle, QStringLiteral("Choose a project first."));
        return false;
    }
    // The text is checked as a number before valueOf reads it, so that text which is not a number
    // gets its own message before the range check of actualProblem.
    if (!isNumeric(txt_effort->text())) {
        prompter()->information(
            kAppTitle, QStringLiteral("The actual effort must be a number of person days."));
        txt_effort->setFocus();
        return false;
    }
    const evidence::Actual actual{valueOf(txt_effort->text()),
                                  chk_completed->isChecked() ? dt_completed->date() : QDate(),
                                  txt_note->text()};
    // actualProblem applies the store's limits, such as an effort above 0 and within kMaxDays,
    // before anything is written.
    if (const QString problem = evidence::actualProblem(actual); !problem.isEmpty()) {
        prompter()->information(kAppTitle, problem);
        txt_effort->setFocus();
        return false;
    }
    if (!storeOk(evidence::storeActual(db(), id, actual).error())) return false;
    refresh();
    // Clearing the modified flags after storing keeps unsavedChanges from reporting the figures
    // just saved.
    txt_effort->setModified(false);
    txt_note->setModified(false);
    tellSaved(QStringLiteral("Actual effort of '%1' saved.").arg(cmb_project->currentText()));
    return true;
}

QStringList frm_actual_effort::unsavedChanges() const
{
    // Only typed, non-blank text counts as unsaved; a field that was edited down to blanks is not
    // reported.
    if ((txt_effort->isModified() && !txt_effort->text().trimmed().isEmpty()) ||
        (txt_note->isModified() && !txt_note->text().trimmed().isEmpty()))
        return {QStringLiteral("the actual effort")};
    return {};
}

void frm_actual_effort::clear_actual()
{
    QString id;
    if (!projectId(&id)) return;
    if (!confirmDelete(QStringLiteral("the actual effort of '%1'").arg(cmb_project->currentText())))
        return;
    if (!storeOk(evidence::clearActual(db(), id).error())) return;
    refresh();
}

void frm_actual_effort::databaseReplaced()
{
    refresh();
}

// The project list and the list of actual efforts follow what others store;
// the fields being typed stay, unless the chosen project's actual effort was
// stored elsewhere or the project is gone.
void frm_actual_effort::storedElsewhere(const DataNews& news)
{
    if (news.topic == DataTopic::Projects) {
        // The choice is remembered so that the fields are reloaded only when the refill changed
        // the chosen project, for example because it was renamed or removed; otherwise the text
        // being typed stays.
        const QString chosen = cmb_project->currentText();
        const Result<QStringList> names = projects::names(db(), projects::Names::AsRegistered);
        if (!storeOk(names.error())) return;
        refillKeepingChoice(cmb_project, *names);
        fillActuals();
        if (cmb_project->currentText() != chosen) showChosen();
    } else if (news.topic == DataTopic::Evidence) {
        fillActuals();
        QString id;
        // An empty key reloads the fields whatever project is chosen; otherwise they are reloaded
        // only when the news names the chosen project's id.
        if (news.key.isEmpty() || (projectId(&id) && id == news.key)) showChosen();
    }
}

} // namespace tervox

/*
 * The model import dialog: an editable list of use cases and one of actors, choice controls for
 * the default complexity, the default module and replacing, plus the file, unmatched and summary
 * labels. Each edit the user makes updates choices_ and emits choicesChanged, the dialog's request
 * to derive and judge again. showPreview then refills both lists from the new ModelPreview.
 * filling_ is raised while setChoices and showPreview write into the controls, so those writes
 * emit nothing and record no edits. List edits queue their signal, so the refill happens only
 * after the list has finished with the edited item.
 */
#include "model_import_preview.h"

#include "estimation/sheet_checks.h"
#include "estimation/ucp.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox::interchange {

namespace {

// These enumerators serve as column indices and must follow the order of the headings given below.
enum UseCaseColumn { Line, Module, Name, Complexity, Simple, Average, Complex, Actors, Verdict };
enum ActorColumn { ActorName, Stereotypes, Class, UseCases };

// A choice among the classes, held in Qt::UserRole; the cell shows its own text.
class ClassDelegate : public QStyledItemDelegate {
public:
    ClassDelegate(QStringList choices, QObject* parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cbo_class_choice"));
        box->addItems(choices_);
        return box;
    }
    // The stored class is looked up among the choices; if it is not found, indexOf gives -1 and
    // the editor opens on the first choice.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(
            std::max(0, static_cast<int>(choices_.indexOf(index.data(Qt::UserRole).toString()))));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // Only Qt::UserRole is written, so the cell's shown text stays as it is until the next
        // showPreview. The change still reaches itemChanged and with it the edit handlers.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::UserRole);
    }

private:
    QStringList choices_;
};

// The cells no choice is made in.
class NoEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor keeps every column without its own delegate read-only, even on a row
    // whose flags allow editing.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }
};

// The first entry of the use case complexity choices, the one shown when nothing has been chosen.
const QString kUnchosen = QStringLiteral("?");

// Builds the Complexity cell from the class and where it came from; a Steps source with "Average"
// and 5 steps gives "Average (5 steps)". steps is dereferenced only in the Steps case.
QString complexityCell(const DerivedUseCase& u)
{
    using Source = DerivedUseCase::Source;
    switch (u.source) {
    case Source::Steps:
        return QStringLiteral("%1 (%2 steps)").arg(u.complexity).arg(*u.steps);
    case Source::Stereotype:
        return QStringLiteral("%1 (stereotype)").arg(u.complexity);
    case Source::Chosen:
        return QStringLiteral("%1 (chosen)").arg(u.complexity);
    case Source::Default:
        return QStringLiteral("%1 (default)").arg(u.complexity);
    case Source::None:
        break;
    }
    // Source::None, and any source not handled above, shows "? (no steps)".
    return QStringLiteral("? (no steps)");
}

QTreeWidget* editableList(const QString& name, const QStringList& headings, QWidget* parent)
{
    QTreeWidget* list = makeReportList(name, headings, parent);
    // These triggers only take effect on rows flagged editable, and only in columns whose delegate
    // gives an editor.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    list->setUniformRowHeights(true);
    // NoEditor is the default for every column; the class columns override it below with
    // setItemDelegateForColumn.
    list->setItemDelegate(new NoEditor(list));
    return list;
}

} // namespace

ModelImportPreview::ModelImportPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModelImportPreview"));
    setWindowTitle(QStringLiteral("Import from Model"));
    lbl_model_file = new QLabel(this);
    lbl_model_file->setObjectName(QStringLiteral("lbl_model_file"));
    lbl_model_file->setWordWrap(true);

    QGroupBox* useCases =
        makeFrame(QStringLiteral("Fr_model_use_cases"), QStringLiteral("Use cases"), this);
    lvw_model_use_cases = editableList(
        QStringLiteral("lvw_model_use_cases"),
        {QStringLiteral("Line"), QStringLiteral("Module"), QStringLiteral("Use case"),
         QStringLiteral("Complexity"), QStringLiteral("Simple"), QStringLiteral("Average"),
         QStringLiteral("Complex"), QStringLiteral("Actors"), QStringLiteral("Verdict")},
        useCases);
    // The use case choices start with kUnchosen, so a chosen complexity can be taken back; the
    // actor list below has no such entry.
    lvw_model_use_cases->setItemDelegateForColumn(
        Complexity, new ClassDelegate(QStringList{kUnchosen} + ucp::kClasses, this));
    // Nine widths in UseCaseColumn order, from Line to Verdict.
    const int widths[] = {45, 110, 170, 140, 55, 60, 60, 230, 260};
    for (int c = 0; c < 9; ++c)
        lvw_model_use_cases->setColumnWidth(c, widths[c]);
    (new QVBoxLayout(useCases))->addWidget(lvw_model_use_cases);

    QGroupBox* actors =
        makeFrame(QStringLiteral("Fr_model_actors"), QStringLiteral("Actor classes"), this);
    lvw_model_actors = editableList(QStringLiteral("lvw_model_actors"),
                                    {QStringLiteral("Actor"), QStringLiteral("Stereotypes"),
                                     QStringLiteral("Class"), QStringLiteral("Use cases")},
                                    actors);
    lvw_model_actors->setItemDelegateForColumn(Class, new ClassDelegate(ucp::kClasses, this));
    const int actorWidths[] = {170, 130, 80, 70};
    for (int c = 0; c < 4; ++c)
        lvw_model_actors->setColumnWidth(c, actorWidths[c]);
    (new QVBoxLayout(actors))->addWidget(lvw_model_actors);

    QGroupBox* options =
        makeFrame(QStringLiteral("Fr_model_options"), QStringLiteral("Choices"), this);
    cbo_default_complexity = makeDropDown(QStringLiteral("cbo_default_complexity"), options);
    cbo_default_complexity->addItems(QStringList{kUnchosen} + ucp::kClasses);
    // The default module box is limited to estimation::kModuleLength characters.
    txt_default_module = makeBox(QStringLiteral("txt_default_module"), options, BoxUse::Typed,
                                 estimation::kModuleLength);
    chk_replace = new QCheckBox(
        QStringLiteral("Remove the stored use cases that the model does not hold"), options);
    chk_replace->setObjectName(QStringLiteral("chk_replace"));
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Complexity of use cases without steps"), options), 0,
                    0);
    grid->addWidget(cbo_default_complexity, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Module of use cases outside a package"), options), 1,
                    0);
    grid->addWidget(txt_default_module, 1, 1);
    grid->addWidget(chk_replace, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    lbl_not_in_model = new QLabel(this);
    lbl_not_in_model->setObjectName(QStringLiteral("lbl_not_in_model"));
    lbl_not_in_model->setWordWrap(true);
    lbl_model_summary = new QLabel(this);
    lbl_model_summary->setObjectName(QStringLiteral("lbl_model_summary"));
    lbl_model_summary->setWordWrap(true);
    cmd_model_import =
        makeButton(QStringLiteral("cmd_model_import"), QStringLiteral("&Import"), this);
    cmd_model_cancel =
        makeButton(QStringLiteral("cmd_model_cancel"), QStringLiteral("Cancel"), this);
    cmd_model_cancel->setDefault(true);

    auto* lower = new QHBoxLayout;
    lower->addWidget(actors, 3);
    lower->addWidget(options, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_model_file);
    layout->addWidget(useCases, 3);
    layout->addLayout(lower, 2);
    layout->addWidget(lbl_not_in_model);
    layout->addWidget(lbl_model_summary);
    layout->addLayout(buttonRow({cmd_model_import, cmd_model_cancel}));
    resize(1180, 640);

    connect(cmd_model_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_model_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvw_model_use_cases, &QTreeWidget::itemChanged, this,
            &ModelImportPreview::useCaseEdited);
    connect(lvw_model_actors, &QTreeWidget::itemChanged, this, &ModelImportPreview::actorEdited);
    connect(cbo_default_complexity, &QComboBox::currentIndexChanged, this, [this] {
        // The default complexity is written into choices_ even while filling, but the signal is
        // held back until the fill has ended.
        choices_.defaultComplexity = complexityClassOf(cbo_default_complexity->currentText());
        if (!filling_) Q_EMIT choicesChanged();
    });
    connect(txt_default_module, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the box loses focus with its text unchanged, so an
        // unchanged module is ignored to avoid a needless rejudgement. setText never fires this
        // signal, so the handler needs no filling_ check.
        if (choices_.defaultModule == txt_default_module->text()) return;
        choices_.defaultModule = txt_default_module->text();
        Q_EMIT choicesChanged();
    });
    // Replacing is not part of choices_; it is read straight from the box through replace().
    connect(chk_replace, &QCheckBox::toggled, this, [this] {
        if (!filling_) Q_EMIT choicesChanged();
    });
}

void ModelImportPreview::showFile(const QString& path, const UseCaseModel& model)
{
    // The first line names the file, the format the reader reported, and the counts of use cases
    // and actors.
    QString text = QStringLiteral("%1: %2, %3 use cases and %4 actors.")
                       .arg(QFileInfo(path).fileName(), model.format)
                       .arg(model.useCases.size())
                       .arg(model.actors.size());
    if (!model.skippedLines.isEmpty()) {
        QStringList lines;
        // At most the first 20 skipped line numbers are listed; with 25 skipped lines, 20 numbers
        // are shown followed by "...".
        for (int line : model.skippedLines.mid(0, 20))
            lines << QString::number(line);
        if (model.skippedLines.size() > 20) lines << QStringLiteral("...");
        text += QStringLiteral(" Lines not understood and left out: %1.")
                    .arg(lines.join(QStringLiteral(", ")));
    }
    lbl_model_file->setText(text);
}

void ModelImportPreview::setChoices(const DerivationChoices& choices, bool replace)
{
    // Raised so that the combo box and check box handlers record the new values without emitting
    // choicesChanged.
    filling_ = true;
    choices_ = choices;
    const int at = cbo_default_complexity->findText(complexityClassOf(choices.defaultComplexity));
    // A default that is not found among the items falls back to index 0, kUnchosen.
    cbo_default_complexity->setCurrentIndex(std::max(0, at));
    txt_default_module->setText(choices.defaultModule);
    chk_replace->setChecked(replace);
    filling_ = false;
}

DerivationChoices ModelImportPreview::choices() const
{
    return choices_;
}

bool ModelImportPreview::replace() const
{
    return chk_replace->isChecked();
}

void ModelImportPreview::showPreview(const ModelPreview& preview)
{
    filling_ = true;
    using Source = DerivedUseCase::Source;
    const QList<DerivedUseCase>& derived = preview.derived.useCases;
    QList<QTreeWidgetItem*> items;
    items.reserve(derived.size());
    // preview.file.rows is indexed alongside the derived use cases, so it must hold one row per
    // derived use case in the same order, as rowsOf builds it.
    for (qsizetype i = 0; i < derived.size(); ++i) {
        const DerivedUseCase& u = derived[i];
        const UseCaseRow& r = preview.file.rows[i];
        auto* item = new QTreeWidgetItem(
            QStringList{QString::number(u.line), r.entry.module, u.name, complexityCell(u),
                        r.entry.actorsSimple, r.entry.actorsAverage, r.entry.actorsComplex,
                        u.actors.join(QStringLiteral(", ")), verdictText(r)});
        // The bare name under Qt::UserRole is the key useCaseEdited stores the choice under.
        item->setData(Name, Qt::UserRole, u.name);
        // Qt::UserRole holds only the class, which ClassDelegate reads and writes; the shown text
        // also carries where the class came from.
        item->setData(Complexity, Qt::UserRole, u.complexity.isEmpty() ? kUnchosen : u.complexity);
        // The steps and stereotypes speak for themselves; what was left to
        // the estimator stays open to a choice.
        if (u.source == Source::Chosen || u.source == Source::Default || u.source == Source::None)
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        // A refused row is shown in dark red in all nine columns, Verdict being the last.
        if (!r.accepted())
            for (int c = 0; c <= Verdict; ++c)
                item->setForeground(c, QColor(Qt::darkRed));
        items << item;
    }
    // The list is cleared only once every new item has been built, then receives them all in one
    // call.
    lvw_model_use_cases->clear();
    lvw_model_use_cases->addTopLevelItems(items);

    lvw_model_actors->clear();
    for (const DerivedActor& a : preview.derived.actors) {
        auto* item = new QTreeWidgetItem(
            lvw_model_actors, QStringList{a.name, a.stereotypes.join(QStringLiteral(", ")),
                                          a.actorClass, QString::number(a.useCases)});
        item->setData(Class, Qt::UserRole, a.actorClass);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }

    QStringList unmatched;
    for (const estimation::StoredUseCase& u : preview.file.unmatched)
        unmatched << u.description;
    // Whether unmatched use cases are called removed or kept follows the replace box at the moment
    // of this fill.
    lbl_not_in_model->setText(
        unmatched.isEmpty()
            ? QString()
            : QStringLiteral("Stored but not in the model (%1): %2")
                  .arg(replace() ? QStringLiteral("removed by the import") : QStringLiteral("kept"),
                       unmatched.join(QStringLiteral(", "))));
    lbl_not_in_model->setVisible(!unmatched.isEmpty());

    const int refused = preview.file.refused();
    QString summary = QStringLiteral("%1 use cases: %2 new, %3 changed, %4 same as stored, %5 "
                                     "refused.")
                          .arg(preview.file.rows.size())
                          .arg(preview.added())
                          .arg(preview.changed())
                          .arg(preview.same())
                          .arg(refused);
    summary += refused > 0 ? QStringLiteral(" Nothing can be imported until every use case is "
                                            "accepted: choose what is missing, or correct the "
                                            "model and import it again.")
                           : QStringLiteral(" They can be imported.");
    lbl_model_summary->setText(summary);
    // Import is offered only when no row is refused; otherwise Cancel becomes the default button.
    cmd_model_import->setEnabled(refused == 0);
    cmd_model_import->setDefault(refused == 0);
    cmd_model_cancel->setDefault(refused > 0);
    filling_ = false;
}

void ModelImportPreview::showProblem(const QString& text)
{
    // The use case list is emptied and Import disabled; the file line and the actor list keep what
    // they showed.
    lvw_model_use_cases->clear();
    lbl_not_in_model->hide();
    lbl_model_summary->setText(text);
    cmd_model_import->setEnabled(false);
}

void ModelImportPreview::useCaseEdited(QTreeWidgetItem* item, int column)
{
    // setData calls during showPreview also emit itemChanged, so fills are ignored, as are edits
    // in any column other than Complexity.
    if (filling_ || column != Complexity) return;
    // The key is the upper-cased name, so a choice matches its use case whatever the case of its
    // letters.
    const QString key = item->data(Name, Qt::UserRole).toString().toUpper();
    const QString chosen = complexityClassOf(item->data(Complexity, Qt::UserRole).toString());
    // An empty class removes the entry, so the use case falls back to the default complexity
    // again.
    if (chosen.isEmpty())
        choices_.useCaseComplexities.remove(key);
    else
        choices_.useCaseComplexities.insert(key, chosen);
    // Judged again once the list has finished with the edited item: the new
    // judgement fills the list anew.
    QMetaObject::invokeMethod(this, &ModelImportPreview::choicesChanged, Qt::QueuedConnection);
}

void ModelImportPreview::actorEdited(QTreeWidgetItem* item, int column)
{
    if (filling_ || column != Class) return;
    // Actors are keyed by the upper case of the name shown in the list, and a later choice for the
    // same name replaces the earlier one.
    choices_.actorClasses.insert(item->text(ActorName).toUpper(),
                                 complexityClassOf(item->data(Class, Qt::UserRole).toString()));
    QMetaObject::invokeMethod(this, &ModelImportPreview::choicesChanged, Qt::QueuedConnection);
}

} // namespace tervox::interchange

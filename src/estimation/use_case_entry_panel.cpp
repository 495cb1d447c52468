/*
 * Builds the estimate-entry group box from a module combo, a name box, a complexity combo and
 * three actor-count boxes, and turns their text into the values the sheet checks and stores.
 * entry(), texts() and fields() read the widgets as they stand. showUseCase and showClassAndCounts
 * fill the widgets from a stored row, and clearUseCase and clearCounts reset them. Besides the
 * widgets, complexityChosen_ is the only state: it is set when the user activates a complexity and
 * cleared when the entry is filled or cleared, so holdsTypedUseCase can tell a user's change from
 * one made in code.
 */
#include "use_case_entry_panel.h"

#include "common/numbers.h"
#include "ui/key_filter.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervox {

UseCaseEntryPanel::UseCaseEntryPanel(QWidget* parent) : QGroupBox(parent)
{
    setUpFrame(this, QStringLiteral("Fr_Data_Entry"), QStringLiteral("Estimate Entry"));
    module_ = new QComboBox(this);
    module_->setObjectName(QStringLiteral("cmb_module"));
    // Editable with NoInsert and no completer: a typed module name stays in the edit line only, is
    // never added as a list item and is not completed to a listed module.
    module_->setEditable(true);
    module_->setInsertPolicy(QComboBox::NoInsert);
    module_->setCompleter(nullptr);
    name_ = makeBox(QStringLiteral("Txt_Usename_Desc"), this, BoxUse::Typed, 25);
    complexity_ = new QComboBox(this);
    complexity_->setObjectName(QStringLiteral("Cbo_Complexity"));
    simple_ = makeBox(QStringLiteral("Txt_simp"), this, BoxUse::Typed, 3);
    average_ = makeBox(QStringLiteral("Txt_Aver"), this, BoxUse::Typed, 3);
    complex_ = makeBox(QStringLiteral("Txt_Complex"), this, BoxUse::Typed, 3);
    save_ = makeButton(QStringLiteral("Cmd_Usave"), QStringLiteral("&Save"), this,
                       QStringLiteral("Saving the dataentry feilds"));
    clear_ = makeButton(QStringLiteral("Cmd_clear"), QStringLiteral("C&lear"), this,
                        QStringLiteral("Clearing the dataentry feilds"));

    // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so filling or
    // clearing the entry never sets this flag.
    connect(complexity_, &QComboBox::activated, this, [this] { complexityChosen_ = true; });
    // The count boxes take only the digit keys and the decimal point.
    const KeyRule countKeys = acceptCodes({{u'0', u'9'}, {u'.', u'.'}});
    for (QLineEdit* box : {simple_, average_, complex_})
        installKeyFilter(box, countKeys);
    for (QLineEdit* box : {name_, simple_, average_, complex_})
        selectAllOnFocus(box);

    // Labels of the fields the user fills are orange.
    const LabelLook orange{false, true};
    // Rows 0–2 hold the labelled fields spanning three columns, row 3 the actors caption over
    // columns 1–3, row 4 the three captions, row 5 the count boxes under them, and row 6 the
    // buttons across all four columns.
    auto* grid = new QGridLayout(this);
    addLabelledRow(grid, 0, 0, QStringLiteral("Module Name"), module_, 3, orange);
    addLabelledRow(grid, 1, 0, QStringLiteral("Use Case Name"), name_, 3, orange);
    addLabelledRow(grid, 2, 0, QStringLiteral("Complexity"), complexity_, 3, orange);
    QLabel* actors = makeLabel(QStringLiteral("<-------Actors--------->"), this, false, true);
    actors->setAlignment(Qt::AlignCenter);
    grid->addWidget(actors, 3, 1, 1, 3);
    int column = 1;
    // The column runs 1, 2, 3, so each caption sits above the count box placed in the same column
    // on row 5.
    for (const char* caption : {"Simple", "Average", "Complex"})
        grid->addWidget(makeLabel(QString::fromLatin1(caption), this, false, true), 4, column++);
    grid->addWidget(simple_, 5, 1);
    grid->addWidget(average_, 5, 2);
    grid->addWidget(complex_, 5, 3);
    grid->addLayout(buttonRow({save_, clear_}), 6, 0, 1, 4);
    // The empty stretching row 7 keeps the rows above packed at the top when the box grows.
    grid->setRowStretch(7, 1);
}

QWidget* UseCaseEntryPanel::field(estimation::EntryField field) const
{
    switch (field) {
    case estimation::EntryField::Module:
        return module_;
    case estimation::EntryField::Name:
        return name_;
    case estimation::EntryField::ActorsSimple:
        return simple_;
    case estimation::EntryField::ActorsAverage:
        return average_;
    case estimation::EntryField::ActorsComplex:
        return complex_;
    }
    // Reached for any EntryField value outside the five cases handled above.
    return nullptr;
}

ucp::Entry UseCaseEntryPanel::entry() const
{
    return {complexity_->currentText(), simple_->text(), average_->text(), complex_->text()};
}

estimation::EntryTexts UseCaseEntryPanel::texts() const
{
    return {module_->currentText(), name_->text(), simple_->text(), average_->text(),
            complex_->text()};
}

estimation::UseCaseFields UseCaseEntryPanel::fields() const
{
    const ucp::Entry e = entry();
    // The module is stored in capitals. Its name and counts come from the text the user typed.
    return {module_->currentText().toUpper(),
            name_->text(),
            e.complexity,
            valueOf(e.actorsSimple),
            valueOf(e.actorsAverage),
            valueOf(e.actorsComplex)};
}

void UseCaseEntryPanel::showMode(estimation::EntryMode mode)
{
    save_->setText(mode == estimation::EntryMode::Update ? QStringLiteral("&Update")
                                                         : QStringLiteral("&Save"));
}

void UseCaseEntryPanel::clearModules()
{
    module_->clear();
    // The edit line is emptied explicitly as well, so no typed module text survives the clear.
    module_->setEditText(QString());
}

void UseCaseEntryPanel::showModules(const QStringList& modules, bool selectFirst)
{
    // Items are appended to any already listed. Only clearModules empties the list.
    module_->addItems(modules);
    // The first module is selected only when asked and the list is non-empty. An empty list with
    // selectFirst gives -1, so no module is selected.
    module_->setCurrentIndex(selectFirst && !modules.isEmpty() ? 0 : -1);
    if (!selectFirst) module_->setEditText(QString());
}

void UseCaseEntryPanel::selectModule(const QString& module)
{
    // findText gives -1 for a module that is not listed, which leaves no module selected.
    module_->setCurrentIndex(module_->findText(module));
}

bool UseCaseEntryPanel::holdsTypedUseCase(bool adding) const
{
    // A new use case counts as soon as its trimmed name is non-blank. Other fields are not looked
    // at.
    if (adding) return !name_->text().trimmed().isEmpty();
    if (complexityChosen_) return true;
    // isModified is set only by user edits. The null check covers a combo without an edit line.
    for (const QLineEdit* box : {name_, module_->lineEdit(), simple_, average_, complex_})
        if (box && box->isModified()) return true;
    return false;
}

void UseCaseEntryPanel::clearUseCase()
{
    complexityChosen_ = false;
    name_->clear();
    // Index 0 is the first class offered. While the combo is still empty, no class is chosen.
    complexity_->setCurrentIndex(0);
    clearCounts();
}

void UseCaseEntryPanel::clearCounts()
{
    for (QLineEdit* count : {simple_, average_, complex_})
        count->setText(QStringLiteral("0"));
}

void UseCaseEntryPanel::resetComplexity()
{
    complexity_->clear();
    complexity_->addItems(ucp::kClasses);
    complexity_->setCurrentIndex(-1);
}

void UseCaseEntryPanel::showUseCase(const estimation::StoredUseCase& row)
{
    name_->setText(row.description);
    module_->setEditText(row.module);
    // The edit line's modified flag is cleared so that the module just shown does not count as a
    // user change.
    if (QLineEdit* typed = module_->lineEdit()) typed->setModified(false);
    showClassAndCounts(row);
    // Cleared last, so a row just shown counts as unchanged.
    complexityChosen_ = false;
}

void UseCaseEntryPanel::showClassAndCounts(const estimation::StoredUseCase& row)
{
    // A stored complexity that is not among the offered classes gives -1, and no class is shown.
    complexity_->setCurrentIndex(complexity_->findText(row.complexity));
    simple_->setText(textOf(row.actorsSimple));
    average_->setText(textOf(row.actorsAverage));
    complex_->setText(textOf(row.actorsComplex));
}

} // namespace tervox

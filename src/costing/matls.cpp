/*
 * Maintains the catalogue of cost items in one window: a description field, a unit cost field and
 * a list of the stored items. Double-clicking a list line copies it into the fields. The save
 * button or Enter checks the fields with check_catalogue_item and then stores them with
 * storeCostItem. The delete button, the Delete key or the list menu removes the selected line's
 * item once the user confirms. Both store and delete end in resetFields, which refills the list
 * from the database and empties the fields. The list is also refilled when the database is
 * replaced or another window announces a change to cost items.
 */
#include "matls.h"

#include "common/numbers.h"
#include "cost_item_table_model.h"
#include "cost_items.h"
#include "costing_entry.h"
#include "store/database_events.h"
#include "ui/default_button.h"
#include "ui/key_filter.h"
#include "ui/limited_box.h"
#include "ui/list_keys.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervox {

matls::matls(const AppContext& appContext, QWidget* parent) : TaskWindow(appContext, parent)
{
    setWindowTitle(QStringLiteral("Maintain Cost Items"));
    QGroupBox* frame =
        makeFrame(QStringLiteral("Frame1"), QStringLiteral("Maintain Cost Items"), this);

    Label1 = makeLabel(QStringLiteral("Cost Item Description (50 characters)"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmb_matdesc = new QLineEdit(frame);
    cmb_matdesc->setObjectName(QStringLiteral("cmb_matdesc"));
    // QLineEdit cuts typed and pasted text at this length, so the description can never grow past
    // what the catalogue stores.
    cmb_matdesc->setMaxLength(kCostItemDescriptionLength);
    selectAllOnFocus(cmb_matdesc);

    Label2 = makeLabel(QStringLiteral("Item cost per unit"), frame);
    Label2->setObjectName(QStringLiteral("Label2"));
    matrate = new QLineEdit(frame);
    matrate->setObjectName(QStringLiteral("matrate"));
    limitTyping(matrate, kCostItemRateLength);
    // Only the keys this filter lets through reach the rate field, but the text is still checked
    // again when it is stored.
    installKeyFilter(matrate, digitsAndOnePoint());

    savematl = makeSymbolButton(Symbol::SaveAdd, QStringLiteral("savematl"), QString(), frame);
    matlcancel = makeSymbolButton(Symbol::Delete, QStringLiteral("matlcancel"), QString(), frame);

    Label3 = makeLabel(QStringLiteral("List of Existing Cost Items"), frame, true);
    Label3->setObjectName(QStringLiteral("Label3"));
    matlist1 = makeReportList(QStringLiteral("matlist1"), CostItemTableModel(), frame);
    // Column 1 holds the description and column 2 the rate; item_picked and costitem_remove read
    // them by these positions.
    matlist1->setColumnWidth(0, 60);
    matlist1->setColumnWidth(1, 360);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cmb_matdesc, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(matrate, 1, 1);
    grid->addWidget(savematl, 1, 2);
    grid->addWidget(matlcancel, 1, 3);
    grid->addWidget(Label3, 2, 0, 1, 4);
    grid->addWidget(matlist1, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    connect(savematl, &QPushButton::clicked, this, &matls::costitem_store);
    // Enter anywhere in the window stores, as the save button does.
    enterPressesDefault(savematl);
    connect(matlcancel, &QPushButton::clicked, this, &matls::costitem_remove);
    onDeleteKey(matlist1, [this] { costitem_remove(); });
    addListMenu(matlist1, {deleteEntry(this, [this] { costitem_remove(); })});
    connect(matlist1, &QTreeWidget::itemDoubleClicked, this, &matls::item_picked);
    flat_buttons(this);

    // Without a connection the list stays empty until the database is replaced.
    if (openConnection()) matlist_fill();
}

void matls::matlist_fill()
{
    matlist1->clear();
    const Result<QList<CostItem>> items = costItems(db());
    // The list was already cleared, so on a failed read it stays empty after the error is shown.
    if (reportFailure(items.error())) return;
    CostItemTableModel model;
    model.setRows(*items);
    fillReportList(matlist1, model);
}

void matls::item_picked()
{
    const QTreeWidgetItem* line = selectedLine(matlist1);
    if (!line) return;
    cmb_matdesc->setText(line->text(1));
    // The stored rate text is read as a number and formatted again, then shown whole within the
    // rate field's length.
    showWhole(matrate, formatHashDot00(valueOf(line->text(2))), kCostItemRateLength);
}

void matls::resetFields()
{
    matlist_fill();
    cmb_matdesc->clear();
    matrate->clear();
    cmb_matdesc->setFocus();
}

bool matls::costitem_store()
{
    const CostCheck check = check_catalogue_item(cmb_matdesc->text(), matrate->text());
    if (!check.passed()) {
        prompter()->information(kAppTitle, check.message);
        // Focus moves to the field the check failed on, so the user can correct it at once.
        if (check.field == CostField::Description) cmb_matdesc->setFocus();
        if (check.field == CostField::Rate) matrate->setFocus();
        return false;
    }
    // Trimmed only for the message; the store receives the text as typed.
    const QString description = cmb_matdesc->text().trimmed();
    const QString error = storeCostItem(db(), cmb_matdesc->text(), matrate->text()).error();
    if (reportFailure(error)) return false;
    // Emptying both fields also means unsavedChanges reports nothing until something is typed
    // again.
    resetFields();
    tellSaved(QStringLiteral("Cost item '%1' saved.").arg(description));
    return true;
}

QStringList matls::unsavedChanges() const
{
    // Only edits made by the user count: text put in by setText clears isModified. A field that
    // holds only blanks is not reported either.
    const bool typed = (cmb_matdesc->isModified() && !cmb_matdesc->text().trimmed().isEmpty()) ||
                       (matrate->isModified() && !matrate->text().trimmed().isEmpty());
    return typed ? QStringList{QStringLiteral("the cost item")} : QStringList();
}

bool matls::saveUnsaved()
{
    // Goes through the same check as the save button, so a value that would be refused there
    // returns false here as well.
    return costitem_store();
}

void matls::costitem_remove()
{
    const QTreeWidgetItem* line = selectedLine(matlist1);
    if (!line) return;
    const QString description = line->text(1);
    // Items are removed by their description. The success message appears only when the user
    // confirmed and the removal reported no error.
    if (confirmDelete(QStringLiteral("cost item '%1'").arg(description)) &&
        !reportFailure(removeCostItem(db(), description).error()))
        tellSaved(QStringLiteral("Cost item '%1' deleted.").arg(description));
    // Runs even when deletion was declined or failed, so the fields are always cleared and the
    // list re-read.
    resetFields();
}

void matls::databaseReplaced()
{
    matlist_fill();
}

void matls::storedElsewhere(const DataNews& news)
{
    // Changes announced under any other topic leave the list as it is.
    if (news.topic == DataTopic::CostItems) matlist_fill();
}

} // namespace tervox

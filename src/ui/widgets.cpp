/*
 * Helper functions that create Qt widgets with a given object name and a shared look: buttons that
 * leave Enter to the window, report lists filled from an item model, text boxes that widen to fit
 * their text, and frames and labels styled through scoped style sheets. Tests find fields with
 * findChild by these object names.
 */
#include "widgets.h"

#include "common/input_ranges.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeWidget>

namespace tervox {

void closeHostWindow(QWidget* window)
{
    // Closing the QMdiSubWindow first closes the widget inside it, so TaskWindow::closeEvent can
    // still refuse the close and keep both open.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

void flat_buttons(QWidget* window)
{
    // Only buttons that exist at the time of the call are styled; buttons created later keep the
    // default look. The palette() references follow the current palette.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setFlat(false);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid palette(mid); border-style: inset; padding: 3px 10px; "
            "background: palette(button); }"
            "QPushButton:pressed { background: palette(midlight); }"
            "QPushButton:default { border: 2px solid palette(dark); }"
            "QPushButton:disabled { color: palette(mid); }"));
    }
}

QPushButton* makeSymbolButton(Symbol symbol, const QString& name, const QString& toolTip,
                              QWidget* parent)
{
    // Any Symbol other than SaveAdd shows the Delete symbol.
    auto* button = new QPushButton(
        symbol == Symbol::SaveAdd ? QStringLiteral("\u25BC") : QStringLiteral("\u25B2"), parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    // Screen readers get the tool tip, or "Save" or "Delete" when the tool tip is empty.
    button->setAccessibleName(
        toolTip.isEmpty()
            ? (symbol == Symbol::SaveAdd ? QStringLiteral("Save") : QStringLiteral("Delete"))
            : toolTip);
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    button->setFixedWidth(40);
    return button;
}

namespace {
void setUpReportList(QTreeView* list, const QString& name)
{
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    // Giving every row the same height lets the view lay out long lists without measuring each
    // row.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
}
} // namespace

QTreeWidget* makeReportList(const QString& name, const QStringList& headings, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels(headings);
    setUpReportList(list, name);
    return list;
}

namespace {

QStringList headingsOf(const QAbstractItemModel& model)
{
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c)
        headings << model.headerData(c, Qt::Horizontal).toString();
    return headings;
}

} // namespace

QTreeWidget* makeReportList(const QString& name, const QAbstractItemModel& model, QWidget* parent)
{
    return makeReportList(name, headingsOf(model), parent);
}

void fillReportList(QTreeWidget* list, const QAbstractItemModel& model)
{
    // clear() deletes the old items, so any QTreeWidgetItem pointer kept from before, such as one
    // from selectedLine, is no longer valid.
    list->clear();
    // New heading texts leave the columns' widths as they were.
    const QStringList headings = headingsOf(model);
    list->setHeaderLabels(headings);
    QList<QTreeWidgetItem*> items;
    items.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        auto* item = new QTreeWidgetItem;
        // The column count comes from the model through headings; a model of 3 rows and 2 columns
        // gives 3 items with 2 texts each.
        for (int c = 0; c < headings.size(); ++c) {
            const QModelIndex cell = model.index(r, c);
            item->setText(c, model.data(cell).toString());
            const QVariant value = model.data(cell, Qt::UserRole);
            // Only valid values are copied, so a cell with no UserRole data leaves that item's
            // data unset instead of holding an empty QVariant.
            if (value.isValid()) item->setData(c, Qt::UserRole, value);
        }
        items << item;
    }
    list->addTopLevelItems(items);
    // The whole list is painted again. Left to the list, a list refilled
    // while one of its rows is current (chosen by a click) repaints only that
    // row on a real screen, and the rows after it keep their old texts;
    // offscreen pictures are drawn afresh and never show it.
    list->viewport()->update();
}

QTreeWidgetItem* selectedLine(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void fitColumnsToContents(QTreeWidget* list)
{
    // The resize mode covers every section; turning stretch on again makes the last section take
    // the width that remains.
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        const QString& toolTip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter is the window's business (ui/default_button.h), never the
    // button's own, even where a window is shown inside a dialog.
    button->setAutoDefault(false);
    if (!toolTip.isEmpty()) button->setToolTip(toolTip);
    return button;
}

QComboBox* makeDropDown(const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    return list;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

void setBold(QWidget* widget, bool bold)
{
    QFont f = widget->font();
    f.setBold(bold);
    widget->setFont(f);
}

void keepTextWhole(QLineEdit* box)
{
    // Builds the same style option that a QLineEdit uses, so the style counts the frame and
    // padding it would draw.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QMargins margins = box->textMargins();
    // Text that advances 40 pixels with zero text margins gives 40 + 0 + 0 + 4 + 2 = 46 as the
    // content width, before the style adds its frame.
    const int text = box->fontMetrics().horizontalAdvance(box->text()) + margins.left() +
                     margins.right() + 2 * 2 /* the line edit's own inner margin */ + 2;
    const QSize needed = box->style()->sizeFromContents(
        QStyle::CT_LineEdit, &option, QSize(text, box->fontMetrics().height()), box);
    // Only the minimum width changes, so the layout can widen the box but never shrink it below
    // its text; each textChanged connected in makeBox works it out again.
    box->setMinimumWidth(needed.width());
}

QLineEdit* makeBox(const QString& name, QWidget* parent, BoxUse use, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    // A figure is read whole: the box is never narrower than the text it
    // shows, so a small window scrolls rather than cutting "160.17" to ".60.17".
    if (use != BoxUse::Typed)
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { keepTextWhole(box); });
    switch (use) {
    case BoxUse::Typed:
        break;
    case BoxUse::ReadOnly:
        // Read-only rather than disabled: read in the normal text colour, and
        // selected and copied.
        box->setReadOnly(true);
        // ClickFocus keeps the box out of the Tab order while still letting a click focus it.
        box->setFocusPolicy(Qt::ClickFocus);
        break;
    case BoxUse::Display:
        box->setReadOnly(true);
        // With NoFocus, neither Tab nor a click gives the box focus, and the window-coloured
        // background sets it apart from boxes the user types into.
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        break;
    }
    return box;
}

void setUpFrame(QGroupBox* frame, const QString& name, const QString& caption, bool orange)
{
    frame->setTitle(caption);
    frame->setObjectName(name);
    // The #name selector limits the rule to this frame, so group boxes nested inside are not made
    // bold; for name "frmRates" the first rule reads "QGroupBox#frmRates { font-weight: bold; }".
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { font-weight: bold; } "
                                        "QGroupBox#%1::title { %2 }")
                             .arg(name, orange ? QString::fromLatin1(kOrange) : QString()));
}

QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent, bool orange)
{
    auto* frame = new QGroupBox(parent);
    setUpFrame(frame, name, caption, orange);
    return frame;
}

QLabel* makeLabel(const QString& caption, QWidget* parent, bool bold, bool orange)
{
    auto* label = new QLabel(caption, parent);
    QString style;
    if (bold) style += QStringLiteral("font-weight: bold;");
    if (orange) style += QString::fromLatin1(kOrange);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

QLabel* addLabelledRow(QGridLayout* grid, int row, int column, const QString& caption,
                       QWidget* field, int span, LabelLook look)
{
    QLabel* label = makeLabel(caption, field->parentWidget(), look.bold, look.orange);
    grid->addWidget(label, row, column);
    // With column 0 and span 3, the label takes column 0 and the field takes columns 1 to 3 of the
    // same row.
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

QDateEdit* makeDatePicker(const QString& name, const QDate& date, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDateRange(firstAllowedDate(), lastAllowedDate());
    picker->setDate(date);
    return picker;
}

} // namespace tervox

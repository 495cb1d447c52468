#include "widgets.h"

#include "common/input_ranges.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace tervox {

void closeHostWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

void flat_buttons(QWidget* window)
{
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
    auto* button = new QPushButton(
        symbol == Symbol::SaveAdd ? QStringLiteral("\u25BC") : QStringLiteral("\u25B2"), parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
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

QTreeWidget* makeReportList(const QString& name, const QStringList& headings, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    return list;
}

QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent, bool orange)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { font-weight: bold; } "
                                        "QGroupBox#%1::title { %2 }")
                             .arg(name, orange ? QString::fromLatin1(kOrange) : QString()));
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

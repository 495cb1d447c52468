/*
 * Gives item views keyboard shortcuts scoped to the view. Delete runs a removal callback.
 * Shift+F10 or the Menu key send a keyboard context-menu event placed at the current line, so the
 * actions attached by addListMenu open from the keyboard as they do from the mouse.
 */
#include "list_keys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>

namespace tervox {

namespace {

QShortcut* listShortcut(QAbstractItemView* list, const QKeySequence& keys)
{
    auto* shortcut = new QShortcut(keys, list);
    // WidgetShortcut limits the keys to when the list itself has the focus, so Delete in a
    // neighbouring text box is not taken.
    shortcut->setContext(Qt::WidgetShortcut);
    return shortcut;
}

void sendKeyboardContextMenu(QAbstractItemView* list)
{
    const QModelIndex current = list->currentIndex();
    QPoint inViewport(2, 2);
    if (current.isValid()) {
        const QRect line = list->visualRect(current);
        // The menu point is the line's bottom-left corner, nudged 2 pixels right. With no current
        // line it stays at (2, 2) near the viewport's top-left corner.
        inViewport = QPoint(line.left() + 2, line.bottom());
    }
    const QPoint global = list->viewport()->mapToGlobal(inViewport);
    // The point is converted through global coordinates because the event goes to the list, whose
    // origin differs from its viewport's by the frame and any headers.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, list->mapFromGlobal(global), global);
    QApplication::sendEvent(list, &event);
}

} // namespace

void onDeleteKey(QAbstractItemView* list, std::function<void()> remove)
{
    QObject::connect(listShortcut(list, QKeySequence::Delete), &QShortcut::activated, list,
                     [remove = std::move(remove)] { remove(); });
}

void openContextMenuByKeys(QAbstractItemView* list)
{
    for (const QKeySequence& keys :
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)})
        QObject::connect(listShortcut(list, keys), &QShortcut::activated, list,
                         [list] { sendKeyboardContextMenu(list); });
}

QAction* deleteEntry(QObject* owner, std::function<void()> remove)
{
    auto* action = new QAction(QStringLiteral("&Delete"), owner);
    action->setObjectName(QStringLiteral("mnuListDelete"));
    QObject::connect(action, &QAction::triggered, owner,
                     [remove = std::move(remove)] { remove(); });
    return action;
}

void addListMenu(QAbstractItemView* list, const QList<QAction*>& actions)
{
    list->addActions(actions);
    // ActionsContextMenu builds the popup from the list's actions, so the event sent by the
    // shortcuts opens this same menu.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    openContextMenuByKeys(list);
}

} // namespace tervox

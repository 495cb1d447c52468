#pragma once
// The keys of a window's lists: Delete removes the selected line (the
// window's own delete, with its question), and Shift+F10 and the Menu key
// open the line's context menu as a right click does.

#include <QList>
#include <functional>

class QAbstractItemView;
class QAction;
class QObject;

namespace tervox {

// Delete, while `list` has the focus, runs `remove`.
void onDeleteKey(QAbstractItemView* list, std::function<void()> remove);

// Shift+F10 and the Menu key, while `list` has the focus, send it a
// keyboard context menu event at its current line (its top left when it has
// none): what a right click opens, the keys open.
void openContextMenuByKeys(QAbstractItemView* list);

// A context menu of `actions` on `list`, by the right button and by the keys.
void addListMenu(QAbstractItemView* list, const QList<QAction*>& actions);
// The "&Delete" entry of a list's context menu, running `remove`; it belongs
// to `owner` and is named "mnuListDelete".
QAction* deleteEntry(QObject* owner, std::function<void()> remove);

} // namespace tervox

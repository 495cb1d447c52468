#pragma once
// Enter presses a window's default button from every field, as in a dialog,
// though task windows are plain widgets inside the main window.

#include <initializer_list>

class QPushButton;
class QWidget;

namespace tervox {

// Enter or Return in `window` that no field keeps for itself (a text of
// several lines, an open list, a list view activating its line; an editable
// list's own text does not keep it) presses the
// push button that has the focus, else the window's default button: the
// enabled button marked default on the part of the window that is shown.
// `button`, when given, is marked the window's default.
void pressDefaultOnEnter(QWidget* window, QPushButton* button = nullptr);

// Marks `button` as the default button of `window`, and no other of its buttons.
void setDefaultButton(QWidget* window, QPushButton* button);

// While the focus is in one of `fields`, `button` is the default button of
// `window`; when it leaves them, the default given to pressDefaultOnEnter is
// again (a window that has none keeps `button`).
void defaultWhileFocused(QWidget* window, QPushButton* button,
                         std::initializer_list<QWidget*> fields);

// The button Enter presses in `window` when no button has the focus; none
// when no shown, enabled button is marked default.
QPushButton* defaultButtonOf(QWidget* window);

} // namespace tervox

#pragma once
// Typing filters: a key whose character is refused is dropped silently;
// backspace, keys without a character (arrows, Tab, Delete) and editing
// commands (select all, copy, cut, undo) always pass. Pasting is dropped, so
// nothing reaches the field that the filter would not have let through one
// key at a time. A rule sees the text that stays once the selection the key
// replaces is gone, so typing over a selected number works as it looks.

#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace tervox {

// Decides on one typed character code, given the text it joins: the field's text
// without the selection the character replaces.
using KeyRule = std::function<bool(char16_t code, const QString& currentText)>;

// Installs `rule` on a QLineEdit or an editable QComboBox.
void installKeyFilter(QWidget* field, KeyRule rule);

// Common rules.
KeyRule acceptCodes(std::initializer_list<std::pair<char16_t, char16_t>> ranges);
// Digits, and "." only while the text holds none.
KeyRule digitsAndOnePoint();

// Selects the whole text whenever the field receives the focus, so typing
// replaces it.
void selectAllOnFocus(QWidget* field);

// Runs `onFocus` whenever the field receives the focus.
void onFocusIn(QWidget* field, std::function<void()> onFocus);
// Runs `onFocus` whenever the field loses the focus.
void onFocusOut(QWidget* field, std::function<void()> onFocus);
// Runs `action` when the field loses the focus to another control: not when
// its whole window loses it (to another window, a message box, a popup menu,
// the menu bar). The hook belongs to `owner` (the field when none), so a
// window can drop its hooks before its fields are destroyed.
void onFocusMovedAway(QWidget* field, std::function<void()> action, QObject* owner = nullptr);

// Runs `action` for every event of `type` that reaches `target`; the event
// goes on. The hook belongs to `owner` (the target when none).
void onEvent(QObject* target, QEvent::Type type, std::function<void(QEvent*)> action,
             QObject* owner = nullptr);

} // namespace tervox

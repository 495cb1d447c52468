/*
 * Installs a key-press filter on a window and on its editable combo boxes, so Enter or Return
 * clicks the focused push button, or else the window's shown, enabled default. The window's own
 * default is kept in a dynamic property. The focus hooks from defaultWhileFocused mark a group's
 * button on focus-in and read that property again on focus-out to restore it.
 */
#include "default_button.h"

#include "key_filter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVariant>

namespace tervox {

namespace {

// The window's own default, to return to when a field group's focus leaves.
const char* kWindowDefault = "tervoxWindowDefault";

class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a key no field below took for itself reaches the window; an
        // editable list would keep Enter for its own text, so it is asked
        // first, unless its list is open.
        if (event->type() != QEvent::KeyPress) return false;
        // Keys reach the filter from the window and from editable combo boxes. A combo whose popup
        // is open, or any other watched object, keeps the key.
        if (watched != window_) {
            auto* list = qobject_cast<QComboBox*>(watched);
            if (!list || !list->isEditable() || (list->view() && list->view()->isVisible()))
                return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Keypad Enter carries KeypadModifier, so it is masked out. Shift+Enter or Ctrl+Enter pass
        // through untouched.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QWidget* focus = QApplication::focusWidget();
        // A focus widget outside this window means the key is not this window's to act on.
        if (focus && !window_->isAncestorOf(focus) && focus != window_) return false;
        // A focused list view keeps Enter for activating its line.
        if (qobject_cast<QAbstractItemView*>(focus)) return false;
        QPushButton* button = qobject_cast<QPushButton*>(focus);
        if (!button) button = defaultButtonOf(window_);
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }

private:
    QWidget* window_;
};

} // namespace

void pressDefaultOnEnter(QWidget* window, QPushButton* button)
{
    auto* filter = new EnterFilter(window);
    window->installEventFilter(filter);
    for (QComboBox* list : window->findChildren<QComboBox*>())
        if (list->isEditable()) list->installEventFilter(filter);
    if (!button) return;
    // Stored as QObject* so the focus-out hook in defaultWhileFocused can recover it with
    // qobject_cast.
    window->setProperty(kWindowDefault, QVariant::fromValue<QObject*>(button));
    setDefaultButton(window, button);
}

void setDefaultButton(QWidget* window, QPushButton* button)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        b->setDefault(b == button);
}

void defaultWhileFocused(QWidget* window, QPushButton* button,
                         std::initializer_list<QWidget*> fields)
{
    for (QWidget* field : fields) {
        onFocusIn(field, [window, button] { setDefaultButton(window, button); });
        onFocusOut(field, [window] {
            // With no stored default, the group's button stays marked after the focus leaves the
            // group.
            if (auto* own =
                    qobject_cast<QPushButton*>(window->property(kWindowDefault).value<QObject*>()))
                setDefaultButton(window, own);
        });
    }
}

QPushButton* defaultButtonOf(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isEnabled() && b->isVisibleTo(window)) return b;
    return nullptr;
}

} // namespace tervox

#include "key_filter.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tervox {

namespace {

QLineEdit* editOf(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e;
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->lineEdit();
    return nullptr;
}

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, KeyRule rule) : QObject(parent), rule_(std::move(rule)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) return true;
            const QString text = key->text();
            if (text.isEmpty()) return false; // navigation keys
            const char16_t code = text.at(0).unicode();
            // Editing commands (select all, copy, cut, undo, backspace, delete)
            // and Enter, Escape and Tab keep their meaning: none of them puts
            // a refused character into the field.
            if (code < 32 || code == 127) return false;
            for (QChar c : text)
                if (!rule_(c.unicode(), textAfterTyping(watched))) return true;
            return false;
        }
        if (event->type() == QEvent::ContextMenu) return true; // no "Paste" from the menu
        return false;
    }

    // The text a typed character joins: what stays of the field once the
    // selection it replaces is gone.
    static QString textAfterTyping(QObject* watched)
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) return {};
        QString text = edit->text();
        if (edit->hasSelectedText())
            text.remove(edit->selectionStart(), edit->selectedText().size());
        return text;
    }

private:
    KeyRule rule_;
};

// Runs an action on one kind of event; the event goes on.
class EventHook : public QObject {
public:
    EventHook(QObject* parent, QEvent::Type type, std::function<void(QEvent*)> action)
        : QObject(parent), type_(type), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_) action_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> action_;
};

} // namespace

void installKeyFilter(QWidget* field, KeyRule rule)
{
    QWidget* target = editOf(field);
    if (!target) target = field;
    target->installEventFilter(new KeyFilter(target, std::move(rule)));
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->setContextMenuPolicy(Qt::NoContextMenu);
}

KeyRule acceptCodes(std::initializer_list<std::pair<char16_t, char16_t>> ranges)
{
    std::vector<std::pair<char16_t, char16_t>> list(ranges);
    return [list](char16_t code, const QString&) {
        for (const auto& [lo, hi] : list)
            if (code >= lo && code <= hi) return true;
        return false;
    };
}

KeyRule digitsAndOnePoint()
{
    return [](char16_t code, const QString& current) {
        if (code >= u'0' && code <= u'9') return true;
        return code == u'.' && !current.contains(u'.');
    };
}

void selectAllOnFocus(QWidget* field)
{
    QLineEdit* edit = editOf(field);
    if (!edit) return;
    // Deferred: a mouse click that gave the focus would otherwise place the
    // cursor after the selection was made.
    onFocusIn(edit, [edit] {
        edit->selectAll();
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    });
}

void onFocusIn(QWidget* field, std::function<void()> action)
{
    onEvent(field, QEvent::FocusIn, [action = std::move(action)](QEvent*) { action(); });
}

void onFocusOut(QWidget* field, std::function<void()> action)
{
    onEvent(field, QEvent::FocusOut, [action = std::move(action)](QEvent*) { action(); });
}

void onFocusMovedAway(QWidget* field, std::function<void()> action, QObject* owner)
{
    onEvent(
        field, QEvent::FocusOut,
        [action = std::move(action)](QEvent* event) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                reason == Qt::MenuBarFocusReason)
                return;
            action();
        },
        owner);
}

void onEvent(QObject* target, QEvent::Type type, std::function<void(QEvent*)> action,
             QObject* owner)
{
    target->installEventFilter(new EventHook(owner ? owner : target, type, std::move(action)));
}

} // namespace tervox

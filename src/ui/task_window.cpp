/*
 * The constructor ties the window to database news and to Escape, and mayClose asks about unsaved
 * changes once per close, keeping the answer in closeAgreed_. The first Polish event moves the
 * window's layout into a scroll area. The other methods send messages, questions and status text
 * through the context's Prompter and showStatus, and each does nothing or falls back when that
 * part of the context is missing.
 */
#include "task_window.h"

#include "default_button.h"
#include "length_limit.h"
#include "store/database_events.h"
#include "widgets.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace tervox {

TaskWindow::TaskWindow(const AppContext& context, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), context_(context), con_(context.database)
{
    // After a restore every window reads what it shows afresh; the
    // connection itself was closed and reopened around the replacement.
    if (context_.databaseEvents)
        connect(context_.databaseEvents, &DatabaseEvents::databaseReplaced, this,
                [this] { databaseReplaced(); });
    // What others stored; the window's own writes it shows already.
    if (context_.databaseEvents)
        connect(context_.databaseEvents, &DatabaseEvents::dataChanged, this,
                [this](const DataNews& news) {
                    // isOriginOf filters out news that this window's own connection produced, so
                    // the window does not read again what it has just written.
                    if (!con_.isOriginOf(news.origin)) storedElsewhere(news);
                });
    // Escape closes the window (asking about typed changes), or clicks the
    // window's own button for it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut fires only while the focus is in this window or one of its children, so Escape
    // in one MDI window never closes another.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // A button set by escapeClicks comes first; its click handler decides whether the window
        // closes.
        if (escapeButton_)
            escapeButton_->click();
        else
            closeWindow();
    });
}

namespace {
// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    // No items give an empty string and one item gives itself; {"the productivity", "the rates",
    // "the date"} gives "the productivity, the rates and the date".
    if (items.size() < 2) return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}
} // namespace

bool TaskWindow::mayClose()
{
    if (closeAgreed_) return true;
    const QStringList unsaved = unsavedChanges();
    // With no prompter nobody can be asked, so the close is agreed and the agreement is stored,
    // just as when nothing is unsaved.
    if (unsaved.isEmpty() || !context_.prompter) return closeAgreed_ = true;
    // The window asking is the one in front.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
    }
    // A blank or whitespace-only title falls back to kAppTitle, so the question never has an empty
    // caption.
    const QString title = windowTitle().trimmed().isEmpty() ? kAppTitle : windowTitle().trimmed();
    switch (context_.prompter->saveDiscardCancel(
        title, QStringLiteral("Save the changes to %1 before closing?").arg(listed(unsaved)))) {
    case UnsavedChoice::Save:
        // A failed save leaves closeAgreed_ false, so closeEvent ignores the close and the typed
        // changes stay.
        closeAgreed_ = saveUnsaved();
        break;
    case UnsavedChoice::Discard:
        closeAgreed_ = true;
        break;
    case UnsavedChoice::Cancel:
        break;
    }
    return closeAgreed_;
}

void TaskWindow::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TaskWindow::event(QEvent* event)
{
    // Polish arrives before the first show, and the scrollArea_ check stops a second wrap; while
    // the window has no layout, each later Polish tries again.
    if (event->type() == QEvent::Polish && !scrollArea_) {
        putIntoScrollArea();
        announceLengthLimits(this);
    }
    return QWidget::event(event);
}

void TaskWindow::putIntoScrollArea()
{
    QLayout* own = layout();
    if (!own) return;
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("taskContents"));
    // After this the window has no layout of its own, which is what lets the QVBoxLayout below be
    // installed on it.
    contents->setLayout(own); // takes the widgets laid out in it along
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("taskScrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // Resizable contents stretch to fill the viewport and scroll only when the viewport is smaller
    // than their minimum size.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setWidget(contents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollArea_);
}

void TaskWindow::tellSaved(const QString& text)
{
    if (context_.showStatus) context_.showStatus(text);
}

QDate TaskWindow::today() const
{
    return context_.clock ? context_.clock->today() : QDate::currentDate();
}

bool TaskWindow::openConnection()
{
    return con_.conopen(context_.prompter).ok();
}

bool TaskWindow::reportFailure(const QString& error)
{
    if (error.isEmpty()) return false;
    if (context_.prompter) context_.prompter->plain(kAppTitle, error);
    return true;
}

bool TaskWindow::storeOk(bool ok, const QString& error)
{
    if (!ok && context_.prompter) context_.prompter->plain(kAppTitle, error);
    return ok;
}

void TaskWindow::inform(const QString& text, QWidget* focus)
{
    if (context_.prompter) context_.prompter->information(noticeTitle_, text);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

bool TaskWindow::confirmDelete(const QString& what)
{
    return context_.prompter &&
           context_.prompter->confirmDelete(kAppTitle, QStringLiteral("Delete %1?").arg(what));
}

void TaskWindow::enterPressesDefault(QPushButton* button)
{
    pressDefaultOnEnter(this, button);
}

void TaskWindow::makeDefault(QPushButton* button)
{
    setDefaultButton(this, button);
}

void TaskWindow::escapeClicks(QPushButton* button)
{
    escapeButton_ = button;
}

void TaskWindow::closeWindow()
{
    closeHostWindow(this);
}

} // namespace tervox

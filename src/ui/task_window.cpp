#include "task_window.h"

#include "default_button.h"
#include "store/database_events.h"
#include "widgets.h"

#include <QPushButton>
#include <QShortcut>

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
                    if (!con_.isOriginOf(news.origin)) storedElsewhere(news);
                });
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

bool TaskWindow::confirmDeleting(const QString& what)
{
    return context_.prompter &&
           context_.prompter->okCancel(kAppTitle, QStringLiteral("You are Deleting : ") + what);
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
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, button, &QPushButton::click);
}

void TaskWindow::closeWindow()
{
    closeHostWindow(this);
}

} // namespace tervox

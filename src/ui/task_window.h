#pragma once
// The base of every task window of the main window: what each one is given
// and keeps (the context, its own database connection), the one place it
// hears that the database file was replaced, how it tells the user of a
// failure or a refused input through the Prompter, what Enter and Escape
// press, and what happens to typed changes when the window closes. The
// windows' own classes keep only their controls and operations.

#include "common/app_context.h"
#include "store/con_class.h"
#include "store/news.h"

#include <QSqlDatabase>
#include <QWidget>

class QPushButton;
class QScrollArea;

namespace tervox {

class TaskWindow : public QWidget {
    Q_OBJECT
public:
    explicit TaskWindow(const AppContext& context = {}, QWidget* parent = nullptr,
                        Qt::WindowFlags flags = {});

    // Whether the window may close now. With changes typed but not stored it
    // asks Save, Discard or Cancel: Save stores them and agrees only when
    // they were stored, Discard agrees, Cancel keeps the window open. The
    // close that follows an agreement does not ask again.
    bool mayClose();
    // Takes an agreement back when the close it was for did not happen (the
    // main window's close cancelled in another window): the next close asks again.
    void keepOpen() { closeAgreed_ = false; }
    // What is typed but not stored, each as the question names it ("the
    // productivity"); empty when nothing is.
    virtual QStringList unsavedChanges() const { return {}; }

protected:
    const AppContext& context() const { return context_; }
    Prompter* prompter() const { return context_.prompter; }
    ConClass& connection() { return con_; }
    QSqlDatabase db() const { return con_.cn(); }
    // "Today" from the context's clock, else the system's.
    QDate today() const;

    // Opens the window's connection afresh; a failure is shown by ConClass.
    // True when it is open.
    bool openConnection();

    // Runs each time a restore has replaced the database file: what the window
    // read before may have changed or gone. Windows that show stored rows
    // refill them here; the default does nothing.
    virtual void databaseReplaced() {}
    // Another window of this program or, on a server, another user has
    // stored `news` (never called for this window's own writes). Windows
    // that show that data read it again; the default does nothing.
    virtual void storedElsewhere(const DataNews& news) { Q_UNUSED(news); }

    // Stores what unsavedChanges() names, through the window's own checks and
    // messages; false when a check refused it or the store failed.
    virtual bool saveUnsaved() { return true; }
    // Asks before the window closes, by mayClose().
    void closeEvent(QCloseEvent* event) override;
    // Before it is first shown, the window's layout goes into a scroll area:
    // on a small screen it scrolls, and never squeezes its fields and figures
    // below the size they need.
    bool event(QEvent* event) override;

    // Says in the main window's status bar that something was saved: a
    // save needs no box to be acknowledged.
    void tellSaved(const QString& text);

    // A failure of the store: its text in a plain message under the
    // application's name. Nothing happens for an empty text; true when there
    // was a failure.
    bool reportFailure(const QString& error);
    // `ok`, after reporting `error` when it is false.
    bool storeOk(bool ok, const QString& error);
    // True when `error` is empty; otherwise tells it.
    bool storeOk(const QString& error) { return !reportFailure(error); }

    // The title of the window's notices: the application's name unless the
    // window has its own ("Information" on the estimation sheet).
    void setNoticeTitle(const QString& title) { noticeTitle_ = title; }
    const QString& noticeTitle() const { return noticeTitle_; }
    // A notice with the information icon, then the focus to `focus` when given.
    void inform(const QString& text, QWidget* focus = nullptr);
    // Asks "Delete <what>?" with Yes and No, No the default; true on Yes.
    bool confirmDelete(const QString& what);

    // Enter presses the shown default button from every field (see
    // ui/default_button.h); `button`, when given, is the window's default.
    void enterPressesDefault(QPushButton* button = nullptr);
    // Marks `button` as the default button, and no other.
    void makeDefault(QPushButton* button);
    // Escape in the window clicks `button` instead of closing the window.
    void escapeClicks(QPushButton* button);
    // Closes the window, with its frame in the main window; typed changes are
    // asked about first.
    void closeWindow();

private:
    void putIntoScrollArea();

    AppContext context_;
    ConClass con_;
    QString noticeTitle_ = kAppTitle;
    QPushButton* escapeButton_ = nullptr;
    bool closeAgreed_ = false;
    QScrollArea* scrollArea_ = nullptr;
};

} // namespace tervox

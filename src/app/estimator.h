#pragma once
// The main window: a multiple-document frame whose menus and tool bar open the
// task windows. It owns the MDI area, the actions and the window list; every
// task window is its own class.

#include "common/app_context.h"
#include "window_catalog.h"

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QLabel;
class QToolBar;

namespace tervox {

class Estimator : public QMainWindow {
    Q_OBJECT
public:
    Estimator(AppContext context, WindowCatalog catalog, QWidget* parent = nullptr);

    // Shows the single instance of a window: brought to the front when open,
    // else created. Returns the window, or nullptr when it is not available.
    QWidget* showWindow(const QString& name);
    // Opens a fresh instance every time, with the given caption when not empty.
    QWidget* openNewInstance(const QString& name, const QString& caption = QString());

    QMdiArea* mdiArea() const { return mdi_; }
    const QString& change_menu_owner() const { return changeMenuOwner_; }
    QMenu* changeMenu() const { return mnuChange_; }
    // Sets the change-menu owner and pops the menu up (what a child list does).
    void raiseChangeMenu(const QString& owner, const QPoint& globalPos);

    // Menu and tool bar commands.
    void change_menu_edit();
    void change_menu_delete();
    void open_user_guide();
    void exit_application();
    void toolbarNew();
    // Window > Tile: the open windows side by side within the work area.
    void tileWindows();

    // What "E&xit" does to end the process; tests replace it.
    std::function<void()> endProcess;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addEntry(QMenu* menu, const QString& name, const QString& caption,
                      std::function<void()> command, const QString& window = QString());
    // A menu entry that shows `window`, enabled when the program has it.
    QAction* addWindowEntry(QMenu* menu, const QString& name, const QString& caption,
                            const QString& window);
    void buildMenus();
    void buildFileMenu();
    void buildViewMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    void buildToolBar();
    void buildStatusBar();
    void fillWindowMenu();
    QMdiSubWindow* findDefaultInstance(const QString& name) const;
    // Asks every window holding typed changes what to do with them; false
    // when one was kept open (every agreement is then taken back).
    bool windowsMayClose();
    QWidget* create(const QString& name, bool defaultInstance, const QString& caption);

    AppContext context_;
    WindowCatalog catalog_;
    QMdiArea* mdi_ = nullptr;
    QMenu* mnuWindow_ = nullptr;
    QMenu* mnuChange_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QString changeMenuOwner_;
};

} // namespace tervox

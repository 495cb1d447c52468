/*
 * Builds the application's main window: an MDI work area whose child windows are made by name from
 * a WindowCatalog, with the menu bar, tool bar and status bar that open them. showWindow reuses
 * the default instance of a window or creates it, while openNewInstance always creates another;
 * both go through create, which sets up the sub-window frame. Menu and tool-bar entries for a
 * window missing from the catalog are disabled. The constructor puts callbacks into the context
 * before any window is made, so windows can pop up the Change menu, whose Edit and Delete go to
 * the open window tagged with the stored owner. Closing or exiting first asks every task window,
 * and one refusal keeps them all open.
 */
#include "estimator.h"

#include "store/database_events.h"
#include "tiling.h"
#include "ui/change_menu_target.h"
#include "ui/task_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace tervox {

namespace {
// Property set on each created window: true for windows from showWindow, false for openNewInstance
// ones, which findDefaultInstance therefore never returns.
const char* kDefaultInstance = "tervoxDefaultInstance";
// The only change-menu owner whose Edit and Delete are acted on.
const QString kUseCasePoints = QStringLiteral("UseCasePoints");
} // namespace

Estimator::Estimator(AppContext context, WindowCatalog catalog, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)), catalog_(std::move(catalog))
{
    setObjectName(QStringLiteral("Estimator"));
    setWindowTitle(QStringLiteral("Tervox"));
    // Set before any child window exists, so every window created from context_ is given a context
    // holding these callbacks.
    context_.popupChangeMenu = [this](const QString& owner, const QPoint& pos) {
        raiseChangeMenu(owner, pos);
    };
    // Status texts disappear after five seconds.
    context_.showStatus = [this](const QString& text) { statusBar()->showMessage(text, 5000); };
    // exit_application ends the process through this function object, not through closeEvent.
    endProcess = [] { QCoreApplication::exit(0); };
    // Windows may refill their project lists when a restore replaced the file.
    if (!context_.databaseEvents) context_.databaseEvents = new DatabaseEvents(this);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setBackground(palette().brush(QPalette::Dark));
    // Bringing a window forward leaves the others as they are: without this a
    // window coming in front of maximised ones (the About box, the backup
    // window) would turn every maximised child back into a small frame.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window reaching past the work area is scrolled to, rather than making
    // the main window larger than the screen.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    // Menus are built before the tool bar; the View menu reaches toolBar_ only from toggles, which
    // come after construction.
    buildMenus();
    buildToolBar();
    buildStatusBar();
}

// The command is copied into the slot. When window is given but absent from the catalog, the entry
// stays in the menu but is disabled, e.g. a catalog without frm_calibrate greys out Calibrate
// Productivity.
QAction* Estimator::addEntry(QMenu* menu, const QString& name, const QString& caption,
                             std::function<void()> command, const QString& window)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [command] { command(); });
    if (!window.isEmpty()) action->setEnabled(catalog_.find(window) != nullptr);
    return action;
}

namespace {

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

void addSeparator(QMenu* menu, const QString& name)
{
    menu->addSeparator()->setObjectName(name);
}

// A menu entry that shows a window, and the separator after it when it has one.
struct WindowMenuEntry {
    const char* name;
    const char* caption;
    const char* window;
    // Object name of a separator added after the entry, or nullptr for none.
    const char* separatorAfter;
};

} // namespace

QAction* Estimator::addWindowEntry(QMenu* menu, const QString& name, const QString& caption,
                                   const QString& window)
{
    return addEntry(
        menu, name, caption, [this, window] { showWindow(window); }, window);
}

void Estimator::buildMenus()
{
    buildFileMenu();
    buildViewMenu();
    // The menu bar follows the order of these calls: File, View, Report, Tools, Window, Help.
    // Generate Report always opens a new report window instead of reusing one.
    QMenu* report = addMenu(menuBar(), QStringLiteral("mnuReport"), QStringLiteral("&Report"));
    addEntry(
        report, QStringLiteral("mnuReportGenerate"), QStringLiteral("Generate &Report"),
        [this] { openNewInstance(QStringLiteral("Frm_Report")); }, QStringLiteral("Frm_Report"));
    buildToolsMenu();
    mnuWindow_ = addMenu(menuBar(), QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    // The Window menu is rebuilt from the open windows each time it is about to show.
    connect(mnuWindow_, &QMenu::aboutToShow, this, &Estimator::fillWindowMenu);
    buildHelpMenu();

    // Not in the menu bar: popped up by a child window's list.
    mnuChange_ = new QMenu(QStringLiteral("&Change"), this);
    mnuChange_->setObjectName(QStringLiteral("mnuChange"));
    addEntry(mnuChange_, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"),
             [this] { change_menu_edit(); });
    addEntry(mnuChange_, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"),
             [this] { change_menu_delete(); });
}

void Estimator::buildFileMenu()
{
    QMenu* file = addMenu(menuBar(), QStringLiteral("mnufile"), QStringLiteral("&File"));
    const QString newProject = QStringLiteral("Frm_AddNew_Project");
    // New Project opens a fresh instance captioned "Add New Project " each time, whereas the tool
    // bar's New button reuses the default instance.
    addEntry(
        file, QStringLiteral("mnuFileNew"), QStringLiteral("&New Project"),
        [this, newProject] { openNewInstance(newProject, QStringLiteral("Add New Project ")); },
        newProject);
    addWindowEntry(file, QStringLiteral("mnuFileOPen"), QStringLiteral("&Open Project"),
                   QStringLiteral("Frm_Use_Case"));
    addSeparator(file, QStringLiteral("mnubar"));
    addWindowEntry(file, QStringLiteral("cost_estimation"), QStringLiteral("Cost &Estimation"),
                   QStringLiteral("frm_cost_estimation"));
    addSeparator(file, QStringLiteral("mnuBar6"));
    addWindowEntry(file, QStringLiteral("Proj_schedule"), QStringLiteral("&Schedule a Project"),
                   QStringLiteral("Schedule"));
    addSeparator(file, QStringLiteral("mnuFileBar4"));
    addEntry(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"),
             [this] { exit_application(); });
}

void Estimator::buildViewMenu()
{
    QMenu* view = addMenu(menuBar(), QStringLiteral("mnuView"), QStringLiteral("&View"));
    // The empty command does nothing; the toggled connection below does the work.
    QAction* toolBarEntry =
        addEntry(view, QStringLiteral("mnuViewToolBar"), QStringLiteral("&ToolBar"), [] {});
    toolBarEntry->setCheckable(true);
    toolBarEntry->setChecked(true);
    // Connected after setChecked(true), so that first change reaches no lambda while toolBar_ is
    // not yet built.
    connect(toolBarEntry, &QAction::toggled, this, [this](bool on) { toolBar_->setVisible(on); });
    QAction* statusEntry =
        addEntry(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("&StatusBar"), [] {});
    statusEntry->setCheckable(true);
    statusEntry->setChecked(true);
    connect(statusEntry, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
}

void Estimator::buildToolsMenu()
{
    QMenu* tools = addMenu(menuBar(), QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    // clang-format off
    const WindowMenuEntry entries[] = {
        {"mnubackup", "&Backup && Restore", "frm_backup", "mnubar9"},
        {"mnuorgs", "Maintain &Organizational Details", "Frm_CompanyDetails", "mnubar10"},
        {"mnuwts", "Maintain &Complexity Factors", "frm_ucwts", "mnubar11"},
        {"mnuhols", "Maintain &Holidays", "holidays", "mnubar12"},
        {"mnucost", "Maintain Cost &Items", "matls", "mnubar13"},
        {"mnuactual", "&Actual Effort", "frm_actual_effort", nullptr},
        {"mnucalibrate", "Calibrate &Productivity", "frm_calibrate", nullptr},
    };
    // clang-format on
    for (const WindowMenuEntry& entry : entries) {
        // The table holds Latin-1 C strings, turned into QStrings here; a separator follows only
        // the entries that name one.
        addWindowEntry(tools, QString::fromLatin1(entry.name), QString::fromLatin1(entry.caption),
                       QString::fromLatin1(entry.window));
        if (entry.separatorAfter) addSeparator(tools, QString::fromLatin1(entry.separatorAfter));
    }
}

void Estimator::buildHelpMenu()
{
    QMenu* help = addMenu(menuBar(), QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    QAction* guide = addEntry(help, QStringLiteral("mnuHelpContents"),
                              QStringLiteral("&User Guide"), [this] { open_user_guide(); });
    // ApplicationShortcut lets F1 work whichever child window has the focus.
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    guide->setShortcutContext(Qt::ApplicationShortcut);
    addSeparator(help, QStringLiteral("mnuHelpBar0"));
    addEntry(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About"),
             [this] { showWindow(QStringLiteral("Frm_About")); });
}

void Estimator::buildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("tbToolBar"));
    toolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolBar_->setMovable(false);
    // Shown and hidden from the View menu only, so its check mark stays true.
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
        std::function<void()> command;
        QString window;
    };
    // Entries with an empty window are never disabled; the others follow the catalog as the menus
    // do.
    const QList<Button> buttons = {
        {"New", "Define New Project ", QStyle::SP_FileIcon, [this] { toolbarNew(); },
         QStringLiteral("Frm_AddNew_Project")},
        {"Open", "Open Existing Project/New Project", QStyle::SP_DialogOpenButton,
         [this] { showWindow(QStringLiteral("Frm_Use_Case")); }, QStringLiteral("Frm_Use_Case")},
        {"Report", "Reports", QStyle::SP_FileDialogDetailedView,
         [this] { openNewInstance(QStringLiteral("Frm_Report")); }, QStringLiteral("Frm_Report")},
        {"BackUp", "Data Base BackUp", QStyle::SP_DriveHDIcon,
         [this] { showWindow(QStringLiteral("frm_backup")); }, QStringLiteral("frm_backup")},
        {"Help", "Help", QStyle::SP_DialogHelpButton, [this] { open_user_guide(); }, QString()},
        {"Stop", "Exit", QStyle::SP_BrowserStop, [this] { exit_application(); }, QString()},
    };
    for (const Button& b : buttons) {
        QAction* action =
            toolBar_->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.key));
        // The key gives both the object name, e.g. tbNew, and the action's data.
        action->setObjectName(QStringLiteral("tb") + QString::fromLatin1(b.key));
        action->setData(QString::fromLatin1(b.key));
        action->setToolTip(QString::fromLatin1(b.tip));
        if (!b.window.isEmpty()) action->setEnabled(catalog_.find(b.window) != nullptr);
        // Copied out because buttons is destroyed when this function returns, while the slot lives
        // on.
        const auto command = b.command;
        connect(action, &QAction::triggered, this, [command] { command(); });
    }
}

void Estimator::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* status = new QLabel(QStringLiteral("Status"), bar);
    status->setObjectName(QStringLiteral("sbStatus"));
    dateLabel_ = new QLabel(bar);
    dateLabel_->setObjectName(QStringLiteral("sbDate"));
    timeLabel_ = new QLabel(bar);
    timeLabel_->setObjectName(QStringLiteral("sbTime"));
    bar->addWidget(status, 1);
    bar->addPermanentWidget(dateLabel_);
    bar->addPermanentWidget(timeLabel_);
    auto refresh = [this] {
        // Uses the context's clock when there is one, otherwise the system time.
        const QDateTime now = context_.clock ? context_.clock->now() : QDateTime::currentDateTime();
        dateLabel_->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
        timeLabel_->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    };
    // Filled once now, so the labels are not blank until the first tick.
    refresh();
    auto* timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, refresh);
    timer->start();
}

void Estimator::fillWindowMenu()
{
    // Rebuilt at each showing, so the entries list only windows open at that moment.
    mnuWindow_->clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    QAction* tile = mnuWindow_->addAction(QStringLiteral("&Tile"), this, &Estimator::tileWindows);
    tile->setObjectName(QStringLiteral("mnuTile"));
    QAction* cascade =
        mnuWindow_->addAction(QStringLiteral("&Cascade"), mdi_, &QMdiArea::cascadeSubWindows);
    cascade->setObjectName(QStringLiteral("mnuCascade"));
    tile->setEnabled(!windows.isEmpty());
    cascade->setEnabled(!windows.isEmpty());
    if (!windows.isEmpty()) mnuWindow_->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        ++n;
        // A caption's own "&" is shown as itself, not taken as an access key.
        QString title = sub->windowTitle();
        title.replace(u'&', QStringLiteral("&&"));
        const QString caption = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                       : QStringLiteral("%1 %2").arg(n).arg(title);
        QAction* action = mnuWindow_->addAction(caption);
        action->setCheckable(true);
        // Only the active window's entry carries the check mark.
        action->setChecked(sub == mdi_->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
}

// Only windows created through showWindow match, by both object name and the kDefaultInstance
// property.
QMdiSubWindow* Estimator::findDefaultInstance(const QString& name) const
{
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        QWidget* w = sub->widget();
        if (w && w->objectName() == name && w->property(kDefaultInstance).toBool()) return sub;
    }
    return nullptr;
}

QWidget* Estimator::create(const QString& name, bool defaultInstance, const QString& caption)
{
    // Returns null with nothing shown when the catalog lacks the name or its factory returns null.
    const WindowEntry* entry = catalog_.find(name);
    if (!entry) return nullptr;
    QWidget* window = entry->create(context_);
    if (!window) return nullptr;
    // findDefaultInstance matches on this name, so it is set to the catalog name whatever the
    // factory chose.
    window->setObjectName(name);
    window->setProperty(kDefaultInstance, defaultInstance);
    // Both the widget and its frame are deleted when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!caption.isEmpty()) window->setWindowTitle(caption);
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window of fixed size (the About box, the backup window) has a frame
    // without minimise and maximise buttons, and keeps its size even when the
    // window it comes in front of is maximised.
    if (window->minimumSize() == window->maximumSize()) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                [sub](Qt::WindowStates, Qt::WindowStates now) {
                    // Any change into the maximised state is undone at once, so the fixed size is
                    // kept.
                    if (now & Qt::WindowMaximized) sub->showNormal();
                });
    }
    // A window that closes itself takes its frame with it.
    connect(window, &QObject::destroyed, sub, [sub] { sub->close(); });
    if (entry->maximised)
        sub->showMaximized();
    else
        sub->show();
    mdi_->setActiveSubWindow(sub);
    return window;
}

QWidget* Estimator::showWindow(const QString& name)
{
    // An open default instance is activated, raised and its widget returned, so callers get the
    // same window each time.
    if (QMdiSubWindow* sub = findDefaultInstance(name)) {
        mdi_->setActiveSubWindow(sub);
        sub->raise();
        return sub->widget();
    }
    return create(name, true, QString());
}

QWidget* Estimator::openNewInstance(const QString& name, const QString& caption)
{
    return create(name, false, caption);
}

void Estimator::toolbarNew()
{
    // If the window is already open, its project name is overwritten with the same preset text.
    QWidget* window = showWindow(QStringLiteral("Frm_AddNew_Project"));
    if (!window) return;
    if (auto* name = window->findChild<QLineEdit*>(QStringLiteral("Txt_prjname")))
        name->setText(QStringLiteral("AddNew"));
    if (auto* save = window->findChild<QPushButton*>(QStringLiteral("cmdok")))
        save->setText(QStringLiteral("S&ave"));
}

void Estimator::raiseChangeMenu(const QString& owner, const QPoint& globalPos)
{
    // The owner is kept for the Edit and Delete handlers, which run only after an entry is picked.
    changeMenuOwner_ = owner;
    mnuChange_->popup(globalPos);
}

namespace {
// The open window whose change-menu tag is `owner`, if any.
ChangeMenuTarget* targetFor(QMdiArea* mdi, const QString& owner)
{
    // The first open window that implements ChangeMenuTarget and carries the tag is used; widgets
    // of other types are skipped.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* t = dynamic_cast<ChangeMenuTarget*>(sub->widget()))
            if (t->changeMenuTag() == owner) return t;
    return nullptr;
}
} // namespace

void Estimator::change_menu_edit()
{
    // Owners other than UseCasePoints are ignored, and nothing happens when no open window carries
    // the tag.
    if (changeMenuOwner_ != kUseCasePoints) return;
    if (ChangeMenuTarget* t = targetFor(mdi_, changeMenuOwner_)) t->mnuEdit_Click();
}

void Estimator::change_menu_delete()
{
    if (changeMenuOwner_ != kUseCasePoints) return;
    if (ChangeMenuTarget* t = targetFor(mdi_, changeMenuOwner_)) t->mnuDelete_Click();
}

void Estimator::open_user_guide()
{
    showWindow(QStringLiteral("Frm_Help"));
}

void Estimator::exit_application()
{
    // At once, without the task windows' closing handling; only typed
    // changes are asked about, so that none is lost unawares.
    if (!windowsMayClose()) return;
    endProcess();
}

// Asks the task windows in sub-window order; widgets of other types are not asked. At the first
// refusal, each window that had already agreed gets keepOpen() and false is returned; with no task
// windows the answer is true.
bool Estimator::windowsMayClose()
{
    QList<TaskWindow*> agreed;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        auto* window = qobject_cast<TaskWindow*>(sub->widget());
        if (!window) continue;
        if (!window->mayClose()) {
            for (TaskWindow* w : agreed)
                w->keepOpen();
            return false;
        }
        agreed << window;
    }
    return true;
}

void Estimator::tileWindows()
{
    // Hidden and minimised windows keep their place.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized()) windows << sub;
    QList<TiledWindow> tiles;
    for (QMdiSubWindow* sub : windows) {
        // A maximised window is restored first, so the size read below is its normal one.
        if (sub->isMaximized()) sub->showNormal();
        const QWidget* w = sub->widget();
        const bool fixed = w && w->minimumSize() == w->maximumSize();
        // Each tile holds the current size, the smallest size the frame accepts, and whether the
        // widget has a fixed size.
        tiles << TiledWindow{sub->size(), sub->minimumSizeHint().expandedTo(sub->minimumSize()),
                             fixed};
    }
    const QList<QRect> rects = tileRects(mdi_->viewport()->rect(), tiles);
    // The rectangles are applied in the same order as the windows, one per window.
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows.at(i)->setGeometry(rects.at(i));
}

void Estimator::closeEvent(QCloseEvent* event)
{
    // Every window is asked first; a Cancel in one keeps them all.
    if (!windowsMayClose()) {
        event->ignore();
        return;
    }
    // Each frame may still refuse its close; any frame left in the list means one did, and the
    // whole close is refused.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    // After accepting, the event loop is ended with exit code 0.
    QCoreApplication::exit(0);
}

} // namespace tervox

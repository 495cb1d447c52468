// The main window: its menus, single and new instances, the Change menu
// routing and the ways the application ends.

#include "app/estimator.h"
#include "app/frm_about.h"
#include "app/frm_help.h"
#include "app/frm_splash.h"
#include "support/test_env.h"
#include "ui/change_menu_target.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>
#include <memory>

using namespace tervox;
using namespace tervox::test;

namespace {

// A stand-in task window that records the Change menu commands it receives.
class Recorder : public QWidget, public ChangeMenuTarget {
public:
    // This tag is the one the Change menu routes Edit and Delete to, as the last data row of the
    // routing test shows.
    QString changeMenuTag() const override { return QStringLiteral("UseCasePoints"); }
    void mnuEdit_Click() override { ++edits; }
    void mnuDelete_Click() override { ++deletes; }
    // Counts of the Change menu commands received, which the routing test compares with the
    // expected runs.
    int edits = 0;
    int deletes = 0;
};

// A catalogue of plain windows so the shell can be tried on its own.
WindowCatalog testCatalog()
{
    // Each entry pairs a factory with a flag. Only Frm_About uses false, and it is the window the
    // fixed-size test expects without minimise and maximise buttons.
    WindowCatalog c;
    auto plain = [](const QString& caption) {
        return WindowEntry{[caption](const AppContext&) {
                               auto* w = new QWidget;
                               w->setWindowTitle(caption);
                               // The toolbar New test looks these two children up by name, so the
                               // names must stay as they are.
                               auto* name = new QLineEdit(w);
                               name->setObjectName(QStringLiteral("Txt_prjname"));
                               auto* save = new QPushButton(QStringLiteral("&Save"), w);
                               save->setObjectName(QStringLiteral("cmdok"));
                               return w;
                           },
                           true};
    };
    c.add(QStringLiteral("Frm_AddNew_Project"), plain(QStringLiteral("Add New Project")));
    c.add(QStringLiteral("Frm_Report"), plain(QStringLiteral("Report Generation")));
    c.add(QStringLiteral("Frm_Use_Case"), {[](const AppContext&) { return new Recorder; }, true});
    // Windows this catalogue lacks, such as the backup one, leave their menu entries disabled.
    c.add(QStringLiteral("Frm_About"), {[](const AppContext&) { return new Frm_About; }, false});
    return c;
}

// Lists a menu's action texts, with "-" for each separator, so that whole menus compare as string
// lists.
QStringList entries(QMenu* menu)
{
    QStringList list;
    for (QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

// Counts the subwindows whose widget's objectName equals the catalogue name given.
int instancesOf(Estimator& e, const QString& name)
{
    int n = 0;
    for (QMdiSubWindow* sub : e.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name) ++n;
    return n;
}

} // namespace

// Builds an Estimator from a TestEnv context and the small catalogue above. It then drives its
// actions, subwindows, help window and splash screen, checking the results through object names.
class TestEstimator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theMenuBarHoldsEveryEntryInOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        // clang-format off
        QTest::newRow("File") << "mnufile" << "&File" << QStringList{"&New Project", "&Open Project", "-", "Cost &Estimation", "-", "&Schedule a Project", "-", "E&xit"};
        QTest::newRow("View") << "mnuView" << "&View" << QStringList{"&ToolBar", "&StatusBar"};
        QTest::newRow("Report") << "mnuReport" << "&Report" << QStringList{"Generate &Report"};
        QTest::newRow("Tools") << "mnuTools" << "&Tools" << QStringList{"&Backup && Restore", "-", "Maintain &Organizational Details", "-", "Maintain &Complexity Factors", "-", "Maintain &Holidays", "-", "Maintain Cost &Items", "-", "&Actual Effort", "Calibrate &Productivity"};
        QTest::newRow("Help") << "mnuHelp" << "&Help" << QStringList{"&User Guide", "-", "&About"};
        QTest::newRow("Change") << "mnuChange" << "&Change" << QStringList{"&Edit", "&Delete"};
        // clang-format on
    }
    void theMenuBarHoldsEveryEntryInOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        auto* m = e.findChild<QMenu*>(menu);
        QVERIFY(m);
        QCOMPARE(m->title(), caption);
        QCOMPARE(entries(m), items);
        // Only the Change menu stays out of the menu bar.
        QCOMPARE(e.menuBar()->actions().contains(m->menuAction()), menu != "mnuChange");
    }

    void theFrameStartsAsDesigned()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        QCOMPARE(e.windowTitle(), QStringLiteral("Tervox"));
        QStringList bar;
        for (QAction* a : e.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"&File", "&View", "&Report", "&Tools", "&Window", "&Help"}));
        QCOMPARE(e.findChild<QAction*>("mnuHelpContents")->shortcut(), QKeySequence(Qt::Key_F1));
        auto* tools = e.findChild<QToolBar*>("tbToolBar");
        QStringList keys, tips;
        for (QAction* a : tools->actions()) {
            keys << a->data().toString();
            tips << a->toolTip();
        }
        // The data value of each toolbar action names its command, and the tips are compared
        // exactly, trailing space included.
        QCOMPARE(keys, (QStringList{"New", "Open", "Report", "BackUp", "Help", "Stop"}));
        QCOMPARE(tips, (QStringList{"Define New Project ", "Open Existing Project/New Project",
                                    "Reports", "Data Base BackUp", "Help", "Exit"}));
        QVERIFY(e.findChild<QLabel*>("sbStatus"));
        QCOMPARE(e.findChild<QLabel*>("sbDate")->text(), QStringLiteral("1/2/26"));
        // Entries whose windows this catalogue lacks stay disabled.
        QVERIFY(!e.findChild<QAction*>("mnubackup")->isEnabled());
        QVERIFY(e.findChild<QAction*>("mnuFileNew")->isEnabled());
    }

    void viewEntriesFlipTheBars()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        // The frame is shown so that isVisible can report the bars' real state after each flip.
        e.show();
        auto* toolEntry = e.findChild<QAction*>("mnuViewToolBar");
        auto* statusEntry = e.findChild<QAction*>("mnuViewStatusBar");
        QVERIFY(toolEntry->isChecked() && statusEntry->isChecked());
        toolEntry->trigger();
        QVERIFY(!toolEntry->isChecked());
        QVERIFY(!e.findChild<QToolBar*>("tbToolBar")->isVisible());
        toolEntry->trigger();
        QVERIFY(toolEntry->isChecked());
        QVERIFY(e.findChild<QToolBar*>("tbToolBar")->isVisible());
        statusEntry->trigger();
        QVERIFY(!e.statusBar()->isVisible());
        statusEntry->trigger();
        QVERIFY(e.statusBar()->isVisible());
        // No right-click menu of the frame offers the tool bar besides View.
        const std::unique_ptr<QMenu> popup(e.createPopupMenu());
        QVERIFY(!popup || popup->isEmpty());
    }

    void newProjectOpensAnotherWindowEveryTime()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        e.findChild<QAction*>("mnuFileNew")->trigger();
        e.findChild<QAction*>("mnuFileNew")->trigger();
        QCOMPARE(instancesOf(e, "Frm_AddNew_Project"), 2);
        for (QMdiSubWindow* sub : e.mdiArea()->subWindowList())
            QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Add New Project "));
        e.findChild<QAction*>("mnuReportGenerate")->trigger();
        e.findChild<QAction*>("mnuReportGenerate")->trigger();
        QCOMPARE(instancesOf(e, "Frm_Report"), 2);
    }

    void toolbarNewReusesTheDefaultWindowAndResetsIt()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        QAction* tbNew = e.findChild<QAction*>("tbNew");
        // The first toolbar New opens one window. Its name box then holds "AddNew".
        tbNew->trigger();
        QCOMPARE(instancesOf(e, "Frm_AddNew_Project"), 1);
        auto* name =
            e.mdiArea()->subWindowList().first()->widget()->findChild<QLineEdit*>("Txt_prjname");
        QCOMPARE(name->text(), QStringLiteral("AddNew"));
        name->setText(QStringLiteral("typed"));
        e.findChild<QAction*>("mnuFileNew")->trigger(); // a menu instance is another window
        tbNew->trigger();
        // The toolbar trigger opened no third window.
        QCOMPARE(instancesOf(e, "Frm_AddNew_Project"), 2);
        // The name still points at the first window's box, so the reset went to that window and
        // not to the newer menu instance.
        QCOMPARE(name->text(), QStringLiteral("AddNew"));
        auto* save = name->parentWidget()->findChild<QPushButton*>("cmdok");
        // The save button's caption differs from the "&Save" the catalogue gave it, so the reset
        // also changes it.
        QCOMPARE(save->text(), QStringLiteral("S&ave"));
    }

    void openProjectOnlyBringsTheSheetForward()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        // The sheet is opened first and About is put in front of it. Open Project must then bring
        // the existing sheet forward and not add a second one.
        QWidget* first = e.showWindow("Frm_Use_Case");
        e.findChild<QAction*>("mnuHelpAbout")->trigger();
        e.findChild<QAction*>("mnuFileOPen")->trigger();
        QCOMPARE(instancesOf(e, "Frm_Use_Case"), 1);
        QCOMPARE(e.mdiArea()->activeSubWindow()->widget(), first);
    }

    void changeMenuRunsOnlyForTheUseCaseList_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("runs");
        // A null owner means raiseChangeMenu is never called. The lower-case row shows that the
        // tag comparison is case-sensitive.
        QTest::newRow("no owner yet") << QString() << 0;
        QTest::newRow("another window's tag") << "CostItems" << 0;
        QTest::newRow("the tag in other letter case") << "usecasepoints" << 0;
        QTest::newRow("the use case list") << "UseCasePoints" << 1;
    }
    void changeMenuRunsOnlyForTheUseCaseList()
    {
        QFETCH(QString, owner);
        QFETCH(int, runs);
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        auto* sheet = dynamic_cast<Recorder*>(e.showWindow("Frm_Use_Case"));
        QVERIFY(sheet);
        // isNull tells the "no owner yet" row apart from any tag text.
        if (!owner.isNull()) {
            e.raiseChangeMenu(owner, QPoint(10, 10));
            // The popup is hidden right away. Only the owner it recorded matters to the triggers
            // below.
            e.changeMenu()->hide();
        }
        e.findChild<QAction*>("mnuEdit")->trigger();
        e.findChild<QAction*>("mnuDelete")->trigger();
        QCOMPARE(sheet->edits, runs);
        QCOMPARE(sheet->deletes, runs);
        // The owner is kept even after the menu has been hidden.
        QCOMPARE(e.change_menu_owner(), owner);
    }

    void exitEndsAtOnceWithoutClosingWindows()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        int ended = 0;
        // The process-ending call is swapped for a counter, so Exit does not end the test run
        // itself.
        e.endProcess = [&] { ++ended; };
        e.findChild<QAction*>("mnuFileNew")->trigger();
        e.findChild<QAction*>("mnuFileExit")->trigger();
        e.findChild<QAction*>("tbStop")->trigger();
        // Exit and the toolbar Stop each end once. The open window is left in place, and no
        // question is asked.
        QCOMPARE(ended, 2);
        QCOMPARE(instancesOf(e, "Frm_AddNew_Project"), 1);
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    void aboutShowsTheVersion()
    {
        QCOMPARE(version_text(), QStringLiteral("Version 1.0.0"));
        Frm_About about;
        QCOMPARE(about.findChild<QLabel*>("lbl_about")->text(), QStringLiteral("Version 1.0.0"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tervox"));
    }

    void onlyFixedSizeWindowsLoseMinimiseAndMaximise_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("the About box has neither and keeps its size") << "Frm_About" << false;
        QTest::newRow("a maximised task window keeps both") << "Frm_Report" << true;
    }
    void onlyFixedSizeWindowsLoseMinimiseAndMaximise()
    {
        QFETCH(QString, window);
        QFETCH(bool, buttons);
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        e.show();
        // The sheet opens first and maximised, behind the window under test.
        QWidget* sheet = e.showWindow(QStringLiteral("Frm_Use_Case"));
        QWidget* w = e.showWindow(window);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        const Qt::WindowFlags flags = sub->windowFlags();
        // Buttons count as shown when the flags are left at their default, or when customised
        // flags still include either button.
        const bool shown =
            !flags.testFlag(Qt::CustomizeWindowHint) || (flags & Qt::WindowMinMaxButtonsHint) != 0;
        QCOMPARE(shown, buttons);
        // In front of the maximised sheet, opened or brought forward again.
        QCOMPARE(sub->isMaximized(), buttons);
        // The sheet is brought forward and the window is shown again, which must keep the same
        // maximised state.
        e.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sheet->parentWidget()));
        e.showWindow(window);
        QCOMPARE(sub->isMaximized(), buttons);
        // Customised flags must still keep the close button.
        QVERIFY(!flags.testFlag(Qt::CustomizeWindowHint) ||
                flags.testFlag(Qt::WindowCloseButtonHint));
    }

    // A fixed-size window opened in front of maximised ones leaves them maximised.
    void maximisedWindowsStayMaximisedBehindAFixedSizeOne()
    {
        TestEnv env;
        Estimator e(env.context(), testCatalog());
        // A fixed frame size gives tiling room to place the windows side by side.
        e.resize(1000, 700);
        e.show();
        QWidget* sheet = e.showWindow(QStringLiteral("Frm_Use_Case"));
        QWidget* report = e.openNewInstance(QStringLiteral("Frm_Report"));
        e.showWindow(QStringLiteral("Frm_About"));
        auto frame = [](QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); };
        // Describes each subwindow, in the area's list order, as its name plus maximised or
        // normal.
        const auto states = [&] {
            QStringList list;
            for (QMdiSubWindow* sub : e.mdiArea()->subWindowList())
                list << sub->widget()->objectName() +
                            (sub->isMaximized() ? " maximised" : " normal");
            return list.join(u',');
        };
        const QString withAbout = states();
        frame(sheet)->widget()->activateWindow();
        e.mdiArea()->setActiveSubWindow(frame(sheet));
        const QString sheetForward = states();
        // Emitting aboutToShow by hand lets the Window menu fill its entries as it would when
        // opened.
        e.findChild<QMenu*>("mnuWindow")->aboutToShow();
        e.findChild<QAction*>("mnuTile")->trigger();
        // About in front leaves the other two maximised, and bringing the sheet forward changes
        // nothing. Tiling makes all three normal. The final "0" means the report's frame and the
        // sheet's frame no longer overlap.
        QCOMPARE(QStringList({withAbout, sheetForward, states(),
                              QString::number(
                                  frame(report)->geometry().intersects(frame(sheet)->geometry()))}),
                 QStringList({"Frm_Use_Case maximised,Frm_Report maximised,Frm_About normal",
                              "Frm_Use_Case maximised,Frm_Report maximised,Frm_About normal",
                              "Frm_Use_Case normal,Frm_Report normal,Frm_About normal", "0"}));
    }

    void theWindowMenuTilesCascadesAndListsCaptionsAsTheyAre()
    {
        TestEnv env;
        WindowCatalog catalog = testCatalog();
        // The caption has a single "&" and a trailing space. The Window menu entry must double the
        // ampersand, prefix "&1 " and keep the space.
        catalog.add(QStringLiteral("frm_ucwts"),
                    {[](const AppContext&) {
                         auto* w = new QWidget;
                         w->setWindowTitle(
                             QStringLiteral("Maintain TCF & ECF for Use Case Points "));
                         return w;
                     },
                     true});
        Estimator e(env.context(), catalog);
        e.show();
        e.showWindow(QStringLiteral("frm_ucwts"));
        auto* menu = e.findChild<QMenu*>("mnuWindow");
        menu->aboutToShow();
        QCOMPARE(entries(menu), QStringList({"&Tile", "&Cascade", "-",
                                             "&1 Maintain TCF && ECF for Use Case Points "}));
    }

    void theUserGuideShowsEverySectionAndNoMarkup()
    {
        Frm_Help help;
        const QString text = help.browser()->toPlainText();
        for (const char* section :
             {"Getting started", "Registering and copying projects", "Estimating a project",
              "Scheduling a project", "Cost items and project costing", "Reports",
              "Backup and restore"})
            QVERIFY2(text.contains(QString::fromLatin1(section)), section);
        // Neither HTML comments nor "Written when" notes may reach the shown text.
        QVERIFY(!text.contains(QStringLiteral("<!--")));
        QVERIFY(!text.contains(QStringLiteral("Written when")));
    }

    // Every picture the guide names is found and drawn.
    void theGuidesPicturesAreShown()
    {
        Frm_Help help;
        QTextDocument* document = help.browser()->document();
        QStringList pictures;
        // Walks every fragment of every block and collects the name of each image it finds.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    pictures << it.fragment().charFormat().toImageFormat().name();
        // The guide must name at least one picture, so the loop below has something to check.
        QVERIFY(!pictures.isEmpty());
        for (const QString& name : std::as_const(pictures)) {
            const QVariant image =
                help.browser()->loadResource(QTextDocument::ImageResource, QUrl(name));
            // The browser gives a file's bytes, or an image it made already.
            const QImage drawn = image.typeId() == QMetaType::QByteArray
                                     ? QImage::fromData(image.toByteArray())
                                     : image.value<QImage>();
            QVERIFY2(!drawn.isNull(), qPrintable(name));
        }
    }

    // Clicking each entry of the Contents brings its section to the top.
    void theGuidesContentsLeadToTheirSections()
    {
        Frm_Help help;
        help.resize(700, 500);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTextBrowser* browser = help.browser();
        QTextDocument* document = browser->document();
        // The Contents' links, each with the place of its text.
        QList<std::pair<QString, int>> links;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor() &&
                    it.fragment().charFormat().anchorHref().startsWith(u'#'))
                    links.append(
                        {it.fragment().charFormat().anchorHref(), it.fragment().position() + 1});
        // One for each numbered section.
        int sections = 0;
        // A numbered section is a level-2 heading whose text begins with a digit.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            if (block.blockFormat().headingLevel() == 2 && block.text().front().isDigit())
                ++sections;
        QCOMPARE(links.size(), sections);
        // The guide must hold at least 13 numbered sections.
        QVERIFY(sections >= 13);
        for (const auto& [href, position] : links) {
            // Scrolling back to the top first means any later movement proves the click scrolled.
            browser->verticalScrollBar()->setValue(0);
            QTextCursor link(document);
            link.setPosition(position);
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                              browser->cursorRect(link).center());
            QTextCursor heading;
            // Finds the heading whose first fragment carries the link's anchor name, taken without
            // its leading "#".
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                if (block.blockFormat().headingLevel() > 0 &&
                    block.begin().fragment().charFormat().anchorNames().contains(href.mid(1)))
                    heading = QTextCursor(block);
            QVERIFY2(!heading.isNull(), qPrintable(href));
            // The scroll may only happen after events are processed, hence QTRY.
            QTRY_VERIFY2(browser->verticalScrollBar()->value() > 0, qPrintable(href));
            // The heading must end up within 40 pixels of the top of the viewport.
            QVERIFY2(std::abs(browser->cursorRect(heading).top()) < 40, qPrintable(href));
        }
    }

    void theSplashHandsOverOnceAndClosesItsConnection()
    {
        TestEnv env;
        frmSplash splash(env.context());
        // The splash's connection is already open right after construction.
        QVERIFY(splash.connection().isOpen());
        QCOMPARE(splash.Timer1()->interval(), 2000);
        QVERIFY(splash.Timer1()->isSingleShot());
        QSignalSpy handOver(&splash, &frmSplash::handOver);
        splash.show();
        splash.Timer1()->start(1); // the two seconds, shortened
        QTRY_COMPARE(handOver.size(), 1);
        // A further event pass must not raise a second hand-over, since the timer is single-shot.
        QCoreApplication::processEvents();
        QCOMPARE(handOver.size(), 1);
        // After handing over, the splash has closed its connection and its timer is no longer
        // running.
        QVERIFY(!splash.connection().isOpen());
        QVERIFY(!splash.Timer1()->isActive());
    }
};

QTEST_MAIN(TestEstimator)
#include "test_estimator.moc"

// The keyboard of the task windows as the user meets it in the main window:
// Delete and the context menu keys on the lists, Ctrl+W, Ctrl+F4 and Escape,
// the access keys; the delete questions that name what
// goes, with No the default; and every save told in the status bar.

#include "main_window_fixture.h"
#include "ui/widget_prompter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// A main window on a database holding a project with a use case, a holiday,
// a catalogue item and a costing that uses it.
struct Shell : MainWindow {
    // Seeds one row in each list the tests act on, so every list has exactly one line to select
    // and each count query starts at 1.
    Shell()
    {
        // One use case of project P1; it is the line Lvw_UseCase shows and the one the Delete row
        // names as 'Create invoice'.
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                 "fmc_qv_Usecase_Desc, fmc_qv_Usecase_Type, fmc_qv_complexity, "
                 "fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex) "
                 "VALUES ('P1', 'BILLING', 'Create invoice', 'Simple', 'Simple', 1, 0, 0)");
        // The single holiday; the Delete row expects it in the question in US short form.
        env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-01-13')");
        // The catalogue item 'Travel', which is also the name the costing's first cost slot refers
        // to below.
        env.exec("INSERT INTO tmcqv_cost_items (fmc_qv_cst_itm_desc, fmc_qv_cst_itm_utrt) "
                 "VALUES ('Travel', '150')");
        // This only changes an existing row, so the fixture's database must already hold project
        // P1, or the costing list stays empty. Slot 1 gets 'Travel' at quantity 2 and rate 150,
        // the line lvw_cost shows.
        env.exec("UPDATE project SET fmc_qv_pd_cost = 400, fmc_qv_cost1 = 'Travel', "
                 "fmc_qv_qt1 = 2, fmc_qv_utrt1 = 150 WHERE fmc_qv_project_id = 'P1'");
    }
};

// Focuses the list and makes its first line current and selected.
QTreeWidget* focusFirstLine(QWidget* window, const QString& list)
{
    // Looked up by object name anywhere under the window, so the name must be unique there.
    auto* tree = window->findChild<QTreeWidget*>(list);
    // Stops the whole run and names the list, instead of dereferencing null below.
    if (!tree) qFatal("no list %s", qPrintable(list));
    // The tab focus reason makes the list take focus as if the user reached it by keyboard.
    tree->setFocus(Qt::TabFocusReason);
    // The list must have at least one line, because topLevelItem(0) is null on an empty list. Both
    // current and selected are set because a current item need not be selected, and the window's
    // handlers may read either.
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->topLevelItem(0)->setSelected(true);
    // Delivers the focus and selection changes before the caller sends keys.
    QCoreApplication::processEvents();
    return tree;
}

// The entries of the popup menu that opens while `open` runs, then closed.
QStringList popupEntries(const std::function<void()>& open)
{
    QStringList entries;
    // The timer is armed before `open` runs because opening may block in the menu's own event
    // loop. It then fires in that loop, or else in the wait below, 50 ms on.
    QTimer::singleShot(50, [&entries] {
        // With no popup open the entries stay empty. The wait then runs out after 2000 ms and the
        // caller gets an empty list, which its comparison reports.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                entries << a->text();
            // Closing the menu ends any loop that `open` blocks in, so it returns.
            menu->close();
        }
    });
    open();
    (void)QTest::qWaitFor([&entries] { return !entries.isEmpty(); }, 2000);
    return entries;
}

// The access key of a caption: the letter after a single "&", in capitals.
QChar accessKey(const QString& caption)
{
    // Stops before the last character, so a trailing "&" yields nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&') continue;
        // "&&" is a literal ampersand, so both characters are skipped. For "Save && &Close" the
        // pair is passed over and 'C' is returned.
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        // Upper-cased so that "&e" and "&E" count as the same key when clashes are compared.
        return caption.at(i + 1).toUpper();
    }
    // A null QChar means the caption has no access key; callers test isNull.
    return {};
}

} // namespace

// Each test function builds its own Shell or prompter, so no window, prompt or database row
// carries over between rows.
class TestKeysAndQuestions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names a window, its tab (-1 where it has none), the list, the exact question
    // expected and a query counting what the Delete key would remove.
    void deleteKeyAsksNamingWhatGoes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("count"); // a query counting what would go
        // clang-format off
        QTest::newRow("a use case") << "Frm_Use_Case" << 1 << "Lvw_UseCase" << "Delete use case 'Create invoice'?" << "SELECT count(*) FROM tmcqv_usecase_list";
        QTest::newRow("a holiday") << "holidays" << -1 << "matlist1" << "Delete holiday 1/13/26?" << "SELECT count(*) FROM tmcqv_holidays";
        QTest::newRow("a catalogue item") << "matls" << -1 << "matlist1" << "Delete cost item 'Travel'?" << "SELECT count(*) FROM tmcqv_cost_items";
        // The costing's item is counted in the project row's first cost slot, while its question
        // matches the catalogue's wording.
        QTest::newRow("a cost item of the costing") << "frm_cost_estimation" << -1 << "lvw_cost" << "Delete cost item 'Travel'?" << "SELECT count(*) FROM project WHERE fmc_qv_cost1 = 'Travel'";
        // clang-format on
    }
    void deleteKeyAsksNamingWhatGoes()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QString, question);
        QFETCH(QString, count);
        // A fresh Shell per row, so each count starts at the one seeded row.
        Shell s;
        QWidget* w = s.open(window, tab);
        QTreeWidget* tree = focusFirstLine(w, list);
        // Clears prompts raised while opening, so the first recorded prompt is the one the Delete
        // key brings.
        s.env.prompter.clear();
        // Queues No as the answer to the coming question.
        s.env.prompter.answer(false);
        QTest::keyClick(tree, Qt::Key_Delete);
        QVERIFY(!s.env.prompter.prompts.isEmpty());
        // The prompt must be a delete question, not some other kind with similar text.
        QCOMPARE(s.env.prompter.prompts.first().kind, Prompt::Delete);
        QCOMPARE(s.env.prompter.prompts.first().text, question);
        // This holds only because the Shell seeded exactly one row for each count.
        QCOMPARE(s.env.scalar(count).toInt(), 1); // No keeps it
    }

    // The question itself: Enter, the default, answers No; Y answers Yes.
    void theDeleteQuestionDefaultsToNo()
    {
        // A real prompter that shows message boxes, unlike the fixture's recording one, so the
        // box's own default button and keys are what get tested.
        WidgetPrompter prompter;
        QStringList defaults;
        // Arms a zero-delay timer before the blocking call. It fires inside the box's event loop
        // once the box is modal, records the default button's caption and presses the key.
        auto answerWith = [&defaults](Qt::Key key) {
            QTimer::singleShot(0, [&defaults, key] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // Without a modal box nothing is recorded, and the comparison of defaults then
                // fails.
                if (!box) return;
                defaults << box->defaultButton()->text();
                // Alt goes only with Y, to reach the "&Yes" access key; Return and Escape are sent
                // without a modifier.
                QTest::keyClick(box, key, key == Qt::Key_Y ? Qt::AltModifier : Qt::NoModifier);
            });
        };
        answerWith(Qt::Key_Return);
        const bool enter = prompter.confirmDelete(kAppTitle, "Delete holiday 1/13/26?");
        answerWith(Qt::Key_Escape);
        const bool escape = prompter.confirmDelete(kAppTitle, "Delete holiday 1/13/26?");
        // There is one caption per question, so exactly two boxes must have been shown, each with
        // No as the default.
        QCOMPARE(defaults, QStringList({"&No", "&No"}));
        QVERIFY(!enter);
        QVERIFY(!escape);
    }

    // Save, Discard and Cancel: Enter saves, Escape cancels.
    void theUnsavedQuestionSavesOnEnterAndCancelsOnEscape()
    {
        WidgetPrompter prompter;
        QList<UnsavedChoice> answers;
        // Each pass arms its timer before the blocking call, and the answers are kept in key
        // order.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            QTimer::singleShot(0, [key] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    QTest::keyClick(box, key);
            });
            answers << prompter.saveDiscardCancel(kAppTitle, "Save the changes?");
        }
        // Return picks the default, Save; Escape picks Cancel rather than Discard.
        QCOMPARE(answers, (QList<UnsavedChoice>{UnsavedChoice::Save, UnsavedChoice::Cancel}));
    }

    // The expected entries keep their "&" markers, as the menu's action texts do.
    void contextMenuKeysOpenTheListsMenu_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QStringList>("entries");
        // clang-format off
        QTest::newRow("Shift+F10 on the use cases: the Change menu") << "Frm_Use_Case" << 1 << "Lvw_UseCase" << QKeySequence(Qt::SHIFT | Qt::Key_F10) << QStringList{"&Edit", "&Delete"};
        QTest::newRow("the Menu key on the use cases") << "Frm_Use_Case" << 1 << "Lvw_UseCase" << QKeySequence(Qt::Key_Menu) << QStringList{"&Edit", "&Delete"};
        QTest::newRow("Shift+F10 on the holidays") << "holidays" << -1 << "matlist1" << QKeySequence(Qt::SHIFT | Qt::Key_F10) << QStringList{"&Delete"};
        QTest::newRow("the Menu key on the catalogue") << "matls" << -1 << "matlist1" << QKeySequence(Qt::Key_Menu) << QStringList{"&Delete"};
        QTest::newRow("Shift+F10 on the costing's items") << "frm_cost_estimation" << -1 << "lvw_cost" << QKeySequence(Qt::SHIFT | Qt::Key_F10) << QStringList{"&Delete"};
        // clang-format on
    }
    void contextMenuKeysOpenTheListsMenu()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QKeySequence, key);
        QFETCH(QStringList, entries);
        Shell s;
        QTreeWidget* tree = focusFirstLine(s.open(window, tab), list);
        // The key goes to the focused list, and the popup must list exactly these entries in this
        // order.
        QCOMPARE(popupEntries([&] { QTest::keySequence(tree, key); }), entries);
    }

    // Each row opens a window, focuses a field of a kind that might consume the key itself, and
    // sends a key that should close the window.
    void keysCloseTheActiveWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeySequence>("key");
        // clang-format off
        QTest::newRow("Ctrl+W from a date") << "holidays" << "dt_hols" << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("Ctrl+F4 from a list") << "holidays" << "matlist1" << QKeySequence(Qt::CTRL | Qt::Key_F4);
        QTest::newRow("Escape from a date") << "holidays" << "dt_hols" << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W from a text of several lines") << "Frm_CompanyDetails" << "RTB_Address" << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("Escape from a text of several lines") << "Frm_CompanyDetails" << "RTB_Address" << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+F4 from an editable list") << "Frm_Use_Case" << "cmb_module" << QKeySequence(Qt::CTRL | Qt::Key_F4);
        QTest::newRow("Escape from a box") << "Frm_Use_Case" << "Txt_UAW7" << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W in a window of fixed size") << "Frm_About" << "Command1" << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("Escape in a window of fixed size") << "Frm_About" << "Command1" << QKeySequence(Qt::Key_Escape);
        // clang-format on
    }
    void keysCloseTheActiveWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(QKeySequence, key);
        Shell s;
        // A second window is opened first, so the check below can tell that the window under test
        // closed and not just any window.
        s.open("matls");
        QWidget* w = s.open(window);
        QWidget* field = w->findChild<QWidget*>(focus);
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Sent to the application's focus widget rather than to `field`, since a field such as an
        // editable list may pass focus to an inner editor.
        QTest::keySequence(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        // One window is left, and the next line checks that it is matls.
        QCOMPARE(s.windows(), 1);
        QCOMPARE(s.e->mdiArea()->subWindowList().first()->widget()->objectName(),
                 QStringLiteral("matls"));
    }

    // Every saving action says in the status bar that it saved.
    void everySaveIsToldInTheStatusBar_data()
    {
        // The columns are the window, its tab, the fields to fill in, the save button's object
        // name and the exact status bar text.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("typing"); // "field=text"
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("told");
        // clang-format off
        QTest::newRow("a use case") << "Frm_Use_Case" << 0 << QStringList{"cmb_module=Billing", "Txt_Usename_Desc=Pay invoice", "Txt_simp=1"} << "Cmd_Usave" << "Use case 'Pay invoice' saved.";
        QTest::newRow("the technical ratings") << "Frm_Use_Case" << 2 << QStringList{"Txt_Av1=3"} << "Cmd_TSvae" << "Technical factor ratings saved.";
        QTest::newRow("the environmental ratings") << "Frm_Use_Case" << 3 << QStringList{"Txt_Eav1=3"} << "Cmd_Esave" << "Environmental factor ratings saved.";
        // The expected texts take the fixture's project P1 to be named 'Alpha'.
        QTest::newRow("the project") << "Frm_Use_Case" << 0 << QStringList{"Txt_UAW7=2"} << "Command1" << "Project 'Alpha' saved.";
        QTest::newRow("a costing") << "frm_cost_estimation" << -1 << QStringList{"txt_cost_pd=500"} << "Command1" << "Costing of 'Alpha' saved.";
        QTest::newRow("a catalogue item") << "matls" << -1 << QStringList{"cmb_matdesc=Licence", "matrate=75"} << "savematl" << "Cost item 'Licence' saved.";
        // With no typing, the holiday window saves the date its field already shows.
        QTest::newRow("a holiday") << "holidays" << -1 << QStringList{} << "savematl" << "Holiday 1/2/26 added.";
        QTest::newRow("a schedule") << "Schedule" << 0 << QStringList{"txt_analysts=2"} << "cmd_save_sch" << "Schedule of 'Alpha' saved.";
        QTest::newRow("a phase effort") << "Schedule" << 0 << QStringList{"txt_phase=Construction", "txt_ph_pd=40"} << "cmd_sch_edt" << "Construction: 40 person days saved.";
        QTest::newRow("the organisation") << "Frm_CompanyDetails" << -1 << QStringList{"txt_companyname=Acme"} << "cmd_csave" << "Organisation details saved.";
        // clang-format on
    }
    void everySaveIsToldInTheStatusBar()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QStringList, typing);
        QFETCH(QString, button);
        QFETCH(QString, told);
        Shell s;
        QWidget* w = s.open(window, tab);
        // Each "field=text" entry of the row is typed into the named field.
        typeInto(w, typing);
        // Clears earlier prompts, so the last check sees only boxes that the save raises.
        s.env.prompter.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The whole message is compared, so its wording and quoting must match exactly.
        QCOMPARE(s.e->statusBar()->currentMessage(), told);
        QCOMPARE(s.env.prompter.texts(), QStringList()); // no box besides
    }

    // Every button and menu entry has an access key; the keys of what is
    // shown together differ, and none takes a letter of the menu bar.
    void everyButtonAndEntryHasItsOwnAccessKey()
    {
        // Menu keys and window keys are gathered separately. The menu bar's letters are reserved
        // across every window, while each window's buttons are compared only with those shown at
        // the same time.
        Shell s;
        QSet<QChar> menuBarKeys;
        QStringList missing, clashes;
        for (QAction* menu : s.e->menuBar()->actions()) {
            // Added before the submenu check, so a menu-bar entry without a menu still reserves
            // its letter.
            menuBarKeys << accessKey(menu->text());
            // Entries are compared only within their own menu, so two menus may use the same
            // letter.
            QSet<QChar> keys;
            if (!menu->menu()) continue;
            // Emitting aboutToShow lets a menu that fills itself on showing add its entries
            // without being opened.
            Q_EMIT menu->menu()->aboutToShow();
            for (QAction* entry : menu->menu()->actions()) {
                // Separators carry no text and need no key.
                if (entry->isSeparator()) continue;
                const QChar key = accessKey(entry->text());
                if (key.isNull())
                    missing << entry->text();
                else if (keys.contains(key))
                    clashes << entry->text();
                // A null key is added too, but it never causes a clash: a null key always takes
                // the missing branch first.
                keys << key;
            }
        }
        for (const char* name : {"Frm_Use_Case", "Schedule", "frm_cost_estimation", "holidays",
                                 "matls", "frm_ucwts", "Frm_CompanyDetails", "Frm_AddNew_Project",
                                 "Frm_Report", "frm_calibrate", "frm_actual_effort", "Frm_About"}) {
            QWidget* w = s.open(QString::fromLatin1(name));
            // Only the first tab widget found is walked; a window without one gets a single pass.
            auto* tabs = w->findChild<QTabWidget*>();
            for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
                // Showing each tab makes isVisibleTo reflect what the user sees while that tab is
                // up.
                if (tabs) tabs->setCurrentIndex(t);
                QCoreApplication::processEvents();
                // Reset for each tab, so buttons on different tabs may share a key.
                QSet<QChar> keys;
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                    // Symbol buttons show a triangle; Enter and Delete are their keys.
                    if (!b->isVisibleTo(w) || b->objectName().isEmpty() || b->text().size() < 2)
                        continue;
                    const QChar key = accessKey(b->text());
                    // Names the window and the caption together in the failure text.
                    const QString where = QString::fromLatin1(name) + u' ' + b->text();
                    if (key.isNull())
                        missing << where;
                    else if (keys.contains(key) || menuBarKeys.contains(key))
                        clashes << where;
                    keys << key;
                }
            }
        }
        // Every failure is collected before reporting, so one run lists all missing keys and
        // clashes.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no key: ") + missing.join(u',')));
        QVERIFY2(clashes.isEmpty(), qPrintable(QStringLiteral("clash: ") + clashes.join(u',')));
    }
};

QTEST_MAIN(TestKeysAndQuestions)
#include "test_keys_and_questions.moc"

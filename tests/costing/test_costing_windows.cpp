// The cost item catalogue and the project costing window, driven through
// their own widgets.

#include "common/numbers.h"
#include "costing/frm_cost_estimation.h"
#include "costing/matls.h"
#include "estimation/estimate.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace tervox;
using namespace tervox::test;

namespace {

// Replaces a box's text by typing, as the user does.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Focus comes first so keys land where a user's typing would; selecting all and pressing
    // Backspace empties the box through the same key handling.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typed one key at a time, so the box's own filtering sees each character, as the
    // digits-and-one-point tests need.
    QTest::keyClicks(edit, text);
}

QString focusName()
{
    // Empty when no widget in the application has focus.
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// A picture of the window for looking at, when the build asks for one.
void saveLook(QWidget* w, const char* name)
{
    // Without the variable set nothing is saved, so ordinary runs write no pictures.
    if (qEnvironmentVariableIsEmpty("TERVOX_TEST_OUTPUT")) return;
    // A fixed size gives every picture the same dimensions from run to run.
    w->resize(900, 560);
    saveScreenshot(w, QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Every list row as "cell|cell|...".
QStringList rowsOf(QTreeWidget* list)
{
    // Only top-level rows are read, each across every column.
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Rows numbered from `from` to `to`, each its number followed by four empty cells, as the
// five-column costing list shows a free row.
QStringList emptyRows(int from, int to)
{
    QStringList rows;
    for (int k = from; k <= to; ++k)
        rows << QStringLiteral("%1||||").arg(k);
    return rows;
}

void addItem(TestEnv& env, const QString& description, const QString& rate)
{
    // Adds a catalogue item straight to its table, without going through the catalogue window.
    env.exec("INSERT INTO tmcqv_cost_items (fmc_qv_cst_itm_desc, fmc_qv_cst_itm_utrt) VALUES (?,?)",
             {description, rate});
}

// A use case points project whose estimate gives `effort` person days.
void addEstimatedProject(TestEnv& env, const QString& id, const QString& name, double effort)
{
    env.addProject(id, name);
    // Only the effort reaches the costing window in these tests; AUCP is filled with 50.
    env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP, Effort_Req) VALUES (?,?,?)",
             {id, 50, effort});
}

// Stores a costing directly: cost per day and "description:quantity:rate" rows.
void storeCosting(TestEnv& env, const QString& id, double costPerDay, const QStringList& rows)
{
    // Row columns are numbered from 1, so list entry k fills the columns with suffix k + 1.
    env.exec("UPDATE project SET fmc_qv_pd_cost = ? WHERE fmc_qv_project_id = ?", {costPerDay, id});
    for (int k = 0; k < rows.size(); ++k) {
        const QStringList parts = rows.at(k).split(u':');
        env.exec(QStringLiteral("UPDATE project SET fmc_qv_cost%1 = ?, fmc_qv_qt%1 = ?, "
                                "fmc_qv_utrt%1 = ? WHERE fmc_qv_project_id = ?")
                     .arg(k + 1),
                 {parts.at(0), parts.at(1).toDouble(), parts.at(2).toDouble(), id});
    }
}

// The saved rows of a project as "description:quantity:rate".
QStringList savedRows(TestEnv& env, const QString& id)
{
    QStringList rows;
    // All ten numbered rows are read, so the list has ten entries whatever was saved.
    for (int k = 1; k <= 10; ++k) {
        QSqlQuery q = env.exec(QStringLiteral("SELECT fmc_qv_cost%1, fmc_qv_qt%1, fmc_qv_utrt%1 "
                                              "FROM project WHERE fmc_qv_project_id = ?")
                                   .arg(k),
                               {id});
        q.next();
        // Values turn into text as stored: a saved 2.0 reads "2", and an empty row reads ":0:0".
        rows << QStringLiteral("%1:%2:%3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    }
    return rows;
}

template <typename W> struct Window {
    // The window is built on the test environment's context, so it works against the test
    // database.
    explicit Window(TestEnv& env) : w(std::make_unique<W>(env.context()))
    {
        w->show();
        // A window that never becomes active only warns; the test goes on and its own checks
        // decide.
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
        // Lets the window finish events queued while it opened before any check runs.
        QCoreApplication::processEvents();
    }
    // Finds a child widget by its object name.
    template <typename T> T* find(const char* name) const { return child<T>(w.get(), name); }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(name); }
    void click(const char* name) const
    {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
    }
    // Owns the window, which is destroyed when the helper goes out of scope.
    std::unique_ptr<W> w;
};

struct Costing : Window<frm_cost_estimation> {
    using Window::Window;
    QTreeWidget* list() const { return find<QTreeWidget>("lvw_cost"); }
    // Chooses a catalogue item as the user does, runs the add button.
    void add(const QString& item, const QString& quantity) const
    {
        // A name missing from the list stops the whole run through qFatal rather than failing one
        // test.
        auto* items = find<QComboBox>("txt_costitem");
        const int at = items->findText(item);
        if (at < 0) qFatal("no cost item %s", qPrintable(item));
        items->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted here to make the window react as to a pick.
        Q_EMIT items->activated(at);
        typeInto(box("txt_qty"), quantity);
        click("savematl");
    }
    // Rows are numbered from 1, as the list shows them.
    void selectRow(int number) const { list()->setCurrentItem(list()->topLevelItem(number - 1)); }
    QStringList figures() const
    {
        // Effort, cost per day, cost of effort and project cost, in that order.
        return {box("txt_pd")->text(), box("txt_cost_pd")->text(), box("txt_cost_eff")->text(),
                box("txt_amt")->text()};
    }
};

struct Catalogue : Window<matls> {
    using Window::Window;
    QTreeWidget* list() const { return find<QTreeWidget>("matlist1"); }
};

} // namespace

class TestCostingWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An open costing window follows the project's estimate: the effort, the
    // cost of effort and the project cost its report prints.
    void theCostingFollowsANewEstimate()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Alpha", 10);
        // The window is built without being shown; the update is checked on its boxes directly.
        frm_cost_estimation w(env.context());
        auto* effort = w.findChild<QLineEdit*>("txt_pd");
        auto* costOfEffort = w.findChild<QLineEdit*>("txt_cost_eff");
        QCOMPARE(effort->text(), QStringLiteral("10"));
        // The project's stored factors are needed to store a use case as the estimate does.
        const estimation::Factors factors = must(estimation::storedFactors(env.db(), "P1"));
        const Result<estimation::ListWrite> written = estimation::storeUseCase(
            env.db(), "P1", {"BILLING", "Pay", "Complex", 4, 2, 3}, "0.25", factors);
        QVERIFY2(written && written->stored(), qPrintable(written.error()));
        // The new effort rounded half to even at two places is the figure the box is expected to
        // show.
        const double days = roundHalfEven(valueOf(*written->recount.figures.effort), 2);
        // QTRY_COMPARE keeps processing events until the box matches or the wait runs out, because
        // the window learns of the new estimate through events.
        QTRY_COMPARE(effort->text(), textOf(days));
        // Never costed, the project is priced at 2500 a day, and with no items the project cost
        // equals the cost of effort.
        QCOMPARE(valueOf(costOfEffort->text()), days * 2500);
        QCOMPARE(valueOf(w.findChild<QLineEdit*>("txt_amt")->text()), days * 2500);
    }
    // init runs before every test function wherever it is declared, so each test reads and shows
    // numbers with a decimal point.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // --- cost item catalogue ---

    void savingAnItem_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // clang-format off
        QTest::newRow("a new item is added") << "Licence" << "75" << QStringList{"1|Travel|150", "2|Licence|75"} << "" << "cmb_matdesc";
        // Descriptions match regardless of case: "TRAVEL" changes the Travel row's rate and keeps
        // its spelling.
        QTest::newRow("an existing description in another case changes its rate") << "TRAVEL" << "160" << QStringList{"1|Travel|160"} << "" << "cmb_matdesc";
        QTest::newRow("an empty description is refused") << "" << "75" << QStringList{"1|Travel|150"} << "Cost item Description is blank" << "cmb_matdesc";
        // A refusal puts focus on the box that is blank.
        QTest::newRow("an empty unit cost is refused") << "Licence" << "" << QStringList{"1|Travel|150"} << "Unit Rate is blank" << "matrate";
        // clang-format on
    }
    void savingAnItem()
    {
        QFETCH(QString, description);
        QFETCH(QString, rate);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestEnv env;
        addItem(env, "Travel", "150");
        Catalogue c(env);
        typeInto(c.box("cmb_matdesc"), description);
        typeInto(c.box("matrate"), rate);
        c.click("savematl");
        QCOMPARE(rowsOf(c.list()), rows);
        // An empty expected message means the save leaves no prompt text.
        QCOMPARE(env.prompter.lastText(), message);
        QCOMPARE(focusName(), focus);
        // After a save both boxes are cleared; after a refusal the prompt carries the application
        // title.
        if (message.isEmpty())
            QCOMPARE(c.box("cmb_matdesc")->text() + c.box("matrate")->text(), QString());
        else
            QCOMPARE(env.prompter.prompts.last().title, kAppTitle);
    }

    void doubleClickingAnItemFillsTheFields_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typedOn"); // after typing 9 at the end
        // clang-format off
        QTest::newRow("150 shows 150.00") << "150" << "150.00" << "150.009";
        // Below one the leading zero is dropped, so 0.5 shows ".50".
        QTest::newRow("0.5 shows .50") << "0.5" << ".50" << ".509";
        // The nine-character "150000.00" takes no further digit, while the seven-character
        // "150.009" above took one.
        QTest::newRow("150000 shows whole as 150000.00 and takes no more digits") << "150000" << "150000.00" << "150000.00";
        // clang-format on
    }
    void doubleClickingAnItemFillsTheFields()
    {
        QFETCH(QString, rate);
        QFETCH(QString, shown);
        QFETCH(QString, typedOn);
        TestEnv env;
        addItem(env, "Travel", rate);
        Catalogue c(env);
        saveLook(c.w.get(), "matls");
        QTreeWidgetItem* item = c.list()->topLevelItem(0);
        c.list()->setCurrentItem(item);
        // The double-click arrives as the emitted signal on column 1, not as mouse events.
        Q_EMIT c.list()->itemDoubleClicked(item, 1);
        QCOMPARE(c.box("cmb_matdesc")->text() + u'|' + c.box("matrate")->text(),
                 QStringLiteral("Travel|") + shown);
        c.box("matrate")->setFocus();
        // Moves the cursor to the end without selecting, so the typed 9 is appended.
        c.box("matrate")->end(false);
        QTest::keyClicks(c.box("matrate"), "9");
        QCOMPARE(c.box("matrate")->text(), typedOn);
    }

    void deletingAnItem_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("confirmed, the item goes and the numbers close up") << true << QStringList{"1|Licence|75"};
        QTest::newRow("cancelled, the list is redrawn unchanged") << false << QStringList{"1|Travel|150", "2|Licence|75"};
        // clang-format on
    }
    void deletingAnItem()
    {
        QFETCH(bool, confirm);
        QFETCH(QStringList, rows);
        TestEnv env;
        addItem(env, "Travel", "150");
        addItem(env, "Licence", "75");
        Catalogue c(env);
        c.list()->setCurrentItem(c.list()->topLevelItem(0));
        // The rate box is edited before deleting; both entry boxes end empty whatever the answer.
        typeInto(c.box("matrate"), "9");
        // The answer is queued before the click, because the confirmation is asked during it.
        env.prompter.answer(confirm);
        c.click("matlcancel");
        QCOMPARE(env.prompter.prompts.size(), 1);
        // Exactly one prompt, a delete confirmation that names the selected item.
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Delete);
        QCOMPARE(env.prompter.prompts.first().text, QStringLiteral("Delete cost item 'Travel'?"));
        QCOMPARE(rowsOf(c.list()), rows);
        QCOMPARE(c.box("cmb_matdesc")->text() + c.box("matrate")->text(), QString());
    }

    void theRateFieldTakesDigitsAndOnePoint()
    {
        TestEnv env;
        Catalogue c(env);
        typeInto(c.box("matrate"), "1.5.x");
        // The second point and the letter are dropped.
        QCOMPARE(c.box("matrate")->text(), QStringLiteral("1.5"));
    }

    // --- project costing ---

    void aProjectNeverCostedIsPricedAt2500ADay()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        Costing c(env);
        // Effort 10 at the default 2500 a day gives 25000.00, and with no items the project cost
        // is the same.
        QCOMPARE(c.figures(), (QStringList{"10", "2500", "25000.00", "25000.00"}));
        QStringList rows;
        // Ten free rows, as emptyRows(1, 10) would give.
        for (int k = 1; k <= 10; ++k)
            rows << QStringLiteral("%1||||").arg(k);
        QCOMPARE(rowsOf(c.list()), rows);
        // Opening an uncosted project raises no prompt.
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    void changingTheCostPerDayRepricesTheEffort()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        storeCosting(env, "P1", 50, {"Travel:2:150"});
        Costing c(env);
        // 50 × 10 = 500.00 for the effort plus 2 × 150 = 300 for Travel gives 800.00.
        QCOMPARE(c.figures(), (QStringList{"10", "50", "500.00", "800.00"}));
        typeInto(c.box("txt_cost_pd"), "60");
        // The new rate takes effect once focus has left the box and pending events have run.
        c.box("txt_qty")->setFocus();
        QCoreApplication::processEvents();
        // 60 × 10 = 600.00, and 600 + 300 = 900.00.
        QCOMPARE(c.figures(), (QStringList{"10", "60", "600.00", "900.00"}));
    }

    void addingAnItemTwiceReplacesItsRow()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        // An empty stored costing at 50 a day makes the cost of effort 500.
        storeCosting(env, "P1", 50, {});
        addItem(env, "Licence", "75");
        addItem(env, "Travel", "150");
        Costing c(env);
        c.add("Travel", "2");
        // Travel 2 × 150 = 300.00 lands in the first free row; the project cost is 500 + 300 =
        // 800.00.
        QCOMPARE(rowsOf(c.list()), QStringList{"1|Travel|2|150.00|300.00"} + emptyRows(2, 10));
        QCOMPARE(c.box("txt_amt")->text(), QStringLiteral("800.00"));
        // The second Travel rewrites its own row: 3 × 150 = 450.00, and the project cost becomes
        // 950.00.
        c.add("Travel", "3");
        QCOMPARE(rowsOf(c.list()), QStringList{"1|Travel|3|150.00|450.00"} + emptyRows(2, 10));
        QCOMPARE(c.box("txt_amt")->text(), QStringLiteral("950.00"));
        // The entry is back on the first catalogue item with its rate.
        QCOMPARE(c.find<QComboBox>("txt_costitem")->currentText() + u'|' +
                     c.box("txt_utrt")->text() + u'|' + c.box("txt_qty")->text(),
                 QStringLiteral("Licence|75.00|"));
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    void anEleventhItemIsRefused_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("a new item") << "Item 11";
        QTest::newRow("an item already listed") << "Item 3";
    }
    void anEleventhItemIsRefused()
    {
        QFETCH(QString, item);
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        QStringList stored;
        // Eleven catalogue items exist but only the first ten are stored, filling every row.
        for (int k = 1; k <= 11; ++k) {
            addItem(env, QStringLiteral("Item %1").arg(k), "10");
            if (k <= 10) stored << QStringLiteral("Item %1:1:10").arg(k);
        }
        storeCosting(env, "P1", 50, stored);
        Costing c(env);
        const QStringList before = rowsOf(c.list());
        // Both a new item and one already listed are refused once all ten rows are used.
        c.add(item, "5");
        QCOMPARE(env.prompter.lastText(),
                 QStringLiteral("You can enter maximum of only ten materials per Category Item"));
        QCOMPARE(rowsOf(c.list()), before);
    }

    void deletingRowThreeOfFive_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("confirmed, rows 4 and 5 move up") << true << QStringList{"1|A|1|10.00|10.00", "2|B|2|10.00|20.00", "3|D|4|10.00|40.00", "4|E|5|10.00|50.00"} + emptyRows(5, 10);
        QTest::newRow("cancelled, the rows stay") << false << QStringList{"1|A|1|10.00|10.00", "2|B|2|10.00|20.00", "3|C|3|10.00|30.00", "4|D|4|10.00|40.00", "5|E|5|10.00|50.00"} + emptyRows(6, 10);
        // clang-format on
    }
    void deletingRowThreeOfFive()
    {
        QFETCH(bool, confirm);
        QFETCH(QStringList, rows);
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        // Quantities 1 to 5 at rate 10 give amounts 10 to 50, together 150; with 500 for the
        // effort the project cost is 650.00.
        storeCosting(env, "P1", 50, {"A:1:10", "B:2:10", "C:3:10", "D:4:10", "E:5:10"});
        Costing c(env);
        // Row three holds C.
        c.selectRow(3);
        env.prompter.answer(confirm);
        // Command2 is the delete button in this window.
        c.click("Command2");
        QCOMPARE(rowsOf(c.list()), rows);
        // The reminder to save follows the confirmation even when the deletion is cancelled.
        QCOMPARE(env.prompter.texts(),
                 (QStringList{"Delete cost item 'C'?",
                              "You need to Save project Costing for the changes to take effect"}));
        QCOMPARE(env.prompter.prompts.last().kind, Prompt::Information);
        // Deleting C removes its 30.00: 650 − 30 = 620.00.
        QCOMPARE(c.box("txt_amt")->text(),
                 confirm ? QStringLiteral("620.00") : QStringLiteral("650.00"));
    }

    void savingTheCosting_data()
    {
        QTest::addColumn<QString>("costPerDay");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("saved");
        // clang-format off
        QTest::newRow("an empty cost per day is refused") << "" << "Cost Per PD Canot Be Blank...!" << "";
        // Text after the leading digits is dropped on saving, so "12ab" stores 12.
        QTest::newRow("a cost per day typed as 12ab is saved as 12") << "12ab" << "" << "12";
        // A leading sign is refused outright rather than read as a negative cost.
        QTest::newRow("a negative cost per day is refused, not priced below nothing") << "-12ab" << "Cost per PD can not have a sign: enter digits and one point only" << "";
        QTest::newRow("a plus sign is refused as well") << "+12" << "Cost per PD can not have a sign: enter digits and one point only" << "";
        // clang-format on
    }
    void savingTheCosting()
    {
        QFETCH(QString, costPerDay);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        Costing c(env);
        typeInto(c.box("txt_cost_pd"), costPerDay);
        c.click("Command1");
        QCOMPARE(env.prompter.lastText(), message);
        // Empty text here means no cost per day was stored for the project.
        QCOMPARE(env.scalar("SELECT fmc_qv_pd_cost FROM project").toString(), saved);
        // After a refusal focus goes back to the cost-per-day box.
        if (!message.isEmpty()) QCOMPARE(focusName(), QStringLiteral("txt_cost_pd"));
    }

    void aStoredCostPerDayLongerThanTheBoxShowsWholeAndSavesUnchanged()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        storeCosting(env, "P1", 12345.678, {});
        Costing c(env);
        // 12345.678 × 10 = 123456.78; the stored cost per day shows with all its digits instead of
        // being cut to fit.
        QCOMPARE(c.figures(), (QStringList{"10", "12345.678", "123456.78", "123456.78"}));
        c.click("Command1");
        // Saving without editing writes back the exact stored number.
        QCOMPARE(env.scalar("SELECT fmc_qv_pd_cost FROM project").toDouble(), 12345.678);
    }

    void aLoadedCostingKeepsItsRowsWhenAnItemIsAdded()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        storeCosting(env, "P1", 50, {"Travel:2:150", "Licence:1:75"});
        addItem(env, "Hosting", "20");
        Costing c(env);
        // Hosting takes the third row, the first free one after the two loaded rows.
        c.add("Hosting", "6");
        saveLook(c.w.get(), "frm_cost_estimation");
        c.click("Command1");
        // The loaded rows save as they were, Hosting as 6 × 20, and rows 4 to 10 as an empty
        // description with zeros.
        QStringList expected{"Travel:2:150", "Licence:1:75", "Hosting:6:20"};
        for (int k = 4; k <= 10; ++k)
            expected << QStringLiteral(":0:0");
        QCOMPARE(savedRows(env, "P1"), expected);
        QVERIFY(env.prompter.prompts.isEmpty());
    }

    void figuresAreShownAsMoneyInNormalText()
    {
        TestEnv env;
        // Effort 8.15 at 2500 a day gives 20375.00; Travel 2 × 150.5 = 301.00; together 20676.00.
        addEstimatedProject(env, "P1", "Portal", 8.15);
        storeCosting(env, "P1", 2500, {"Travel:2:150.5"});
        Costing c(env);
        // Money with two decimals everywhere, the empty rows without an amount.
        QCOMPARE(c.figures(), (QStringList{"8.15", "2500", "20375.00", "20676.00"}));
        QCOMPARE(rowsOf(c.list()).first(), QStringLiteral("1|Travel|2|150.50|301.00"));
        QCOMPARE(rowsOf(c.list()).last(), QStringLiteral("10||||"));
        // Display-only figures are read-only, not disabled: normal text.
        for (const char* name : {"txt_pd", "txt_cost_eff", "txt_amt", "txt_utrt"}) {
            QVERIFY2(c.box(name)->isEnabled(), name);
            QVERIFY2(c.box(name)->isReadOnly(), name);
        }
        // The cost per day is the one figure here the user edits.
        QVERIFY(!c.box("txt_cost_pd")->isReadOnly());
    }

    void aCatalogueRateWithMoreThanTwoDecimalsIsKeptWhole()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        storeCosting(env, "P1", 50, {});
        addItem(env, "Paper", "0.125");
        Costing c(env);
        // The rate box rounds 0.125 to two decimals for showing.
        QCOMPARE(c.box("txt_utrt")->text(), QStringLiteral("0.12"));
        c.add("Paper", "8");
        c.click("Command1");
        // The saved row keeps the catalogue rate 0.125, not the shown 0.12.
        QCOMPARE(savedRows(env, "P1").first(), QStringLiteral("Paper:8:0.125"));
    }

    void printingWithoutAProjectPointsToTheProjectList()
    {
        TestEnv env;
        Costing c(env);
        // With no project added, printing shows a single message and sends focus to the project
        // list.
        c.click("cmd_prntcost");
        QCOMPARE(env.prompter.texts(), QStringList{"No project selected"});
        QCOMPARE(focusName(), QStringLiteral("cmb_proj_name"));
    }

    void theQuantityTakesDigitsAndOnePoint()
    {
        TestEnv env;
        addEstimatedProject(env, "P1", "Portal", 10);
        Costing c(env);
        typeInto(c.box("txt_qty"), "1.5.");
        // The second point is dropped.
        QCOMPARE(c.box("txt_qty")->text(), QStringLiteral("1.5"));
    }
};

// Unlike the other test programs this one opens windows, so it needs a full application object.
QTEST_MAIN(TestCostingWindows)
#include "test_costing_windows.moc"

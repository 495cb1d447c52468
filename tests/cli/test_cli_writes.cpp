// Every write of tervox-cli against the window that makes it: the same input
// given to the command on one database and typed into the window on another
// must leave the same rows, and a refused input the same message.

#include "app/frm_companydetails.h"
#include "costing/frm_cost_estimation.h"
#include "costing/matls.h"
#include "estimation/sheet_fixture.h"
#include "project/frm_addnew_project.h"
#include "schedule/holidays.h"
#include "schedule/schedule.h"
#include "support/process_run.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

using namespace tervox;
using namespace tervox::test;

namespace {

// One user action: the command's arguments, the same done in the window, and
// the message both must refuse it with (empty when it is accepted).
struct Step {
    // Shown at the start of each reported difference, so it names the action that went wrong.
    QString name;
    // Only the arguments after the data folder option; disagreements puts "--data-dir" and the
    // command database's folder in front.
    QStringList command;
    // Acts on the second database through its widgets; the rows are read right after it and one
    // event pass, so its writes must be done by then.
    std::function<void()> inWindow;
    // Left empty for an accepted step; then the command must exit with status 0, and the window's
    // message is not checked.
    QString refusal = {};
};

// Every row of the tables, without row keys, in the order they were written.
QStringList rowsOf(TestEnv& env, const QStringList& tables)
{
    // One string per row, led by its table name, so equal values in different tables still give
    // different strings.
    QStringList rows;
    for (const QString& table : tables) {
        // Ordering by rowkey gives the order of writing, so both databases must hold the same rows
        // in the same order, not only the same set.
        QSqlQuery q = env.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowkey").arg(table));
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c) {
                // The key column is skipped in any letter case, so the comparison rests only on
                // stored values and their order.
                if (q.record().fieldName(c).compare(QStringLiteral("rowkey"),
                                                    Qt::CaseInsensitive) == 0)
                    continue;
                // NULL is marked apart from an empty string, which toString would also turn into
                // "". For example, values BS, NULL, 2.5 become "BS|<null>|2.5", while an empty
                // string in the middle gives "BS||2.5".
                values << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            }
            // For example, "project:BS|<null>|2.5".
            rows << table + u':' + values.join(u'|');
        }
    }
    return rows;
}

// Runs the steps on both databases; after each one the tables must agree and
// a refusal must read the same.
QString disagreements(TestEnv& byCommand, TestEnv& byWindow, const QStringList& tables,
                      const QList<Step>& steps)
{
    // One message per difference; every step still runs after a failure, so all differences are
    // reported together.
    QStringList found;
    for (const Step& step : steps) {
        // Cleared so that lastText below holds only what this step's window action showed.
        byWindow.prompter.clear();
        // The window acts first, then the command; the two databases are separate, so the order
        // does not change either result.
        step.inWindow();
        // Lets queued signals and deferred work from the window run before the rows are read.
        QCoreApplication::processEvents();
        // The command runs as a separate process on the first database's folder, with the step's
        // arguments after the folder option.
        const ProcessRun r =
            runProcess(QStringLiteral(TERVOX_CLI),
                       QStringList{"--data-dir", byCommand.dataDir()} + step.command);
        // The message is compared without surrounding whitespace and without the program's
        // "tervox-cli: " prefix; an empty stderr counts as no message.
        const QString said =
            r.err.isEmpty() ? QString() : r.err.trimmed().remove(QStringLiteral("tervox-cli: "));
        // An accepted step must exit with 0 and a refused one with 2. A wrong message or a wrong
        // status is reported, for example an accepted step that exits with 1.
        if (said != step.refusal || r.status != (step.refusal.isEmpty() ? 0 : 2))
            found << step.name + ": the command said \"" + said + "\"";
        // The window's text is checked only for refusals; accepted steps may show other prompts.
        if (!step.refusal.isEmpty() && byWindow.prompter.lastText() != step.refusal)
            found << step.name + ": the window said \"" + byWindow.prompter.lastText() + "\"";
        // The tables are read after every step, so a difference is first reported at the step that
        // made it, and again at each later step while it lasts.
        const QStringList command = rowsOf(byCommand, tables);
        const QStringList window = rowsOf(byWindow, tables);
        if (command != window)
            found << step.name + ":\n  command " + command.join(QStringLiteral("\n          ")) +
                         "\n  window  " + window.join(QStringLiteral("\n          "));
    }
    // Empty when nothing differs; each test compares this with an empty QString.
    return found.join(u'\n');
}

// A window shown on its own, deleted at the end unless it closed itself.
template <typename W> struct Shown {
    // The window is built on the env's context, so it reads and writes that env's database.
    explicit Shown(TestEnv& env) : w(new W(env.context()))
    {
        // A window that closes itself after saving is then deleted by Qt, and the QPointer becomes
        // null.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        // Only a warning; the steps still run if the window was not exposed in time.
        if (!QTest::qWaitForWindowExposed(w.data())) qWarning("window not shown");
        QCoreApplication::processEvents();
    }
    // Deleting through the QPointer does nothing when the window has already deleted itself, so it
    // is never deleted twice.
    ~Shown() { delete w.data(); }
    // Searches all descendants by object name; the type defaults to QLineEdit, the kind most steps
    // fill.
    template <typename T = QLineEdit> T* find(const char* name) const
    {
        T* child = w->template findChild<T*>(QString::fromLatin1(name));
        // qFatal ends the whole run, so a renamed control stops the test at once instead of
        // showing up later as a difference in the rows.
        if (!child) qFatal("no control %s", name);
        return child;
    }
    void click(const char* name) const
    {
        // A real mouse click, so the button emits clicked as it does for a user.
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
    }
    // Chooses a list entry by its text, as a click on it does.
    void choose(const char* list, const QString& text) const
    {
        auto* box = find<QComboBox>(list);
        const int at = box->findText(text);
        if (at < 0) qFatal("%s offers no %s", list, qPrintable(text));
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it
        // is emitted by hand for windows that listen to that signal.
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    // Selects the list line whose column holds the text.
    void select(const char* list, int column, const QString& text) const
    {
        auto* view = find<QTreeWidget>(list);
        // An exact, case-sensitive match in one column; when several lines match, the first is
        // used.
        const QList<QTreeWidgetItem*> items = view->findItems(text, Qt::MatchExactly, column);
        if (items.isEmpty()) qFatal("%s lists no %s", list, qPrintable(text));
        // Cleared first, so only this line is selected when the next click acts on the selection.
        view->clearSelection();
        view->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }
    // Becomes null when the window deletes itself on close.
    QPointer<W> w;
};

// Both databases set up alike.
void onBoth(TestEnv& a, TestEnv& b, const std::function<void(TestEnv&)>& setUp)
{
    // Both databases run the same setup in the same order, so they start with identical rows.
    setUp(a);
    setUp(b);
}

void addUseCaseProject(TestEnv& env, const QString& id, const QString& name, double effort)
{
    // Adds the project, a use case report line with AUCP 50 and the given effort, and the same
    // effort as the project's estimate. For example, effort 10 is written in both places.
    env.addProject(id, name);
    env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP, Effort_Req) VALUES (?,?,?)",
             {id, 50, effort});
    env.exec("UPDATE project SET fmc_qv_estime = ? WHERE fmc_qv_project_id = ?", {effort, id});
}

} // namespace

class TestCliWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registeringProjects()
    {
        // Two fresh databases, one for the command and one for the window.
        TestEnv byCommand, byWindow;
        // The existing project OLD lets a later step try an identifier that is already taken.
        onBoth(byCommand, byWindow, [](TestEnv& env) { env.addProject("OLD", "Old project"); });
        auto addInWindow = [&](const QString& name, const QString& id, const QString& type,
                               const QDate& start, const QDate& end) {
            // A new window for each call, deleted when the lambda returns unless it closed itself.
            Shown<Frm_AddNew_Project> win(byWindow);
            win.find("Txt_prjname")->setText(name);
            win.find("txtprjid")->setText(id);
            win.choose("cmbprjtype", type);
            win.find<QDateEdit>("DTPicker1")->setDate(start);
            win.find<QDateEdit>("DTPicker2")->setDate(end);
            win.click("cmdok");
        };
        // The steps run in this order on the same two databases, so each step sees the rows that
        // the earlier steps left.
        const QList<Step> steps{
            {"a new project",
             {"project", "add", "--id", "BS", "--name", "  Billing System ", "--type",
              "Testing & QA", "--start", "2026-01-05", "--end", "2026-03-31"},
             [&] {
                 // The spaces around the name are given to both sides, so whatever is stored for
                 // them must match.
                 addInWindow("  Billing System ", "BS", "Testing & QA", QDate(2026, 1, 5),
                             QDate(2026, 3, 31));
             }},
            {"an identifier taken in other letters",
             {"project", "add", "--id", "old", "--name", "New", "--start", "2026-01-05", "--end",
              "2026-03-31"},
             [&] {
                 // "old" differs from "OLD" only in letter case; both sides must refuse it with
                 // the same text.
                 addInWindow("New", "old", "Development", QDate(2026, 1, 5), QDate(2026, 3, 31));
             },
             "Project ID already exists ,please enter other project ID"},
            {"an end on the start day",
             {"project", "add", "--id", "N2", "--name", "New", "--start", "2026-01-05", "--end",
              "2026-01-05"},
             [&] { addInWindow("New", "N2", "Development", QDate(2026, 1, 5), QDate(2026, 1, 5)); },
             "End date should be greater than Start date"},
            {"the placeholder as a name",
             {"project", "add", "--id", "N3", "--name", "AddNew", "--start", "2026-01-05", "--end",
              "2026-01-06"},
             [&] {
                 // The name "AddNew" must be refused like an empty name.
                 addInWindow("AddNew", "N3", "Development", QDate(2026, 1, 5), QDate(2026, 1, 6));
             },
             "Enter the Project Name"},
        };
        // Only the project table is compared.
        QCOMPARE(disagreements(byCommand, byWindow, {"project"}, steps), QString());
    }

    void copyingAProject()
    {
        TestEnv byCommand, byWindow;
        // The source project gets two use case lines, a technical rating row and an environmental
        // rating row.
        onBoth(byCommand, byWindow, [](TestEnv& env) {
            env.addProject("SRC", "Source", "Use Case Points", "Maintenance");
            // For i = 1 and 2 this gives "Use case 1" with 1 simple actor and "Use case 2" with 2,
            // each with one complex actor.
            for (int i = 1; i <= 2; ++i)
                env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                         "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                         "fmc_qv_actors_average, fmc_qv_actors_complex, fmc_qv_productivity) "
                         "VALUES ('SRC', 'CORE', ?, 'Simple', ?, 0, 1, '2.5')",
                         {QString("Use case %1").arg(i), i});
            env.exec("INSERT INTO tmcqv_tf (fmc_qv_project_id, fmc_qv_distri_sys) VALUES "
                     "('SRC', 4)");
            env.exec("INSERT INTO tmcqv_ef (fmc_qv_project_id, fmc_qv_rup) VALUES ('SRC', 2)");
        });
        auto copyInWindow = [&](const QString& name, const QString& id) {
            Shown<Frm_AddNew_Project> win(byWindow);
            // Tab 1 holds the copy controls, and it is shown first as a user would.
            win.find<QTabWidget>("SSTab_New")->setCurrentIndex(1);
            win.choose("cmb_ext_prjname", "Source");
            win.find("txt_new_prjname")->setText(name);
            win.find("txt_new_prjid")->setText(id);
            win.find<QDateEdit>("DTPicker5")->setDate(QDate(2026, 2, 2));
            win.find<QDateEdit>("DTPicker6")->setDate(QDate(2026, 4, 30));
            win.click("cmd_ext_ok");
        };
        const QList<Step> steps{
            {"a copy",
             {"project", "copy", "--from", "Source", "--id", "CPY", "--name", "Copy", "--start",
              "2026-02-02", "--end", "2026-04-30"},
             [&] { copyInWindow("Copy", "CPY"); }},
            {"a copy under a taken name",
             {"project", "copy", "--from", "Source", "--id", "CP2", "--name", "COPY", "--start",
              "2026-02-02", "--end", "2026-04-30"},
             [&] { copyInWindow("COPY", "CP2"); },
             "Project Name already exists ,please enter other Project Name"},
        };
        // All four tables are compared, so the copied use cases and ratings must match as well as
        // the project row.
        QCOMPARE(disagreements(byCommand, byWindow,
                               {"project", "tmcqv_usecase_list", "tmcqv_tf", "tmcqv_ef"}, steps),
                 QString());
    }

    void estimatingAProject()
    {
        // The command gets its own database with the same project; the window side is the
        // fixture's env.
        TestEnv byCommand;
        byCommand.addProject("P1", "Alpha");
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        // The sheet is opened once, and every step reuses it.
        s.open();
        auto store = [&s](const QString& module, const QString& name, const QString& complexity,
                          const QStringList& counts) {
            // Each store starts on tab 0, where the use case form is.
            s.showTab(0);
            auto* modules = s.find<QComboBox>("cmb_module");
            // The module is typed as edit text rather than chosen, so a name not yet listed can be
            // given.
            modules->setEditText(module);
            s.type("Txt_Usename_Desc", name);
            auto* classes = s.find<QComboBox>("Cbo_Complexity");
            // findText returns -1 for a class that is not offered, and that index clears the
            // choice.
            classes->setCurrentIndex(classes->findText(complexity));
            const QStringList boxes{"Txt_simp", "Txt_Aver", "Txt_Complex"};
            // The counts fill the simple, average and complex boxes in the same order as the
            // command's --actors list.
            for (int i = 0; i < 3; ++i)
                s.type(boxes[i], counts[i]);
            s.click("Cmd_Usave");
        };
        auto line = [&s](int number) {
            s.showTab(1);
            auto* list = s.find<QTreeWidget>("Lvw_UseCase");
            list->setCurrentItem(list->topLevelItem(number - 1));
        };
        const QString alpha = QStringLiteral("Alpha");
        const QList<Step> steps{
            {"a first use case",
             {"use-case", "add", "--project", alpha, "--module", "Billing", "--name",
              "Create invoice", "--complexity", "Simple", "--actors", "1,0,0"},
             [&] {
                 store("Billing", "Create invoice", "Simple", {"1", "0", "0"});
             }},
            {"a second one",
             {"use-case", "add", "--project", alpha, "--module", "billing", "--name",
              "Cancel invoice", "--complexity", "Average", "--actors", "0,2,1"},
             [&] {
                 // "billing" differs only in case from the module stored in the first step; the
                 // rows must show the same handling on both sides.
                 store("billing", "Cancel invoice", "Average", {"0", "2", "1"});
             }},
            {"a third one",
             {"use-case", "add", "--project", alpha, "--module", "Login", "--name", "Sign in",
              "--complexity", "Complex", "--actors", "2,0,1"},
             [&] {
                 store("Login", "Sign in", "Complex", {"2", "0", "1"});
             }},
            {"a name taken in other letters",
             {"use-case", "add", "--project", alpha, "--module", "Login", "--name", "SIGN IN",
              "--complexity", "Simple", "--actors", "1,0,0"},
             [&] {
                 // "SIGN IN" matches the stored "Sign in" when case is ignored.
                 store("Login", "SIGN IN", "Simple", {"1", "0", "0"});
             },
             "Use Case Name Already exists"},
            {"no actors",
             {"use-case", "add", "--project", alpha, "--module", "Login", "--name", "Sign out",
              "--complexity", "Simple", "--actors", "0,0,0"},
             [&] {
                 store("Login", "Sign out", "Simple", {"0", "0", "0"});
             },
             "All actors can not be zero"},
            {"half an actor",
             {"use-case", "add", "--project", alpha, "--module", "Login", "--name", "Sign out",
              "--complexity", "Simple", "--actors", "1.5,0,0"},
             [&] {
                 // "1.5" must be refused as a count that is not a whole number.
                 store("Login", "Sign out", "Simple", {"1.5", "0", "0"});
             },
             "Only Integers allowed for Actors"},
            {"the technical ratings",
             {"rate", "--project", alpha, "--tf", "1,2,3,4,5,0,1,2,3,4,5,0,1"},
             [&] {
                 s.showTab(2);
                 // n % 6 for n = 1 to 13 gives 1,2,3,4,5,0,1,2,3,4,5,0,1, the same list as --tf.
                 for (int n = 1; n <= 13; ++n)
                     s.type(n == 12 ? QStringLiteral("Txt_AV12")
                                    : QStringLiteral("Txt_Av%1").arg(n),
                            QString::number(n % 6));
                 s.click("Cmd_TSvae");
             }},
            {"the environmental ratings",
             {"rate", "--project", alpha, "--ef", "1,2,3,0,1,2,3,0"},
             [&] {
                 s.showTab(3);
                 // n % 4 for n = 1 to 8 gives 1,2,3,0,1,2,3,0, the same list as --ef.
                 for (int n = 1; n <= 8; ++n)
                     s.type(QStringLiteral("Txt_Eav%1").arg(n), QString::number(n % 4));
                 s.click("Cmd_Esave");
             }},
            {"the productivity",
             {"productivity", "--project", alpha, "2.5"},
             [&] {
                 s.showTab(0);
                 s.type("Txt_UAW7", "2.5");
                 // No button is clicked; the only action after typing is moving focus to the name
                 // box.
                 s.focus("Txt_Usename_Desc");
             }},
            {"a change of line 2",
             {"use-case", "change", "--project", alpha, "--number", "2", "--actors", "3,2,1"},
             [&] {
                 line(2);
                 // The menu handler is called directly, not through the menu.
                 s.sheet->mnuEdit_Click();
                 s.type("Txt_simp", "3");
                 s.click("Cmd_Usave");
             }},
            {"a delete of line 1",
             {"use-case", "delete", "--project", alpha, "--number", "1"},
             [&] {
                 line(1);
                 // A queued yes answers the confirmation that the delete asks for.
                 s.env.prompter.answer(true);
                 s.sheet->mnuDelete_Click();
             }},
            {"Save project",
             {"productivity", "--project", alpha, "2.5"},
             [&] {
                 s.showTab(0);
                 // The command side repeats the productivity command, and this click must leave
                 // the same rows.
                 s.click("Command1");
             }},
        };
        // s.env is the window's database.
        QCOMPARE(disagreements(byCommand, s.env,
                               {"tmcqv_usecase_list", "Report_UseCase", "tmcqv_tf", "tmcqv_ef"},
                               steps),
                 QString());
    }

    void keepingHolidays()
    {
        TestEnv byCommand, byWindow;
        // One window serves all steps here, unlike the forms above that open a new one for each
        // action.
        Shown<holidays> win(byWindow);
        auto add = [&](const QDate& day) {
            win.find<QDateEdit>("dt_hols")->setDate(day);
            win.click("savematl");
        };
        const QList<Step> steps{
            {"Christmas", {"holidays", "add", "2026-12-25"}, [&] { add(QDate(2026, 12, 25)); }},
            {"New Year", {"holidays", "add", "2026-01-01"}, [&] { add(QDate(2026, 1, 1)); }},
            {"New Year again",
             {"holidays", "add", "2026-01-01"},
             [&] { add(QDate(2026, 1, 1)); },
             "Already a holiday"},
            {"Christmas deleted",
             {"holidays", "delete", "2026-12-25"},
             [&] {
                 // Column 1 shows the date as month/day/two-digit year, and the line is picked by
                 // that text.
                 win.select("matlist1", 1, "12/25/26");
                 win.click("matlcancel");
             }},
        };
        QCOMPARE(disagreements(byCommand, byWindow, {"tmcqv_holidays"}, steps), QString());
    }

    void keepingCostItems()
    {
        TestEnv byCommand, byWindow;
        Shown<matls> win(byWindow);
        auto save = [&](const QString& description, const QString& rate) {
            win.find("cmb_matdesc")->setText(description);
            win.find("matrate")->setText(rate);
            win.click("savematl");
        };
        // The third step is accepted although it differs from "Travel" only in case; both sides
        // must store the same result.
        const QList<Step> steps{
            {"an item",
             {"cost-item", "add", "--description", "Travel", "--rate", "150"},
             [&] { save("Travel", "150"); }},
            {"another",
             {"cost-item", "add", "--description", "Licence", "--rate", "75.5"},
             [&] { save("Licence", "75.5"); }},
            {"a new rate under other letters",
             {"cost-item", "add", "--description", "TRAVEL", "--rate", "175"},
             [&] { save("TRAVEL", "175"); }},
            {"no rate",
             {"cost-item", "add", "--description", "Hosting", "--rate", ""},
             [&] { save("Hosting", ""); },
             "Unit Rate is blank"},
            {"an item deleted",
             {"cost-item", "delete", "--description", "Licence"},
             [&] {
                 // The line is picked by its description in column 1.
                 win.select("matlist1", 1, "Licence");
                 win.click("matlcancel");
             }},
        };
        QCOMPARE(disagreements(byCommand, byWindow, {"tmcqv_cost_items"}, steps), QString());
    }

    void costingAProject()
    {
        TestEnv byCommand, byWindow;
        onBoth(byCommand, byWindow, [](TestEnv& env) {
            // Both databases get the same project and the same three cost items; for example,
            // Paper costs 0.125.
            addUseCaseProject(env, "P1", "Portal", 10);
            for (const auto& [item, rate] :
                 {std::pair{"Server licence", "1200"}, {"Travel", "150"}, {"Paper", "0.125"}})
                env.exec("INSERT INTO tmcqv_cost_items (fmc_qv_cst_itm_desc, "
                         "fmc_qv_cst_itm_utrt) VALUES (?,?)",
                         {item, rate});
        });
        // The window stays open across steps, so the items from the first step stay in it; the
        // later commands pass --keep-items to match.
        Shown<frm_cost_estimation> win(byWindow);
        auto add = [&](const QString& item, const QString& quantity) {
            // The item is chosen by its text from the list.
            win.choose("txt_costitem", item);
            win.find("txt_qty")->setText(quantity);
            win.click("savematl");
        };
        auto save = [&](const QString& costPerDay) {
            win.find("txt_cost_pd")->setText(costPerDay);
            win.click("Command1");
        };
        const QList<Step> steps{
            {"a costing with items, one given twice",
             {"costing", "set", "--project", "Portal", "--cost-per-day", "400", "--item",
              "Server licence,1", "--item", "Travel,4", "--item", "Paper,8", "--item", "Travel,2"},
             [&] {
                 // Travel is added twice, 4 and then 2, like the command's two Travel items; both
                 // sides must combine or keep them alike.
                 add("Server licence", "1");
                 add("Travel", "4");
                 add("Paper", "8");
                 add("Travel", "2");
                 save("400");
             }},
            {"a signed cost per day",
             {"costing", "set", "--project", "Portal", "--cost-per-day", "-12ab", "--keep-items"},
             [&] { save("-12ab"); },
             "Cost per PD can not have a sign: enter digits and one point only"},
            {"no cost per day",
             {"costing", "set", "--project", "Portal", "--cost-per-day", "", "--keep-items"},
             [&] { save(""); },
             "Cost Per PD Canot Be Blank...!"},
            {"a cost per day of 0",
             {"costing", "set", "--project", "Portal", "--cost-per-day", "0.0", "--keep-items"},
             [&] { save("0.0"); },
             "Cost Per PD can not be zero: enter the cost of one person day"},
            {"a new cost per day, the items kept",
             {"costing", "set", "--project", "Portal", "--cost-per-day", "450.5", "--keep-items"},
             [&] { save("450.5"); }},
        };
        // Only the project table is compared, so the costing must show the same values there.
        QCOMPARE(disagreements(byCommand, byWindow, {"project"}, steps), QString());
    }

    void schedulingAProject()
    {
        TestEnv byCommand, byWindow;
        onBoth(byCommand, byWindow, [](TestEnv& env) {
            addUseCaseProject(env, "P1", "Alpha", 10);
            // The same holiday is stored on both sides, so both schedules work with that day.
            env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-01-13')");
        });
        Shown<Schedule> win(byWindow);
        auto save = [&](const QString& analysts, const QString& programmers, const QDate& start) {
            win.choose("cmb_proj_name", "Alpha");
            win.find("txt_analysts")->setText(analysts);
            win.find("txt_pgmrs")->setText(programmers);
            win.find<QDateEdit>("dt_prj_stdt")->setDate(start);
            win.click("cmd_save_sch");
        };
        const QList<Step> steps{
            {"the default split",
             {"project", "schedule", "--project", "Alpha", "--analysts", "1", "--programmers", "2",
              "--start", "2026-01-02"},
             [&] { save("1", "2", QDate(2026, 1, 2)); }},
            {"Construction edited to 20",
             {"project", "schedule", "--project", "Alpha", "--analysts", "1", "--programmers", "3",
              "--start", "2026-01-05", "--efforts", "3,2,2,20,2,0,5,5"},
             [&] {
                 // Construction is set to 20 person days before saving; the command gives 20 as
                 // the fourth value of --efforts.
                 win.choose("cmb_proj_name", "Alpha");
                 win.find("txt_phase")->setText("Construction");
                 win.find("txt_ph_pd")->setText("20");
                 win.click("cmd_sch_edt");
                 save("1", "3", QDate(2026, 1, 5));
             }},
        };
        QCOMPARE(disagreements(byCommand, byWindow, {"schedule"}, steps), QString());
    }

    void keepingTheOrganisation()
    {
        TestEnv byCommand, byWindow;
        auto save = [&](const QString& name, const QString& address) {
            // A new window for each save.
            Shown<Frm_CompanyDetails> win(byWindow);
            win.find("txt_companyname")->setText(name);
            // This is a real line break. The command gets a backslash and an n as two characters,
            // and both must store the same address.
            win.find<QTextEdit>("RTB_Address")->setPlainText(address);
            win.click("cmd_csave");
        };
        const QList<Step> steps{
            {"a name and two lines of address",
             {"organisation", "set", "--name", "Acme Estimators", "--address",
              "1 Mill Lane\\nRiverside"},
             [&] { save("Acme Estimators", "1 Mill Lane\nRiverside"); }},
            {"no name",
             {"organisation", "set", "--name", ""},
             [&] { save("", ""); },
             "Company Name Can not be blank"},
        };
        // Only the company details table is compared.
        QCOMPARE(disagreements(byCommand, byWindow, {"Tmcqv_CompanyDetails"}, steps), QString());
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestCliWrites)
#include "test_cli_writes.moc"

// The new-project window: registering a project on the first tab, copying an
// existing project on the second, driven through the window's own widgets.

#include "project/frm_addnew_project.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// The date the tests expect the window to use as today: every picker opens on it, and stored start
// dates come out as 2026-01-02, so a new end date of kToday.addDays(1) is stored as 2026-01-03.
const QDate kToday(2026, 1, 2);

// Registered projects as "id|name" texts.
using Registered = QStringList;

// Each text is split at its first bar: the part before it is the identifier and everything after
// it is the name. For example, "ABC|Other" registers identifier ABC named Other.
void registerAll(TestEnv& env, const Registered& projects)
{
    for (const QString& p : projects)
        env.addProject(p.section(u'|', 0, 0), p.section(u'|', 1));
}

// Replaces a box's text by typing, as the user does.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Clearing goes through focus, select-all and Backspace rather than setText, so any key
    // filtering the window applies also acts on the clearing and on every typed character.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else // a letter of another keyboard: a key press carrying that text
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Gives an empty name when nothing has focus, so a focus comparison then fails instead of
// dereferencing null.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Owns one shown window for the length of a test. The window deletes itself on close, so the
// QPointer turns null after a successful save, and the tests wait for that to tell that the window
// closed.
struct Window {
    explicit Window(TestEnv& env) : w(new Frm_AddNew_Project(env.context()))
    {
        // With this attribute, closing the window schedules its deletion; without it the
        // QTRY_VERIFY(!win.w) checks would never pass.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        // Waiting for activation and then flushing events lets the window's initial focus settle
        // before any focus check or typing.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    // If the window already deleted itself, data() is null and the delete does nothing.
    ~Window() { delete w.data(); }
    // Looks up a named child of the window through child<T>, for names known at compile time.
    template <typename T> T* find(const char* name) const { return child<T>(w.data(), name); }
    QPointer<Frm_AddNew_Project> w;
};

// The box that was emptied: it holds nothing although something was typed.
QString emptied(const Window& win, const QList<QPair<const char*, QString>>& typed)
{
    // Reports the first listed box whose text is empty although the text typed into it was not
    // blank. A box given only blanks is never reported, which separates a box the window cleared
    // after a refusal from one that was left empty. For example, {"txtprjid","abc"} with an empty
    // box gives "txtprjid".
    for (const auto& [box, text] : typed)
        if (win.find<QLineEdit>(box)->text().isEmpty() && !text.trimmed().isEmpty())
            return QString::fromLatin1(box);
    // Empty when no box was cleared, which matches the empty third entry expected in the check
    // rows.
    return {};
}

int count(TestEnv& env, const QString& table)
{
    // The table name is joined into the SQL text, so it must be a plain table name; every caller
    // passes a literal.
    return env.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// A source project with three use cases, one technical and one environmental
// factor row, plus another project whose rows must not be copied.
void addSourceWithRows(TestEnv& env, int useCases)
{
    // The third and fourth values here are the technique and type that the copy test later expects
    // to find on the copy.
    env.addProject("SRC", "Source", "Function Points", "Maintenance");
    // Fixed start and end dates let the copy tab's read-only pickers be checked after Source is
    // chosen.
    env.exec("UPDATE project SET fmc_qv_project_start_date='2025-03-04', "
             "fmc_qv_project_end_date='2025-05-06' WHERE fmc_qv_project_id='SRC'");
    // "Other" sorts before "Source", so it is the copy tab's first choice, and one Down key or End
    // selects Source.
    env.addProject("OTH", "Other");
    // Use case 2 gets a null complexity and each row gets a fractional average-actor count, so
    // copying is checked for nulls and non-integers. With 0, the source has no use cases at all.
    for (int i = 1; i <= useCases; ++i)
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                 "fmc_qv_Usecase_Desc, fmc_qv_Usecase_Type, fmc_qv_complexity, "
                 "fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex, "
                 "fmc_qv_productivity) VALUES (?,?,?,?,?,?,?,?,?)",
                 {"SRC", QString("Module %1").arg(i), QString("Use case %1").arg(i), "Simple",
                  i == 2 ? QVariant() : QVariant("Average"), i, 0.5 * i, 0, "20"});
    // This row belongs to OTH, and it must not appear among the rows copied to CPY.
    env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_Usecase_Desc) "
             "VALUES ('OTH', 'not mine')");
    // A single technical-factor row and, next, a single environmental-factor row for SRC.
    env.exec("INSERT INTO tmcqv_tf (fmc_qv_project_id, fmc_qv_distri_sys, fmc_qv_resp_adj, "
             "fmc_qv_eue, fmc_qv_compl_proc, fmc_qv_reuse_code, fmc_qv_easy_install, "
             "fmc_qv_easy_use, fmc_qv_portable, fmc_qv_easy_change, fmc_qv_concurrent, "
             "fmc_qv_secuirity, fmc_qv_third_parties, fmc_qv_spl_training) "
             "VALUES ('SRC',1,2,3,4,5,0,1,2,3,4,5,0,1)");
    env.exec("INSERT INTO tmcqv_ef (fmc_qv_project_id, fmc_qv_rup, fmc_qv_app_exp, fmc_qv_ooe, "
             "fmc_qv_lac, fmc_qv_motivation, fmc_qv_stable_req, fmc_qv_ptw, fmc_qv_dpl) "
             "VALUES ('SRC',5,4,3,2,1,0,1,2)");
}

// Every row of a table for one project, without its row key and identifier.
QStringList rowsOf(TestEnv& env, const QString& table, const QString& id)
{
    // Rows come in rowkey order so the source and the copy can be compared position by position.
    QSqlQuery q = env.exec(QStringLiteral("SELECT * FROM %1 WHERE fmc_qv_project_id = ? "
                                          "ORDER BY rowkey")
                               .arg(table),
                           {id});
    QStringList rows;
    while (q.next()) {
        QStringList values;
        // Starts at the third column, skipping the first two, which the comment above names as row
        // key and identifier. A null becomes "<null>" so that it differs from an empty string.
        for (int c = 2; c < q.record().count(); ++c)
            values << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
        rows << values.join(u'|');
    }
    return rows;
}

} // namespace

// Each test builds its own TestEnv and Window, so no database rows or prompts carry over between
// tests.
class TestNewProject : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixing the default locale keeps locale-dependent text, such as dates, the same on every
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void theWindowOpensWithItsDefaults()
    {
        TestEnv env;
        Window win(env);
        QCOMPARE(win.w->windowTitle(), QStringLiteral("Add New Project"));
        auto* tabs = win.find<QTabWidget>("SSTab_New");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Copy From Existing Project"));
        // The name box starts with the placeholder AddNew, which saving treats as no name (see
        // newProjectChecks).
        QCOMPARE(win.find<QLineEdit>("Txt_prjname")->text(), QStringLiteral("AddNew"));
        QCOMPARE(win.find<QLineEdit>("Txt_prjname")->maxLength(), 50);
        QStringList types;
        auto* typeList = win.find<QComboBox>("cmbprjtype");
        for (int i = 0; i < typeList->count(); ++i)
            types << typeList->itemText(i);
        QCOMPARE(types, (QStringList{"Development", "Testing & QA", "Maintenance", "Conversion",
                                     "Reengineering", "Implementation"}));
        QCOMPARE(typeList->currentText(), QStringLiteral("Development"));
        // The technique box is hidden yet holds Use Case Points, the technique a new project is
        // stored with.
        QVERIFY(win.find<QComboBox>("cmb_tech")->isHidden());
        QCOMPARE(win.find<QComboBox>("cmb_tech")->currentText(), QStringLiteral("Use Case Points"));
        for (const char* picker : {"DTPicker1", "DTPicker2", "DTPicker5", "DTPicker6"})
            QCOMPARE(win.find<QDateEdit>(picker)->date(), kToday);
        // The window opens with focus on the name box.
        QCOMPARE(focusName(), QStringLiteral("Txt_prjname"));
    }

    void newProjectChecks_data()
    {
        QTest::addColumn<Registered>("registered");
        QTest::addColumn<QString>("name"); // "<keep>" leaves the placeholder
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");             // -1: no type chosen
        QTest::addColumn<int>("days");             // end day minus start day
        // The third entry is the box expected to be cleared after the refusal, or empty when none
        // is.
        QTest::addColumn<QStringList>("expected"); // message, focus, emptied box
        const QString name = "Enter the Project Name";
        const QString id = "Enter the Project ID";
        const QString dates = "End date should be greater than Start date";
        const QString idTaken = "Project ID already exists ,please enter other project ID";
        const QString nameTaken = "Project Name already exists ,please enter other Project Name";
        // clang-format off
        QTest::newRow("saving at once asks for a name because AddNew is still there") << Registered{} << "<keep>" << "P1" << 0 << 1 << QStringList{name, "Txt_prjname", ""};
        // Names are trimmed before the empty check.
        QTest::newRow("a name of blanks only is empty") << Registered{} << "   " << "P1" << 0 << 1 << QStringList{name, "Txt_prjname", ""};
        // The placeholder check also trims, but it is case-sensitive: a lowercase addnew is
        // accepted as a name in the save test.
        QTest::newRow("AddNew typed with blanks around it is still the placeholder") << Registered{} << " AddNew " << "P1" << 0 << 1 << QStringList{name, "Txt_prjname", ""};
        QTest::newRow("an identifier of blanks only is empty") << Registered{} << "Alpha" << "  " << 0 << 1 << QStringList{id, "txtprjid", ""};
        // A type index of -1 leaves the combo with no current item.
        QTest::newRow("no type chosen") << Registered{} << "Alpha" << "P1" << -1 << 1 << QStringList{"Select the Project Type", "cmbprjtype", ""};
        // The end day must be strictly later than the start day; equal days are refused.
        QTest::newRow("both days left at today") << Registered{} << "Alpha" << "P1" << 0 << 0 << QStringList{dates, "DTPicker2", ""};
        QTest::newRow("an end day before the start day") << Registered{} << "Alpha" << "P1" << 0 << -3 << QStringList{dates, "DTPicker2", ""};
        // Identifiers are compared without regard to case, and a taken identifier is cleared and
        // focused.
        QTest::newRow("abc is taken when ABC is registered") << Registered{"ABC|Other"} << "Alpha" << "abc" << 0 << 1 << QStringList{idTaken, "txtprjid", "txtprjid"};
        QTest::newRow("ABC typed with blanks around it is taken") << Registered{"ABC|Other"} << "Alpha" << "  ABC " << 0 << 1 << QStringList{idTaken, "txtprjid", "txtprjid"};
        // The identifier is checked before the name, so only its message appears when both are
        // taken.
        QTest::newRow("when both are taken only the identifier is reported") << Registered{"ABC|Alpha"} << "Alpha" << "ABC" << 0 << 1 << QStringList{idTaken, "txtprjid", "txtprjid"};
        // Name comparison ignores case and surrounding blanks, and a taken name is cleared and
        // focused.
        QTest::newRow("a name differing in case and blanks is taken") << Registered{"X1|Alpha"} << " ALPHA" << "P1" << 0 << 1 << QStringList{nameTaken, "Txt_prjname", "Txt_prjname"};
        // clang-format on
    }
    void newProjectChecks()
    {
        QFETCH(Registered, registered);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(int, days);
        QFETCH(QStringList, expected);
        TestEnv env;
        registerAll(env, registered);
        Window win(env);
        auto* nameBox = win.find<QLineEdit>("Txt_prjname");
        // "<keep>" skips typing, so the placeholder AddNew stays in the box.
        if (name != "<keep>") typeInto(nameBox, name);
        typeInto(win.find<QLineEdit>("txtprjid"), id);
        win.find<QComboBox>("cmbprjtype")->setCurrentIndex(type);
        win.find<QDateEdit>("DTPicker2")->setDate(kToday.addDays(days));
        // click() does not move focus, so after the click the focus is either where the window put
        // it or still on DTPicker2.
        win.find<QDateEdit>("DTPicker2")->setFocus(); // where the focus stays
        QCoreApplication::processEvents();
        win.find<QPushButton>("cmdok")->click();

        // The message, the focus and the cleared box are compared as one list, so a failure shows
        // all three at once.
        const QStringList got{env.prompter.lastText(), focusName(),
                              emptied(win, {{"Txt_prjname", name}, {"txtprjid", id}})};
        QCOMPARE(got, expected);
        // Each refused save raises exactly one prompt, so only the first failing check is
        // reported.
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("Information"));
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Information);
        // Nothing is written: the project table holds only the projects registered before the
        // window opened.
        QCOMPARE(count(env, "project"), registered.size());
        QVERIFY(win.w && win.w->isVisible());
    }

    void aValidEntryIsStoredTrimmedAndClosesTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("addnew in small letters is a name") << "addnew" << "P-1" << 0 << "P-1|addnew|Development|2026-01-02|2026-01-03";
        // Blanks around both the name and the identifier are dropped before storing, and dots,
        // slashes, underscores and digits pass through.
        QTest::newRow("blanks around Alpha are dropped") << "  Alpha  " << " a.b/c_9 " << 1 << "a.b/c_9|Alpha|Testing & QA|2026-01-02|2026-01-03";
        // clang-format on
    }
    void aValidEntryIsStoredTrimmedAndClosesTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(QString, stored);
        TestEnv env;
        Window win(env);
        typeInto(win.find<QLineEdit>("Txt_prjname"), name);
        typeInto(win.find<QLineEdit>("txtprjid"), id);
        win.find<QComboBox>("cmbprjtype")->setCurrentIndex(type);
        win.find<QDateEdit>("DTPicker2")->setDate(kToday.addDays(1));
        // Enter in the identifier box saves: the name box made Save the default.
        QTest::keyClick(win.find<QLineEdit>("txtprjid"), Qt::Key_Return);

        QCOMPARE(env.prompter.texts(), QStringList{"Project saved"});
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("Information"));
        QSqlQuery q = env.exec(
            "SELECT fmc_qv_project_id || '|' || fmc_qv_project_name || '|' || "
            "fmc_qv_project_type || '|' || fmc_qv_project_start_date || '|' || "
            "fmc_qv_project_end_date, fmc_et_est_tech, fmc_qv_estime, fmc_qv_pd_cost FROM project");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), stored);
        // The hidden technique box's value is stored, while estimate and cost are left null.
        QCOMPARE(q.value(1).toString(), QStringLiteral("Use Case Points"));
        QVERIFY(q.value(2).isNull() && q.value(3).isNull());
        // Deletion after close is deferred to the event loop, so the pointer is polled until it
        // turns null.
        QTRY_VERIFY(!win.w);
    }

    void refusedKeysHaveNoEffect_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("a quote, a comma and accented letters in the name") << "Txt_prjname" << "a'b,c\u00e9\u00c4d\"e" << "abcde";
        // Letters, digits, blank, hyphen, dot, slash and underscore are all accepted in the
        // identifier.
        QTest::newRow("every accepted sign in the identifier") << "txtprjid" << "Az09 -./_" << "Az09 -./_";
        QTest::newRow("semicolons, brackets and stars in the new name") << "txt_new_prjname" << "x;(y)*z" << "xyz";
        QTest::newRow("a quote in the new identifier") << "txt_new_prjid" << "O'Neil" << "ONeil";
        // clang-format on
    }
    void refusedKeysHaveNoEffect()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        TestEnv env;
        Window win(env);
        // The copy tab's boxes are shown first, so they can take focus and receive keys.
        if (box.startsWith("txt_new")) win.find<QTabWidget>("SSTab_New")->setCurrentIndex(1);
        auto* edit = win.w->findChild<QLineEdit*>(box);
        typeInto(edit, typed);
        QCOMPARE(edit->text(), result);
    }

    void pastingIsBlocked()
    {
        TestEnv env;
        Window win(env);
        // The clipboard holds a quote; an empty box afterwards shows that the whole paste is
        // blocked, because filtering the quote alone would leave "its".
        QApplication::clipboard()->setText(QStringLiteral("it's"));
        auto* edit = win.find<QLineEdit>("txtprjid");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
    }

    void copyChecks_data()
    {
        QTest::addColumn<Registered>("registered");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("startDays"); // new start and end relative to today
        QTest::addColumn<int>("endDays");
        QTest::addColumn<QStringList>("expected"); // message, focus, emptied box
        const Registered one{"SRC|Source"};
        const QString nameTaken = "Project Name already exists ,please enter other Project Name";
        const QString idTaken = "Project ID already exists ,please enter other project ID";
        // clang-format off
        QTest::newRow("an empty new name") << one << "" << "N1" << 0 << 1 << QStringList{"Enter the New Project Name", "txt_new_prjname", ""};
        QTest::newRow("a new identifier of blanks only") << one << "New" << "   " << 0 << 1 << QStringList{"Enter the New Project ID", "txt_new_prjid", ""};
        // When the start is after the end, focus stays on DTPicker5, where the test placed it.
        QTest::newRow("a start day after the end day keeps the focus") << one << "New" << "N1" << 2 << 1 << QStringList{"Start date should be less than the end date", "DTPicker5", ""};
        // Equal days move focus to the end picker, DTPicker6.
        QTest::newRow("days left at today send the focus to the end day") << one << "New" << "N1" << 0 << 0 << QStringList{"End date should be greater than Start date", "DTPicker6", ""};
        // On this tab the name is checked before the identifier, the reverse of the first tab.
        QTest::newRow("when both are taken only the name is reported") << one << "source" << "src" << 0 << 1 << QStringList{nameTaken, "txt_new_prjname", "txt_new_prjname"};
        // A copy's identifier is also trimmed and compared without regard to case.
        QTest::newRow("an identifier taken in other letters") << one << "New" << " Src " << 0 << 1 << QStringList{idTaken, "txt_new_prjid", "txt_new_prjid"};
        // With no registered project there is no source, and focus goes to the source list.
        QTest::newRow("nothing registered to copy from") << Registered{} << "New" << "N1" << 0 << 1 << QStringList{"There is no existing project to copy from. Register a project first, then copy it.", "cmb_ext_prjname", ""};
        // clang-format on
    }
    void copyChecks()
    {
        QFETCH(Registered, registered);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(int, startDays);
        QFETCH(int, endDays);
        QFETCH(QStringList, expected);
        TestEnv env;
        registerAll(env, registered);
        Window win(env);
        win.find<QTabWidget>("SSTab_New")->setCurrentIndex(1);
        typeInto(win.find<QLineEdit>("txt_new_prjname"), name);
        typeInto(win.find<QLineEdit>("txt_new_prjid"), id);
        win.find<QDateEdit>("DTPicker5")->setDate(kToday.addDays(startDays));
        win.find<QDateEdit>("DTPicker6")->setDate(kToday.addDays(endDays));
        // As in newProjectChecks, focus starts on DTPicker5, so only a move made by the window
        // changes it.
        win.find<QDateEdit>("DTPicker5")->setFocus();
        QCoreApplication::processEvents();
        win.find<QPushButton>("cmd_ext_ok")->click();

        const QStringList got{env.prompter.lastText(), focusName(),
                              emptied(win, {{"txt_new_prjname", name}, {"txt_new_prjid", id}})};
        QCOMPARE(got, expected);
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("Information"));
        QCOMPARE(count(env, "project"), registered.size());
    }

    void aCopyTakesTheSourcesRowsTypeAndTechnique_data()
    {
        QTest::addColumn<int>("useCases");
        QTest::newRow("a source with three use cases and both factor rows") << 3;
        QTest::newRow("a source without use cases") << 0;
    }
    void aCopyTakesTheSourcesRowsTypeAndTechnique()
    {
        QFETCH(int, useCases);
        TestEnv env;
        addSourceWithRows(env, useCases);
        QStringList before;
        // Snapshots of SRC's rows before the copy, compared later with both the copy and SRC
        // itself.
        for (const char* t : {"tmcqv_usecase_list", "tmcqv_tf", "tmcqv_ef"})
            before << rowsOf(env, t, "SRC").join(u'\n');
        Window win(env);
        win.find<QTabWidget>("SSTab_New")->setCurrentIndex(1);
        auto* sources = win.find<QComboBox>("cmb_ext_prjname");
        QCOMPARE(sources->currentText(), QStringLiteral("Other"));
        // Moving to Source fills the source's identifier, type and dates into the copy tab's
        // read-only fields.
        QTest::keyClick(sources, Qt::Key_Down); // choose "Source"
        QCOMPARE(win.find<QLineEdit>("Txt_ext_prjid")->text(), QStringLiteral("SRC"));
        QCOMPARE(win.find<QComboBox>("cmb_ext_prjtype")->currentText(),
                 QStringLiteral("Maintenance"));
        QCOMPARE(win.find<QDateEdit>("DTPicker3")->date(), QDate(2025, 3, 4));
        QCOMPARE(win.find<QDateEdit>("DTPicker4")->date(), QDate(2025, 5, 6));
        QVERIFY(!win.find<QLineEdit>("Txt_ext_prjid")->isEnabled());
        typeInto(win.find<QLineEdit>("txt_new_prjname"), " Copy ");
        typeInto(win.find<QLineEdit>("txt_new_prjid"), "CPY");
        // The start picker keeps today, so the copy's dates become 2026-01-02 and 2026-02-01,
        // thirty days later.
        win.find<QDateEdit>("DTPicker6")->setDate(kToday.addDays(30));
        // Return in the new identifier box is expected to save, as it does on the first tab.
        QTest::keyClick(win.find<QLineEdit>("txt_new_prjid"), Qt::Key_Return);

        QCOMPARE(env.prompter.texts(), QStringList{"Project saved"});
        QCOMPARE(env.scalar("SELECT fmc_qv_project_name || '|' || fmc_qv_project_type || '|' || "
                            "fmc_et_est_tech || '|' || fmc_qv_project_start_date || '|' || "
                            "fmc_qv_project_end_date FROM project WHERE fmc_qv_project_id='CPY'")
                     .toString(),
                 QStringLiteral("Copy|Maintenance|Function Points|2026-01-02|2026-02-01"));
        QStringList after, copied;
        for (const char* t : {"tmcqv_usecase_list", "tmcqv_tf", "tmcqv_ef"}) {
            after << rowsOf(env, t, "SRC").join(u'\n');
            copied << rowsOf(env, t, "CPY").join(u'\n');
        }
        // Every use-case and factor row of SRC reappears under CPY in the same order with equal
        // values, and the OTH row is not copied.
        QCOMPARE(copied, before);
        // Copying leaves the source's rows unchanged.
        QCOMPARE(after, before);
        // With 0 use cases the copy must still succeed and simply add none.
        QCOMPARE(rowsOf(env, "tmcqv_usecase_list", "CPY").size(), useCases);
        QTRY_VERIFY(!win.w);
    }

    void aFailedSaveWritesNothingAndKeepsTheWindow_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("a new project whose row cannot be written") << 0 << "project";
        // The environmental-factor table is the third one copied, so its failure comes after the
        // project, use-case and technical-factor rows were already written.
        QTest::newRow("a copy failing in its third pass") << 1 << "tmcqv_ef";
    }
    void aFailedSaveWritesNothingAndKeepsTheWindow()
    {
        QFETCH(int, tab);
        QFETCH(QString, failingTable);
        TestEnv env;
        addSourceWithRows(env, 3);
        // Every insert into the named table fails with the given text, which the window is
        // expected to show in its message.
        env.refuseInserts(failingTable, "forced failure");
        const int projects = count(env, "project");
        const int useCases = count(env, "tmcqv_usecase_list");
        const int technical = count(env, "tmcqv_tf");
        Window win(env);
        win.find<QTabWidget>("SSTab_New")->setCurrentIndex(tab);
        // End selects the last source, Source; on the first tab this choice plays no part.
        QTest::keyClick(win.find<QComboBox>("cmb_ext_prjname"), Qt::Key_End); // "Source"
        auto* name = win.find<QLineEdit>(tab == 0 ? "Txt_prjname" : "txt_new_prjname");
        typeInto(name, "Fresh");
        typeInto(win.find<QLineEdit>(tab == 0 ? "txtprjid" : "txt_new_prjid"), "FR");
        win.find<QDateEdit>(tab == 0 ? "DTPicker2" : "DTPicker6")->setDate(kToday.addDays(5));
        win.find<QPushButton>(tab == 0 ? "cmdok" : "cmd_ext_ok")->click();

        QCOMPARE(env.prompter.prompts.size(), 1);
        QVERIFY(env.prompter.lastText().startsWith("The project could not be saved"));
        QVERIFY(env.prompter.lastText().contains("forced failure"));
        // Row counts match those taken before the save, so rows written before the failure must
        // not remain.
        QCOMPARE(count(env, "project"), projects);
        QCOMPARE(count(env, "tmcqv_usecase_list"), useCases);
        QCOMPARE(count(env, "tmcqv_tf"), technical);
        QVERIFY(win.w && win.w->isVisible());
        // The typed entry stays in place, so the user can try again without retyping.
        QCOMPARE(name->text(), QStringLiteral("Fresh"));
    }

    void choosingTheCopyTabAgainSelectsTheFirstSourceAgain()
    {
        TestEnv env;
        // Registered in an order that differs from the expected list order, so the list is shown
        // as sorted by name.
        registerAll(env, {"G1|gamma", "B1|beta", "A1|Alpha"});
        Window win(env);
        auto* tabs = win.find<QTabWidget>("SSTab_New");
        auto* sources = win.find<QComboBox>("cmb_ext_prjname");
        tabs->setCurrentIndex(1);
        QStringList names;
        for (int i = 0; i < sources->count(); ++i)
            names << sources->itemText(i);
        QCOMPARE(names, (QStringList{"Alpha", "beta", "gamma"}));
        // Selecting the copy tab moves focus to the new name box.
        QCOMPARE(focusName(), QStringLiteral("txt_new_prjname"));
        QTest::keyClick(sources, Qt::Key_End);
        QCOMPARE(win.find<QLineEdit>("Txt_ext_prjid")->text(), QStringLiteral("G1"));
        // This project is added after the window opened and sorts before all others.
        env.addProject("0", "0 first");
        tabs->setCurrentIndex(0);
        // Leaving and reselecting the copy tab reloads the sources and selects the first one
        // again, so the newly added project and its identifier appear.
        tabs->setCurrentIndex(1);
        QCOMPARE(sources->currentText(), QStringLiteral("0 first"));
        QCOMPARE(win.find<QLineEdit>("Txt_ext_prjid")->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestNewProject)
#include "test_new_project.moc"

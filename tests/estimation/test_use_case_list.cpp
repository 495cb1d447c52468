// The estimation sheet's use case entry, list, summary and effort, driven
// through the widgets; and tervox-cli estimate on the same database.

#include "common/numbers.h"
#include "estimation/estimate.h"
#include "sheet_fixture.h"
#include "store/project_directory.h"
#include "support/process_run.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

using namespace tervox;
using namespace tervox::test;
using estimation::FactorKind;

namespace {

// The fourteen summary boxes, in the column order of kSummaryRow, so shown and stored figures
// compare position by position.
const QStringList kSummaryBoxes = {"Txt_Simple", "Txt_Avg",  "Txt_Compl", "Txt_Simple1", "Txt_Avg1",
                                   "Txt_Compl1", "Txt_UAW1", "Txt_UAW2",  "Txt_UAW3",    "Txt_UAW4",
                                   "Txt_UAW5",   "Txt_UAW6", "Txt_UAW7",  "Txt_UAW8"};
// Columns 12 and 13 are the productivity (Product) and the effort; the tests pick them by those
// indexes.
const QString kSummaryRow = "SELECT Actors_Simple, Actors_Avg, Actors_Complex, UseCase_Simple, "
                            "UseCase_Avg, UseCase_Complex, Actors_UAW, UseCase_UAW, Total_UUCP, "
                            "Tech_Factors, Envi_Factors, AUCP, Product, Effort_Req "
                            "FROM Report_UseCase WHERE Project_Id = ?";
// The example project's figures: actors 3 simple (1+0+2), 1 average, 2 complex; one use case per
// class; UAW 3·1+1·2+2·3 = 11; UUCW 5+10+15 = 30; UUCP 41; AUCP 41 × 1.02 × 0.995 = 41.61; effort
// 41.61 / 3 = 13.87.
const QStringList kExample = {"3",  "1",  "2",    "1",     "1",     "1", "11",
                              "30", "41", "1.02", "0.995", "41.61", "3", "13.87"};

// A use case as typed: module, name, complexity (empty: none chosen) and counts.
struct Typed {
    // Every field is text as typed, so blank, empty and fractional entries can reach the sheet's
    // checks.
    QString module, name, complexity, simple, average, complex;
};

// Fills the entry fields without saving; the module's combo box is emptied with select-all and
// Delete before typing, and an empty name or count clears its box so no earlier text stays in it.
void enter(SheetFixture& s, const Typed& u)
{
    auto* module = s.find<QComboBox>("cmb_module");
    module->setFocus();
    module->lineEdit()->selectAll();
    QTest::keyClick(module->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(module->lineEdit(), u.module);
    s.type("Txt_Usename_Desc", u.name);
    if (u.name.isEmpty()) s.find<QLineEdit>("Txt_Usename_Desc")->clear();
    auto* complexity = s.find<QComboBox>("Cbo_Complexity");
    // An empty complexity leaves the combo box on whatever it already shows.
    if (!u.complexity.isEmpty()) complexity->setCurrentIndex(complexity->findText(u.complexity));
    const QStringList boxes = {"Txt_simp", "Txt_Aver", "Txt_Complex"};
    const QStringList counts = {u.simple, u.average, u.complex};
    for (int i = 0; i < 3; ++i) {
        s.type(boxes[i], counts[i]);
        if (counts[i].isEmpty()) s.find<QLineEdit>(boxes[i])->clear();
    }
}

void store(SheetFixture& s, const Typed& u)
{
    enter(s, u);
    s.click("Cmd_Usave");
}

// Writes a use case straight into the table, past the sheet, always under module CORE; counts are
// the simple, average and complex actors, and productivity is an empty QString unless given.
void addStored(SheetFixture& s, const QString& project, const QString& name,
               const QString& complexity, const QVariantList& counts,
               const QString& productivity = QString())
{
    s.env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
               "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
               "fmc_qv_actors_average, fmc_qv_actors_complex, fmc_qv_productivity) "
               "VALUES (?, 'CORE', ?, ?, ?, ?, ?, ?)",
               QVariantList{project, name, complexity} + counts + QVariantList{productivity});
}

// The example project: three use cases, every rating 3, productivity 3.
void storeExample(SheetFixture& s, const QString& project)
{
    addStored(s, project, "Create invoice", "Simple", {1, 0, 0}, "3");
    addStored(s, project, "Cancel invoice", "Average", {0, 1, 1}, "3");
    addStored(s, project, "Sign in", "Complex", {2, 0, 1}, "3");
    s.storeRatings(FactorKind::Technical, project, SheetFixture::all(3, 13));
    s.storeRatings(FactorKind::Environmental, project, SheetFixture::all(3, 8));
    // Gives the project a summary row with productivity 3, which the sheet then shows on opening.
    s.env.exec("INSERT INTO Report_UseCase (Project_Id, Product) VALUES (?, 3)", {project});
}

// Returns the 14 figures as text, or an empty list when the project has no summary row.
QStringList summaryRow(SheetFixture& s, const QString& project)
{
    QSqlQuery q = s.env.exec(kSummaryRow, {project});
    QStringList values;
    if (q.next())
        for (int i = 0; i < 14; ++i)
            values << textOf(q.value(i).toDouble());
    return values;
}

// One string per list line from its first seven columns: line number, module, name, complexity and
// the three actor counts, e.g. "1|BILLING|Pay|Average|2|0|0".
QStringList listLines(SheetFixture& s)
{
    auto* list = s.find<QTreeWidget>("Lvw_UseCase");
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << list->topLevelItem(i)->text(c);
        lines << cells.join(u'|');
    }
    return lines;
}

// Selects a list line with the right button, as the popup menu needs.
void rightClickLine(SheetFixture& s, int line)
{
    auto* list = s.find<QTreeWidget>("Lvw_UseCase");
    const QPoint at = list->visualItemRect(list->topLevelItem(line)).center();
    // The tests expect this click both to select the line and to raise the popup recorded in
    // s.popups.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
}

// The name of the control holding the focus, a combo box for its line edit.
QString focusOwner(SheetFixture& s)
{
    QWidget* w = s.focused();
    // A focused line edit whose name does not start with Txt and whose parent is a combo box
    // reports the combo's name, so checks can expect "cmb_module"; with nothing focused the result
    // is empty.
    if (w && !w->objectName().startsWith("Txt") && w->parentWidget() &&
        qobject_cast<QComboBox*>(w->parentWidget()))
        return w->parentWidget()->objectName();
    return w ? w->objectName() : QString();
}

// What the sheet shows of a use case taken from the list for editing.
struct EntryShown {
    // -1 until of() reads the current tab.
    int tab = -1;
    QString button, name, complexity, module, focus;

    // Gathers the entry tab's state into one value, so a single QCOMPARE checks all six parts.
    static EntryShown of(SheetFixture& s)
    {
        return {s.tabs()->currentIndex(),
                s.find<QPushButton>("Cmd_Usave")->text(),
                s.text("Txt_Usename_Desc"),
                s.find<QComboBox>("Cbo_Complexity")->currentText(),
                s.find<QComboBox>("cmb_module")->currentText(),
                focusOwner(s)};
    }
    // Field-by-field equality, which QCOMPARE uses for EntryShown.
    bool operator==(const EntryShown&) const = default;
};

// QTest picks up this overload to print both EntryShown values when a comparison fails;
// QTest::toString returns a buffer that QTest frees.
char* toString(const EntryShown& e)
{
    return QTest::toString(
        QStringLiteral("tab %1, button \"%2\", name \"%3\", complexity \"%4\", module \"%5\", "
                       "focus on %6")
            .arg(e.tab)
            .arg(e.button, e.name, e.complexity, e.module, e.focus));
}

// A project's use cases in insertion order (rowkey) as "name/complexity" joined by commas, e.g.
// "One/Average,Two/Average".
QString storedNames(SheetFixture& s, const QString& project)
{
    QSqlQuery q = s.env.exec("SELECT fmc_qv_Usecase_Desc, fmc_qv_complexity FROM "
                             "tmcqv_usecase_list WHERE fmc_qv_project_id = ? ORDER BY rowkey",
                             {project});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u'/' + q.value(1).toString();
    return rows.join(u',');
}

// Notes what the name box shows while a message is up.
struct NameAtMessage : RecordingPrompter {
    QLineEdit* name = nullptr;
    QString nameShown;
    // Takes the name box's text at the moment a message is raised, before recording it, so a test
    // can tell what the box showed while the message was up from what it shows afterwards.
    void information(const QString& title, const QString& text) override
    {
        if (name) nameShown = name->text();
        RecordingPrompter::information(title, text);
    }
};

} // namespace

class TestUseCaseList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every technical and environmental rating and the productivity are typed as 3, then the three
    // example use cases are stored through the sheet; boxes and stored row must both equal
    // kExample.
    void estimatingEndToEnd()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        s.showTab(2);
        for (int n = 1; n <= 13; ++n)
            s.type(n == 12 ? QStringLiteral("Txt_AV12") : QStringLiteral("Txt_Av%1").arg(n), "3");
        s.click("Cmd_TSvae");
        s.showTab(3);
        for (int n = 1; n <= 8; ++n)
            s.type(QStringLiteral("Txt_Eav%1").arg(n), "3");
        s.click("Cmd_Esave");
        s.showTab(0);
        s.type("Txt_UAW7", "3");
        s.focus("Txt_Usename_Desc");
        store(s, {"Billing", "Create invoice", "Simple", "1", "0", "0"});
        store(s, {"Billing", "Cancel invoice", "Average", "0", "1", "1"});
        store(s, {"Login", "Sign in", "Complex", "2", "0", "1"});
        QCOMPARE(QList<QStringList>({s.texts(kSummaryBoxes), summaryRow(s, "P1")}),
                 QList<QStringList>({kExample, kExample}));
    }

    // Each row breaks one rule and names the message and the control that must take the focus; the
    // blank-module row also leaves the simple count empty, so it shows the module is checked
    // first.
    void storeChecksInOrder_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("simple");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("complex");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // One character past the 50 the message allows.
        const QString m51(51, u'M');
        // clang-format off
        QTest::newRow("a module of 51 characters") << m51 << "Pay" << "1" << "0" << "0" << "max 50 characters only!" << "cmb_module";
        QTest::newRow("a blank module comes before an empty count") << "  " << "Pay" << "" << "0" << "0" << "Module Name Should not be blank" << "cmb_module";
        QTest::newRow("a blank use case name") << "Billing" << "   " << "1" << "0" << "0" << "Use Case Name Should not be blank" << "Txt_Usename_Desc";
        QTest::newRow("an empty simple count") << "Billing" << "Pay" << "" << "0" << "0" << "Please Enter Integers" << "Txt_simp";
        QTest::newRow("an empty average count") << "Billing" << "Pay" << "1" << "" << "0" << "Please Enter Integers" << "Txt_Aver";
        QTest::newRow("every count 0") << "Billing" << "Pay" << "0" << "0" << "0" << "All actors can not be zero" << "Txt_simp";
        QTest::newRow("a simple count of 1.5") << "Billing" << "Pay" << "1.5" << "0" << "0" << "Only Integers allowed for Actors" << "Txt_simp";
        // A count written 1.0 is refused too, though its value is whole.
        QTest::newRow("a complex count of 1.0") << "Billing" << "Pay" << "1" << "0" << "1.0" << "Only Integers allowed for Actors" << "Txt_Complex";
        // clang-format on
    }
    // Every row expects one Information message, the focus on the faulty control and no row
    // stored.
    void storeChecksInOrder()
    {
        QFETCH(QString, module);
        QFETCH(QString, name);
        QFETCH(QString, simple);
        QFETCH(QString, average);
        QFETCH(QString, complex);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        store(s, {module, name, "Simple", simple, average, complex});
        QCOMPARE(s.env.prompter.lastText(), message);
        QCOMPARE(s.env.prompter.prompts.last().title, QStringLiteral("Information"));
        QCOMPARE(focusOwner(s), focus);
        QCOMPARE(s.env.scalar("SELECT COUNT(*) FROM tmcqv_usecase_list").toString(),
                 QStringLiteral("0"));
    }

    // outcome is P1's stored names, then, if a message came, its text, the name shown while it was
    // up and the name box afterwards.
    void duplicateNames_data()
    {
        QTest::addColumn<QString>("storedProject");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");
        // clang-format off
        QTest::newRow("Login is not LOGIN followed by a blank") << "P1" << "LOGIN " << "Login" << "LOGIN /Simple,Login/Simple";
        // login is refused against Login: the box still shows login while the message is up and is
        // empty afterwards.
        QTest::newRow("login is refused where Login exists") << "P1" << "Login" << "login" << "Login/Simple|Use Case Name Already exists|login|";
        // Names are compared within one project only, so P2's Login does not block P1's.
        QTest::newRow("another project may have the same name") << "P2" << "Login" << "Login" << "Login/Simple";
        // clang-format on
    }
    void duplicateNames()
    {
        QFETCH(QString, storedProject);
        QFETCH(QString, storedName);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        NameAtMessage prompter;
        SheetFixture s;
        // This prompter records the messages here, which is why the checks read prompter and not
        // s.env.prompter.
        s.prompter = &prompter;
        s.env.addProject("P1", "Alpha");
        s.env.addProject("P2", "Beta");
        addStored(s, storedProject, storedName, "Simple", {1, 0, 0});
        s.open();
        prompter.name = s.find<QLineEdit>("Txt_Usename_Desc");
        store(s, {"Access", typed, "Simple", "1", "0", "0"});
        QString seen = storedNames(s, "P1");
        if (!prompter.prompts.isEmpty())
            seen += u'|' + prompter.lastText() + u'|' + prompter.nameShown + u'|' +
                    s.text("Txt_Usename_Desc");
        QCOMPARE(seen, outcome);
    }

    // After a store the module stays chosen and the name box takes the next use case.
    void aModuleIsStoredInUpperCaseAndStaysChosen()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        store(s, {"Accounts", "Open", "Simple", "1", "0", "0"});
        store(s, {"Billing", "Pay", "Simple", "1", "0", "0"});
        auto* modules = s.find<QComboBox>("cmb_module");
        // Typed modules are stored in upper case and each one is added to the module combo box.
        QCOMPARE(s.env.values("SELECT fmc_qv_use_module FROM tmcqv_usecase_list").join(u','),
                 QStringLiteral("ACCOUNTS,BILLING"));
        QCOMPARE(modules->count(), 2);
        QCOMPARE(modules->itemText(1), QStringLiteral("BILLING"));
        QCOMPARE(modules->currentText(), QStringLiteral("BILLING"));
        QCOMPARE(focusOwner(s), QStringLiteral("Txt_Usename_Desc"));
    }

    // With no complexity chosen the row is stored with an empty complexity; its two simple actors
    // give UAW 2, but it joins no use case class, so UUCW stays 0; the combo box then shows
    // Simple.
    void noComplexityAtTheFirstStoreCountsInNoClass()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        store(s, {"Billing", "Pay", "", "2", "0", "0"});
        s.showTab(1);
        QCOMPARE(s.env.scalar("SELECT fmc_qv_complexity FROM tmcqv_usecase_list").toString(),
                 QString());
        QCOMPARE(s.texts({"Txt_Simple", "Txt_Simple1", "Txt_UAW1", "Txt_UAW2"}),
                 QStringList({"2", "0", "2", "0"}));
        QCOMPARE(s.find<QComboBox>("Cbo_Complexity")->currentText(), QStringLiteral("Simple"));
        QCOMPARE(listLines(s), QStringList{"1|BILLING|Pay||2|0|0"});
    }

    void aUseCaseStoredInAnotherWindowShowsOnTheSheet()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        s.showTab(1);
        const estimation::Factors factors = must(estimation::storedFactors(s.env.db(), "P1"));
        // Stores through the estimation library, as another window would, with productivity "2".
        const Result<estimation::ListWrite> written = estimation::storeUseCase(
            s.env.db(), "P1", {"BILLING", "Pay", "Average", 2, 0, 0}, "2", factors);
        // Requires both success and a stored row, printing the error otherwise.
        QVERIFY2(written && written->stored(), qPrintable(written.error()));
        // A server's news comes a moment later.
        QTRY_COMPARE(listLines(s), QStringList{"1|BILLING|Pay|Average|2|0|0"});
        // One Average use case with two simple actors: UAW 2 and UUCW 10.
        QCOMPARE(s.texts({"Txt_Simple", "Txt_Avg1", "Txt_UAW1", "Txt_UAW2"}),
                 QStringList({"2", "1", "2", "10"}));
    }

    // Another program on the same database (a second Tervox, tervox-cli)
    // changes what the sheet shows: the figures and the project list follow.
    void changesByAnotherProgramShowOnTheSheet()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        // Listening starts before the sheet opens, so notifications from the other process reach
        // it.
        must(s.env.database().listen());
        s.open();
        QCOMPARE(s.text("Txt_UAW2"), QStringLiteral("30"));
        // Runs the command-line program on the fixture's data directory and test database.
        auto cli = [&](const QStringList& args) {
            return runProcess(TERVOX_CLI,
                              withTestDatabase(QStringList{"--data-dir", s.env.dataDir()} + args));
        };
        // Use case 2 is the Average "Cancel invoice", so UUCW falls from 30 to 20.
        ProcessRun run = cli({"use-case", "delete", "--project", "Alpha", "--number", "2"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QTRY_COMPARE(s.text("Txt_UAW2"), QStringLiteral("20"));
        run = cli({"project", "add", "--id", "P2", "--name", "Beta", "--start", "2026-01-05",
                   "--end", "2026-02-05"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        auto* projects = s.find<QComboBox>("Cbo_prj_Name");
        QTRY_COMPARE(projects->count(), 2);
        // The new project joins the list without changing the chosen one.
        QCOMPARE(projects->currentText(), QStringLiteral("Alpha"));
    }

    // A project registered while the sheet is open joins its list; on an
    // empty database the sheet takes it up as it would on opening.
    void aNewProjectJoinsTheOpenSheet()
    {
        SheetFixture s;
        s.open();
        QCOMPARE(s.find<QComboBox>("Cbo_prj_Name")->count(), 0);
        projects::Project p;
        p.id = "P1";
        p.name = "Alpha";
        p.type = "Development";
        p.technique = "Use Case Points";
        p.start = QDate(2026, 1, 5);
        p.end = QDate(2026, 2, 5);
        // Registered through the projects library, not through the sheet.
        must(projects::add(s.env.db(), p));
        auto* projects = s.find<QComboBox>("Cbo_prj_Name");
        // With no project chosen before, the newcomer becomes the current one.
        QTRY_COMPARE(projects->count(), 1);
        QCOMPARE(projects->currentText(), QStringLiteral("Alpha"));
        // Chosen, its summary row is made as on opening.
        QCOMPARE(
            s.env.scalar("SELECT COUNT(*) FROM Report_UseCase WHERE Project_Id = 'P1'").toInt(), 1);
    }

    // A project estimated by another technique is shown with what that
    // technique stored, read-only: no use case points figures, no advice,
    // nothing written for it.
    void aProjectOfAnotherTechniqueIsShownNotEstimated()
    {
        SheetFixture s;
        s.env.addProject("F1", "Ledger", "Function Points");
        // A Function Points summary with 120 adjusted points and 23.5 days of effort.
        s.env.exec("INSERT INTO Report_FP (ProjectId, T_AdjFP, PerDays) VALUES ('F1', 120, 23.5)");
        s.env.addProject("P1", "Alpha");
        s.open();
        auto* note = s.sheet->findChild<QLabel*>("lbl_technique");
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains("Function Points") && note->text().contains("120") &&
                     note->text().contains("23.5"),
                 qPrintable(note->text()));
        // The effort box shows the other technique's figure while the use case figures stay empty.
        QCOMPARE(s.text("Txt_UAW8"), QStringLiteral("23.5"));
        QCOMPARE(s.text("Txt_UAW6"), QString());
        // No visible label may mention risk, in any case.
        for (QLabel* l : s.sheet->findChildren<QLabel*>())
            QVERIFY2(!l->isVisible() || !l->text().contains("risk", Qt::CaseInsensitive),
                     qPrintable(l->text()));
        QVERIFY(!s.find<QPushButton>("Cmd_Usave")->isEnabled());
        QVERIFY(!s.find<QPushButton>("Command1")->isEnabled());
        // Nothing was written for F1, and no summary row was made for P1 either while F1 was
        // shown.
        QCOMPARE(s.env.scalar("SELECT COUNT(*) FROM Report_UseCase").toInt(), 0);

        // A use case points project is estimated again.
        auto* projects = s.find<QComboBox>("Cbo_prj_Name");
        projects->setCurrentIndex(projects->findText("Alpha"));
        // setCurrentIndex does not emit activated, which QComboBox emits only for a user's choice,
        // so the test emits it to act as the user.
        Q_EMIT projects->activated(projects->currentIndex());
        QVERIFY(!note->isVisible());
        QVERIFY(s.find<QPushButton>("Cmd_Usave")->isEnabled());
        // Alpha, with no use cases, shows UAW 0 once it is estimated.
        QCOMPARE(s.text("Txt_UAW6"), QStringLiteral("0"));
    }

    void theListPopsUpTheChangeMenuOnTheRightButton()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        s.open();
        s.showTab(1);
        auto* list = s.find<QTreeWidget>("Lvw_UseCase");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(1)).center());
        // Copied before the right click so the left click's popups are checked apart: none are
        // expected.
        const QStringList afterLeft = s.popups;
        rightClickLine(s, 2);
        QCOMPARE(afterLeft, QStringList());
        QCOMPARE(s.popups, QStringList{"UseCasePoints"});
        QCOMPARE(list->selectedItems().value(0)->text(0), QStringLiteral("3"));
    }

    void editingLine3FromSimpleToComplex()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        addStored(s, "P1", "One", "Average", {0, 1, 0});
        addStored(s, "P1", "Two", "Average", {0, 1, 0});
        addStored(s, "P1", "Three", "Simple", {1, 0, 0});
        s.open();
        s.showTab(1);
        rightClickLine(s, 2);
        s.sheet->mnuEdit_Click();
        QCOMPARE(EntryShown::of(s),
                 (EntryShown{0, "&Update", "Three", "Simple", "CORE", "cmb_module"}));
        // Index 2 of the complexity combo box is Complex, as the stored names checked below show.
        s.find<QComboBox>("Cbo_Complexity")->setCurrentIndex(2);
        s.click("Cmd_Usave");
        QCOMPARE(s.texts({"Txt_Simple1", "Txt_Compl1"}), QStringList({"0", "1"}));
        QCOMPARE(s.tabs()->currentIndex(), 1);
        QCOMPARE(s.find<QPushButton>("Cmd_Usave")->text(), QStringLiteral("&Save"));
        // The row is changed in place: order and the other two rows are kept.
        QCOMPARE(storedNames(s, "P1"), QStringLiteral("One/Average,Two/Average,Three/Complex"));
        QCOMPARE(s.env.scalar("SELECT fmc_qv_Usecase_Type FROM tmcqv_usecase_list WHERE rowkey = 3")
                     .toString(),
                 QStringLiteral("Usecase"));
    }

    void editCarriesTheStoredProductivity()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        addStored(s, "P1", "One", "Simple", {1, 0, 0}, "2.5");
        addStored(s, "P1", "Two", "Simple", {1, 0, 0}, "2.5");
        // The summary row says productivity 2 while both use cases store 2.5.
        s.env.exec("INSERT INTO Report_UseCase (Project_Id, Product) VALUES ('P1', 2)");
        s.open();
        const QString shownAtOpen = s.text("Txt_UAW7");
        s.showTab(1);
        s.sheet->mnuEdit_Click();
        const QString loaded = s.text("Txt_UAW7");
        s.click("Cmd_Usave");
        // Opening shows the summary's 2, editing loads the row's 2.5, saving stores 2.5 again and
        // the box goes back to 2.
        QCOMPARE(QStringList({shownAtOpen, loaded,
                              s.env
                                  .values("SELECT fmc_qv_productivity FROM "
                                          "tmcqv_usecase_list")
                                  .join(u','),
                              s.text("Txt_UAW7")}),
                 QStringList({"2", "2.5", "2.5,2.5", "2"}));
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("yes");
        // Seven boxes: complex use cases, simple and complex actors, UAW, then the three entry
        // counts.
        QTest::addColumn<QStringList>(
            "shown");                        // complex count, simple and complex actor totals, UAW
        QTest::addColumn<QString>("stored"); // rows left, stored UAW
        // clang-format off
        QTest::newRow("Yes lowers the counts and recounts the figures at once") << true << QStringList{"0", "1", "1", "6", "0", "0", "0"} << "2 6";
        // No keeps all three rows and UAW 11; the entry counts still show 0.
        QTest::newRow("No leaves the table and the screen alone") << false << QStringList{"1", "3", "2", "11", "0", "0", "0"} << "3 11";
        // clang-format on
    }
    void deleting()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, shown);
        QFETCH(QString, stored);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        s.open();
        s.showTab(1);
        rightClickLine(s, 2);
        // The answer is set ahead of the delete so the recording prompter gives it when the
        // question comes.
        s.env.prompter.answer(yes);
        s.sheet->mnuDelete_Click();
        // value(0) is the first prompt, the question itself, whatever follows it.
        const Prompt question = s.env.prompter.prompts.value(0);
        QCOMPARE(question.title, QStringLiteral("Tervox"));
        QCOMPARE(question.text, QStringLiteral("Delete use case 'Sign in'?"));
        QCOMPARE(question.kind, Prompt::Delete);
        QCOMPARE(s.texts({"Txt_Compl1", "Txt_Simple", "Txt_Compl", "Txt_UAW1", "Txt_simp",
                          "Txt_Aver", "Txt_Complex"}),
                 shown);
        QCOMPARE(QString::number(listLines(s).size()) + u' ' + summaryRow(s, "P1").value(6),
                 stored);
    }

    // Beta has no summary row; after choosing it the sheet must show and store productivity 3, the
    // figure Alpha's row holds, with effort 5.41.
    void aProjectWithoutARowInheritsTheProductivity()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.env.addProject("P2", "Beta");
        storeExample(s, "P1");
        addStored(s, "P2", "Only", "Complex", {1, 0, 0});
        s.open();
        s.choose("Beta");
        const QStringList row = summaryRow(s, "P2");
        QCOMPARE(
            QStringList({s.text("Txt_UAW7"), s.text("Txt_UAW8"), row.value(12), row.value(13)}),
            QStringList({"3", "5.41", "3", "5.41"}));
    }

    void productivityCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // Product after leaving the box
        QTest::addColumn<QString>("effort");
        QTest::addColumn<QString>("shownAgain"); // after choosing the project again
        // clang-format off
        QTest::newRow("an empty productivity") << "" << "Productivity can not be zero!!" << "3" << "13.87" << "3";
        QTest::newRow("a zero productivity") << "0" << "Productivity can not be zero!!" << "3" << "13.87" << "3";
        QTest::newRow("two points, saying decimals are allowed") << "1.2.3" << "Please enter the productivity as a number: decimals such as 2.5 are allowed" << "3" << "13.87" << "3";
        QTest::newRow("1.5 is accepted and the effort shown and stored at once") << "1.5" << "" << "1.5" << "27.74" << "1.5";
        QTest::newRow(".3333 is shown whole as 0.3333 after the recount") << ".3333" << "" << "0.3333" << "124.84" << "0.3333";
        // clang-format on
    }
    void productivityCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QFETCH(QString, effort);
        QFETCH(QString, shownAgain);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        s.open();
        s.type("Txt_UAW7", typed);
        if (typed.isEmpty()) s.find<QLineEdit>("Txt_UAW7")->clear();
        s.focus("Txt_Usename_Desc");
        // The focus is read only when a message is expected, where it must be back in Txt_UAW7.
        const QStringList seen = {
            s.env.prompter.lastText(), message.isEmpty() ? QString() : s.focusedName(),
            summaryRow(s, "P1").value(12), s.text("Txt_UAW8"), summaryRow(s, "P1").value(13)};
        // Choosing Alpha again reloads the box from the stored figure, which must match
        // shownAgain.
        s.choose("Alpha");
        QCOMPARE(seen + QStringList{s.text("Txt_UAW7")},
                 QStringList({message, message.isEmpty() ? QString() : "Txt_UAW7", stored, effort,
                              effort, shownAgain}));
    }

    // The new TCF reaches the figures when the ratings are saved, and "Save
    // project" stores the recount, not the figures shown before it.
    void savingWithoutAProjectSaysOneMustBeChosen_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("the use case Save") << 0 << "Cmd_Usave";
        QTest::newRow("Save project") << 0 << "Command1";
        QTest::newRow("the technical Save") << 2 << "Cmd_TSvae";
        QTest::newRow("the environmental Save") << 3 << "Cmd_Esave";
    }
    // With no project registered, each save button gives the one message and leaves all four
    // tables empty.
    void savingWithoutAProjectSaysOneMustBeChosen()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        SheetFixture s;
        s.open();
        s.showTab(tab);
        // On the entry tab the fields are filled first, so a missing project is the only thing
        // wrong.
        if (tab == 0) {
            enter(s, {"Billing", "Pay", "Simple", "1", "0", "0"});
            s.type("Txt_UAW7", "2");
        }
        // Drops any message raised while filling, so only the click's messages are compared.
        s.env.prompter.clear();
        s.click(button);
        QCOMPARE(s.env.prompter.texts(),
                 QStringList{"Please choose a project first: register one with File, New Project"});
        QCOMPARE(s.env
                     .scalar("SELECT (SELECT COUNT(*) FROM tmcqv_usecase_list) + "
                             "(SELECT COUNT(*) FROM Report_UseCase) + "
                             "(SELECT COUNT(*) FROM tmcqv_tf) + (SELECT COUNT(*) FROM tmcqv_ef)")
                     .toString(),
                 QStringLiteral("0"));
    }

    // The productivity check belongs to the user's own move within the sheet,
    // once per text: it never traps the user in the box.
    void theProductivityCheckNeverTraps_data()
    {
        // "type X" types X into the productivity box, "leave" moves the focus to the name box
        // within the sheet, "outside" to a control beside it, "close" clicks Cmd_Ucancel.
        QTest::addColumn<QStringList>("moves"); // "type X", "leave", "outside", "close"
        QTest::addColumn<QStringList>("messages");
        // clang-format off
        QTest::newRow("the focus leaving the sheet says nothing") << QStringList{"outside", "leave"} << QStringList{};
        QTest::newRow("closing the sheet says nothing") << QStringList{"close"} << QStringList{};
        // The second leave, with the same text, raises nothing.
        QTest::newRow("leaving a zero twice within the sheet says it once") << QStringList{"leave", "leave"} << QStringList{"Productivity can not be zero!!"};
        // Each new text is checked again on its first leave only.
        QTest::newRow("each edit is checked once") << QStringList{"type 1.2.3", "leave", "leave", "type 0", "leave", "leave"} << QStringList{"Please enter the productivity as a number: decimals such as 2.5 are allowed", "Productivity can not be zero!!"};
        // clang-format on
    }
    void theProductivityCheckNeverTraps()
    {
        QFETCH(QStringList, moves);
        QFETCH(QStringList, messages);
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.open();
        // The sheet beside another control, as in the main window.
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* outside = new QLineEdit(&host);
        layout->addWidget(outside);
        // Reparenting places the sheet in host's layout beside the outside line edit.
        s.sheet->setParent(&host);
        layout->addWidget(s.sheet.get());
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        s.focus("Txt_UAW7");
        for (const QString& move : moves) {
            if (move.startsWith("type ")) s.type("Txt_UAW7", move.mid(5));
            if (move == "leave") s.focus("Txt_Usename_Desc");
            if (move == "outside") s.focus(outside);
            if (move == "close") s.click("Cmd_Ucancel");
        }
        const QStringList shown = s.env.prompter.texts();
        // Taken back from host before host is destroyed, so host's deleting of its children does
        // not delete the sheet s.sheet still holds.
        s.sheet->setParent(nullptr);
        QCOMPARE(shown, messages);
    }

    // Raising T1, weight 2, from 3 to 5 adds 0.04 to TCF (1.02 to 1.06); Save project must store
    // AUCP 41 × 1.06 × 0.995 = 43.24 and effort 43.24 / 3 = 14.41.
    void saveProjectAfterNewRatings()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        s.open();
        s.showTab(2);
        s.type("Txt_Av1", "5");
        s.click("Cmd_TSvae");
        s.showTab(0);
        s.click("Command1");
        const QStringList row = summaryRow(s, "P1");
        QCOMPARE(QStringList({row.value(9), row.value(10), row.value(11), row.value(13),
                              s.text("Txt_UAW4")}),
                 QStringList({"1.06", "0.995", "43.24", "14.41", "1.06"}));
    }

    // Choosing another project during an edit returns the button to &Save, so the next store adds
    // a Beta row and leaves Alpha's alone.
    void choosingAProjectEndsUpdateMode()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        s.env.addProject("P2", "Beta");
        addStored(s, "P1", "Alpha one", "Simple", {1, 0, 0});
        addStored(s, "P2", "Beta one", "Simple", {1, 0, 0});
        s.open();
        s.showTab(1);
        s.sheet->mnuEdit_Click();
        const QString during = s.find<QPushButton>("Cmd_Usave")->text();
        s.choose("Beta");
        const QString after = s.find<QPushButton>("Cmd_Usave")->text();
        s.type("Txt_Usename_Desc", "Beta two");
        s.click("Cmd_Usave");
        QCOMPARE(QStringList({during, after, storedNames(s, "P1"), storedNames(s, "P2")}),
                 QStringList(
                     {"&Update", "&Save", "Alpha one/Simple", "Beta one/Simple,Beta two/Simple"}));
    }

    // A working day on a new project: at every step what the sheet shows, what
    // Report_UseCase holds and what tervox-cli estimate recounts are the same.
    void everyStepAgreesWithTheCommandLine()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        const QList<Typed> six = {{"Billing", "Create invoice", "Simple", "1", "0", "0"},
                                  {"Billing", "Cancel invoice", "Average", "0", "2", "1"},
                                  {"Billing", "Print invoice", "Complex", "2", "1", "0"},
                                  {"Login", "Sign in", "Average", "1", "0", "1"},
                                  {"Login", "Sign out", "Simple", "1", "1", "0"},
                                  {"Reports", "Monthly report", "Complex", "0", "1", "1"}};
        // Steps run in order on one fixture; each name labels its disagreements.
        QList<QPair<QString, std::function<void()>>> steps;
        steps.append({"opening", [&] { s.open(); }});
        for (const Typed& u : six)
            steps.append({"storing " + u.name, [&s, u] { store(s, u); }});
        steps.append({"editing line 2", [&] {
                          s.showTab(1);
                          rightClickLine(s, 1);
                          s.sheet->mnuEdit_Click();
                          s.type("Txt_simp", "3");
                          s.click("Cmd_Usave");
                      }});
        steps.append({"deleting line 3", [&] {
                          s.showTab(1);
                          rightClickLine(s, 2);
                          s.env.prompter.answer(true);
                          s.sheet->mnuDelete_Click();
                      }});
        steps.append({"saving the technical ratings", [&] {
                          s.showTab(2);
                          for (int n = 1; n <= 13; ++n)
                              s.type(n == 12 ? QStringLiteral("Txt_AV12")
                                             : QStringLiteral("Txt_Av%1").arg(n),
                                     QString::number(n % 6));
                          s.click("Cmd_TSvae");
                      }});
        steps.append({"saving the environmental ratings", [&] {
                          s.showTab(3);
                          for (int n = 1; n <= 8; ++n)
                              s.type(QStringLiteral("Txt_Eav%1").arg(n), QString::number(n % 4));
                          s.click("Cmd_Esave");
                      }});
        steps.append({"leaving the productivity 2.5", [&] {
                          s.showTab(0);
                          s.type("Txt_UAW7", "2.5");
                          s.focus("Txt_Usename_Desc");
                      }});
        steps.append({"Save project", [&] { s.click("Command1"); }});
        QStringList disagreements;
        for (const auto& [name, step] : steps) {
            step();
            QStringList shown = s.texts(kSummaryBoxes);
            const QStringList stored = summaryRow(s, "P1");
            if (shown != stored)
                disagreements << name + ": shown " + shown.join(u' ') + " stored " +
                                     stored.join(u' ');
            // The command line prints 13 figures without productivity, so index 12 is dropped
            // before that comparison.
            shown.removeAt(12); // productivity
            const QStringList recounted = figuresOf(runEstimate(s, "Alpha").printed);
            if (shown != recounted)
                disagreements << name + ": shown " + shown.join(u' ') + " recounted " +
                                     recounted.join(u' ');
        }
        // Expects no disagreements, then the final effort 29.88.
        QCOMPARE(disagreements.join(u'\n') + u'|' + s.text("Txt_UAW8"), QStringLiteral("|29.88"));
    }

    void theCommandLinePrintsTheSheetsFigures()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        // Run before the sheet opens, so the figures come from the stored data alone.
        const Estimated estimated = runEstimate(s, "Alpha");
        const QStringList stored = summaryRow(s, "P1");
        s.open();
        QStringList shown = s.texts(kSummaryBoxes);
        shown.removeAt(12); // productivity
        QCOMPARE(QList<QStringList>({figuresOf(estimated.printed), stored}),
                 QList<QStringList>({shown, kExample}));
    }

    // An unknown project is bad input: status 2, one line on stderr, nothing printed.
    void theCommandLineRefusesAnUnknownProject()
    {
        SheetFixture s;
        s.env.addProject("P1", "Alpha");
        storeExample(s, "P1");
        // Gamma is not a registered project name.
        const Estimated estimated = runEstimate(s, "Gamma");
        QCOMPARE(
            QVariantList({estimated.status, estimated.errorLines, estimated.printed.isEmpty()}),
            QVariantList({2, 1, true}));
    }

private:
    // What tervox-cli estimate --json prints on the fixture's database.
    struct Estimated {
        // Empty when stdout does not parse as a JSON object.
        QJsonObject printed;
        int status = -1;
        // Newline count of stderr, taken as its number of lines.
        qsizetype errorLines = 0;
    };
    static Estimated runEstimate(SheetFixture& s, const QString& project)
    {
        const ProcessRun cli = runProcess(TERVOX_CLI, {"--data-dir", s.env.dataDir(), "--json",
                                                       "estimate", "--project", project});
        return {QJsonDocument::fromJson(cli.out.toUtf8()).object(), cli.status,
                cli.err.count(u'\n')};
    }
    // The 13 figures printed, in the sheet's order, no effort counting as 0.
    static QStringList figuresOf(const QJsonObject& printed)
    {
        // A null value, as for an effort not counted, becomes "0" like the sheet's empty effort
        // box.
        QStringList figures;
        for (const char* key : {"actors_simple", "actors_average", "actors_complex",
                                "usecases_simple", "usecases_average", "usecases_complex", "uaw",
                                "uucw", "uucp", "tcf", "ef", "aucp", "effort"})
            figures << (printed.value(key).isNull() ? QStringLiteral("0")
                                                    : printed.value(key).toString());
        return figures;
    }
};

QTEST_MAIN(TestUseCaseList)
#include "test_use_case_list.moc"

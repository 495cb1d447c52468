// Typed changes a window has not stored are asked about when it closes, by
// every way of closing it: Save stores them (a refused save keeps the window
// open), Discard closes without them, Cancel keeps the window. Closing the
// main window asks each window first; a Cancel anywhere keeps them all.

#include "main_window_fixture.h"

#include <QMdiSubWindow>

using namespace tervox;
using namespace tervox::test;

namespace {

// Any answer other than "save" or "discard", including the empty one, gives Cancel.
UnsavedChoice choiceOf(const QString& answer)
{
    if (answer == QLatin1String("save")) return UnsavedChoice::Save;
    if (answer == QLatin1String("discard")) return UnsavedChoice::Discard;
    return UnsavedChoice::Cancel;
}

// Closes `window` in the way `how` names; an unknown name does nothing but process events.
void closeBy(Estimator& e, QWidget* window, const QString& how)
{
    // Keys go where a user's keys would go: the focused widget, or the window itself when nothing
    // has focus.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    // "frame" closes the surrounding sub-window, as its title bar button does, so the task
    // window's parent must be a QMdiSubWindow.
    if (how == QLatin1String("frame"))
        qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    else if (how == QLatin1String("Ctrl+W"))
        QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+F4"))
        QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (how == QLatin1String("main window"))
        e.close();
    // Lets close handling queued by the keys run before the caller counts windows and reads the
    // database.
    QCoreApplication::processEvents();
}

} // namespace

class TestUnsavedChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fixed locale, so typed figures are read the same way on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each row opens one window, types into it and closes it one way with one queued answer. It
    // then checks the question asked, whether the window stayed and a stored value.
    void closingAsksAboutTypedChanges_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab"); // of the window's first tab widget; -1 for none
        QTest::addColumn<QStringList>("typing");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<bool>("open");        // the window afterwards
        QTest::addColumn<QString>("stored");   // a query's answer afterwards
        QTest::addColumn<QString>("query");
        // The productivity is read back from the report table's Product column, which reads "0"
        // when nothing was saved.
        const QString product = "SELECT Product FROM Report_UseCase WHERE Project_Id = 'P1'";
        const QString useCases = "SELECT count(*) FROM tmcqv_usecase_list";
        // clang-format off
        QTest::newRow("sheet: a typed productivity is saved by Save") << "Frm_Use_Case" << 0 << QStringList{"Txt_UAW7=2"} << "frame" << "save" << "Save the changes to the productivity before closing?" << false << "2" << product;
        QTest::newRow("sheet: Discard on Ctrl+W closes without it") << "Frm_Use_Case" << 0 << QStringList{"Txt_UAW7=2"} << "Ctrl+W" << "discard" << "Save the changes to the productivity before closing?" << false << "0" << product;
        QTest::newRow("sheet: Cancel on Escape keeps the sheet open") << "Frm_Use_Case" << 0 << QStringList{"Txt_UAW7=2"} << "Escape" << "cancel" << "Save the changes to the productivity before closing?" << true << "0" << product;
        // A productivity of 0 is refused on Save, so the window stays and nothing is stored even
        // though the answer was Save.
        QTest::newRow("sheet: a productivity of 0 refused on Save keeps the sheet open") << "Frm_Use_Case" << 0 << QStringList{"Txt_UAW7=0"} << "Ctrl+F4" << "save" << "Save the changes to the productivity before closing?" << true << "0" << product;
        QTest::newRow("sheet: a technical rating is saved") << "Frm_Use_Case" << 2 << QStringList{"Txt_Av1=4"} << "frame" << "save" << "Save the changes to the technical factor ratings before closing?" << false << "4" << "SELECT fmc_qv_distri_sys FROM tmcqv_tf WHERE fmc_qv_project_id = 'P1'";
        QTest::newRow("sheet: a use case in the entry is saved") << "Frm_Use_Case" << 0 << QStringList{"cmb_module=Billing", "Txt_Usename_Desc=Pay", "Txt_simp=1"} << "frame" << "save" << "Save the changes to the use case in the entry fields before closing?" << false << "1" << useCases;
        QTest::newRow("sheet: a use case without its module is refused and the sheet stays") << "Frm_Use_Case" << 0 << QStringList{"Txt_Usename_Desc=Pay", "Txt_simp=1"} << "frame" << "save" << "Save the changes to the use case in the entry fields before closing?" << true << "0" << useCases;
        // Two unsaved parts of one window are named in a single question, not asked about twice.
        QTest::newRow("sheet: the rating and the productivity are named together") << "Frm_Use_Case" << 2 << QStringList{"Txt_Av1=4", "Txt_UAW7=3"} << "frame" << "discard" << "Save the changes to the technical factor ratings and the productivity before closing?" << false << "0" << product;
        QTest::newRow("costing: a typed cost per PD is saved") << "frm_cost_estimation" << -1 << QStringList{"txt_cost_pd=400"} << "frame" << "save" << "Save the changes to the cost per PD before closing?" << false << "400" << "SELECT fmc_qv_pd_cost FROM project WHERE fmc_qv_project_id = 'P1'";
        QTest::newRow("schedule: a typed phase effort is applied") << "Schedule" << 0 << QStringList{"txt_phase=Construction", "txt_ph_pd=40"} << "Escape" << "save" << "Save the changes to the effort of Construction before closing?" << false << "40" << "SELECT fmc_qv_const FROM schedule WHERE fmc_qv_project_id = 'P1'";
        QTest::newRow("catalogue: a typed cost item is saved") << "matls" << -1 << QStringList{"cmb_matdesc=Travel", "matrate=150"} << "frame" << "save" << "Save the changes to the cost item before closing?" << false << "1" << "SELECT count(*) FROM tmcqv_cost_items WHERE fmc_qv_cst_itm_desc = 'Travel'";
        QTest::newRow("organisation: a typed name is kept by Cancel") << "Frm_CompanyDetails" << -1 << QStringList{"txt_companyname=Acme"} << "Escape" << "cancel" << "Save the changes to the organisation details before closing?" << true << "0" << "SELECT count(*) FROM Tmcqv_CompanyDetails WHERE fmc_qv_companyname = 'Acme'";
        // With nothing typed, the close goes ahead without asking, and the queued Cancel is never
        // used.
        QTest::newRow("nothing typed: no question") << "Frm_Use_Case" << 0 << QStringList{} << "Ctrl+W" << "cancel" << "" << false << "0" << product;
        QTest::newRow("the main window asks its windows") << "frm_cost_estimation" << -1 << QStringList{"txt_cost_pd=250"} << "main window" << "save" << "Save the changes to the cost per PD before closing?" << false << "250" << "SELECT fmc_qv_pd_cost FROM project WHERE fmc_qv_project_id = 'P1'";
        // Nothing is stored here; the fixture's project has no cost per PD, so the query gives an
        // empty string.
        QTest::newRow("the main window stays with a Cancel") << "frm_cost_estimation" << -1 << QStringList{"txt_cost_pd=250"} << "main window" << "cancel" << "Save the changes to the cost per PD before closing?" << true << "" << "SELECT fmc_qv_pd_cost FROM project WHERE fmc_qv_project_id = 'P1'";
        // clang-format on
    }
    void closingAsksAboutTypedChanges()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QStringList, typing);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(bool, open);
        QFETCH(QString, stored);
        QFETCH(QString, query);
        MainWindow m;
        // Only this window is opened, so the open check below means exactly one window is left.
        QWidget* w = m.open(window, tab);
        typeInto(w, typing);
        // Drops prompts raised while opening and typing.
        m.env.prompter.clear();
        // Queues the answer that the next unsaved question will get.
        m.env.prompter.answerUnsaved(choiceOf(answer));
        closeBy(*m.e, w, how);
        // Only unsaved questions are kept. A refusal message from a failed save is another kind
        // and is ignored here.
        QStringList asked;
        for (const Prompt& p : m.env.prompter.prompts)
            if (p.kind == Prompt::Unsaved) asked << p.text;
        // An empty question in the row means no unsaved question was asked at all.
        QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(m.windows() == 1, open);
        QCOMPARE(m.env.scalar(query).toString(), stored);
    }

    // The main window asks every window before it closes any: a Cancel in
    // the second keeps both, and the first, saved, is not asked again.
    void aCancelInOneWindowKeepsEveryWindow()
    {
        MainWindow m;
        // Opened first, so it is the first window the main window asks.
        typeInto(m.open("frm_cost_estimation"), {"txt_cost_pd=300"});
        typeInto(m.open("matls"), {"cmb_matdesc=Travel"});
        // Answers are used in the order queued: Save for the costing, then Cancel for the
        // catalogue.
        m.env.prompter.answerUnsaved(UnsavedChoice::Save);
        m.env.prompter.answerUnsaved(UnsavedChoice::Cancel);
        m.e->close();
        // The Cancel kept both windows open, including the one already saved.
        QCOMPARE(m.windows(), 2);
        // The costing's Save took effect although the close as a whole was cancelled.
        QCOMPARE(m.env.scalar("SELECT fmc_qv_pd_cost FROM project").toString(),
                 QStringLiteral("300"));
        m.env.prompter.clear();
        m.env.prompter.answerUnsaved(UnsavedChoice::Discard);
        m.e->close();
        // The costing, whose changes are now stored, is not asked again; only the catalogue's
        // question appears.
        QCOMPARE(m.env.prompter.texts(),
                 QStringList{"Save the changes to the cost item before closing?"});
        // Discard lets every window close.
        QCOMPARE(m.windows(), 0);
    }

    // "E&xit" ends at once without the windows' closing handling, but not
    // past typed changes unasked.
    void exitAsksAboutTypedChangesOnly()
    {
        MainWindow m;
        int ended = 0;
        // Replaces ending the process with a counter, so the test run survives the exit.
        m.e->endProcess = [&] { ++ended; };
        typeInto(m.open("frm_cost_estimation"), {"txt_cost_pd=300"});
        m.env.prompter.answerUnsaved(UnsavedChoice::Cancel);
        // The Exit menu entry; with Cancel queued, the typed change stops the exit.
        m.e->findChild<QAction*>("mnuFileExit")->trigger();
        QCOMPARE(ended, 0);
        m.env.prompter.answerUnsaved(UnsavedChoice::Discard);
        // The toolbar's tbStop action exits the same way, and with Discard queued it ends once.
        m.e->findChild<QAction*>("tbStop")->trigger();
        QCOMPARE(ended, 1);
        // Discard stored nothing, so the query still reads empty.
        QCOMPARE(m.env.scalar("SELECT fmc_qv_pd_cost FROM project").toString(), QString());
    }
};

QTEST_MAIN(TestUnsavedChanges)
#include "test_unsaved_changes.moc"

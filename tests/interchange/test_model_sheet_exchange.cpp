// Import from Model... and Export Diagram... beside the estimation sheet's use
// case list: the preview of every use case with its counts and verdict, the
// choices the estimator makes in it judged again before Import is offered,
// the list and the figures after an import, nothing stored when the preview
// is cancelled or the file is bad, and the diagram written out.

#include "estimation/sheet_fixture.h"
#include "interchange/model_import_preview.h"
#include "support/test_files.h"
#include "support/widget_lookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

using namespace tervox;
using namespace tervox::test;
using tervox::interchange::ModelImportPreview;

namespace {

// Joins the file name onto the TERVOX_MODEL_FIXTURES directory with one slash between them.
QString fixture(const QString& name)
{
    return QStringLiteral(TERVOX_MODEL_FIXTURES "/") + name;
}

// "line name: complexity | S A C | verdict" of every use case the preview lists.
QStringList useCasesShown(ModelImportPreview* preview)
{
    // Looked up by object name. Column 1 and column 7 are left out of each line, so the module
    // does not appear in the compared text.
    auto* list = preview->findChild<QTreeWidget*>(QStringLiteral("lvw_model_use_cases"));
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        out << QStringLiteral("%1 %2: %3 | %4 %5 %6 | %7")
                   .arg(item->text(0), item->text(2), item->text(3), item->text(4), item->text(5),
                        item->text(6), item->text(8));
    }
    return out;
}

// Returns the first top-level item whose text in `column` matches. qFatal ends the whole run if
// none does, so callers never get a null item.
QTreeWidgetItem* lineNamed(QTreeWidget* list, int column, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(column) == text) return list->topLevelItem(i);
    qFatal("no line %s", qPrintable(text));
}

bool importEnabled(ModelImportPreview* preview)
{
    return preview->findChild<QPushButton*>(QStringLiteral("cmd_model_import"))->isEnabled();
}

// Takes columns 1 to 6 of the sheet's use case list and joins them with '|', giving module, name,
// complexity and the three actor counts, e.g. "BILLING|Login|Simple|1|0|0".
QStringList listed(const SheetFixture& f)
{
    auto* list = f.find<QTreeWidget>(QStringLiteral("Lvw_UseCase"));
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 1; c < 7; ++c)
            row << list->topLevelItem(i)->text(c);
        out << row.join(u'|');
    }
    return out;
}

// Runs `step` on the preview once it is up; `shown` tells whether it came.
void onPreview(bool* shown, std::function<void(ModelImportPreview*)> step)
{
    // A zero-time single shot runs only once the event loop turns. That happens inside the modal
    // loop the following click starts, so callers register the step before clicking. If the active
    // modal widget is not a preview, the step is skipped and `shown` stays as it was. `shown` is
    // held by pointer and must outlive the click.
    QTimer::singleShot(0, [shown, step] {
        auto* preview = qobject_cast<ModelImportPreview*>(QApplication::activeModalWidget());
        if (!preview) return;
        *shown = true;
        step(preview);
    });
}

// Double-clicks a cell as the user does and picks `choice` in the list it opens.
void pickInCell(QTreeWidget* list, QTreeWidgetItem* item, int column, const QString& choice)
{
    list->editItem(item, column);
    // The choice box is searched for by object name among the viewport's children, where the list
    // places the editor it opens. If `choice` is not among its items, findText gives -1 and the
    // box is left with no selection.
    auto* box = list->viewport()->findChild<QComboBox*>(QStringLiteral("cbo_class_choice"));
    if (!box) qFatal("no choice opens in column %d", column);
    box->setCurrentIndex(box->findText(choice));
    // Return commits the box's current choice to the cell.
    QTest::keyClick(box, Qt::Key_Return);
    // The list takes the choice once the key is handled, and the preview
    // judges it again after that: each waits for its turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The choices of these tests, made in the preview's lists: the printer's
// class, Cancel invoice Complex, and Simple for the other use cases without steps.
void choose(ModelImportPreview* preview, const QString& printerClass)
{
    // In the actor list the printer is found by column 0 and its class is set in column 2. In the
    // use case list lines are found by name in column 2, and complexity is set in column 3.
    auto* actors = preview->findChild<QTreeWidget*>(QStringLiteral("lvw_model_actors"));
    pickInCell(actors, lineNamed(actors, 0, "Printer"), 2, printerClass);
    auto* useCases = preview->findChild<QTreeWidget*>(QStringLiteral("lvw_model_use_cases"));
    pickInCell(useCases, lineNamed(useCases, 2, "Cancel invoice"), 3, QStringLiteral("Complex"));
    // The default complexity is picked in the combo box directly, not through a cell editor.
    auto* byDefault = preview->findChild<QComboBox*>(QStringLiteral("cbo_default_complexity"));
    byDefault->setCurrentIndex(byDefault->findText("Simple"));
}

// Whether double-clicking the cell opens anything to type or choose in.
bool opensEditor(QTreeWidget* list, QTreeWidgetItem* item, int column)
{
    list->editItem(item, column);
    // Either a persistent editor on the cell or any direct child widget of the viewport counts as
    // an opened editor.
    const bool opened =
        list->isPersistentEditorOpen(item, column) ||
        list->viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    list->closePersistentEditor(item, column);
    return opened;
}

void press(ModelImportPreview* preview, const char* button)
{
    // The button is found by object name, and the name is converted from Latin-1.
    QTest::mouseClick(preview->findChild<QPushButton*>(QString::fromLatin1(button)),
                      Qt::LeftButton);
}

} // namespace

class TestModelSheetExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Imports billing.puml twice into project Billing. The first time, choices are made until
    // nothing waits, and the stored rows and the weights are checked. The second time, a stored
    // row has been renamed and replace is turned on.
    void thePreviewTakesChoicesThenStoresAndRecounts()
    {
        SheetFixture f;
        f.env.addProject("P1", "Billing");
        f.open();
        f.choose("Billing");
        f.showTab(1);
        f.env.prompter.choosePath(fixture("billing.puml"));
        bool shown = false;
        QStringList before, after;
        // Each flag starts opposite to what the checks expect, so a step that never runs fails
        // them.
        bool enabledBefore = true, enabledAfter = false;
        QList<bool> editors;
        onPreview(&shown, [&](ModelImportPreview* preview) {
            before = useCasesShown(preview);
            enabledBefore = importEnabled(preview);
            // Only what is left to a choice opens one: not a module, not a
            // complexity the steps give.
            auto* useCases =
                preview->findChild<QTreeWidget*>(QStringLiteral("lvw_model_use_cases"));
            // Column 1 is the module, and column 3 of Create invoice already comes from its 5
            // steps. Neither should open an editor.
            editors << opensEditor(useCases, lineNamed(useCases, 2, "Print invoice"), 1)
                    << opensEditor(useCases, lineNamed(useCases, 2, "Create invoice"), 3);
            // The printer counts as a simple actor.
            choose(preview, QStringLiteral("Simple"));
            after = useCasesShown(preview);
            enabledAfter = importEnabled(preview);
            // Pressing Import closes the modal preview, so the click at the end of the step
            // returns.
            press(preview, "cmd_model_import");
        });
        f.click(QStringLiteral("cmd_import_model"));
        QVERIFY(shown);
        const QString waits = QStringLiteral(
            "No steps to count the complexity from: choose Simple, Average or Complex for it, "
            "or a default for all such use cases");
        // Counts read simple, average, complex. Every use case without steps or a stereotype shows
        // "?" and the waiting verdict.
        QCOMPARE(before, (QStringList{"17 Create invoice: Average (5 steps) | 0 0 2 | New",
                                      "28 Print invoice: ? (no steps) | 0 1 0 | " + waits,
                                      "29 Cancel invoice: ? (no steps) | 0 0 1 | " + waits,
                                      "32 Register customer: ? (no steps) | 0 0 2 | " + waits,
                                      "33 Change customer: Simple (stereotype) | 0 0 2 | New",
                                      "36 Record payment: Complex (8 steps) | 1 0 2 | New",
                                      "47 Send reminder: ? (no steps) | 1 0 0 | " + waits}));
        // Import stays disabled while any use case still waits for a complexity.
        QVERIFY(!enabledBefore);
        QCOMPARE(editors, (QList<bool>{false, false}));
        // With the printer Simple, Print invoice's counts move from 0 1 0 to 1 0 0. Cancel invoice
        // carries the chosen Complex, and the other three without steps take the Simple default.
        QCOMPARE(after, (QStringList{"17 Create invoice: Average (5 steps) | 0 0 2 | New",
                                     "28 Print invoice: Simple (default) | 1 0 0 | New",
                                     "29 Cancel invoice: Complex (chosen) | 0 0 1 | New",
                                     "32 Register customer: Simple (default) | 0 0 2 | New",
                                     "33 Change customer: Simple (stereotype) | 0 0 2 | New",
                                     "36 Record payment: Complex (8 steps) | 1 0 2 | New",
                                     "47 Send reminder: Simple (default) | 1 0 0 | New"}));
        QVERIFY(enabledAfter);
        QCOMPARE(f.env.prompter.lastText(),
                 QStringLiteral("7 use cases imported: 7 new, 0 changed, 0 same as stored."));
        QCOMPARE(listed(f), (QStringList{"BILLING|Create invoice|Average|0|0|2",
                                         "BILLING|Print invoice|Simple|1|0|0",
                                         "BILLING|Cancel invoice|Complex|0|0|1",
                                         "CUSTOMERS|Register customer|Simple|0|0|2",
                                         "CUSTOMERS|Change customer|Simple|0|0|2",
                                         "PAYMENTS|Record payment|Complex|1|0|2",
                                         "PAYMENTS|Send reminder|Simple|1|0|0"}));
        // UAW: 3 simple + 3 x 9 complex actors; UUCW: 4 x 5 + 10 + 2 x 15.
        QCOMPARE(f.text(QStringLiteral("Txt_UAW1")), QStringLiteral("30"));
        QCOMPARE(f.text(QStringLiteral("Txt_UAW2")), QStringLiteral("60"));
        // The class chosen for the printer is stored as a single row.
        QCOMPARE(f.env.values("SELECT fmc_qv_actor_class FROM tmcqv_actor_class"),
                 QStringList{"Simple"});

        // Again with the printer's class as it was: only Print invoice changes,
        // and the use cases no longer in the model are listed.
        f.env.exec("UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = 'Typed' "
                   "WHERE fmc_qv_Usecase_Desc = 'Send reminder'");
        f.env.prompter.choosePath(fixture("billing.puml"));
        QString notInModel;
        onPreview(&shown, [&](ModelImportPreview* preview) {
            // Average puts Print invoice back to 0 1 0. Its stored row has 1/0/0, so its verdict
            // becomes Changed.
            choose(preview, QStringLiteral("Average"));
            // With replace checked, stored rows missing from the model are listed as removed by
            // the import.
            preview->findChild<QCheckBox*>(QStringLiteral("chk_replace"))->setChecked(true);
            after = useCasesShown(preview);
            notInModel = preview->findChild<QLabel*>(QStringLiteral("lbl_not_in_model"))->text();
            // The user guide's picture of the preview.
            saveScreenshot(preview, "import-from-model.png");
            press(preview, "cmd_model_import");
        });
        f.click(QStringLiteral("cmd_import_model"));
        // Index 1 is Print invoice and index 6 is Send reminder, in the preview's order.
        QCOMPARE(after.at(1), QStringLiteral("28 Print invoice: Simple (default) | 0 1 0 | Changed "
                                             "(was actors 1/0/0)"));
        QCOMPARE(after.at(6), QStringLiteral("47 Send reminder: Simple (default) | 1 0 0 | New"));
        QCOMPARE(notInModel,
                 QStringLiteral("Stored but not in the model (removed by the import): Typed"));
        // 1 new (Send reminder) + 1 changed (Print invoice) + 5 same make the 7 imported. Typed is
        // the 1 removed.
        QCOMPARE(f.env.prompter.lastText(),
                 QStringLiteral("7 use cases imported: 1 new, 1 "
                                "changed, 5 same as stored, 1 removed."));
        // Still seven rows: Typed went out and Send reminder came in.
        QCOMPARE(listed(f).size(), 7);
        // After this import with the printer Average, no actor class row is left.
        QCOMPARE(f.env.scalar("SELECT count(*) FROM tmcqv_actor_class").toInt(), 0);
    }

    void cancelledOrBadFilesStoreNothing()
    {
        SheetFixture f;
        f.env.addProject("P1", "Billing");
        f.open();
        f.choose("Billing");
        f.showTab(1);
        f.env.prompter.choosePath(fixture("billing.puml"));
        bool shown = false;
        // The step captures nothing. The default it picks is thrown away by Cancel.
        onPreview(&shown, [](ModelImportPreview* preview) {
            auto* byDefault =
                preview->findChild<QComboBox*>(QStringLiteral("cbo_default_complexity"));
            byDefault->setCurrentIndex(byDefault->findText("Average"));
            press(preview, "cmd_model_cancel");
        });
        f.click(QStringLiteral("cmd_import_model"));
        QVERIFY(shown);
        // Cancelling stores no use case and leaves the sheet's list empty.
        QCOMPARE(f.env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 0);
        QCOMPARE(listed(f), QStringList());

        // Reset so the check after the loop shows that neither bad file opened a preview.
        shown = false;
        for (const auto& [file, message] :
             {std::pair{"unbalanced.xmi", "Line 11: Opening and ending tag mismatch."},
              std::pair{"cycle.puml", "Line 9: the actor generalisations form a cycle (Clerk -> "
                                      "Auditor -> Manager -> Clerk); an actor cannot specialise "
                                      "itself."}}) {
            f.env.prompter.choosePath(fixture(QString::fromLatin1(file)));
            // If a preview did open, reject closes it so the click can return and the check below
            // fails.
            onPreview(&shown, [](ModelImportPreview* preview) { preview->reject(); });
            f.click(QStringLiteral("cmd_import_model"));
            // Each parse error reaches the user with the line it was found on.
            QCOMPARE(f.env.prompter.lastText(), QString::fromLatin1(message));
        }
        QVERIFY(!shown);
        QCOMPARE(f.env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 0);
    }

    void exportDiagramWritesTheList()
    {
        SheetFixture f;
        // A project name with a slash, and one use case row stored directly, feed the export.
        f.env.addProject("P1", "Billing/North");
        f.env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                   "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                   "fmc_qv_actors_average, fmc_qv_actors_complex) "
                   "VALUES ('P1', 'BILLING', 'Login', 'Simple', 1, 0, 0)");
        f.open();
        f.choose("Billing/North");
        f.showTab(1);
        // The diagram is written under the environment's data directory.
        const QString out = f.env.dataDir() + "/out.puml";
        f.env.prompter.choosePath(out);
        f.click(QStringLiteral("cmd_export_diagram"));
        const QList<Prompt>& prompts = f.env.prompter.prompts;
        // The second-to-last prompt is the save dialog. The last is the message that follows it.
        QCOMPARE(prompts[prompts.size() - 2].kind, Prompt::SaveFile);
        QCOMPARE(prompts[prompts.size() - 2].title, QStringLiteral("Export Use Case Diagram"));
        QCOMPARE(f.env.prompter.lastText(),
                 QStringLiteral("The use case diagram is written to ") + out);
        // The one simple actor count becomes actor S1 with the system stereotype. The module
        // becomes a rectangle, the complexity becomes the use case's stereotype, and one link
        // joins them.
        QCOMPARE(contentOf(out), QByteArray("@startuml\nleft to right direction\n"
                                            "actor \"Simple actor 1\" as S1 <<system>>\n"
                                            "rectangle \"BILLING\" {\n"
                                            "  usecase \"Login\" as UC1 <<Simple>>\n}\n"
                                            "S1 -- UC1\n@enduml\n"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestModelSheetExchange)
#include "test_model_sheet_exchange.moc"

// Import... and Export... beside the estimation sheet's use case list: the
// preview of every row and its verdict, the list and the figures after an
// import, nothing stored when the preview is cancelled or a row is refused.

#include "estimation/sheet_fixture.h"
#include "interchange/import_preview.h"
#include "schedule/holidays.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTimer>

using namespace tervox;
using namespace tervox::test;
using tervox::interchange::ImportPreview;

namespace {

// Writes `bytes` into the test's data folder and returns the path, ready to be queued as the next
// chosen file.
QString writeFile(TestEnv& env, const QString& name, const QByteArray& bytes)
{
    const QString path = env.dataDir() + u'/' + name;
    put(path, bytes);
    return path;
}

// What the preview showed before it was answered; `shown` stays false when no preview came up,
// which fails the test.
struct PreviewSeen {
    bool shown = false;
    QStringList verdicts;
    bool importEnabled = false;
};

// Reads the preview once it is up, then presses `button`.
void answerPreview(PreviewSeen* seen, const char* button)
{
    // The click that follows blocks in the preview's modal loop, so this zero timer runs inside
    // that loop while the preview is the active modal widget.
    QTimer::singleShot(0, [seen, button] {
        auto* preview = qobject_cast<ImportPreview*>(QApplication::activeModalWidget());
        if (!preview) return;
        seen->shown = true;
        auto* list = preview->findChild<QTreeWidget*>(QStringLiteral("lvw_preview"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            seen->verdicts << list->topLevelItem(i)->text(0) + u' ' +
                                  list->topLevelItem(i)->text(7);
        auto* import = preview->findChild<QPushButton*>(QStringLiteral("cmd_preview_import"));
        seen->importEnabled = import->isEnabled();
        QTest::mouseClick(preview->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    });
}

QStringList listed(const SheetFixture& f)
{
    auto* list = f.find<QTreeWidget>(QStringLiteral("Lvw_UseCase"));
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        // The first seven columns: row number, module, name, complexity and the three actor
        // counts.
        for (int c = 0; c < 7; ++c)
            row << list->topLevelItem(i)->text(c);
        out << row.join(u'|');
    }
    return out;
}

const QByteArray kFile = "module,use case,complexity,simple actors,average actors,complex actors\n"
                         "billing,Login,Simple,1,0,0\n"
                         "billing,Invoice,Average,0,2,0\n"
                         "reports,Monthly,Complex,0,0,1\n";

} // namespace

class TestUseCaseSheetExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importShowsEveryRowThenStoresAndRecounts()
    {
        SheetFixture f;
        f.env.addProject("P1", "Billing");
        f.open();
        f.choose("Billing");
        f.showTab(1);
        f.env.prompter.choosePath(writeFile(f.env, "in.csv", kFile));
        PreviewSeen seen;
        answerPreview(&seen, "cmd_preview_import");
        f.click(QStringLiteral("cmd_import_uc"));
        QVERIFY(seen.shown);
        QCOMPARE(seen.verdicts, (QStringList{"2 OK", "3 OK", "4 OK"}));
        QVERIFY(seen.importEnabled);
        QCOMPARE(f.env.prompter.lastText(), QStringLiteral("3 use cases imported."));
        // Stored rows come back numbered from 1, with their modules upper-cased.
        QCOMPARE(listed(f),
                 (QStringList{"1|BILLING|Login|Simple|1|0|0", "2|BILLING|Invoice|Average|0|2|0",
                              "3|REPORTS|Monthly|Complex|0|0|1"}));
        // UAW 1 + 2 x 2 + 3, UUCW 5 + 10 + 15: the recount is on screen.
        QCOMPARE(f.text(QStringLiteral("Txt_UAW1")), QStringLiteral("8"));
        QCOMPARE(f.text(QStringLiteral("Txt_UAW2")), QStringLiteral("30"));
    }

    void aRefusedRowCannotBeImported()
    {
        SheetFixture f;
        f.env.addProject("P1", "Billing");
        f.open();
        f.choose("Billing");
        f.showTab(1);
        f.env.prompter.choosePath(
            writeFile(f.env, "in.csv", kFile + "reports,monthly,Simple,1,0,0\n"));
        PreviewSeen seen;
        answerPreview(&seen, "cmd_preview_cancel");
        f.click(QStringLiteral("cmd_import_uc"));
        QVERIFY(seen.shown);
        QCOMPARE(seen.verdicts.last(), QStringLiteral("5 Use Case Name Already exists"));
        QVERIFY(!seen.importEnabled);
        QCOMPARE(f.env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 0);
        QCOMPARE(listed(f), QStringList{});
    }

    // A refused value is shown as the file gives it, and its verdict whole:
    // the cell wraps and its tool tip holds the full text.
    void aRefusedValueIsShownWithItsWholeVerdict()
    {
        SheetFixture f;
        f.env.addProject("P1", "Billing");
        f.open();
        f.choose("Billing");
        f.showTab(1);
        f.env.prompter.choosePath(
            writeFile(f.env, "in.csv", kFile + "reports,Yearly,Hard,1,0,0\n"));
        QStringList row;
        bool wraps = false, verdictInSight = false;
        // Captures locals by reference, which works because the click does not return until
        // reject() closes the preview.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<ImportPreview*>(QApplication::activeModalWidget());
            if (!preview) return;
            auto* list = preview->findChild<QTreeWidget*>(QStringLiteral("lvw_preview"));
            QTreeWidgetItem* refused = list->topLevelItem(3);
            row << refused->text(2) << refused->text(3) << refused->text(7) << refused->toolTip(7);
            wraps = list->wordWrap();
            // The verdict column must start within the visible width rather than be scrolled out
            // of sight.
            verdictInSight = list->header()->sectionViewportPosition(7) < list->viewport()->width();
            preview->reject();
        });
        f.click(QStringLiteral("cmd_import_uc"));
        const QString verdict =
            QStringLiteral("The complexity must be Simple, Average or Complex, not \"Hard\".");
        QCOMPARE(row, (QStringList{"Yearly", "Hard", verdict, verdict}));
        QVERIFY(wraps);
        QVERIFY(verdictInSight);
    }

    // Every export offers the folder the last export went to, in any window.
    void exportsStartWhereTheLastExportWent()
    {
        // The first save dialog starts in the home folder with the project name as file name.
        // After an export into `folder`, the next use case export starts there even though it is
        // cancelled, and so does the holiday export.
        SheetFixture f;
        f.env.addProject("P1", "Billing");
        f.open();
        f.choose("Billing");
        f.showTab(1);
        const QString folder = f.env.dataDir() + "/exports";
        QVERIFY(QDir().mkpath(folder));
        f.env.prompter.choosePath(folder + "/first.csv");
        f.click(QStringLiteral("cmd_export_uc"));
        // No path is queued, so the prompter cancels, yet the prompt and its start folder are
        // still recorded.
        f.click(QStringLiteral("cmd_export_uc")); // cancelled: no path queued
        holidays calendar(f.env.context());
        QTest::mouseClick(calendar.findChild<QPushButton*>("cmd_export_hols"), Qt::LeftButton);
        QStringList starts;
        for (const Prompt& p : f.env.prompter.prompts)
            if (p.kind == Prompt::SaveFile) starts << p.start;
        QCOMPARE(starts, (QStringList{QDir::home().filePath("Billing.csv"), folder + "/Billing.csv",
                                      folder + "/holidays.ics"}));
    }

    void exportWritesTheList()
    {
        SheetFixture f;
        f.env.addProject("P1", "Billing/North");
        // Inserted directly, so the export has to handle a name holding a comma and quotes, in a
        // project whose name holds a slash.
        f.env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                   "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                   "fmc_qv_actors_average, fmc_qv_actors_complex) "
                   "VALUES ('P1', 'BILLING', 'Login, \"first\"', 'Simple', 1, 0, 0)");
        f.open();
        f.choose("Billing/North");
        f.showTab(1);
        const QString out = f.env.dataDir() + "/out.csv";
        f.env.prompter.choosePath(out);
        f.click(QStringLiteral("cmd_export_uc"));
        const QList<Prompt>& prompts = f.env.prompter.prompts;
        // The save dialog comes second to last, followed by the information message that names the
        // written file.
        QCOMPARE(prompts[prompts.size() - 2].kind, Prompt::SaveFile);
        QCOMPARE(prompts[prompts.size() - 2].title, QStringLiteral("Export Use Cases"));
        QCOMPARE(prompts.last().title, QStringLiteral("Information"));
        QCOMPARE(f.env.prompter.lastText(),
                 QStringLiteral("The use case list is written to ") + out);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A UTF-8 byte-order mark, CRLF line ends, and the name quoted with its inner quotes
        // doubled.
        QCOMPARE(file.readAll(),
                 QByteArray("\xEF\xBB\xBFmodule,use case,complexity,simple actors,average actors,"
                            "complex actors\r\nBILLING,\"Login, \"\"first\"\"\",Simple,1,0,0\r\n"));
    }
};

QTEST_MAIN(TestUseCaseSheetExchange)
#include "test_use_case_sheet_exchange.moc"

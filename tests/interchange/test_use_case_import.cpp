// Use cases from CSV: every row judged by the sheet's own checks and
// messages, the list stored whole with one recount or not at all, and an
// export that imports into an empty project as the same list and figures.

#include "common/numbers.h"
#include "interchange/use_case_csv.h"
#include "stored_use_cases.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;
using tervox::test::TestEnv;

namespace {

// Imports as the dialogs do; the recount of a stored import goes into
// `recount`. False when the database failed.
bool importFile(const QSqlDatabase& db, const UseCaseTarget& target, bool store, UseCaseFile* file,
                estimation::Recount* recount = nullptr)
{
    const Result<std::optional<estimation::Recount>> r = importUseCases(db, target, store, file);
    if (!r) return false;
    if (recount && *r) *recount = **r;
    return true;
}

const QByteArray kHeader =
    "module,use case,complexity,simple actors,average actors,complex actors\n";

// "line: verdict" for every row, "ok" for accepted ones.
QStringList verdicts(const UseCaseFile& f)
{
    // A refused row does not make the import fail: the Result stays good and each row's verdict
    // sits in `file`, which is why tests can read verdicts after a true import.
    QStringList out;
    for (const UseCaseRow& r : f.rows)
        out << QStringLiteral("%1: %2").arg(r.line).arg(r.accepted() ? QStringLiteral("ok")
                                                                     : r.verdict);
    return out;
}

// Each stored use case as one '|'-joined string ending in its productivity, e.g. "BILLING|
// Login|Simple|1|0|0|0.5"; comparing two of these lists compares order as well as content.
QStringList listOf(TestEnv& env, const QString& projectId)
{
    return tervox::test::storedUseCases(env, projectId, tervox::test::WithProductivity::Yes);
}

QString summaryOf(TestEnv& env, const QString& projectId)
{
    return tervox::test::storedSummary(env, projectId);
}

// With `replace` the project's current list is emptied before the file is stored, so names already
// stored no longer count as duplicates.
UseCaseTarget target(const QString& id, bool replace = false)
{
    return tervox::test::importTarget(id, replace);
}

} // namespace

class TestUseCaseImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Login is stored first so that row 9's "login" is refused against the stored list, while row
    // 10's "INVOICE" is refused against row 2 of the same file; names are compared without regard
    // to case in both places.
    void everyRowGetsTheSheetsVerdict()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        QString error;
        estimation::Recount recount;
        UseCaseFile stored = readUseCases(csv::parse(kHeader + "billing,Login,Simple,1,0,0\n"));
        QVERIFY(importFile(env.db(), target("P1"), true, &stored, &recount));
        const QStringList before = listOf(env, "P1");
        const QString summaryBefore = summaryOf(env, "P1");

        // The trailing numbers are the lines each row is reported on. Limits are probed one past
        // the edge: a 51-character module against 50, a 26-character name against 25. Row 18 has
        // only empty fields, so it is skipped and gets no verdict at all.
        UseCaseFile f =
            readUseCases(csv::parse(kHeader +
                                    "Billing,Invoice,average,2,,\n"  // 2
                                    "  ,Blank module,Simple,1,0,0\n" // 3
                                    "Billing,  ,Simple,1,0,0\n"      // 4
                                    + QByteArray(51, 'm') +
                                    ",Long module,Simple,1,0,0\n"                            // 5
                                    "Billing,Letters,Simple,abc,0,0\n"                       // 6
                                    "Billing,Nobody,Simple,0,0,0\n"                          // 7
                                    "Billing,Half,Simple,1.5,0,0\n"                          // 8
                                    "Billing,login,Simple,1,0,0\n"                           // 9
                                    "Billing,INVOICE,Simple,1,0,0\n"                         // 10
                                    "Billing,A name of twenty-six chars,Simple,1,0,0\n"      // 11
                                    "Billing,\"Two\nlines\",Simple,1,0,0\n"                  // 12
                                    "Billing,Crowd,Simple,1000,0,0\n"                        // 14
                                    "Billing,Minus,Simple,-1,2,0\n"                          // 15
                                    "Billing,Odd,Huge,1,0,0\n"                               // 16
                                    "Billing,Short,Simple,1\n"                               // 17
                                    ",,,,,\n"                                                // 18
                                    "Billing,\"Quote \"\" <b>&amp;</b>\",Complex,0,0,3\n")); // 19
        // Row problems are recorded as verdicts on their rows, not as a file error.
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        QVERIFY(importFile(env.db(), target("P1"), true, &f, &recount));
        QCOMPARE(verdicts(f),
                 (QStringList{"2: ok", "3: Module Name Should not be blank",
                              "4: Use Case Name Should not be blank", "5: max 50 characters only!",
                              "6: Please Enter Integers", "7: All actors can not be zero",
                              "8: Only Integers allowed for Actors",
                              "9: Use Case Name Already exists", "10: Use Case Name Already exists",
                              "11: The use case name is longer than 25 characters.",
                              "12: The module or use case name holds a control character (such "
                              "as a line break).",
                              "14: Actor counts are whole numbers of at most 3 digits.",
                              "15: Actor counts are whole numbers of at most 3 digits.",
                              "16: The complexity must be Simple, Average or Complex, not "
                              "\"Huge\".",
                              "17: The row has 4 fields; the header has 6.", "19: ok"}));
        // 16 verdicts, two of them ok, leave 14 refused; the skipped blank row 18 is not counted.
        QCOMPARE(f.refused(), 14);
        // One refused row: nothing of the file is stored, the summary untouched.
        QCOMPARE(listOf(env, "P1"), before);
        QCOMPARE(summaryOf(env, "P1"), summaryBefore);
    }

    // The import must store exactly what the sheet's own store call stores: the module
    // upper-cased, the name with its leading space kept, "SIMPLE" stored as Simple, and an empty
    // complexity or an empty actor count still accepted.
    void acceptedFileIsStoredAsTheSheetStoresEachRow()
    {
        TestEnv env;
        env.addProject("P1", "Imported");
        env.addProject("P2", "Typed");
        const QList<QStringList> rows{{"billing", " Login", "SIMPLE", "1", "0", "0"},
                                      {"Billing", "Invoice", "average", "2", "", "1"},
                                      {"reports", "Quote \" <b>", "Complex", "0", "0", "3"},
                                      {"reports", "No class", "", "1", "1", "0"}};
        QByteArray text = kHeader;
        for (const QStringList& r : rows)
            text += csv::write({r});
        UseCaseFile f = readUseCases(csv::parse(text));
        QString error;
        estimation::Recount imported;
        QVERIFY(importFile(env.db(), target("P1"), true, &f, &imported));
        QCOMPARE(f.refused(), 0);

        // The same rows stored one by one as the sheet stores them.
        estimation::Recount typed;
        // P2 gets each accepted row through storeUseCase, with the row's normalised complexity,
        // its actor texts through valueOf, productivity 0.5 and the target's factors, so any
        // difference between the two lists comes from the import itself.
        for (const UseCaseRow& r : f.rows)
            typed = test::must(estimation::storeUseCase(
                                   env.db(), "P2",
                                   {r.entry.module.toUpper(), r.entry.name, r.complexity,
                                    valueOf(r.entry.actorsSimple), valueOf(r.entry.actorsAverage),
                                    valueOf(r.entry.actorsComplex)},
                                   "0.5", target("P2").factors))
                        .recount;
        QCOMPARE(listOf(env, "P1"), listOf(env, "P2"));
        QCOMPARE(summaryOf(env, "P1"), summaryOf(env, "P2"));
        QCOMPARE(listOf(env, "P1").first(), QStringLiteral("BILLING| Login|Simple|1|0|0|0.5"));
        // Only the last typed store's recount is kept; it must equal the import's single recount
        // because both projects end with the same four use cases.
        QCOMPARE(imported.figures.aucp, typed.figures.aucp);
    }

    void replaceEmptiesTheListInTheSameTransaction()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        QString error;
        estimation::Recount recount;
        UseCaseFile old =
            readUseCases(csv::parse(kHeader + "A,Login,Simple,1,0,0\nA,Old,Simple,1,0,0\n"));
        QVERIFY(importFile(env.db(), target("P1"), true, &old, &recount));

        // `again` is read once and imported twice; each import writes its verdicts anew.
        UseCaseFile again = readUseCases(csv::parse(kHeader + "B,LOGIN,Average,2,0,0\n"));
        QVERIFY(importFile(env.db(), target("P1"), true, &again, &recount));
        // LOGIN collides with the stored Login regardless of case, so the whole file is refused
        // and the old two-row list stays.
        QCOMPARE(verdicts(again), QStringList{"2: Use Case Name Already exists"});
        QVERIFY(importFile(env.db(), target("P1", true), true, &again, &recount));
        QCOMPARE(verdicts(again), QStringList{"2: ok"});
        // Both old rows are gone and only the new row remains.
        QCOMPARE(listOf(env, "P1"), QStringList{"B|LOGIN|Average|2|0|0|0.5"});

        // A replace whose file is refused leaves the old list.
        UseCaseFile bad = readUseCases(csv::parse(kHeader + "C,New,Simple,0,0,0\n"));
        QVERIFY(importFile(env.db(), target("P1", true), true, &bad, &recount));
        QCOMPARE(listOf(env, "P1"), QStringList{"B|LOGIN|Average|2|0|0|0.5"});
    }

    void previewStoresNothing()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        UseCaseFile f =
            readUseCases(csv::parse(kHeader + "A,Login,Simple,1,0,0\nA,login,Simple,1,0,0\n"));
        QString error;
        // With `store` false the rows are still judged, duplicates within the file included, and
        // no recount is requested.
        QVERIFY(importFile(env.db(), target("P1"), false, &f));
        QCOMPARE(verdicts(f), (QStringList{"2: ok", "3: Use Case Name Already exists"}));
        QCOMPARE(listOf(env, "P1"), QStringList{});
    }

    void exportImportsIntoAnEmptyProjectAsTheSameList()
    {
        TestEnv env;
        env.addProject("P1", "Source");
        env.addProject("P2", "Copy");
        QByteArray text = kHeader;
        // Each name holds a comma and quotes to exercise quoting in both directions. Complexity
        // cycles through the three words and an empty one; simple actors run 0 to 2 and average 1
        // to 2, so no row has all counts zero, and the number keeps every name distinct.
        for (int i = 0; i < 40; ++i)
            text += csv::write(
                {{QStringLiteral("module %1").arg(i % 7), QStringLiteral("Case, \"%1\"").arg(i),
                  QStringList{"Simple", "Average", "Complex", ""}[i % 4], QString::number(i % 3),
                  QString::number(i % 2 + 1), "0"}});
        UseCaseFile f = readUseCases(csv::parse(text));
        QString error;
        estimation::Recount recount;
        QVERIFY(importFile(env.db(), target("P1"), true, &f, &recount));
        QCOMPARE(f.refused(), 0);

        const QList<estimation::StoredUseCase> stored =
            test::must(estimation::useCases(env.db(), "P1"));
        // P1's stored list is exported and read back exactly as a user's file would be.
        UseCaseFile back = readUseCases(csv::parse(writeUseCases(stored)));
        QVERIFY(importFile(env.db(), target("P2"), true, &back, &recount));
        QCOMPARE(back.refused(), 0);
        QCOMPARE(listOf(env, "P2"), listOf(env, "P1"));
        QCOMPARE(summaryOf(env, "P2"), summaryOf(env, "P1"));
    }

    void tenThousandRows()
    {
        TestEnv env;
        env.addProject("P1", "Large");
        QByteArray text = kHeader;
        // 10000 rows across 50 modules, each Average with one actor of each kind; the Average
        // total in the recount is the text "10000".
        for (int i = 0; i < 10000; ++i)
            text += QStringLiteral("M%1,Use case %2,Average,1,1,1\n").arg(i % 50).arg(i).toUtf8();
        UseCaseFile f = readUseCases(csv::parse(text));
        QString error;
        estimation::Recount recount;
        QVERIFY(importFile(env.db(), target("P1"), true, &f, &recount));
        QCOMPARE(f.refused(), 0);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 10000);
        QCOMPARE(recount.totals.useCasesAverage, QStringLiteral("10000"));
    }

    void filesThatCannotBeImported_data()
    {
        // Each message is checked as a prefix of the file error, and a refused file must yield no
        // rows.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("says");
        // clang-format off
        QTest::newRow("an empty file") << QByteArray() << "The file is empty.";
        QTest::newRow("a header only") << kHeader << "The file holds no use cases, only the header.";
        QTest::newRow("an unknown column") << QByteArray("module,use case,owner\nA,B,C\n") << "Line 1: unknown column \"owner\"; the columns are module, use case (or name), complexity, simple actors, average actors and complex actors.";
        QTest::newRow("no use case column") << QByteArray("module,complexity\nA,Simple\n") << "Line 1: the header has no \"use case\" column";
        QTest::newRow("a column given twice") << QByteArray("module,name,use case\nA,B,C\n") << "Line 1: the column \"use case\" is given twice.";
        QTest::newRow("binary data") << QByteArray("PK\3\4\0\0", 6) << "The file holds binary data, not text.";
        QTest::newRow("unbalanced quotes") << QByteArray(kHeader + "A,\"Open,Simple,1,0,0\nB,C,Simple,1,0,0\n") << "Line 2: a quoted field is not closed.";
        // "x," repeated 300 times gives 301 fields, far past the limit of 100.
        QTest::newRow("a row of 300 fields") << QByteArray(kHeader + QByteArray("x,").repeated(300) + "\n") << "Line 2: a row has more than 100 fields.";
        // clang-format on
    }
    void filesThatCannotBeImported()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, says);
        const UseCaseFile f = readUseCases(csv::parse(text));
        QVERIFY2(f.error.startsWith(says), qPrintable(f.error));
        QVERIFY(f.rows.isEmpty());
    }

    void aFileOfFiftyMegabytesIsRefusedBeforeItIsRead()
    {
        TestEnv env;
        const QString path = env.dataDir() + "/big.csv";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(50LL * 1024 * 1024)); // sparse: only its size is real
        f.close();
        // The refusal comes from the file's size alone; the message gives both sizes with one
        // decimal.
        const UseCaseFile file = readUseCaseFile(path);
        QCOMPARE(file.error,
                 QStringLiteral("The file is 50.0 MB, more than the 10.0 MB that can be read."));
        QVERIFY(file.rows.isEmpty());
    }

    void headersMatchWithoutRegardToCase()
    {
        // A byte-order mark, semicolons and CRLF line ends; the header names are in other case and
        // order, NAME stands for the use case column, and there is no complexity, simple or
        // average column.
        const UseCaseFile f =
            readUseCases(csv::parse("\xEF\xBB\xBF"
                                    "Complex Actors;NAME;Module\r\n3;Login;billing\r\n"));
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        QCOMPARE(f.rows.size(), 1);
        QCOMPARE(f.rows[0].entry.name, QStringLiteral("Login"));
        QCOMPARE(f.rows[0].entry.module, QStringLiteral("billing"));
        QCOMPARE(f.rows[0].entry.actorsComplex, QStringLiteral("3"));
        // A missing actor column reads as "0".
        QCOMPARE(f.rows[0].entry.actorsSimple, QStringLiteral("0"));
    }
};

// No widgets are created, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestUseCaseImport)
#include "test_use_case_import.moc"

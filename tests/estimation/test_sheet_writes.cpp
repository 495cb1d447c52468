// The estimation sheet's checks and writes without the window: the entry,
// rating and productivity checks in their order and words, and every write
// ending in the same full recount that the command line's estimate makes.

#include "common/numbers.h"
#include "estimation/estimate.h"
#include "estimation/sheet_checks.h"
#include "support/test_env.h"

#include <QSqlQuery>
#include <QtTest>
#include <functional>

using namespace tervox;
using namespace tervox::estimation;
using namespace tervox::test;

namespace {

// Flattens a problem into "message|field" plus "|emptied" and "|selected" when set, so each table
// row can state its expected problem as one string; no problem gives an empty string.
QString described(const std::optional<EntryProblem>& p)
{
    if (!p) return QString();
    // The names are indexed by `int(p->field)`, so their order must follow the field enum: module,
    // name, simple, average, complex.
    const char* fields[] = {"module", "name", "simple", "average", "complex"};
    return p->message + u'|' + QString::fromLatin1(fields[int(p->field)]) +
           (p->emptied ? QStringLiteral("|emptied") : QString()) +
           (p->selected ? QStringLiteral("|selected") : QString());
}

// Builds one "name=value" text per named figure, with "-" for a figure that has no value, then
// adds the productivity text.
QStringList figureTexts(const Recount& r)
{
    QStringList list;
    for (const auto& [name, value] : ucp::namedFigures(r.totals, r.figures))
        list << name + u'=' + value.value_or(QStringLiteral("-"));
    return list << QStringLiteral("productivity=") + r.productivity;
}

// Reads the project's report row as text through `textOf`, so stored numbers compare in the same
// format the sheet shows; no row gives an empty list.
QStringList storedRow(TestEnv& env, const QString& project)
{
    QSqlQuery q = env.exec("SELECT Actors_Simple, Actors_Avg, Actors_Complex, UseCase_Simple, "
                           "UseCase_Avg, UseCase_Complex, Actors_UAW, UseCase_UAW, Total_UUCP, "
                           "Tech_Factors, Envi_Factors, AUCP, Product, Effort_Req "
                           "FROM Report_UseCase WHERE Project_Id = ?",
                           {project});
    QStringList values;
    while (q.next())
        for (int i = 0; i < 14; ++i)
            values << textOf(q.value(i).toDouble());
    return values;
}

// One write of the sheet on the example project, with the sheet's factors.
using Write = std::function<Result<Recount>(QSqlDatabase, const Factors&)>;

// The project's use cases as stored, one line each.
QString listText(TestEnv& env)
{
    QStringList lines;
    // Rows are ordered by rowkey, so two snapshots taken around a refused write compare line by
    // line.
    QSqlQuery q = env.exec("SELECT fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_complexity, "
                           "fmc_qv_actors_simple FROM tmcqv_usecase_list ORDER BY rowkey");
    while (q.next())
        lines << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString()}
                     .join(u'|');
    return lines.join(u'\n');
}

// The recount of a list write that was stored.
Result<Recount> recountOf(const Result<ListWrite>& w)
{
    // A failed call passes its failure through unchanged.
    if (!w) return w.failure();
    // A refused write becomes a failure carrying the refusal text, so the test's QVERIFY2 prints
    // why nothing was stored.
    if (!w->stored()) return Failure{w->refusal};
    return w->recount;
}

// Thirteen ratings of 3, one per technical factor; the weights below sum to 14 for technical and
// 4.5 for environmental.
const QStringList kThrees13(13, QStringLiteral("3"));
const QStringList kTechnicalWeights = {"2", "1", "1", "1", "1", "0.5", "0.5",
                                       "2", "1", "1", "1", "1", "1"};
const QStringList kEnvironmentalWeights = {"1.5", "0.5", "1", "0.5", "1", "2", "-1", "-1"};

} // namespace

// These declarations let `EntryTexts` and `Write` be table column types for QTest.
Q_DECLARE_METATYPE(EntryTexts)
Q_DECLARE_METATYPE(Write)

class TestSheetWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names only the first problem found, so rows with two faults show which check comes
    // first.
    void entryChecksInOrder_data()
    {
        QTest::addColumn<EntryTexts>("entry");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("problem");
        const QString m51(51, u'M');
        // clang-format off
        QTest::newRow("a module of 51 characters is selected") << EntryTexts{m51, "Pay", "1", "0", "0"} << true << "max 50 characters only!|module|selected";
        // Blanks around the module are expected to be dropped before counting, so 54 characters
        // with blanks pass as 50.
        QTest::newRow("50 characters within blanks are accepted") << EntryTexts{"  " + QString(50, u'M') + "  ", "Pay", "1", "0", "0"} << true << "";
        // The module is both blank and followed by an empty count; the module problem is expected
        // to win.
        QTest::newRow("a blank module comes before an empty count") << EntryTexts{"  ", "Pay", "", "0", "0"} << true << "Module Name Should not be blank|module";
        QTest::newRow("a blank name") << EntryTexts{"Billing", "   ", "1", "0", "0"} << true << "Use Case Name Should not be blank|name";
        QTest::newRow("an empty average count") << EntryTexts{"Billing", "Pay", "1", "", "0"} << true << "Please Enter Integers|average";
        // The all-zero problem is reported on the simple count's field.
        QTest::newRow("every count 0") << EntryTexts{"Billing", "Pay", "0", "0", "0"} << true << "All actors can not be zero|simple";
        // "1.0" is a number but not written as an integer, so it is refused with its own message.
        QTest::newRow("a complex count of 1.0") << EntryTexts{"Billing", "Pay", "1", "0", "1.0"} << true << "Only Integers allowed for Actors|complex";
        // " sign IN " is expected to match the stored "Sign in" regardless of case and surrounding
        // blanks, and the name box is emptied.
        QTest::newRow("a name taken in another case empties the name") << EntryTexts{"Billing", " sign IN ", "1", "0", "0"} << true << "Use Case Name Already exists|name|emptied";
        // With `adding` false the duplicate-name check is skipped, so a change can keep the name
        // "Sign in".
        QTest::newRow("a change may take a name already taken") << EntryTexts{"Billing", "Sign in", "1", "0", "0"} << false << "";
        // clang-format on
    }
    void entryChecksInOrder()
    {
        QFETCH(EntryTexts, entry);
        QFETCH(bool, adding);
        QFETCH(QString, problem);
        TestEnv env;
        // One stored use case, "Sign in" under P1, is what the duplicate-name rows collide with.
        env.addProject("P1", "Alpha");
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_Usecase_Desc) "
                 "VALUES ('P1', 'Sign in')");
        // The result's failure is a database error and fails the test; a valid entry gives an
        // empty optional, which `described` turns into an empty string.
        const Result<std::optional<EntryProblem>> found = checkEntry(env.db(), "P1", entry, adding);
        QVERIFY2(found, qPrintable(found.error()));
        QCOMPARE(described(*found), problem);
    }

    void ratingSaveChecks_data()
    {
        QTest::addColumn<bool>("technical");
        QTest::addColumn<QStringList>("ratings");
        QTest::addColumn<QString>("problem");
        // Start from all ratings 1: 13 technical and 8 environmental.
        QStringList t(13, "1"), e(8, "1");
        // clang-format off
        QTest::newRow("ratings up to 5 are accepted") << true << t << "";
        QStringList t7 = t;
        t7[6] = "8";
        // A bad technical rating at T7 (index 6) sends focus to row 0, while the environmental
        // rows expect the failing row itself.
        QTest::newRow("T7 above 5 sends the user to T1") << true << t7 << "Please enter less than 5 only|0";
        QStringList e5 = e;
        e5[4] = "12";
        QTest::newRow("E5 above 5 sends the user to E5") << false << e5 << "Please enter less than 5 only|4";
        QStringList e2 = e;
        e2[1] = "5.5";
        // "5.5" is taken as the whole number 6, so it fails the at-most-5 check.
        QTest::newRow("5.5 counts as 6") << false << e2 << "Please enter less than 5 only|1";
        // clang-format on
    }
    void ratingSaveChecks()
    {
        QFETCH(bool, technical);
        QFETCH(QStringList, ratings);
        QFETCH(QString, problem);
        const auto p = ratingSaveProblem(
            technical ? FactorKind::Technical : FactorKind::Environmental, ratings);
        // The problem is compared as "message|row", or as an empty string when there is none.
        QCOMPARE(p ? p->message + u'|' + QString::number(p->row) : QString(), problem);
    }

    void productivityChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<QString>("saving");
        // clang-format off
        QTest::newRow("empty") << "" << "Productivity can not be zero!!" << "Productivity can not be zero!!";
        QTest::newRow("0.0") << "0.0" << "Productivity can not be zero!!" << "Productivity can not be zero!!";
        QTest::newRow("1.2.3 on leaving only, saying decimals are allowed") << "1.2.3" << "Please enter the productivity as a number: decimals such as 2.5 are allowed" << "";
        QTest::newRow("2.5") << "2.5" << "" << "";
        // clang-format on
    }
    // `productivityProblem` is the check on leaving the box and `saveProjectProblem` the check on
    // saving; "1.2.3" shows only the first of them refuses malformed text.
    void productivityChecks()
    {
        QFETCH(QString, text);
        QFETCH(QString, leaving);
        QFETCH(QString, saving);
        QCOMPARE(QStringList({productivityProblem(text), saveProjectProblem(text)}),
                 QStringList({leaving, saving}));
    }

    // Two estimators change the same list: a change or a deletion of a use
    // case that another user changed or deleted since it was read is refused
    // and stores nothing; a name another user took meanwhile is refused.
    void aListChangedMeanwhileIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("changing a use case another user changed") << "UPDATE tmcqv_usecase_list SET fmc_qv_actors_simple = 3 WHERE rowkey = 1" << "change" << kChangedMeanwhile;
        QTest::newRow("changing a use case another user deleted") << "DELETE FROM tmcqv_usecase_list WHERE rowkey = 1" << "change" << kChangedMeanwhile;
        QTest::newRow("deleting a use case another user changed") << "UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = 'Log on' WHERE rowkey = 1" << "delete" << kChangedMeanwhile;
        QTest::newRow("adding a name another user took") << "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple) VALUES ('P1', 'LOGIN', 'SIGN OUT', 'Simple', 1)" << "add" << kNameTaken;
        // clang-format on
    }
    // The sequence: store one use case, load it, let a second connection change the table,
    // snapshot the list, then write with the stale copy and expect a refusal and an unchanged
    // list.
    void aListChangedMeanwhileIsNeverOverwritten()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, write);
        QFETCH(QString, refusal);
        TestEnv env;
        env.addProject("P1", "Alpha");
        // The first row of a new database: its rowkey is 1.
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                 "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                 "fmc_qv_actors_average, fmc_qv_actors_complex) VALUES "
                 "('P1', 'LOGIN', 'Sign in', 'Simple', 1, 0, 0)");
        // The loaded copy is taken before the other user's change, so it is stale when the write
        // uses it.
        const std::optional<StoredUseCase> loaded = must(useCaseAt(env.db(), "P1", 1));
        QVERIFY(loaded);
        // The other user's program.
        ConClass other(&env.database());
        QVERIFY(other.conopen(nullptr));
        QVERIFY(QSqlQuery(other.cn()).exec(meanwhile));
        // The snapshot comes after the other user's change, so the comparison checks that the
        // refused write alone stored nothing.
        const QString listBefore = listText(env);
        const Factors factors = must(storedFactors(env.db(), "P1"));
        // "Sign out" differs only in case from the 'SIGN OUT' inserted meanwhile, so the "add" row
        // tests a name clash that ignores case.
        const UseCaseFields fields{"LOGIN", "Sign out", "Average", 2, 0, 0};
        const Result<ListWrite> written =
            write == "change"   ? changeUseCase(env.db(), "P1", *loaded, fields, "3", factors)
            : write == "delete" ? removeUseCase(env.db(), "P1", *loaded, factors, "3")
                                : storeUseCase(env.db(), "P1", fields, "3", factors);
        // A refusal is not a failure: the call succeeds and reports the refusal in `refusal`.
        QVERIFY2(written, qPrintable(written.error()));
        QCOMPARE(written->refusal, refusal);
        QCOMPARE(listText(env), listBefore);
    }

    void everyWriteEndsInTheFullRecount_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("aucpAndEffort");
        // With the productivity text "3": adding a simple use case with one simple actor raises
        // UUCP from 41 to 47, and 47 × 1.02 × 0.995 = 47.70, effort 47.7 / 3 = 15.9.
        QTest::newRow("storing a use case") << Write([](QSqlDatabase db, const Factors& f) {
            return recountOf(
                storeUseCase(db, "P1", {"LOGIN", "Sign out", "Simple", 1, 0, 0}, "3", f));
        }) << "AUCP 47.7, effort 15.9";
        // Rowkey 3 is "Sign in", the third row inserted; Complex to Average lowers UUCP by 5 to
        // 36, giving 36.54 and 12.18.
        QTest::newRow("changing one") << Write([](QSqlDatabase db, const Factors& f) {
            const auto loaded = must(useCaseAt(db, "P1", 3));
            return recountOf(
                changeUseCase(db, "P1", *loaded, {"LOGIN", "Sign in", "Average", 2, 0, 1}, "3", f));
        }) << "AUCP 36.54, effort 12.18";
        // Deleting rowkey 3 removes 5 actor points and 15 use case points, so UUCP 21 gives 21.31
        // and effort 7.1.
        QTest::newRow("deleting one") << Write([](QSqlDatabase db, const Factors& f) {
            const auto loaded = must(useCaseAt(db, "P1", 3));
            return recountOf(removeUseCase(db, "P1", *loaded, f, "3"));
        }) << "AUCP 21.31, effort 7.1";
        QTest::newRow("saving the technical ratings")
            << Write([](QSqlDatabase db, const Factors& f) -> Result<Recount> {
                   // Raising T1 (weight 2) from 3 to 5 adds 4 to the weighted sum 42, so TCF goes
                   // from 1.02 to 1.06 and 41 × 1.06 × 0.995 = 43.24.
                   QStringList ratings = kThrees13;
                   ratings[0] = "5";
                   const Result<SavedRatings> saved = saveFactorRatings(
                       db, "P1", FactorKind::Technical, kTechnicalWeights, ratings, "3", f);
                   if (!saved) return saved.failure();
                   return saved->recount;
               })
            << "AUCP 43.24, effort 14.41";
        QTest::newRow("saving the environmental ratings")
            << Write([](QSqlDatabase db, const Factors& f) -> Result<Recount> {
                   // Every environmental rating 5 gives a weighted sum of 22.5, so EF falls to
                   // 0.725 and AUCP to 30.32.
                   const Result<SavedRatings> saved =
                       saveFactorRatings(db, "P1", FactorKind::Environmental, kEnvironmentalWeights,
                                         QStringList(8, "5"), "3", f);
                   if (!saved) return saved.failure();
                   return saved->recount;
               })
            << "AUCP 30.32, effort 10.11";
        // Only the productivity changes: 41.61 / 2.5 = 16.644, shown as 16.64.
        QTest::newRow("saving the productivity") << Write([](QSqlDatabase db, const Factors& f) {
            return saveProductivity(db, "P1", "2.5", f);
        }) << "AUCP 41.61, effort 16.64";
    }
    void everyWriteEndsInTheFullRecount()
    {
        QFETCH(Write, write);
        QFETCH(QString, aucpAndEffort);
        TestEnv env;
        env.addProject("P1", "Alpha");
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                 "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                 "fmc_qv_actors_average, fmc_qv_actors_complex) VALUES "
                 "('P1','BILLING','Create invoice','Simple',1,0,0), "
                 "('P1','BILLING','Cancel invoice','Average',0,1,1), "
                 "('P1','LOGIN','Sign in','Complex',2,0,1)");
        // All ratings 3 give TCF 1.02 and EF 0.995, the factors every row's numbers start from.
        must(writeRatings(env.db(), FactorKind::Technical, "P1", kThrees13));
        must(writeRatings(env.db(), FactorKind::Environmental, "P1", QStringList(8, "3")));
        // Seeds the project's report row with Product 3 before the write.
        env.exec("INSERT INTO Report_UseCase (Project_Id, Product) VALUES ('P1', 3)");
        const Factors factors = must(storedFactors(env.db(), "P1"));
        const Result<Recount> wrote = write(env.db(), factors);
        QVERIFY2(wrote, qPrintable(wrote.error()));
        const Recount& written = *wrote;
        // The report row is read before the estimate below; comparing it with a second read
        // afterwards shows that the estimate stores the same values.
        const QStringList rowAfterWrite = storedRow(env, "P1");
        // The estimate looks the project up by its name, "Alpha", not by its id.
        const std::optional<Recount> stored = must(estimateStoredProject(env.db(), "Alpha"));
        QVERIFY(stored);
        const Recount& estimated = *stored;
        // One QCOMPARE of joined lists shows every figure and stored column at once when the
        // write's recount and the estimate differ.
        QCOMPARE(
            QStringList({QStringLiteral("AUCP %1, effort %2")
                             .arg(written.figures.aucp, written.figures.effort.value_or("-"))}) +
                figureTexts(written) + rowAfterWrite,
            QStringList({aucpAndEffort}) + figureTexts(estimated) + storedRow(env, "P1"));
    }
};

QTEST_GUILESS_MAIN(TestSheetWrites)
#include "test_sheet_writes.moc"

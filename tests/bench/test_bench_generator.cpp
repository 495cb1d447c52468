// The benchmark database generator at N = 100: every table the benchmarks
// work on is filled as they expect, the summary rebuilds over it, and the
// measuring program runs over it once.

#include "reports/estimation_summary.h"
#include "store/con_class.h"
#include "store/database.h"
#include "support/process_run.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;

// One generated database serves every slot: QtTest calls initTestCase first, so the generator runs
// and the connection opens once, and each later slot queries that same connection.
class TestBenchGenerator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void generatedRows_data();
    void generatedRows();
    void summaryRebuildsWithARowPerProject();
    void measuringProgramPrintsEveryFigure();

private:
    // The generated database lives in this temporary folder, which QTemporaryDir removes with the
    // fixture; path_ holds the database file inside it.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Database> database_;
    // Declared after database_, so C++ destroys the connection before the database it was built
    // on.
    std::unique_ptr<ConClass> con_;
};

void TestBenchGenerator::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The generator takes the target folder and N = 100, the number of ordinary projects; the big
    // project comes on top, which is where the counts of 101 below come from.
    const test::ProcessRun gen =
        test::runProcess(QStringLiteral(TERVOX_BENCH_GEN), {dir_.path(), QStringLiteral("100")});
    QVERIFY(gen.finished);
    QCOMPARE(gen.status, 0);
    path_ = QDir(dir_.path()).filePath(kDatabaseFileName);
    // The generator prints the path of the file it wrote, so this check fails if it wrote anywhere
    // but kDatabaseFileName in the temporary folder.
    QCOMPARE(gen.out.trimmed(), path_);
    database_ = std::make_unique<Database>(fileLocation(path_));
    con_ = std::make_unique<ConClass>(database_.get());
    // An empty error string means the connection opened; every query below goes through
    // con_->cn().
    QCOMPARE(con_->conopen(nullptr).error(), QString());
}

void TestBenchGenerator::cleanupTestCase()
{
    // Released in the reverse order of creation, so the connection goes before the Database it
    // points into.
    con_.reset();
    database_.reset();
}

void TestBenchGenerator::generatedRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<qint64>("expected");
    // Identifier of the big project, bound as a parameter rather than spliced into the SQL.
    const QString big = QStringLiteral("BIG");
    // clang-format off
    QTest::newRow("a hundred projects and the big one are stored") << QStringLiteral("SELECT COUNT(*) FROM project") << QVariantList{} << qint64(101);
    QTest::newRow("the projects use all seven techniques") << QStringLiteral("SELECT COUNT(DISTINCT fmc_et_est_tech) FROM project") << QVariantList{} << qint64(7);
    QTest::newRow("the big project holds ten thousand use cases") << QStringLiteral("SELECT COUNT(*) FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ?") << QVariantList{big} << qint64(10000);
    // Counts the Use Case Points projects, other than the big one, whose use case count is not 20,
    // so 0 means each of them has exactly 20.
    QTest::newRow("every other use case points project holds twenty use cases") << QStringLiteral("SELECT COUNT(*) FROM project p WHERE p.fmc_et_est_tech = ? AND p.fmc_qv_project_id <> ? AND (SELECT COUNT(*) FROM tmcqv_usecase_list u WHERE u.fmc_qv_project_id = p.fmc_qv_project_id) <> 20") << QVariantList{QStringLiteral("Use Case Points"), big} << qint64(0);
    QTest::newRow("every use case points project has its summary row") << QStringLiteral("SELECT COUNT(*) FROM project p WHERE p.fmc_et_est_tech = ? AND NOT EXISTS (SELECT 1 FROM Report_UseCase r WHERE r.Project_Id = p.fmc_qv_project_id)") << QVariantList{QStringLiteral("Use Case Points")} << qint64(0);
    QTest::newRow("a thousand different holidays are kept") << QStringLiteral("SELECT COUNT(DISTINCT fmc_qv_holiday) FROM tmcqv_holidays") << QVariantList{} << qint64(1000);
    // A null in any of the tenth cost, quantity or rate columns would count the project, so 0
    // means every row is filled up to its tenth item.
    QTest::newRow("every project is costed with ten items") << QStringLiteral("SELECT COUNT(*) FROM project WHERE fmc_qv_cost10 IS NULL OR fmc_qv_qt10 IS NULL OR fmc_qv_utrt10 IS NULL") << QVariantList{} << qint64(0);
    QTest::newRow("the cost item catalogue holds ten items") << QStringLiteral("SELECT COUNT(*) FROM tmcqv_cost_items") << QVariantList{} << qint64(10);
    // clang-format on
}

void TestBenchGenerator::generatedRows()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(qint64, expected);
    QSqlQuery q(con_->cn());
    // Each row's SQL is prepared fresh; a syntax error fails here rather than at exec.
    QVERIFY(q.prepare(sql));
    // Values bind positionally, in list order, to the ? placeholders; an empty list leaves a
    // statement without placeholders.
    for (const QVariant& p : params)
        q.addBindValue(p);
    // A COUNT query always yields one row, so a false next() means the statement itself failed.
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toLongLong(), expected);
}

void TestBenchGenerator::summaryRebuildsWithARowPerProject()
{
    // estimationdata rebuilds the summary first; estimationRows then reads it back, and 101 rows
    // means one per project: the 100 generated plus the big one.
    QCOMPARE(estimationdata(con_->cn()).error(), QString());
    const Result<QList<EstimateRow>> rows = estimationRows(con_->cn());
    QCOMPARE(rows.error(), QString());
    QCOMPARE(rows->size(), 101);
}

void TestBenchGenerator::measuringProgramPrintsEveryFigure()
{
    // The measuring program times the engine alone with the sqlite3 tool.
    TERVOX_REQUIRE_PROGRAM(sqlite3, "sqlite3", "sqlite3");
    test::ProcessSetup setup;
    // Five minutes, because the measuring program times the whole set of figures even with a
    // single run.
    setup.timeoutMs = 300000;
    const test::ProcessRun bench =
        test::runProcess(QStringLiteral(TERVOX_BENCH),
                         {QStringLiteral("--data"), dir_.path(), QStringLiteral("--report-data"),
                          dir_.path(), QStringLiteral("--cli"), QStringLiteral(TERVOX_CLI),
                          QStringLiteral("--runs"), QStringLiteral("1")},
                         setup);
    QVERIFY(bench.finished);
    QVERIFY2(bench.status == 0, qPrintable(bench.err));
    QStringList names;
    // Each non-empty line not starting with # is one figure, named by its first space-separated
    // word.
    for (const QString& line : bench.out.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        names << line.section(u' ', 0, 0);
        // Each timed figure beside the engine's own time for the same work,
        // or beside the engine's default way of beginning the same writes,
        // or (text layout) beside the same work on texts a tenth as long,
        // or (the summary command) beside the one-statement rebuild; the
        // command line's start, a changed file's run and memory stand alone.
        if (names.last() == QStringLiteral("cli_version_start") ||
            names.last() == QStringLiteral("cli_start_unchanged_file") ||
            names.last().endsWith(QStringLiteral("_changed_file")) ||
            names.last().endsWith(QStringLiteral("_memory")))
            continue;
        // A figure that does not stand alone must show its comparison with two spaces after "ms";
        // the failing line is printed to show which one.
        QVERIFY2(line.contains(QStringLiteral(" ms  engine ")) ||
                     line.contains(QStringLiteral(" ms  one_statement ")) ||
                     line.contains(QStringLiteral(" ms  begin_deferred ")) ||
                     line.contains(QStringLiteral(" ms  100,000 chars ")),
                 qPrintable(line));
    }
    // The names must come out in exactly this order, eighteen of them, including the standalone
    // ones skipped above.
    QCOMPARE(names,
             (QStringList{
                 QStringLiteral("cli_summary_101_projects"),
                 QStringLiteral("cli_summary_101_projects_vs_sql"),
                 QStringLiteral("cli_summary_peak_memory"),
                 QStringLiteral("cli_summary_101_projects_changed_file"),
                 QStringLiteral("cli_start_unchanged_file"),
                 QStringLiteral("summary_rebuild_101_projects"),
                 QStringLiteral("recount_10000_use_cases"), QStringLiteral("store_use_case"),
                 QStringLiteral("schedule_with_detail"), QStringLiteral("summary_pdf_101_projects"),
                 QStringLiteral("summary_pdf_name_1000000_chars"),
                 QStringLiteral("write_transactions_1000_begin_immediate"),
                 QStringLiteral("history_import_10000"), QStringLiteral("calibrate_10000"),
                 QStringLiteral("use_case_import_10000"), QStringLiteral("model_preview_5000_puml"),
                 QStringLiteral("model_preview_5000_xmi"), QStringLiteral("cli_version_start")}));
}

QTEST_GUILESS_MAIN(TestBenchGenerator)
#include "test_bench_generator.moc"

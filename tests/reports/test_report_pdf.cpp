// tervox-cli report: each report rendered into a PDF file, its text read
// back with pdftotext; bad requests are refused with one line and status 2.

#include "support/process_run.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox::test;

namespace {

using Run = ProcessRun;

// Returns the finished run unchanged; one short name serves both the tervox-cli calls and the
// pdftotext calls below.
Run run(const QString& program, const QStringList& args)
{
    return runProcess(program, args);
}

// Two use case points projects (one costed, with use cases in two modules)
// and a lines-of-code project.
void fill(TestEnv& env)
{
    // The company row puts "Acme Estimators" at the head of the summary, which the summary row
    // expects to read back.
    env.exec("INSERT INTO Tmcqv_CompanyDetails (fmc_qv_companyname, fmc_qv_address) "
             "VALUES ('Acme Estimators', '')");
    env.addProject("P1", "Billing System");
    env.addProject("P2", "Web Shop");
    // The third argument gives a lines-of-code project: the summary must still list Legacy Port,
    // and the refused-request rows use it as the project of another technique.
    env.addProject("L1", "Legacy Port", "LOC");
    // Only P1 gets figures: AUCP 202.6128 must print as "202.61" and Effort_Req 10 as "10.00".
    // This effort also drives the cost report.
    env.exec("INSERT INTO Report_UseCase (Project_Id, Actors_Simple, Total_UUCP, Tech_Factors, "
             "AUCP, Product, Effort_Req) VALUES ('P1', 3, 204, 0.96, 202.6128, 20, 10)");
    // Two modules, so the detailed report has to print both module names, Billing and Accounts,
    // each with its own use case.
    for (const auto& [module, name] : QList<std::pair<QString, QString>>{
             {"Billing", "Raise invoice"}, {"Accounts", "Open account"}})
        env.exec("INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                 "fmc_qv_Usecase_Desc, fmc_qv_complexity) VALUES ('P1', ?, ?, 'Average')",
                 {module, name});
    // With effort 10 and a cost of 50 the estimated effort costs 500.00. The Server line costs 2 ×
    // 150 = 300.00. Both figures are expected in the cost row.
    env.exec("UPDATE project SET fmc_qv_pd_cost = 50, fmc_qv_cost1 = 'Server', fmc_qv_qt1 = 2, "
             "fmc_qv_utrt1 = 150 WHERE fmc_qv_project_id = 'P1'");
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row names a report kind and the snippets that must each appear somewhere in the PDF's
    // extracted text.
    void eachReportIsWrittenAsPdf_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("the summary of all projects, rebuilt first") << "summary" << QStringList{"Acme Estimators", "Summery Report Of All Project Estimates", "Billing System",  "Legacy Port", "202.61",          "10.00", "1 of 1"};
        QTest::newRow("the summary report of a project") << "project-summary" << QStringList{"Summary Estimate of Project", "Billing System", "Use Case Points", "Total UUCP", "204", "Page 1 Of 1", "Environmental"};
        QTest::newRow("the detailed report of a project") << "project-detail" << QStringList{"Detailed Estimate of Project", "Module Name :", "Billing", "Raise invoice", "Accounts", "Open account", "202.61", "Environmental"};
        QTest::newRow("the cost report of the saved costing") << "cost" << QStringList{"Cost Estimation Report", "Estimated Effort", "500.00", "Server", "300.00", "Total project Cost"};
        // clang-format on
    }
    void eachReportIsWrittenAsPdf()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        // The check reads the PDF back with pdftotext from poppler-utils, bound here under that
        // name for the calls below.
        TERVOX_REQUIRE_PROGRAM(pdftotext, "pdftotext", "poppler-utils");
        TestEnv env;
        fill(env);
        // The PDF goes into the environment's own data directory, so each row writes a file of its
        // own.
        const QString pdf = env.dataDir() + "/" + kind + ".pdf";
        // --project is passed for every kind; the summary row still expects Legacy Port, so the
        // name does not narrow the summary.
        const Run r = run(TERVOX_CLI, {"--data-dir", env.dataDir(), "report", kind, "--project",
                                       "Billing System", "--pdf", pdf});
        // Empty stderr is required as well as status 0, so any message printed on a successful run
        // fails the row.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // -layout keeps each table row on one line, and "-" sends the text to stdout, read here as
        // text.out.
        const Run text = run(pdftotext, {"-layout", pdf, "-"});
        QCOMPARE(text.status, 0);
        // Each snippet is checked on its own, and a failure names the one that is missing.
        for (const QString& t : expected)
            QVERIFY2(text.out.contains(t), qPrintable(t));
    }

    // A project name longer than a page (held by a sibling tool's rows) is
    // printed down to the page's foot and cut there with an ellipsis; the
    // next project follows on the next page.
    void aNameLongerThanAPageIsCutAtItsFoot()
    {
        TERVOX_REQUIRE_PROGRAM(pdftotext, "pdftotext", "poppler-utils");
        TestEnv env;
        // This gives 20000 "word"s joined by single spaces, about 100000 characters, far more than
        // one page can hold.
        env.addProject("P1", QString("word ").repeated(20000).trimmed());
        env.addProject("P2", "Next");
        const QString pdf = env.dataDir() + "/summary.pdf";
        const Run r =
            run(TERVOX_CLI, {"--data-dir", env.dataDir(), "report", "summary", "--pdf", pdf});
        QCOMPARE(r.status, 0);
        // pdftotext ends each page with a form feed, so splitting on it gives the text of each
        // page in order.
        const QStringList pages = run(pdftotext, {"-layout", pdf, "-"}).out.split(u'\f');
        // The three facts are compared as one list, so a failure shows all of them: an ellipsis on
        // page one, no "Next" there, and "Next" on page two.
        QCOMPARE(QList<bool>({pages.at(0).contains(QChar(0x2026)), pages.at(0).contains("Next"),
                              pages.at(1).contains("Next")}),
                 QList<bool>({true, false, true}));
    }

    // Each row gives the arguments after --data-dir and the exact message that must follow the
    // "tervox-cli: " prefix.
    void badRequestsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("an unknown project") << QStringList{"report", "cost", "--project", "Nobody", "--pdf", "x.pdf"} << "no project named Nobody";
        QTest::newRow("a project of another technique") << QStringList{"report", "project-detail", "--project", "Legacy Port", "--pdf", "x.pdf"} << "Legacy Port is not a Use Case Points project";
        QTest::newRow("no project for a project report") << QStringList{"report", "project-summary", "--pdf", "x.pdf"} << "project-summary needs --project NAME";
        QTest::newRow("no file") << QStringList{"report", "summary"} << "report needs --pdf FILE";
        QTest::newRow("an unknown report") << QStringList{"report", "weekly", "--pdf", "x.pdf"} << "report needs one of: summary, project-summary, project-detail, cost, evidence";
        // clang-format on
    }
    void badRequestsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TestEnv env;
        // The database is filled so that the refusals depend on real rows, such as Legacy Port
        // being a lines-of-code project.
        fill(env);
        // The anchored pattern replaces only an argument that is exactly "x.pdf". It points the
        // file into the data directory, where the final check looks.
        args.replaceInStrings(QRegularExpression("^x\\.pdf$"), env.dataDir() + "/x.pdf");
        // --data-dir comes before the report arguments, which are appended as given.
        const Run r = run(TERVOX_CLI, QStringList{"--data-dir", env.dataDir()} + args);
        QCOMPARE(r.status, 2);
        // A refusal is exactly one line on stderr: the program name, the message and a newline.
        QCOMPARE(r.err, "tervox-cli: " + message + "\n");
        // A refused request must leave no PDF behind, not even an empty one.
        QVERIFY(!QFileInfo::exists(env.dataDir() + "/x.pdf"));
    }
};

// Only files and processes are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestReportPdf)
#include "test_report_pdf.moc"

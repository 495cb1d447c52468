// The "Estimate Evidence" report through the banded renderer: the project's
// lines, the sensitivity table in order, the calibration tables, what it
// prints without a calibration or a productivity, and the PDF that
// tervox-cli writes, read back with pdftotext.

#include "evidence_fixture.h"
#include "reports/evidence_report.h"
#include "reports/recording_device.h"
#include "support/process_run.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// The texts of every page in reading order, one line per printed line.
QStringList printedLines(const Drawing& d)
{
    // Lines are rebuilt page by page, because the drawing holds texts from every page in a single
    // list.
    QStringList lines;
    for (int page = 1; page <= d.pages; ++page) {
        QList<DrawnText> texts;
        for (const DrawnText& t : d.texts)
            if (t.page == page) texts << t;
        std::stable_sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) {
            // Texts whose y positions differ by at most 1 count as one line and are ordered by x.
            // Otherwise the smaller y comes first. The stable sort keeps the drawing order for
            // equal positions.
            return std::abs(a.at.y() - b.at.y()) > 1 ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
        QString line;
        double y = -1;
        for (const DrawnText& t : texts) {
            // A line ends when the next text's y differs by more than 1 from the previous text's
            // y. Pieces on one line are joined with " | ", as in "Estimate Evidence of Project : |
            // Worked".
            if (y >= 0 && std::abs(t.at.y() - y) > 1) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" | ")) + t.text;
            y = t.at.y();
        }
        // This adds the page's last line, which the loop never closes itself.
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

Drawing drawEvidence(TestEnv& env, const QString& project)
{
    // evidenceReportJob gives an empty job for a project it does not find (see
    // unknownProjectHasNoReport). qFatal then stops the test instead of drawing nothing.
    const auto job = must(report::evidenceReportJob(env.db(), project));
    if (!job) qFatal("no report for %s", qPrintable(project));
    return draw(*job);
}

} // namespace

class TestEvidenceReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default locale is fixed to US English, so numbers formatted through the default locale
    // use "." as the decimal point, matching "41.61" and "80.0 %".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void printsTheEvidenceOfAProject_data()
    {
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("the organisation") << "Acme Estimators";
        QTest::newRow("the project") << "Estimate Evidence of Project : | Worked";
        QTest::newRow("the figures") << "Estimate | AUCP 41.61, productivity 3 AUCP/PD, effort 13.87 person days";
        // 104.5 is 41.61 × 100^(1/5), the geometric mean of the five completed projects' days per
        // AUCP, as in the CLI range test.
        QTest::newRow("the range from the five completed projects") << "Range | P50 104.5 - P80 139.9 - P90 168.1 person days (from 5 completed projects)";
        QTest::newRow("the strongest factor first") << "E6 | Stable Requirements | 3 | 14.71 | 13.03 | 0.84";
        QTest::newRow("the weakest factor last") << "T7 | Easy To Use | 3 | 13.8 | 13.94 | 0.07";
        // 0.419 is 31/74, and 19.1 is 8 / 0.419 hours per point.
        QTest::newRow("the regression through the origin") << "Through the origin | 0.419 | 19.1 | 0.176 | 80.0 % | 0.207";
        QTest::newRow("its interval") << "95 % confidence interval through the origin: 0.344 to 0.536 AUCP/PD";
        QTest::newRow("a completed project with its relative error") << "Done C5 | Maintenance | This database | 10 | 40 | 0.25 | 40.3 %";
        // clang-format on
    }
    void printsTheEvidenceOfAProject()
    {
        QFETCH(QString, line);
        TestEnv env;
        // The company row gives the report its organisation line, "Acme Estimators".
        env.exec("INSERT INTO Tmcqv_CompanyDetails (fmc_qv_companyname, fmc_qv_address) "
                 "VALUES ('Acme Estimators', '')");
        addFiveCompleted(env);
        addWorkedExample(env, "W1", "Worked");
        const QStringList lines = printedLines(drawEvidence(env, "Worked"));
        QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
    }

    void sensitivityRowsFollowTheirOrder()
    {
        TestEnv env;
        addWorkedExample(env, "W1", "Worked");
        QStringList factors;
        for (const QString& l : printedLines(drawEvidence(env, "Worked")))
            if (QRegularExpression("^[TE]\\d+ \\|").match(l).hasMatch())
                factors << l.section(u' ', 0, 0);
        // E6 and E1 come first. The four weight-1 factors E3, E5, E7 and E8 tie and keep factor
        // order, then comes T1, as in the rules test.
        QCOMPARE(factors.mid(0, 10),
                 QStringList({"E6", "E1", "E3", "E5", "E7", "E8", "T1", "T8", "E2", "E4"}));
    }

    void withoutCalibrationOrProductivityItSaysSo()
    {
        TestEnv env;
        // No completed projects and no productivity, so each evidence section has to print its
        // "none" line.
        addWorkedExample(env, "W1", "Worked", "3", 0);
        const QStringList lines = printedLines(drawEvidence(env, "Worked"));
        QStringList shown;
        for (const QString& l : lines)
            if (l.startsWith("Calibration |") || l.startsWith("Sensitivity |") ||
                l.startsWith("Range |") || l.startsWith("Completed Projects"))
                shown << l;
        QCOMPARE(shown, QStringList({"Range | none (no adjusted use case points or productivity)",
                                     "Calibration | none: there is no other completed project",
                                     "Sensitivity | none: the project has no productivity"}));
    }

    void unknownProjectHasNoReport()
    {
        TestEnv env;
        const auto job = report::evidenceReportJob(env.db(), "Nobody");
        // The lookup itself succeeds (job is true), but it holds no report, because no project is
        // named "Nobody".
        QVERIFY(job && !*job);
    }

    void commandLineWritesItAsPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // A missing pdftotext fails the test instead of skipping it.
        QVERIFY2(!pdftotext.isEmpty(),
                 "pdftotext is missing: scripts/install-deps installs poppler-utils");
        TestEnv env;
        addFiveCompleted(env);
        addWorkedExample(env, "W1", "Worked");
        QTemporaryDir out;
        const QString pdf = out.filePath("evidence.pdf");
        const ProcessRun cli = runProcess(QStringLiteral(TERVOX_CLI),
                                          {"--data-dir", env.dataDir(), "report", "evidence",
                                           "--project", "Worked", "--pdf", pdf});
        // "-" sends the extracted text to stdout, and -layout keeps the printed lines together.
        const ProcessRun text = runProcess(pdftotext, {"-layout", pdf, "-"});
        QCOMPARE(cli.status, 0);
        for (const char* expected :
             {"Estimate Evidence of Project :", "Stable Requirements", "Calibrated Productivity",
              "Completed Projects", "Page 1 Of 2"})
            QVERIFY2(text.out.contains(QLatin1String(expected)), expected);
    }
};

QTEST_MAIN(TestEvidenceReport)
#include "test_evidence_report.moc"

// Use case lists and a real spreadsheet program: a workbook made here is
// turned into CSV by LibreOffice and imported, and our export opened by
// LibreOffice gives back the same cells. LibreOffice is slow to start, so
// each direction is one conversion.

#include "common/numbers.h"
#include "external_programs.h"
#include "interchange/use_case_csv.h"
#include "support/process_run.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;
using tervox::test::runProcess;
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

// The workbook as an estimator keeps it: headings in their own words and
// case, counts as numbers, an empty count, a row left blank.
const char* kMakeWorkbook = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['Module', 'Use Case', 'Complexity', 'Simple Actors', 'Average Actors', 'Complex Actors'])
ws.append(['Billing', 'Login', 'Simple', 1, 0, 0])
ws.append(['billing', 'Invoice, "draft"', 'average', None, 2, 0])
ws.append([])
ws.append(['Küche', '<Menü> & more', 'COMPLEX', 0, 0, 1])
wb.save(sys.argv[1])
)";

const char* kReadCells = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps([['' if c.value is None else str(c.value) for c in row] for row in ws.iter_rows()]))
)";

// Converts `file` with LibreOffice into `outDir`, with a profile of its own
// so that a user's LibreOffice or another test's is never touched.
QString convert(const QString& file, const QString& target, const QString& outDir,
                const QString& profile, const QStringList& more = {})
{
    const auto run =
        runProcess(tervox::test::kSoffice,
                   QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(),
                               "--headless"} +
                       more + QStringList{"--convert-to", target, "--outdir", outDir, file});
    return run.status == 0 ? QString() : run.out + run.err;
}

} // namespace

class TestUseCasesLibreOffice : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase()
    {
        const QString missing = tervox::test::missingLibreOffice();
        if (!missing.isEmpty()) QFAIL(qPrintable(missing));
    }

    void workbookConvertedByLibreOfficeImportsAndExportsBack()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        const QString workbook = dir_.filePath("use cases.xlsx");
        auto run =
            runProcess(tervox::test::kPython, {"-c", QString::fromUtf8(kMakeWorkbook), workbook});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString profile = dir_.filePath("profile");

        // Calc's CSV filter: comma, double quotes, UTF-8.
        QString failure =
            convert(workbook, "csv:Text - txt - csv (StarCalc):44,34,76,1", dir_.path(), profile);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        UseCaseFile file = readUseCaseFile(dir_.filePath("use cases.csv"));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        UseCaseTarget target;
        target.projectId = "P1";
        target.productivity = "0.5";
        QString error;
        estimation::Recount recount;
        QVERIFY(importFile(env.db(), target, true, &file, &recount));
        QCOMPARE(file.refusals(), QString());

        const QList<estimation::StoredUseCase> stored =
            test::must(estimation::useCases(env.db(), "P1"));
        QStringList list;
        for (const auto& u : stored)
            list << QStringList{u.module,
                                u.description,
                                u.complexity,
                                textOf(u.actorsSimple),
                                textOf(u.actorsAverage),
                                textOf(u.actorsComplex)}
                        .join(u'|');
        QCOMPARE(list, (QStringList{"BILLING|Login|Simple|1|0|0",
                                    "BILLING|Invoice, \"draft\"|Average|0|2|0",
                                    "KÜCHE|<Menü> & more|Complex|0|0|1"}));

        // Our export, opened by LibreOffice as CSV and saved as a workbook.
        const QString exported = dir_.filePath("export.csv");
        QFile out(exported);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(writeUseCases(stored));
        out.close();
        failure = convert(exported, "xlsx", dir_.filePath("back"), profile,
                          {"--infilter=CSV:44,34,76,1"});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        run = runProcess(tervox::test::kPython,
                         {"-c", QString::fromUtf8(kReadCells), dir_.filePath("back/export.xlsx")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QJsonArray expected{QJsonArray::fromStringList(kUseCaseColumns)};
        for (const QString& row : list)
            expected << QJsonArray::fromStringList(row.split(u'|'));
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).array(), expected);
    }
};

QTEST_GUILESS_MAIN(TestUseCasesLibreOffice)
#include "test_use_cases_libreoffice.moc"

// The detailed schedule written into a copy of a workbook template, read
// back by another reader (openpyxl) than the one that wrote it.

#include "schedule/schedule_export.h"
#include "support/process_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;
using tervox::test::missingProgram;

namespace {

// The interpreter path is fixed. initTestCase stops the run early if openpyxl cannot be imported
// there.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Dumps the first worksheet (values of columns A to G), the sheet names and
// a few style facts as JSON.
const char* kReadBack = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = [[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=7)]
print(json.dumps({"rows": rows, "sheets": wb.sheetnames,
                  "widthA": ws.column_dimensions["A"].width,
                  "boldA3": bool(ws["A3"].font.b),
                  "fillA3": ws["A3"].fill.fgColor.rgb if ws["A3"].fill.fill_type else None}))
)";

// A template as a spreadsheet program saves it: shared strings, a heading
// row, empty rows that only carry a fill, a note right of the value columns
// and a second sheet.
const char* kMakeTemplate = R"(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Plan"
ws["A1"] = "Acme Projects"
for col, text in zip("ABCDEF", ["Task", "Days", "From", "To", "After", "Who"]):
    ws[col + "2"] = text
    ws[col + "2"].font = Font(bold=True)
fill = PatternFill("solid", fgColor="FFFFF2CC")
for row in range(3, 6):
    for col in "ABCDEF":
        ws[col + str(row)].fill = fill
ws["G4"] = "note"
ws.column_dimensions["A"].width = 42
wb.create_sheet("Other")["A1"] = "kept"
wb.save(sys.argv[1])
)";

// Runs a script with python3 -c and passes the workbook path as sys.argv[1]. On a non-zero exit it
// logs stderr and returns an empty object. A script that prints nothing also yields an empty
// object.
QJsonObject python(const char* script, const QString& path)
{
    const test::ProcessRun p =
        test::runProcess(kPython, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (p.status != 0) {
        qWarning("%s", qPrintable(p.err));
        return {};
    }
    return QJsonDocument::fromJson(p.out.toUtf8()).object();
}

// Rows are counted from 1, as in the spreadsheet. A row past the end gives an empty array.
QJsonArray cells(const QJsonObject& book, int row)
{
    return book.value(QStringLiteral("rows")).toArray().at(row - 1).toArray();
}

// The count follows openpyxl's max_row, so trailing rows that only carry formatting count too.
int rowCount(const QJsonObject& book)
{
    return int(book.value(QStringLiteral("rows")).toArray().size());
}

// 54 rows as the window would hold them: kick-off Monday 5 January 2026.
QList<DetailRow> sampleRows()
{
    QList<TemplateRow> activities;
    for (int k = 1; k <= kDetailRowCount; ++k)
        activities.append({QStringLiteral("Activity %1").arg(k), QStringLiteral("10")});
    // The plan is for 400 person days with two analysts and four programmers, starting Friday 2
    // January. As in the phase tests, kick-off then runs Monday 5 to Wednesday 7.
    const PhasePlan plan = schedule_phases(default_efforts(400), 2, 4, QDate(2026, 1, 2), {});
    QString error;
    // The strings "2" and "4" are the team sizes shown in the resources column. The error text is
    // not checked here.
    return build_detail_rows(activities, {plan, QStringLiteral("2"), QStringLiteral("4"), {}},
                             &error);
}

} // namespace

class TestScheduleExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Short dates such as "1/5/26" depend on this locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The workbooks are read back by another reader than the writer.
        const QString missing =
            missingProgram(kPython, {QStringLiteral("-c"), QStringLiteral("import openpyxl")},
                           QStringLiteral("python3-openpyxl"));
        // missingProgram returns a message naming the package when the import fails, and an empty
        // one when it works.
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void theDefaultTemplateGetsTheRowsBelowItsHeadings()
    {
        QTemporaryDir dir;
        const QList<DetailRow> rows = sampleRows();
        const ExportResult r = export_schedule(dir.path(), QStringLiteral("Alpha"), rows,
                                               kDefaultScheduleTemplate, QString());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.path, dir.filePath(QStringLiteral("Alpha.xlsx")));
        const QJsonObject book = python(kReadBack, r.path);
        // The default template holds its title in row 1 and its headings in row 3. Data starts in
        // row 4, so the sheet has 3 + kDetailRowCount rows.
        QCOMPARE(cells(book, 1).at(0).toString(), QStringLiteral("Detailed Project Schedule"));
        QCOMPARE(cells(book, 3).at(0).toString(), QStringLiteral("Activity"));
        QCOMPARE(cells(book, 3).at(5).toString(), QStringLiteral("Resources"));
        QVERIFY(book.value(QStringLiteral("boldA3")).toBool());
        QCOMPARE(book.value(QStringLiteral("widthA")).toDouble(), 50.0);
        QCOMPARE(rowCount(book), 3 + kDetailRowCount);

        const QJsonArray first = cells(book, 4);
        QCOMPARE(first.at(0).toString(), QStringLiteral("Activity 1"));
        // The first row is kick-off: 3 days from 1/5/26 to 1/7/26, with no predecessor and no
        // resources.
        QCOMPARE(first.at(1).toDouble(), 3.0);
        QCOMPARE(first.at(2).toString(), QStringLiteral("1/5/26"));
        QCOMPARE(first.at(3).toString(), QStringLiteral("1/7/26"));
        QVERIFY(first.at(4).isNull());
        QVERIFY(first.at(5).isNull());
        const QJsonArray second = cells(book, 5);
        QCOMPARE(second.at(1).toDouble(), double(rows.at(1).duration));
        QCOMPARE(second.at(2).toString(), shortDateText(rows.at(1).start));
        // The second row follows row 1 and names the two analysts as "Analysts -2".
        QCOMPARE(second.at(4).toDouble(), 1.0);
        QCOMPARE(second.at(5).toString(), QStringLiteral("Analysts -2"));
        const QJsonArray last = cells(book, 3 + kDetailRowCount);
        QCOMPARE(last.at(0).toString(), QStringLiteral("Activity 54"));
        // The last row's predecessors and end date match the 54th built row.
        QCOMPARE(last.at(4).toString(), QStringLiteral("50, 53"));
        QCOMPARE(last.at(3).toString(), shortDateText(rows.last().end));
    }

    void exportingTwiceReplacesTheFile()
    {
        QTemporaryDir dir;
        const QList<DetailRow> rows = sampleRows();
        // The first export's result is ignored. The second must replace the file and leave no
        // other file behind.
        export_schedule(dir.path(), QStringLiteral("Alpha"), rows, kDefaultScheduleTemplate,
                        QString());
        const ExportResult r = export_schedule(dir.path(), QStringLiteral("Alpha"), rows,
                                               kDefaultScheduleTemplate, QString());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(rowCount(python(kReadBack, r.path)), 3 + kDetailRowCount);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Alpha.xlsx"});
    }

    void aTemplateOfTheUsersOwnKeepsEverything()
    {
        QTemporaryDir dir;
        const QString templatePath = dir.filePath(QStringLiteral("Export.xlsx"));
        // kMakeTemplate prints nothing, so success also gives an empty object. The existence check
        // below is what proves the file was written.
        QVERIFY(python(kMakeTemplate, templatePath).isEmpty());
        QVERIFY(QFileInfo::exists(templatePath));
        // A file named Export.xlsx in the folder is what scheduleTemplatePath reports.
        QCOMPARE(scheduleTemplatePath(dir.path()), templatePath);

        QTemporaryDir out;
        const ExportResult r = export_schedule(out.path(), QStringLiteral("Beta"), sampleRows(),
                                               scheduleTemplatePath(dir.path()), QString());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QJsonObject book = python(kReadBack, r.path);
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray(),
                 QJsonArray({QStringLiteral("Plan"), QStringLiteral("Other")}));
        // The template's own cells, headings and second sheet survive the export.
        QCOMPARE(cells(book, 1).at(0).toString(), QStringLiteral("Acme Projects"));
        QCOMPARE(cells(book, 2).at(5).toString(), QStringLiteral("Who"));
        // Appended right after the last row with a value; the formatted
        // empty rows lend their fill, the note right of F stays.
        QCOMPARE(cells(book, 3).at(0).toString(), QStringLiteral("Activity 1"));
        // Row 3 had a fill before the export, and writing values into it keeps that fill.
        QCOMPARE(book.value(QStringLiteral("fillA3")).toString(), QStringLiteral("FFFFF2CC"));
        QCOMPARE(cells(book, 4).at(0).toString(), QStringLiteral("Activity 2"));
        QCOMPARE(cells(book, 4).at(6).toString(), QStringLiteral("note"));
        QCOMPARE(book.value(QStringLiteral("widthA")).toDouble(), 42.0);
        // Data starts in row 3 here, so the sheet holds 2 + kDetailRowCount rows.
        QCOMPARE(rowCount(book), 2 + kDetailRowCount);
    }

    void projectNamesCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("file");
        // clang-format off
        QTest::newRow("a parent reference") << "../x" << "%2E%2E%2Fx.xlsx";
        QTest::newRow("path separators") << "a/b\\c" << "a%2Fb%5Cc.xlsx";
        QTest::newRow("only dots") << ".." << "%2E%2E.xlsx";
        QTest::newRow("one dot") << "." << "%2E.xlsx";
        QTest::newRow("only blanks") << "   " << "%20%20%20.xlsx";
        QTest::newRow("characters file systems refuse") << "what?*<>|:\"" << "what%3F%2A%3C%3E%7C%3A%22.xlsx";
        QTest::newRow("a percent sign, so that no two names share a file") << "a%2Fb" << "a%252Fb.xlsx";
        QTest::newRow("a line break") << "a\nb" << "a%0Ab.xlsx";
        QTest::newRow("blanks around the name are kept apart from the name") << "  Alpha  " << "%20%20Alpha%20%20.xlsx";
        QTest::newRow("an ordinary name is kept") << "Payroll v2.1 (new)" << "Payroll v2.1 (new).xlsx";
        QTest::newRow("an underscore is kept") << "a_b" << "a_b.xlsx";
        // clang-format on
    }
    void projectNamesCannotLeaveTheFolder()
    {
        QFETCH(QString, project);
        QFETCH(QString, file);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const ExportResult r =
            export_schedule(folder, project, sampleRows(), kDefaultScheduleTemplate, QString());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Exactly one file lands in the target folder and none in its parent.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{file});
        QCOMPARE(QDir(parent.path()).entryList(QDir::Files), QStringList());
    }

    void failuresSayWhyAndLeaveNothingBehind_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("a missing template") << "no template" << "cannot be read";
        QTest::newRow("a template that is no workbook") << "text template" << "cannot be used";
        QTest::newRow("a folder that does not exist") << "no folder" << "does not exist";
        QTest::newRow("a folder in the way of the file") << "folder in the way" << "cannot be written";
        QTest::newRow("a read-only folder") << "read-only" << "cannot be written";
        // clang-format on
    }
    void failuresSayWhyAndLeaveNothingBehind()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        // Each situation changes just one input; all others keep the working defaults.
        QString templatePath = kDefaultScheduleTemplate;
        if (situation == QLatin1String("no template"))
            templatePath = dir.filePath(QStringLiteral("missing.xlsx"));
        if (situation == QLatin1String("text template")) {
            templatePath = dir.filePath(QStringLiteral("Export.xlsx"));
            QFile f(templatePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a workbook");
        }
        if (situation == QLatin1String("no folder")) folder = dir.filePath(QStringLiteral("gone"));
        if (situation == QLatin1String("folder in the way"))
            QVERIFY(QDir(folder).mkdir(QStringLiteral("Alpha.xlsx")));
        if (situation == QLatin1String("read-only")) {
            // The owner may only read and enter the folder. If the probe can still write,
            // permissions don't bind this user, so the folder is restored and the case is skipped.
            QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                             QFile::ExeOwner);
                QSKIP("this user may write into read-only folders");
            }
        }
        const ExportResult r =
            export_schedule(folder, QStringLiteral("Alpha"), sampleRows(), templatePath, QString());
        // Permissions are restored before any check, so a check that fails and returns early still
        // leaves the temporary folder removable.
        QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(r.path.isEmpty());
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        // These are all local failures, and none of them is reported as an unavailable drive.
        QVERIFY(!r.driveUnavailable);
        // Hidden entries are listed too, so a leftover partial or temporary file would show.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestScheduleExport)
#include "test_schedule_export.moc"

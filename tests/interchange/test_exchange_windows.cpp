// Import... and Export... on the holiday window and Export Plan... on the
// schedule window, driven through their buttons: the file comes from the
// Prompter, the preview shows every date before anything is stored.

#include "interchange/ics_reader.h"
#include "interchange/import_preview.h"
#include "schedule/holidays.h"
#include "schedule/schedule.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace tervox;
using namespace tervox::test;
using tervox::interchange::ImportPreview;

namespace {

// Yearly New Year from 2025, and a Christmas from 24 to 25 December 2026, since DTEND is
// exclusive. With the default range of 2026 to 2028 this gives five dates, 1/1/26, 12/24/26,
// 12/25/26, 1/1/27 and 1/1/28, and leaves out the 2025 New Year.
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                             "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250101\r\n"
                             "RRULE:FREQ=YEARLY\r\nSUMMARY:New Year\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261224\r\n"
                             "DTEND;VALUE=DATE:20261226\r\nSUMMARY:Christmas\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

// Written into the environment's data directory, and the path is returned for the prompter to hand
// over.
QString writeFile(TestEnv& env, const QString& name, const QByteArray& bytes)
{
    const QString path = env.dataDir() + u'/' + name;
    put(path, bytes);
    return path;
}

// Runs `act` on the preview once it is shown; `seen` tells whether it was.
void onPreview(bool* seen, std::function<void(ImportPreview*)> act)
{
    // The button click blocks inside the preview's modal loop, so the action is queued with a zero
    // delay. It then runs once that loop is running and the preview is the active modal widget.
    QTimer::singleShot(0, [seen, act] {
        auto* preview = qobject_cast<ImportPreview*>(QApplication::activeModalWidget());
        *seen = preview != nullptr;
        if (preview) act(preview);
    });
}

QStringList cells(QTreeWidget* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

void click(QWidget* root, const char* name)
{
    // Buttons are found by object name; a missing one fails the check with that name.
    auto* button = root->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fixed English locale makes dates show as "1/1/26" and keeps the compared texts the same on
    // every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void holidayImportShowsEveryDateFirst()
    {
        TestEnv env; // today is 2 January 2026: 2026 to 2028 by default
        // Already held, so the fourth row (1/1/27) is marked as kept once.
        env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2027-01-01')");
        holidays window(env.context());
        env.prompter.choosePath(writeFile(env, "in.ics", kCalendar));
        bool seen = false;
        QStringList verdicts;
        QString summary;
        QStringList afterYears;
        onPreview(&seen, [&](ImportPreview* p) {
            auto* list = p->findChild<QTreeWidget*>("lvw_preview");
            verdicts = cells(list, 3);
            summary = p->findChild<QLabel*>("lbl_preview_summary")->text();
            // Ending the range at 2027 drops 1/1/28 from the list before the rows are read again.
            p->findChild<QSpinBox*>("spn_to_year")->setValue(2027);
            afterYears = cells(list, 1);
            click(p, "cmd_preview_import");
        });
        click(&window, "cmd_import_hols");
        QVERIFY(seen);
        QCOMPARE(verdicts,
                 (QStringList{"New", "New", "New", "Already a holiday: kept once", "New"}));
        QCOMPARE(summary, QStringLiteral("5 dates from 2026 to 2028: 4 new, 1 already held. "
                                         "1 dates of other years are left out."));
        QCOMPARE(afterYears, (QStringList{"1/1/26", "12/24/26", "12/25/26", "1/1/27"}));
        // Of the four rows left, 1/1/27 is already held, so 3 are added.
        QCOMPARE(env.prompter.lastText(), QStringLiteral("3 holidays added."));
        auto* list = window.findChild<QTreeWidget*>("matlist1");
        // Three imported rows carry their summaries; the held 2027 date keeps the empty
        // description it was stored with.
        QCOMPARE(cells(list, 2), (QStringList{"New Year", "Christmas", "Christmas", ""}));
    }

    // New Year 2028 is a Saturday: the preview and then the calendar say why
    // it still moves a plan.
    void weekendDatesAreMarkedInThePreviewAndTheList()
    {
        TestEnv env;
        holidays window(env.context());
        env.prompter.choosePath(writeFile(env, "in.ics", kCalendar));
        bool seen = false;
        QStringList notes;
        onPreview(&seen, [&](ImportPreview* p) {
            notes = cells(p->findChild<QTreeWidget*>("lvw_preview"), 4);
            click(p, "cmd_preview_import");
        });
        click(&window, "cmd_import_hols");
        QVERIFY(seen);
        const QString saturday = QStringLiteral("falls on a Saturday: counted as an extra day off");
        // Only the fifth row, 1 January 2028, falls on a weekend.
        QCOMPARE(notes, (QStringList{"", "", "", "", saturday}));
        QCOMPARE(cells(window.findChild<QTreeWidget*>("matlist1"), 3),
                 (QStringList{"", "", "", "", saturday}));
    }

    void cancellingThePreviewStoresNothing()
    {
        TestEnv env;
        holidays window(env.context());
        env.prompter.choosePath(writeFile(env, "in.ics", kCalendar));
        bool seen = false;
        onPreview(&seen, [](ImportPreview* p) { click(p, "cmd_preview_cancel"); });
        click(&window, "cmd_import_hols");
        QVERIFY(seen);
        // After cancelling, the table is still empty.
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 0);
    }

    void aFileThatCannotBeReadIsToldAndNotPreviewed()
    {
        TestEnv env;
        holidays window(env.context());
        env.prompter.choosePath(
            writeFile(env, "bad.ics",
                      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\n"
                      "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        bool seen = false;
        onPreview(&seen, [](ImportPreview* p) { p->reject(); });
        click(&window, "cmd_import_hols");
        QVERIFY(!seen);
        QVERIFY2(env.prompter.lastText().startsWith("Line 4: RRULE:FREQ=WEEKLY cannot be read"),
                 qPrintable(env.prompter.lastText()));
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 0);
    }

    void holidayExportWritesTheCalendar()
    {
        TestEnv env;
        env.exec("INSERT INTO tmcqv_holidays (fmc_qv_holiday, fmc_qv_holiday_desc) "
                 "VALUES ('2026-05-01', 'Labour day')");
        holidays window(env.context());
        const QString out = env.dataDir() + "/out.ics";
        env.prompter.choosePath(out);
        click(&window, "cmd_export_hols");
        QCOMPARE(env.prompter.lastText(),
                 QStringLiteral("The holiday calendar is written to ") + out);
        // The file is read back for 2026 only, the year of the one stored holiday.
        const ics::CalendarRead back = ics::readCalendarFile(out, {2026, 2026});
        QCOMPARE(back.dates.size(), 1);
        QCOMPARE(back.dates[0].description, QStringLiteral("Labour day"));
    }

    void schedulePlanExportFollowsTheChosenFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("begins");
        // clang-format off
        QTest::newRow("a .tjp file is a TaskJuggler project") << "plan.tjp" << QByteArray("project ");
        QTest::newRow("an .xml file is Microsoft Project XML") << "plan.xml" << QByteArray("<?xml");
        QTest::newRow("a name without a suffix gets .xml") << "plan" << QByteArray("<?xml");
        // clang-format on
    }
    void schedulePlanExportFollowsTheChosenFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, begins);
        TestEnv env;
        env.addProject("P1", "Billing");
        // Gives every project a nonzero fmc_qv_estime before the plan is exported.
        env.exec("UPDATE project SET fmc_qv_estime = 40");
        Schedule window(env.context());
        const QString out = env.dataDir() + u'/' + file;
        env.prompter.choosePath(out);
        click(&window, "cmd_exp_plan");
        // Only the third row ends in "plan"; a name without a suffix gets ".xml" added.
        const QString written = out.endsWith("plan") ? out + ".xml" : out;
        QCOMPARE(env.prompter.lastText(), QStringLiteral("The plan is written to ") + written);
        const QByteArray text = contentOf(written);
        QVERIFY(text.startsWith(begins));
        QVERIFY(text.contains("Billing"));
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "test_exchange_windows.moc"

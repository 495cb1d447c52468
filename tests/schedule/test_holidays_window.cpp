// "Maintain Holidays" driven through its widgets.

#include "schedule/holidays.h"
#include "support/test_env.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Test-side handle on one holidays window: it builds the widget from the environment's context,
// then finds the date editor, the two buttons and the list by their object names. A renamed widget
// leaves a null pointer here, and the test then crashes at its first use.
struct Window {
    explicit Window(TestEnv& env) : w(env.context())
    {
        dates = w.findChild<QDateEdit*>(QStringLiteral("dt_hols"));
        add = w.findChild<QPushButton*>(QStringLiteral("savematl"));
        remove = w.findChild<QPushButton*>(QStringLiteral("matlcancel"));
        list = w.findChild<QTreeWidget*>(QStringLiteral("matlist1"));
    }
    // The date alone adds nothing. The click on the add button is what stores the day, and it
    // takes whatever date the editor holds at that moment.
    void addDay(const QDate& d)
    {
        dates->setDate(d);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    // "Sl. NO Holiday" of every list row.
    QStringList rows() const
    {
        // Each entry joins the number column and the date column with one space. Under the US
        // English locale set in initTestCase this gives strings such as "1 1/1/26".
        QStringList r;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            r << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(1);
        return r;
    }
    // The window under test. The four pointers below point into it and are valid only while this
    // member lives.
    holidays w;
    QDateEdit* dates;
    QPushButton* add;
    QPushButton* remove;
    QTreeWidget* list;
};

} // namespace

class TestHolidaysWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Short dates read month/day/two-digit year only under this locale, and every expected row
    // text and prompt text below depends on that.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void theWindowOpensOnTodayWithTheStoredHolidays()
    {
        TestEnv env;
        // Christmas goes in before New Year, so the row order checked below can only come from
        // sorting by date.
        env.exec(
            "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-12-25'), ('2026-01-01')");
        Window win(env);
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Maintain Holidays"));
        // The editor starts on the environment's clock, not the system clock, so the expected date
        // is fixed for the test.
        QCOMPARE(win.dates->date(), env.clock.today());
        // Only days a date may be can be picked.
        QCOMPARE(win.dates->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(win.dates->maximumDate(), QDate(9999, 12, 31));
        QCOMPARE(win.list->headerItem()->text(0), QStringLiteral("Sl. NO"));
        QCOMPARE(win.list->headerItem()->text(1), QStringLiteral("Holiday"));
        // Listed by date, not in the order they were entered.
        QCOMPARE(win.rows(), QStringList({"1 1/1/26", "2 12/25/26"}));
        QCOMPARE(win.add->toolTip(), QStringLiteral("Add a Holiday"));
        QCOMPARE(win.remove->toolTip(), QStringLiteral("Delete a Holiday"));
    }

    void addingTheSameDayTwiceKeepsOneRow()
    {
        TestEnv env;
        Window win(env);
        win.addDay(QDate(2026, 1, 13));
        // Adding a day not yet stored raises no prompt at all.
        QVERIFY(env.prompter.prompts.isEmpty());
        win.addDay(QDate(2026, 1, 13));
        // The second add of the same day shows exactly one Information prompt. The table still
        // holds a single row, stored as the ISO text 2026-01-13.
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Information);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("Tervox"));
        QCOMPARE(env.prompter.lastText(), QStringLiteral("Already a holiday"));
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 1);
        QCOMPARE(env.scalar("SELECT fmc_qv_holiday FROM tmcqv_holidays").toString(),
                 QStringLiteral("2026-01-13"));
        QCOMPARE(win.rows(), QStringList{"1 1/13/26"});
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("No keeps the holiday") << false << QStringList{"1 1/1/26", "2 1/13/26", "3 12/25/26"};
        QTest::newRow("Yes deletes it and the list is numbered afresh") << true << QStringList{"1 1/13/26", "2 12/25/26"};
        // clang-format on
    }
    void deleting()
    {
        QFETCH(bool, confirm);
        QFETCH(QStringList, rows);
        TestEnv env;
        Window win(env);
        for (const QDate& d : {QDate(2026, 1, 1), QDate(2026, 1, 13), QDate(2026, 12, 25)})
            win.addDay(d);
        // Remove acts on the selected row; the last test shows that with no selection it does
        // nothing.
        win.list->topLevelItem(0)->setSelected(true);
        // The queued answer decides the Delete prompt that the click below raises.
        env.prompter.answer(confirm);
        QTest::mouseClick(win.remove, Qt::LeftButton);
        QCOMPARE(env.prompter.prompts.size(), 1);
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Delete);
        QCOMPARE(env.prompter.lastText(), QStringLiteral("Delete holiday 1/1/26?"));
        QCOMPARE(win.rows(), rows);
    }

    void deletingAHolidayGoneMeanwhileSaysSo()
    {
        TestEnv env;
        Window win(env);
        win.addDay(QDate(2026, 1, 13));
        win.list->topLevelItem(0)->setSelected(true);
        // The row is removed from the table behind the window's back, so the list still shows it
        // when remove is clicked.
        env.exec("DELETE FROM tmcqv_holidays");
        QTest::mouseClick(win.remove, Qt::LeftButton);
        // The confirmation comes first and the not-found message follows it; afterwards the list
        // is empty.
        QCOMPARE(env.prompter.texts(),
                 QStringList({"Delete holiday 1/13/26?", "Non-existent Holiday!!"}));
        QCOMPARE(win.rows(), QStringList());
    }

    void deletingADayLeavesTheSameDayOfAnotherCentury()
    {
        // With two-digit years both days read 12/25/26.
        TestEnv env;
        env.exec(
            "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-12-25'), ('1926-12-25')");
        Window win(env);
        // Sorting goes by the full date, so 1926 is row 0 and 2026 is row 1. Selecting row 1 picks
        // the 2026 day even though both rows read the same.
        QCOMPARE(win.rows(), QStringList({"1 12/25/26", "2 12/25/26"}));
        win.list->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(win.remove, Qt::LeftButton);
        // Only 1926 remains, so the window deletes by the stored date, not by the text it shows.
        QCOMPARE(env.scalar("SELECT fmc_qv_holiday FROM tmcqv_holidays").toString(),
                 QStringLiteral("1926-12-25"));
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 1);
    }

    void aHolidayStoredInAnotherWindowAppearsInTheList()
    {
        TestEnv env;
        // Both windows come from one environment and so share one database.
        Window mine(env);
        Window other(env);
        other.addDay(QDate(2027, 3, 31));
        // A server's news comes a moment later.
        QTRY_COMPARE(mine.rows(), QStringList{QStringLiteral("1 3/31/27")});
        other.list->topLevelItem(0)->setSelected(true);
        env.prompter.answer(true);
        QTest::mouseClick(other.remove, Qt::LeftButton);
        QTRY_COMPARE(mine.rows(), QStringList());
    }

    void deletingWithNothingSelectedDoesNothing()
    {
        TestEnv env;
        Window win(env);
        // The first click comes on an empty list, the second after an add but with no row
        // selected; neither raises a prompt or deletes anything.
        QTest::mouseClick(win.remove, Qt::LeftButton);
        win.addDay(QDate(2026, 1, 13));
        QTest::mouseClick(win.remove, Qt::LeftButton);
        QVERIFY(env.prompter.prompts.isEmpty());
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_holidays").toInt(), 1);
    }
};

QTEST_MAIN(TestHolidaysWindow)
#include "test_holidays_window.moc"

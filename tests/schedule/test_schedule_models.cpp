// The schedule's lists without a window: phase plan, detailed schedule and
// holiday calendar rows in, the texts each list shows out.

#include "common/serial_date.h"
#include "schedule/detail_table_model.h"
#include "schedule/holiday_table_model.h"
#include "schedule/phase_table_model.h"
#include "support/model_texts.h"

#include <QtTest>

using namespace tervox;
using tervox::test::headingsOf;
using tervox::test::rowTexts;

namespace {

// Turns a calendar date into the serial day number the models hold; under the US English locale,
// day(2026, 1, 5) shows as "1/5/26".
SerialDay day(int y, int m, int d)
{
    return serialOf(QDate(y, m, d));
}

} // namespace

class TestScheduleModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every expected text assumes US English: M/D/YY short dates and 12-hour times with AM/PM.
    // Without this the outcome would follow the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each row reads the headings from a model holding no rows, so the headings are checked apart
    // from any data.
    void headings_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("the phase list")
            << headingsOf(PhaseTableModel())
            << QStringList{"Sl. NO", "Phase", "Effort in PD", "Duration in Days", "Start Date", "End Date"};
        QTest::newRow("the detailed schedule")
            << headingsOf(DetailTableModel())
            << QStringList{"Sl. NO", "Activity", "Duration", "Start Date", "End Date", "Predecessor", "Resources"};
        QTest::newRow("the holiday calendar")
            << headingsOf(HolidayTableModel()) << QStringList{"Sl. NO", "Holiday", "Description", "Note"};
        // clang-format on
    }
    void headings()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, expected);
        QCOMPARE(shown, expected);
    }

    void phases_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        // clang-format off
        QTest::newRow("the first phase is numbered 1, whole figures without decimals")
            << 0 << QStringList{"1", "Kick-off", "3", "3", "1/5/26", "1/7/26"};
        // A fraction of a day past a serial shows as a time: day(2026, 1, 9) + 0.25 is 6:00:00 AM,
        // while a whole serial shows the date alone.
        QTest::newRow("fractions in general form, a date with a time of day shows it")
            << 1 << QStringList{"2", "Requirements", "2.5", "1.25", "1/8/26", "1/9/26 6:00:00 AM"};
        // The last phase is never filled in, so every field keeps its zero. Serial day 0 shows as
        // 12/30/99, and the number column still counts the row's place.
        QTest::newRow("a phase left at zero shows zeros and the serial's first day")
            << kPhaseCount - 1 << QStringList{QString::number(kPhaseCount), "", "0", "0", "12/30/99", "12/30/99"};
        // clang-format on
    }
    void phases()
    {
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        // The braces value-initialise the plan, so phases not assigned below hold an empty name
        // and zero figures, which the last data row checks.
        PhasePlan plan{};
        plan[0] = {"Kick-off", 3, 3, day(2026, 1, 5), day(2026, 1, 7)};
        plan[1] = {"Requirements", 2.5f, 1.25f, day(2026, 1, 8), day(2026, 1, 9) + 0.25};
        PhaseTableModel model;
        model.setPlan(plan);
        // The row count is kPhaseCount even though only two phases were filled in.
        QCOMPARE(model.rowCount(), kPhaseCount);
        QCOMPARE(rowTexts(model, row), texts);
    }

    void details_data()
    {
        QTest::addColumn<DetailRow>("detail");
        QTest::addColumn<QStringList>("texts");
        // clang-format off
        QTest::newRow("an activity shows the number it carries, not its place")
            << DetailRow{29, "System design", 4, day(2026, 2, 2), day(2026, 2, 5), "28", "Programmers -4"}
            << QStringList{"29", "System design", "4", "2/2/26", "2/5/26", "28", "Programmers -4"};
        // Half a day added to the serial gives noon, 12:00:00 PM. The predecessor text is shown
        // exactly as stored, comma and all.
        QTest::newRow("the closing row names both chains it waits for")
            << DetailRow{54, "Close", 0.5f, day(2026, 3, 2), day(2026, 3, 2) + 0.5, "50, 53", ""}
            << QStringList{"54", "Close", "0.5", "3/2/26", "3/2/26 12:00:00 PM", "50, 53", ""};
        // clang-format on
    }
    void details()
    {
        QFETCH(DetailRow, detail);
        QFETCH(QStringList, texts);
        DetailTableModel model;
        model.setRows({detail});
        QCOMPARE(rowTexts(model, 0), texts);
    }

    void holidays_data()
    {
        QTest::addColumn<StoredHoliday>("holiday");
        QTest::addColumn<QStringList>("texts");
        // clang-format off
        QTest::newRow("a holiday shows its date in short form")
            << StoredHoliday{12, QDate(2026, 12, 25), "Christmas"} << QStringList{"2", "12/25/26", "Christmas", ""};
        // An invalid QDate gives an empty date cell.
        QTest::newRow("a stored text that is no date shows blank")
            << StoredHoliday{13, QDate(), "Bad row"} << QStringList{"2", "", "Bad row", ""};
        // 26 December 2026 is a Saturday, so the fourth column explains that it still counts as a
        // day off.
        QTest::newRow("a holiday on a Saturday says why the plan still moves")
            << StoredHoliday{14, QDate(2026, 12, 26), "Boxing Day"} << QStringList{"2", "12/26/26", "Boxing Day", "falls on a Saturday: counted as an extra day off"};
        QTest::newRow("a holiday on a Sunday likewise")
            << StoredHoliday{15, QDate(2027, 12, 26), "Boxing Day"} << QStringList{"2", "12/26/27", "Boxing Day", "falls on a Sunday: counted as an extra day off"};
        // 24 December 2027 is a Friday, a working day, so the note column stays empty.
        QTest::newRow("a Friday holiday has no note")
            << StoredHoliday{16, QDate(2027, 12, 24), "Christmas Eve"} << QStringList{"2", "12/24/27", "Christmas Eve", ""};
        // clang-format on
    }
    void holidays()
    {
        QFETCH(StoredHoliday, holiday);
        QFETCH(QStringList, texts);
        HolidayTableModel model;
        // New Year goes first so the row under test sits at index 1. Its number column reads "2",
        // its place, although the stored holidays carry 12 to 16.
        model.setRows({StoredHoliday{1, QDate(2026, 1, 1), "New Year"}, holiday});
        QCOMPARE(rowTexts(model, 1), texts);
        // A deletion goes by the date itself, not by its shown text.
        QCOMPARE(model.data(model.index(1, 1), Qt::UserRole).toDate(), holiday.date);
    }
};

// The models need no widgets, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestScheduleModels)
#include "test_schedule_models.moc"

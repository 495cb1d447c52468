// Holidays from a calendar file into the holiday table: dates already held
// are kept once, descriptions are stored as data, and a file with a refused
// date stores nothing.

#include "interchange/holiday_import.h"
#include "interchange/plan_source.h"
#include "schedule/schedule_store.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;
using tervox::test::TestEnv;

namespace {

// Wraps the given VEVENT texts in a calendar and encodes it as UTF-8.
QByteArray calendar(const QStringList& events)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    for (const QString& e : events)
        text += e;
    return (text + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
}

QString allDay(const QString& start, const QString& end, const QString& summary)
{
    // DTEND is exclusive, so start 20261224 with end 20261227 covers the 24th, 25th and 26th.
    return QStringLiteral("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n"
                          "SUMMARY:%3\r\nEND:VEVENT\r\n")
        .arg(start, end, summary);
}

QStringList stored(TestEnv& env)
{
    QStringList out;
    // Each holiday as "date description", in the order listHolidays returns them.
    for (const StoredHoliday& h : test::must(listHolidays(env.db())))
        out << h.date.toString(Qt::ISODate) + u' ' + h.description;
    return out;
}

// Only dates in 2026 are read from a calendar.
const ics::YearRange k2026{2026, 2026};

} // namespace

class TestHolidayImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatesAreAddedAndHeldDatesKeptOnce()
    {
        TestEnv env;
        // Stored with no description, so it is later kept once and keeps that empty description.
        QCOMPARE(test::must(addHoliday(env.db(), QDate(2026, 12, 25))), true);

        HolidayImport import = holidaysOf(ics::readCalendar(
            calendar({allDay("20261224", "20261227", "Christmas\\, <b>\"break\"</b>"),
                      allDay("20260101", "20260102", "New\\nYear\\;  day")}),
            k2026));
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        QVERIFY(markHeldHolidays(env.db(), &import));
        QCOMPARE(import.rows.size(), 4);
        QCOMPARE(import.newDates(), 3);
        // Rows are in date order: 1 January, then 24, 25 and 26 December, so index 2 is the held
        // date even though Christmas comes first in the file.
        QVERIFY(import.rows[2].held); // 25 December

        const Result<int> added = storeHolidays(env.db(), import);
        QVERIFY2(added, qPrintable(added.error()));
        QCOMPARE(*added, 3);
        // 25 December keeps its empty description rather than taking "Christmas".
        QCOMPARE(stored(env),
                 (QStringList{"2026-01-01 New Year; day", "2026-12-24 Christmas, <b>\"break\"</b>",
                              "2026-12-25 ", "2026-12-26 Christmas, <b>\"break\"</b>"}));

        // The same file again adds nothing.
        const Result<int> again = storeHolidays(env.db(), import);
        QVERIFY(again);
        // Every date is now held, so nothing is added and the table still has four rows.
        QCOMPARE(*again, 0);
        QCOMPARE(stored(env).size(), 4);
    }

    void aRefusedDateStoresNothing()
    {
        TestEnv env;
        // 101 characters, one more than the 100 allowed.
        const QString longSummary(101, QLatin1Char('x'));
        const HolidayImport import =
            holidaysOf(ics::readCalendar(calendar({allDay("20260501", "20260502", "Labour day"),
                                                   allDay("20260601", "20260602", longSummary)}),
                                         k2026));
        QCOMPARE(import.refused(), 1);
        QCOMPARE(import.refusals(),
                 QStringLiteral("Line 8: The event's summary is longer than 100 characters."));
        // The valid Labour day row is not stored either, because one refused date stores nothing.
        QVERIFY(!storeHolidays(env.db(), import));
        QCOMPARE(stored(env), QStringList{});
    }

    void controlCharactersAreNotStored()
    {
        TestEnv env;
        const HolidayImport import = holidaysOf(ics::readCalendar(
            calendar({allDay("20260501", "20260502", QStringLiteral("Bell\x07 day\ttoo"))}),
            k2026));
        QVERIFY(storeHolidays(env.db(), import));
        QCOMPARE(stored(env), QStringList{"2026-05-01 Bell day too"});
    }

    void exportGivesEveryStoredHoliday()
    {
        TestEnv env;
        QVERIFY(addHolidays(env.db(), {{QDate(2026, 1, 1), "New Year"}, {QDate(2026, 5, 1), ""}}));
        const QList<ics::HolidayEntry> entries = test::must(planHolidays(env.db()));
        const ics::CalendarRead back = ics::readCalendar(
            ics::writeCalendar(entries, QDateTime(QDate(2026, 1, 2), QTime(8, 0), Qt::UTC)), k2026);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.dates.size(), 2);
        QCOMPARE(back.dates[0].description, QStringLiteral("New Year"));
        // A holiday stored without a description is written as "Holiday".
        QCOMPARE(back.dates[1].description, QStringLiteral("Holiday"));
    }
};

QTEST_GUILESS_MAIN(TestHolidayImport)
#include "test_holiday_import.moc"

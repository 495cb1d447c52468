// Serial days and weekday numbering of the schedule.

#include "common/serial_date.h"

#include <QtTest>

using namespace tervox;

class TestSerialDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests; a fixed English US locale makes the short date text come out as
    // month/day/two-digit year whatever the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void serials_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("serial");
        QTest::addColumn<int>("weekday");
        // Serial 0 is the epoch day; weekdays run from 1 for Sunday to 7 for Saturday, so the
        // epoch gets 7.
        QTest::newRow("the epoch is a Saturday") << QDate(1899, 12, 30) << 0.0 << 7;
        // 46024 whole days after the epoch; Friday is weekday 6.
        QTest::newRow("Friday 2 January 2026") << QDate(2026, 1, 2) << 46024.0 << 6;
        QTest::newRow("Sunday 4 January 2026") << QDate(2026, 1, 4) << 46026.0 << 1;
        QTest::newRow("Monday 5 January 2026") << QDate(2026, 1, 5) << 46027.0 << 2;
    }
    // Each row is checked both ways, date to serial and serial back to date, plus the weekday of
    // the serial.
    void serials()
    {
        QFETCH(QDate, date);
        QFETCH(double, serial);
        QFETCH(int, weekday);
        QCOMPARE(serialOf(date), serial);
        QCOMPARE(dateOf(serial), date);
        QCOMPARE(weekdayOf(serial), weekday);
    }

    void timeOfDay()
    {
        // Adding 0.5 to a whole serial adds half a day, which is noon.
        const SerialDay noon = serialOf(QDate(2026, 1, 15)) + 0.5;
        QVERIFY(hasTimeOfDay(noon));
        // The fraction is dropped when only the date is asked for.
        QCOMPARE(dateOf(noon), QDate(2026, 1, 15));
        QCOMPARE(dateTimeOf(noon), QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
        // With a time of day the ISO text includes it; for a whole serial, as in the next check,
        // it gives only the date.
        QCOMPARE(isoText(noon), QStringLiteral("2026-01-15T12:00:00"));
        QCOMPARE(isoText(serialOf(QDate(2026, 1, 15))), QStringLiteral("2026-01-15"));
        QCOMPARE(shortDateText(serialOf(QDate(2026, 1, 15))), QStringLiteral("1/15/26"));
        QVERIFY(!hasTimeOfDay(serialOf(QDate(2026, 1, 15))));
    }
};

QTEST_GUILESS_MAIN(TestSerialDate)
#include "test_serial_date.moc"

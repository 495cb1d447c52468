// Holiday calendars in iCalendar form: what an .ics file gives as holidays
// over the chosen years, what is refused (with its line), and the file the
// holiday calendar is exported as.

#include "interchange/ics_reader.h"
#include "interchange/ics_writer.h"

#include <QtTest>
#include <limits>

using namespace tervox;
using namespace tervox::ics;

namespace {

// A calendar whose body starts on line 3.
QByteArray calendar(const QStringList& body)
{
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0")};
    lines << body << QStringLiteral("END:VCALENDAR");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// One all-day event from `start` with the given further lines.
QStringList vevent(const QString& start, const QStringList& more = {},
                   const QString& summary = QStringLiteral("Holiday"))
{
    return QStringList{QStringLiteral("BEGIN:VEVENT"),
                       QStringLiteral("DTSTART;VALUE=DATE:") + start,
                       QStringLiteral("SUMMARY:") + summary}
           << more << QStringLiteral("END:VEVENT");
}

// The strings keep the order in which readCalendar lists its dates, so each comparison checks that
// order as well as the dates.
QStringList isoDates(const CalendarRead& r)
{
    QStringList out;
    for (const CalendarDate& d : r.dates)
        out << d.date.toString(Qt::ISODate);
    return out;
}

// Both reads and refuses use this range. The `outside` counts in reads_data are measured against
// it.
const YearRange k2026to2028{2026, 2028};

// `events` events from 1 January of year 1, each lasting as `length` says and
// repeating on every day of every month: a few hundred bytes that once kept
// an import busy for minutes. The first event's rule is on line 6, each
// event takes five lines.
QByteArray hostileCalendar(int events, const QString& length, const QString& end = {})
{
    QStringList body;
    for (int i = 0; i < events; ++i)
        body << vevent("00010101", {length, "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;"
                                            "BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,"
                                            "18,19,20,21,22,23,24,25,26,27,28,29,30,31" +
                                                end});
    return calendar(body);
}

} // namespace

class TestIcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // `dates` lists, in order, the days expected inside 2026 to 2028. `outside` is the number of
    // days the reader counts but does not list. In these rows only days before 2026 are counted
    // there, and occurrences after 2028 are never counted.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<int>("outside");
        // clang-format off
        QTest::newRow("an all-day event of three days gives three holidays (the end is exclusive)") << calendar(vevent("20261224", {"DTEND;VALUE=DATE:20261227"})) << QStringList{"2026-12-24", "2026-12-25", "2026-12-26"} << 0;
        // With neither DTEND nor DURATION, the event covers only its start day.
        QTest::newRow("an all-day event without an end is one day") << calendar(vevent("20260501")) << QStringList{"2026-05-01"} << 0;
        QTest::newRow("an all-day event with a duration of two days") << calendar(vevent("20260501", {"DURATION:P2D"})) << QStringList{"2026-05-01", "2026-05-02"} << 0;
        // Only the start day counts for a timed event, even though this one ends two days later.
        QTest::newRow("a timed event counts on the day it starts") << calendar({"BEGIN:VEVENT", "DTSTART:20260501T090000Z", "DTEND:20260503T170000Z", "SUMMARY:Offsite", "END:VEVENT"}) << QStringList{"2026-05-01"} << 0;
        // The rule starts on 2020-01-01, so 2020 through 2025 give six New Year's Days before the
        // range, hence 6.
        QTest::newRow("a yearly day of a month over the chosen years only") << calendar(vevent("20200101", {"RRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1"})) << QStringList{"2026-01-01", "2027-01-01", "2028-01-01"} << 6;
        // 4TH means the fourth Thursday of the BYMONTH month. That falls on 26, 25 and 23 November
        // in the three years.
        QTest::newRow("the fourth Thursday of November") << calendar(vevent("20261126", {"RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH"})) << QStringList{"2026-11-26", "2027-11-25", "2028-11-23"} << 0;
        QTest::newRow("the last Monday of May") << calendar(vevent("20260525", {"RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO"})) << QStringList{"2026-05-25", "2027-05-31", "2028-05-29"} << 0;
        // The only occurrence before the range is 2025-10-03, hence 1. Occurrences after 2028 add
        // nothing to `outside`.
        QTest::newRow("a yearly rule without BYMONTH repeats the first date") << calendar(vevent("20251003", {"RRULE:FREQ=YEARLY"})) << QStringList{"2026-10-03", "2027-10-03", "2028-10-03"} << 1;
        // COUNT=3 counts 2025, 2026 and 2027. Only the last two are listed, and 2025 goes to
        // `outside`.
        QTest::newRow("COUNT counts from the first date, also before the chosen years") << calendar(vevent("20250101", {"RRULE:FREQ=YEARLY;COUNT=3"})) << QStringList{"2026-01-01", "2027-01-01"} << 1;
        // UNTIL is inclusive: the occurrence that falls on the UNTIL date itself is kept.
        QTest::newRow("UNTIL ends the rule on its day") << calendar(vevent("20260704", {"RRULE:FREQ=YEARLY;UNTIL=20270704"})) << QStringList{"2026-07-04", "2027-07-04"} << 0;
        QTest::newRow("every second year") << calendar(vevent("20260615", {"RRULE:FREQ=YEARLY;INTERVAL=2"})) << QStringList{"2026-06-15", "2028-06-15"} << 0;
        QTest::newRow("EXDATE leaves an occurrence out") << calendar(vevent("20261231", {"RRULE:FREQ=YEARLY", "EXDATE;VALUE=DATE:20271231"})) << QStringList{"2026-12-31", "2028-12-31"} << 0;
        QTest::newRow("RDATE adds a date") << calendar(vevent("20260105", {"RDATE;VALUE=DATE:20270106,20280107"})) << QStringList{"2026-01-05", "2027-01-06", "2028-01-07"} << 0;
        // Only 2024 and 2028 have a 29 February. The years between give nothing at all, not a
        // fallback date, and 2024 is the single day outside.
        QTest::newRow("29 February recurs only in leap years") << calendar(vevent("20240229", {"RRULE:FREQ=YEARLY"})) << QStringList{"2028-02-29"} << 1;
        // The exclusive DTEND makes each occurrence two days long (24 and 25 December). COUNT=2
        // limits it to 2026 and 2027.
        QTest::newRow("a recurring multi-day event gives every day of every occurrence") << calendar(vevent("20261224", {"DTEND;VALUE=DATE:20261226", "RRULE:FREQ=YEARLY;COUNT=2"})) << QStringList{"2026-12-24", "2026-12-25", "2027-12-24", "2027-12-25"} << 0;
        // The events are matched by UID. The RECURRENCE-ID date is removed and the moved event's
        // own date takes its place.
        QTest::newRow("a moved occurrence replaces the one it moves") << calendar(QStringList{} << vevent("20260101", {"UID:ny", "RRULE:FREQ=YEARLY"}) << vevent("20270102", {"UID:ny", "RECURRENCE-ID;VALUE=DATE:20270101"})) << QStringList{"2026-01-01", "2027-01-02", "2028-01-01"} << 0;
        QTest::newRow("a cancelled event gives nothing") << calendar(vevent("20260101", {"STATUS:CANCELLED"})) << QStringList{} << 0;
        // The VTODO's DTSTART is ignored, and the VALARM nested in the event adds nothing of its
        // own.
        QTest::newRow("alarms and other components are not holidays") << calendar(QStringList{"BEGIN:VTODO", "DTSTART;VALUE=DATE:20260301", "END:VTODO"} << vevent("20260302", {"BEGIN:VALARM", "TRIGGER:-PT15M", "ACTION:DISPLAY", "END:VALARM"})) << QStringList{"2026-03-02"} << 0;
        QTest::newRow("lines with LF only and lower-case names") << QByteArray("begin:vcalendar\nbegin:vevent\ndtstart;value=date:20260808\nend:vevent\nend:vcalendar\n") << QStringList{"2026-08-08"} << 0;
        // clang-format on
    }
    // QVERIFY2 shows r.error if the read fails, so a refused file reports its reason instead of
    // just failing.
    void reads()
    {
        QFETCH(QByteArray, ics);
        QFETCH(QStringList, dates);
        QFETCH(int, outside);
        const CalendarRead r = readCalendar(ics, k2026to2028);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(isoDates(r), dates);
        QCOMPARE(r.outside, outside);
    }

    // Days before the chosen years are counted, not listed, and in 64 bits:
    // nine events of a year each, on every day from year 1 to 1999, leave out
    // more days than a 32-bit count holds.
    void countsDaysOutsideTheYearsWithoutListingThem()
    {
        // Because UNTIL is 1999-12-31, every day from year 1 to 1999 starts a 365-day occurrence.
        // Even the last one ends in 2000, so every day lands outside the range. That is roughly
        // 730 thousand occurrences × 365 days × 9 events, about 2.4 billion.
        const QByteArray ics = hostileCalendar(9, "DURATION:P365D", ";UNTIL=19991231");
        const CalendarRead r = readCalendar(ics, k2026to2028);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.dates.isEmpty());
        // occurrences is a qint64, so 9 * occurrences * 365 is computed in 64 bits. With an int it
        // would overflow before the comparison.
        const qint64 occurrences = QDate(1, 1, 1).daysTo(QDate(2000, 1, 1));
        QCOMPARE(r.outside, 9 * occurrences * 365);
        QVERIFY(r.outside > std::numeric_limits<int>::max());
    }

    // A year-long event on every day, over the chosen years: every day
    // of them comes once, the rest of each occurrence is counted outside.
    void aYearLongEventOnEveryDayGivesEachDayOnce()
    {
        // The occurrence starting on 2025-01-01 ends on 2025-12-31. Each later start reaches into
        // 2026, so each day of 2026 is covered up to 365 times but is listed once.
        const CalendarRead r = readCalendar(hostileCalendar(1, "DURATION:P365D"), {2026, 2026});
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.dates.size(), 365);
        QCOMPARE(r.dates.first().date, QDate(2026, 1, 1));
        QCOMPARE(r.dates.last().date, QDate(2026, 12, 31));
        // Every occurrence from 2025 on has 365 days; those are the days
        // visited or counted.
        const qint64 listed = QDate(2025, 1, 1).daysTo(QDate(2027, 1, 1));
        // Occurrences that start before 2025 cannot reach 2026 and are only counted. The identity
        // below needs every day of every occurrence up to 2026-12-31 to be exactly one of: listed,
        // repeated, or outside. That includes the days that spill into 2027.
        const qint64 earlier = QDate(1, 1, 1).daysTo(QDate(2025, 1, 1));
        QCOMPARE(r.outside + r.repeated + r.dates.size(), (earlier + listed) * 365);
    }

    void descriptions()
    {
        // A summary folded over three lines (one fold inside a UTF-8
        // character's line, one right after an escape) with every escape.
        const QByteArray ics =
            calendar({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20261226",
                      "SUMMARY:St. Stephen\\, Boxing Day \\; Ü", " ber \\\\ all\\nthe", "\t rest",
                      "END:VEVENT", "BEGIN:VEVENT", "DTSTART;VALUE=DATE:20261226", "SUMMARY:Second",
                      "END:VEVENT"});
        const CalendarRead r = readCalendar(ics, k2026to2028);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.dates.size(), 1);
        QCOMPARE(r.dates[0].description,
                 QStringLiteral("St. Stephen, Boxing Day ; Über \\ all\nthe rest"));
        // A date's line is the BEGIN:VEVENT line of its event, not its DTSTART or SUMMARY line.
        QCOMPARE(r.dates[0].line, 3);
        // The second event falls on the same day. It is not listed, only counted in `repeated`,
        // and the first event's description is kept.
        QCOMPARE(r.repeated, 1);
    }

    // `line` is the expected errorLine, and 0 means the error belongs to no single line. `says`
    // only needs to appear somewhere in the error.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        // clang-format off
        QTest::newRow("a file that is not a calendar") << QByteArray("module,use case\nBILLING,Login\n") << 1 << "not an iCalendar file";
        QTest::newRow("an empty file") << QByteArray("\r\n\r\n") << 0 << "The file is empty.";
        QTest::newRow("a file cut off inside an event") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\n") << 2 << "BEGIN:VEVENT is never closed by END:VEVENT";
        QTest::newRow("a daily rule names its line") << calendar(vevent("20260101", {"RRULE:FREQ=DAILY;COUNT=5"})) << 6 << "RRULE:FREQ=DAILY;COUNT=5 cannot be read: FREQ=DAILY is not supported";
        QTest::newRow("a weekday without its place in the month") << calendar(vevent("20260101", {"RRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=MO"})) << 6 << "a weekday needs its place in the month";
        QTest::newRow("a rule part that is not supported") << calendar(vevent("20260101", {"RRULE:FREQ=YEARLY;BYMONTH=1;BYSETPOS=1"})) << 6 << "BYSETPOS is not supported";
        // BYMONTHDAY is refused here even though DTSTART's month could supply the missing month.
        QTest::newRow("a day of the month without the month") << calendar(vevent("20260101", {"RRULE:FREQ=YEARLY;BYMONTHDAY=1"})) << 6 << "only with BYMONTH";
        // An event with no start is reported at its BEGIN:VEVENT line.
        QTest::newRow("an event without a start") << calendar({"BEGIN:VEVENT", "END:VEVENT"}) << 3 << "the event has no DTSTART";
        QTest::newRow("a start that is not a date") << calendar(vevent("2026-01-01")) << 4 << "it is not a date";
        QTest::newRow("an end before the start") << calendar(vevent("20260105", {"DTEND;VALUE=DATE:20260101"})) << 6 << "the end is not after the start";
        QTest::newRow("an END that closes another component") << calendar({"BEGIN:VEVENT", "END:VTODO"}) << 4 << "does not close BEGIN:VEVENT";
        QTest::newRow("a line without a colon") << calendar({"BEGIN:VEVENT", "DTSTART 20260101", "END:VEVENT"}) << 4 << "is not a calendar line";
        // The explicit length of 20 keeps the NUL byte and the bytes after it: 17 bytes of header
        // line plus three. Without it, the literal would stop at the NUL.
        QTest::newRow("binary data") << QByteArray("BEGIN:VCALENDAR\r\n\0\1\2", 20) << 0 << "binary data";
        // The duration is refused on its own line before the rule is expanded, so the year-1
        // recurrence never runs.
        QTest::newRow("an event of 366 days from year 1, on every day of every month") << hostileCalendar(1, "DURATION:P366D") << 6 << "DURATION:P366D cannot be read: the event lasts longer than a year";
        // From 2026-03-01, a year later is 2027-03-01, which is 365 days. An end on 2027-03-02
        // makes 366 days.
        QTest::newRow("an end a year and a day after the start") << calendar(vevent("20260301", {"DTEND;VALUE=DATE:20270302"})) << 6 << "the event lasts longer than a year";
        QTest::newRow("a duration of 53 weeks") << calendar(vevent("20260301", {"DURATION:P53W"})) << 6 << "the event lasts longer than a year";
        // The year from 2027-03-01 includes 29 February 2028 and has 366 days, so 367 days is one
        // too many.
        QTest::newRow("a leap year's 366 days from 1 March") << calendar(vevent("20270301", {"DURATION:P367D"})) << 6 << "the event lasts longer than a year";
        QTest::newRow("three year-long events on every day give too many days") << hostileCalendar(3, "DURATION:P365D") << 15 << "more than 1000000 days over the chosen years";
        // clang-format on
    }
    // A refused file must give no dates at all, not the dates read before the error.
    void refuses()
    {
        QFETCH(QByteArray, ics);
        QFETCH(int, line);
        QFETCH(QString, says);
        const CalendarRead r = readCalendar(ics, k2026to2028);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(says), qPrintable(r.error));
        QCOMPARE(r.errorLine, line);
        QVERIFY(r.dates.isEmpty());
    }

    // These rows mark the limits: years from 1900 to 2200 and at most a hundred of them. 1900 to
    // 2000 is 101 years.
    void years_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("three years") << 2026 << 2028 << true;
        QTest::newRow("a single year") << 2026 << 2026 << true;
        QTest::newRow("the first after the last") << 2028 << 2026 << false;
        QTest::newRow("before 1900") << 1899 << 1950 << false;
        QTest::newRow("after 2200") << 2190 << 2201 << false;
        QTest::newRow("more than a hundred years") << 1900 << 2000 << false;
    }
    void years()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, accepted);
        // checkYears returns an empty string when it accepts the years. readCalendar must agree
        // with it, so a bad range fails the read even for a valid file.
        QCOMPARE(checkYears({from, to}).isEmpty(), accepted);
        QCOMPARE(readCalendar(calendar(vevent("20260101")), {from, to}).ok(), accepted);
    }

    void writes()
    {
        // Half of these 10,000 characters take two bytes in UTF-8. Folding them must keep each
        // physical line within 75 octets without splitting a character.
        const QString long10k = QString(5000, QChar(0x00DC)) + QString(5000, QLatin1Char('x'));
        // The entries are out of date order, and 25 December appears twice. The description with
        // quotes, markup and a backslash has to survive escaping, and the empty description has to
        // come back as "Holiday".
        const QList<HolidayEntry> holidays{
            {QDate(2026, 12, 25), QStringLiteral("Christmas; \"Day\", <b>&amp;</b>\\")},
            {QDate(2026, 1, 1), QString()},
            {QDate(2026, 12, 25), QStringLiteral("second entry of a date")},
            {QDate(2027, 5, 1), long10k},
            {QDate(2027, 5, 2), QStringLiteral("bell\x07 and\nnew line")}};
        const QByteArray ics =
            writeCalendar(holidays, QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC));

        QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
        QVERIFY(!ics.contains('\x07'));
        QStringList uids;
        // The file is split on LF, so each line must still end with CR. size() - 1 leaves that CR
        // out of the 75-octet limit.
        for (const QByteArray& line : ics.split('\n')) {
            if (line.isEmpty()) continue;
            QVERIFY2(line.endsWith('\r'), line.constData());
            QVERIFY2(line.size() - 1 <= 75, line.constData());
            if (line.startsWith("UID:")) uids << QString::fromUtf8(line.trimmed());
        }
        // Five entries give four UIDs, one event per date, and each UID is different.
        QCOMPARE(uids.size(), 4);
        QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), 4);

        const CalendarRead back = readCalendar(ics, {2026, 2027});
        QVERIFY2(back.ok(), qPrintable(back.error));
        // The dates come back in date order, whatever order the entries were given in.
        QCOMPARE(isoDates(back),
                 (QStringList{"2026-01-01", "2026-12-25", "2027-05-01", "2027-05-02"}));
        QCOMPARE(back.dates[0].description, QStringLiteral("Holiday"));
        // Of the two entries for 25 December, the first one's description is the one written.
        QCOMPARE(back.dates[1].description, holidays[0].description);
        QCOMPARE(back.dates[2].description, long10k);
        // The control character is dropped, while the newline is kept through its escape.
        QCOMPARE(back.dates[3].description, QStringLiteral("bell and\nnew line"));
    }

    void uidsStayTheSameOnTheNextExport()
    {
        const QList<HolidayEntry> one{{QDate(2026, 1, 1), QStringLiteral("New Year")}};
        const QByteArray a = writeCalendar(one, QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC));
        const QByteArray b = writeCalendar(one, QDateTime(QDate(2027, 3, 4), QTime(9, 0), Qt::UTC));
        // This takes only the first physical line of the UID, up to the CR, which is enough to
        // compare them.
        auto uid = [](const QByteArray& ics) {
            const qsizetype at = ics.indexOf("UID:");
            return ics.mid(at, ics.indexOf('\r', at) - at);
        };
        // The two exports differ only in their time stamp, so the UID must not depend on it.
        QCOMPARE(uid(a), uid(b));
    }
};

QTEST_GUILESS_MAIN(TestIcs)
#include "test_ics.moc"

// Holiday calendars checked by another program than ours: Python's icalendar
// library reads our export back to the same dates, and calendars it writes
// (recurring and multi-day events) import to the dates its recurrence
// expansion gives.

#include "external_programs.h"
#include "interchange/ics_reader.h"
#include "interchange/ics_writer.h"
#include "support/process_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;
using namespace tervox::ics;
using tervox::test::kPython;
using tervox::test::runProcess;

namespace {

// Each VEVENT gives its UID, its decoded DTSTART and DTEND in ISO form, and its summary. The
// script reads e['dtend'] directly, so every exported event must carry a DTEND.
const char* kReadBack = R"(
import json, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for e in cal.walk('VEVENT'):
    out.append({"uid": str(e['uid']), "start": e.decoded('dtstart').isoformat(),
                "end": e.decoded('dtend').isoformat(), "summary": str(e['summary'])})
print(json.dumps(out))
)";

// Writes a calendar with icalendar and prints the days it holds in 2026-2028,
// the recurrences expanded by dateutil, each day with its event's summary
// (the first event of a day wins).
const char* kWriteAndExpand = R"(
import datetime, json, sys
from datetime import date
from icalendar import Calendar, Event
from dateutil.rrule import rrulestr
cal = Calendar()
cal.add('prodid', '-//test//holidays//EN')
cal.add('version', '2.0')
def ev(uid, summary, start, end=None, rrule=None, exdates=None):
    e = Event()
    e.add('uid', uid)
    e.add('dtstamp', datetime.datetime(2026, 1, 1, tzinfo=datetime.timezone.utc))
    e.add('summary', summary)
    e.add('dtstart', start)
    if end: e.add('dtend', end)
    if rrule: e.add('rrule', rrule)
    if exdates: e.add('exdate', exdates)
    cal.add_component(e)
ev('a', 'New Year; "Day", <b>&amp;</b>', date(2024, 1, 1), rrule={'freq': 'yearly', 'bymonth': 1, 'bymonthday': 1})
ev('b', 'Thanksgiving', date(2026, 11, 26), end=date(2026, 11, 28), rrule={'freq': 'yearly', 'bymonth': 11, 'byday': '4TH'})
ev('c', 'Last Monday of May', date(2026, 5, 25), rrule={'freq': 'yearly', 'bymonth': 5, 'byday': '-1MO', 'until': date(2027, 12, 31)})
ev('d', 'Christmas break', date(2026, 12, 24), end=date(2026, 12, 27), rrule={'freq': 'yearly', 'count': 2})
ev('e', 'Founders day', date(2026, 3, 3), rrule={'freq': 'yearly'}, exdates=[date(2027, 3, 3)])
ev('f', 'Offsite', datetime.datetime(2026, 9, 14, 9, 0), end=datetime.datetime(2026, 9, 15, 17, 0))
ev('g', 'Long ' + '\u00dc' * 120 + ' summary', date(2027, 8, 2), end=date(2027, 8, 5))
ev('h', 'Every other year', date(2026, 6, 1), rrule={'freq': 'yearly', 'interval': 2, 'bymonth': 6, 'bymonthday': [1, -1]})
open(sys.argv[1], 'wb').write(cal.to_ical())

days = {}
for comp in cal.walk('VEVENT'):
    start = comp.decoded('dtstart')
    allday = not isinstance(start, datetime.datetime)
    first = start if allday else start.date()
    span = (comp.decoded('dtend') - start).days if allday and 'dtend' in comp else 1
    if 'rrule' in comp:
        rule = rrulestr(comp['rrule'].to_ical().decode(), dtstart=datetime.datetime.combine(first, datetime.time()))
        starts = []
        for d in rule:
            if d.year > 2028: break
            starts.append(d.date())
    else:
        starts = [first]
    ex = comp.get('exdate')
    for item in (ex if isinstance(ex, list) else [ex] if ex else []):
        for x in item.dts:
            v = x.dt.date() if isinstance(x.dt, datetime.datetime) else x.dt
            starts = [s for s in starts if s != v]
    for s in starts:
        for k in range(span):
            d = s + datetime.timedelta(days=k)
            if 2026 <= d.year <= 2028:
                days.setdefault(d.isoformat(), str(comp['summary']))
print(json.dumps(days))
)";

// The script is run with -c and receives the calendar path as sys.argv[1]. A failed run only logs
// its stderr, and the empty or invalid output then makes the caller's comparisons fail.
QJsonDocument runPython(const char* script, const QString& path)
{
    const auto run = runProcess(kPython, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (run.status != 0) qWarning("%s", qPrintable(run.err));
    return QJsonDocument::fromJson(run.out.toUtf8());
}

} // namespace

class TestIcsPython : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A missing Python or icalendar library fails the test case instead of skipping it, so the
    // check cannot pass silently.
    void initTestCase()
    {
        const QString missing = tervox::test::missingPythonIcalendar();
        if (!missing.isEmpty()) QFAIL(qPrintable(missing));
    }

    // The holidays are already in date order. The test expects Python to list the events in that
    // same order, one per entry.
    void ourExportReadsBackInPython()
    {
        const QString long10k = QString(5000, QChar(0x00DC)) + QString(5000, QLatin1Char('x'));
        const QList<HolidayEntry> holidays{
            {QDate(2026, 1, 1), QStringLiteral("New Year; \"Day\", <b>&amp;</b> \\ back")},
            {QDate(2026, 12, 25), QString()},
            {QDate(2027, 5, 1), long10k},
            {QDate(2027, 5, 2), QStringLiteral("two\nlines")}};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("holidays.ics"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(writeCalendar(holidays, QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC)));
        f.close();

        const QJsonArray events = runPython(kReadBack, path).array();
        QCOMPARE(events.size(), holidays.size());
        QSet<QString> uids;
        for (int i = 0; i < events.size(); ++i) {
            const QJsonObject e = events[i].toObject();
            const QDate day = holidays[i].date;
            QCOMPARE(e[QStringLiteral("start")].toString(), day.toString(Qt::ISODate));
            // Each holiday must come back as a one-day all-day event whose end is the next day,
            // because the end is exclusive.
            QCOMPARE(e[QStringLiteral("end")].toString(), day.addDays(1).toString(Qt::ISODate));
            // An empty description is exported as "Holiday".
            const QString summary = holidays[i].description.isEmpty() ? QStringLiteral("Holiday")
                                                                      : holidays[i].description;
            QCOMPARE(e[QStringLiteral("summary")].toString(), summary);
            uids.insert(e[QStringLiteral("uid")].toString());
        }
        // Each exported event must carry its own UID.
        QCOMPARE(uids.size(), holidays.size());
    }

    void theirCalendarImportsToTheDatesTheyExpand()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("theirs.ics"));
        // Python both writes theirs.ics and returns its own expansion of it: one day maps to one
        // summary, and the first event of a day wins.
        const QJsonObject expected = runPython(kWriteAndExpand, path).object();
        // This guards against an empty or broken Python result, which would otherwise be compared
        // as an empty object.
        QVERIFY(expected.size() > 20);

        const CalendarRead r = readCalendarFile(path, {2026, 2028});
        QVERIFY2(r.ok(), qPrintable(r.error));
        QJsonObject got;
        // readCalendarFile lists each date once, so insert never overwrites a date here. Its
        // choice of the first event must agree with Python's setdefault.
        for (const CalendarDate& d : r.dates)
            got.insert(d.date.toString(Qt::ISODate), d.description);
        // Python counts the timed event 'f' only on its start day and gives 'h' both the first and
        // the last of June. The import must give exactly the same days and summaries.
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestIcsPython)
#include "test_ics_python.moc"

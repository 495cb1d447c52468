// Every reader of outside text given mangled input: the calendar, CSV, the
// use case and history files, numbers and database locations, each fed
// thousands of mutations of well-formed samples and random bytes, with a
// fixed seed so a failure repeats. Nothing may crash or hang, and what each
// reader gives back keeps its promises: a calendar's dates lie in the chosen
// years in order, a number the check takes reads as a finite value, a
// figure is written without an exponent and reads back as itself.

#include "common/csv.h"
#include "common/numbers.h"
#include "evidence/history_import.h"
#include "interchange/ics_reader.h"
#include "interchange/use_case_csv.h"
#include "store/location.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace tervox;

namespace {

// How many mangled inputs each reader gets.
constexpr int kRounds = 4000;

// The samples mutations start from.
const QList<QByteArray> kCalendars = {
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261224\r\nDTEND;VALUE=DATE:"
    "20261227\r\nSUMMARY:Christmas\\, Boxing Day\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20200101\r\nRRULE:FREQ=YEARLY;"
    "BYMONTH=1,5,12;BYMONTHDAY=1,-1;COUNT=40\r\nEXDATE;VALUE=DATE:20270101\r\nEND:VEVENT\r\nBEGIN:"
    "VEVENT\r\nUID:a\r\nRECURRENCE-ID;VALUE=DATE:20280101\r\nDTSTART;VALUE=DATE:20280102\r\nEND:"
    "VEVENT\r\nEND:VCALENDAR\r\n",
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:00010101\r\nDURATION:P365D\r\nRRULE:"
    "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,"
    "15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20261126T090000Z\r\nRRULE:FREQ=YEARLY;BYMONTH=11;"
    "BYDAY=4TH,-1MO;UNTIL=20301231\r\nRDATE;VALUE=DATE:20270105,20280106\r\nEND:VEVENT\r\nEND:"
    "VCALENDAR\r\n",
};
// Use case samples in two layouts: comma-separated with a quoted field holding doubled quotes, and
// semicolon-separated with leading bytes before the header and an empty actor field. Mutating both
// lets each reader meet either delimiter.
const QList<QByteArray> kUseCaseFiles = {
    "module,use case,complexity,simple actors,average actors,complex actors\r\n"
    "Billing,Login,Simple,1,0,0\r\nBilling,\"Invoice \"\"draft\"\"\",Average,0,2,0\r\n",
    "\xEF\xBB\xBFModule;Use Case;Complexity;Simple Actors;Average Actors;Complex Actors\n"
    "A;B;Complex;\xC2\xA0"
    "1;;3\n",
};
// History samples: the first has a value in exponent form and blank trailing fields; the second
// uses semicolons, decimal commas, a quoted name that holds the delimiter, and a figure far larger
// than the others.
const QList<QByteArray> kHistoryFiles = {
    "name,aucp,actual_days,type,completed\nAlpha,10,20,Web,2024-05-01\nBeta,1e3,5,,\n",
    "name;uaw;uucw;tcf;ecf;actual_hours\n\"Gamma; the second\";11;30;1,02;0,995;332,88\n"
    "Huge;40;60;8240000000000000;1;10\n",
};
// Plain, signed, exponent, padded and malformed number texts, plus a 23-digit integer that a
// double cannot hold exactly.
const QList<QByteArray> kNumbers = {"40",
                                    "\xC2\xA0"
                                    "40",
                                    "-0.5",
                                    "1.36E+15",
                                    "  7 ",
                                    "1.2.3",
                                    "+",
                                    ".",
                                    "99999999999999999999999"};
// Server locations in both schemes, one with a socket host and query options and one with a
// bracketed IPv6 host and an explicit port, then a file path and another scheme.
const QList<QByteArray> kLocations = {"postgresql://estimator@db.example/tervox",
                                      "postgresql:///tervox?host=/run/postgresql&sslmode=require",
                                      "postgres://a:b@[::1]:5432/db?application_name=x",
                                      "/tmp/Tervox.mdb", "mysql://x/y"};

// One mutation of `sample`: bytes changed, cut, repeated or added, or
// random bytes alone.
QByteArray mangled(const QByteArray& sample, QRandomGenerator& random)
{
    // Steps act on a copy, and each step works on what the earlier steps left, so damage
    // accumulates.
    QByteArray b = sample;
    // bounded(4) gives 0 to 3, so each call makes one to four steps.
    const int steps = 1 + random.bounded(4);
    for (int i = 0; i < steps; ++i) {
        // On an empty buffer the position is fixed at 0, because bounded needs an upper bound
        // above zero.
        const int at = b.isEmpty() ? 0 : random.bounded(int(b.size()));
        // Cases 0 to 5 and the default (6) are chosen with equal odds, so about one step in seven
        // replaces the input with noise.
        switch (random.bounded(7)) {
        case 0:
            // Index 0 of an empty array does not exist, so this case does nothing on empty input.
            if (!b.isEmpty()) b[at] = char(random.bounded(256));
            break;
        case 1:
            // Keeps only the bytes before `at`. With `at` at 0 the result is empty.
            b.truncate(at);
            break;
        case 2:
            // Repeats up to 63 bytes starting at `at`. mid stops at the end, so fewer bytes are
            // repeated near the tail.
            b.insert(at, b.mid(at, random.bounded(64)));
            break;
        case 3:
            b.insert(at, char(random.bounded(256)));
            break;
        case 4: // a digit changed, or a field cut, where readers count
            if (!b.isEmpty()) b[at] = char('0' + random.bounded(10));
            break;
        case 5:
            // Inserts the decimal text of a random unsigned 64-bit value, up to 20 digits, where a
            // reader expects a short count or field.
            b.insert(at, QByteArray::number(random.generate64()));
            break;
        default: {
            // Noise is 0 to 199 bytes. The loop below writes every byte before the buffer is used.
            QByteArray noise(random.bounded(200), Qt::Uninitialized);
            for (char& c : noise)
                c = char(random.bounded(256));
            // Drops the sample entirely. Any later steps of this call mutate the noise instead.
            b = noise;
        }
        }
    }
    return b;
}

// Each sample is first read unchanged, then kRounds mutations of randomly picked samples follow.
// One generator drives both the pick and the mutation, so a seed always replays the same inputs.
void fuzz(const QList<QByteArray>& samples, quint32 seed,
          const std::function<void(const QByteArray&)>& read)
{
    QRandomGenerator random(seed);
    for (const QByteArray& s : samples)
        read(s);
    for (int round = 0; round < kRounds; ++round)
        read(mangled(samples.at(random.bounded(int(samples.size()))), random));
}

} // namespace

// Each slot passes its own seed, so the inputs of one slot do not change when another slot draws
// more numbers.
class TestParsersRandom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calendars()
    {
        // Dates in 2026 to 2028 may be kept; any date outside those years breaks the promise.
        const ics::YearRange years{2026, 2028};
        bool ok = true;
        // `ok` only ever goes from true to false, so a single bad input fails the slot. The
        // warning percent-encodes the input so it can be replayed.
        fuzz(kCalendars, 1, [&](const QByteArray& bytes) {
            const ics::CalendarRead r = ics::readCalendar(bytes, years);
            // `last` starts invalid, so the first date passes. After that each date must be
            // strictly later, so a duplicate date fails as well.
            QDate last;
            for (const ics::CalendarDate& d : r.dates) {
                ok = ok && d.date.year() >= years.from && d.date.year() <= years.to &&
                     (!last.isValid() || last < d.date);
                last = d.date;
            }
            // The counters must never be negative, and a read that is not ok must return no dates.
            ok = ok && r.outside >= 0 && r.repeated >= 0 && (r.ok() || r.dates.isEmpty());
            if (!ok)
                qWarning("calendar broke its promise: %s", bytes.toPercentEncoding().constData());
        });
        QVERIFY(ok);
    }

    void spreadsheets()
    {
        int read = 0;
        // Both kinds of file go through both readers, so each reader also meets the other reader's
        // layout.
        fuzz(kUseCaseFiles + kHistoryFiles, 2, [&](const QByteArray& bytes) {
            const csv::Table table = csv::parse(bytes);
            const interchange::UseCaseFile useCases = interchange::readUseCases(table);
            const evidence::ParsedHistory history = evidence::parseHistory(table, 8);
            for (const evidence::HistoryRow& h : history.rows)
                QVERIFY(std::isfinite(h.aucp) && std::isfinite(h.days));
            read += int(useCases.rows.size());
        });
        // Fails if no input at all gave a use case row, which would show the readers rejecting
        // everything.
        QVERIFY(read > 0);
    }

    void numbers()
    {
        // This generator (seed 3) serves only the direct round-trip loop below; the fuzz run has
        // its own seed, 4.
        QRandomGenerator random(3);
        fuzz(kNumbers, 4, [&](const QByteArray& bytes) {
            const QString text = QString::fromUtf8(bytes);
            const double value = valueOf(text);
            // Text the check accepts must read as finite, unless it is over 300 characters long; a
            // 400-digit integer, for instance, exceeds the double range.
            if (isNumeric(text))
                QVERIFY2(std::isfinite(value) || text.size() > 300, bytes.constData());
            // Every value is written, NaN and infinities included, but only finite values must
            // avoid an exponent.
            const QString written = textOf(value);
            QVERIFY2((!written.contains(u'E') && !written.contains(u'e')) || !std::isfinite(value),
                     qPrintable(written));
            // Writing, reading and writing again must give the same text, so the written form is
            // stable.
            if (std::isfinite(value)) QCOMPARE(textOf(valueOf(written)), written);
        });
        for (int round = 0; round < kRounds; ++round) {
            // v is a uniform value in [-0.5, 0.5) scaled by 2^k, with k from -1070 to 1019. This
            // spans subnormals up to magnitudes near 2^1018, with both signs.
            const double v = std::ldexp(random.generateDouble() - 0.5, random.bounded(-1070, 1020));
            const QString written = textOf(v);
            // Even a tiny or huge figure, once written, must pass the numeric check.
            QVERIFY2(isNumeric(written), qPrintable(written));
            // The text read back must equal the value rounded to 15 significant digits, so the
            // written form must carry that much precision.
            QCOMPARE(valueOf(written), QString::number(v, 'g', 15).toDouble());
        }
    }

    void locations()
    {
        // Parsing may fail on any input. A server location that does parse must have port -1 or a
        // port from 1 to 65535.
        fuzz(kLocations, 5, [&](const QByteArray& bytes) {
            const Result<DatabaseLocation> l = parseLocation(QString::fromUtf8(bytes));
            if (l && l->onServer()) QVERIFY(l->port == -1 || (l->port >= 1 && l->port <= 65535));
        });
    }
};

// Builds main() around a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestParsersRandom)
#include "test_parsers_random.moc"

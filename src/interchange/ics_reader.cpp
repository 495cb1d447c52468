/*
 * Reads an iCalendar text into holiday dates for a range of years. The text is unfolded into
 * logical lines and each is parsed into a content line. Parser::parse checks the BEGIN/END nesting
 * and collects the properties of each VEVENT that lies directly inside the calendar. Parser::dates
 * then expands every event's occurrences into single days within the years, applying the yearly
 * rule, RDATE, EXDATE and RECURRENCE-ID overrides, and the first event to give a day keeps it.
 * parse must run before dates. Any failure carries a line number and ends the read with no dates.
 */
#include "ics_reader.h"

#include "common/text_input.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tervox::ics {

namespace {

// One unfolded content line: NAME;PARAM=value:value.
struct ContentLine {
    // The number of the line's first physical line, counted from 1; 0 marks a property the event
    // never had.
    int line = 0;
    QString name; // upper case
    // Parameter names are in upper case; the values of one parameter are joined with commas, with
    // their quotes removed.
    QHash<QString, QString> params;
    QString value;
    QString text; // as written, for messages
    bool present() const { return line > 0; }
    QString param(const QString& key) const { return params.value(key); }
};

struct Event {
    int line = 0;
    QString uid;
    QString summary;
    bool cancelled = false;
    // Each single property holds the last one seen in the event; EXDATE and RDATE may repeat, so
    // every one is kept.
    ContentLine start, end, duration, rule, recurrenceId;
    QList<ContentLine> exdates, rdates;
};

struct Failure {
    int line = 0;
    QString message;
};

// A short form of a line for a message: long names and values are cut.
QString shown(const QString& text)
{
    // A line longer than 60 characters shows its first 60 followed by three dots.
    constexpr int kShown = 60;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

// Logical lines: a line that starts with a blank or a tab continues the one
// before it (the blank itself is dropped). Each keeps the number of its first
// physical line.
QList<QPair<int, QString>> unfold(const QString& text)
{
    QList<QPair<int, QString>> lines;
    const QStringList physical = text.split(u'\n');
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QString l = physical[i];
        if (l.endsWith(u'\r')) l.chop(1);
        // The carriage return is removed before the continuation test, so CRLF and LF files unfold
        // alike; a continuation with no line before it starts a line of its own.
        if (!lines.isEmpty() && (l.startsWith(u' ') || l.startsWith(u'\t'))) {
            lines.last().second += l.mid(1);
            continue;
        }
        lines.append({static_cast<int>(i) + 1, l});
    }
    return lines;
}

std::optional<ContentLine> parseContentLine(int number, const QString& text)
{
    // Property names are letters, digits and hyphens; a line that does not start with one is not a
    // content line.
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z0-9-]+"));
    ContentLine cl;
    cl.line = number;
    cl.text = text;
    const QRegularExpressionMatch m = nameRe.match(text);
    if (!m.hasMatch()) return std::nullopt;
    cl.name = m.captured(0).toUpper();
    qsizetype i = m.capturedLength();
    const qsizetype n = text.size();
    // Each ';' begins a parameter NAME=value[,value...]: DTSTART;VALUE=DATE:20250101 gives the
    // name DTSTART, VALUE as DATE and the value 20250101.
    while (i < n && text[i] == u';') {
        const qsizetype eq = text.indexOf(u'=', i);
        // A parameter without '=' makes the whole line unreadable, as does an unclosed quote.
        if (eq < 0) return std::nullopt;
        const QString key = text.mid(i + 1, eq - i - 1).trimmed().toUpper();
        i = eq + 1;
        QStringList values;
        for (;;) {
            // A quoted value may hold ';', ':' and ',' and ends at the next quote.
            if (i < n && text[i] == u'"') {
                const qsizetype close = text.indexOf(u'"', i + 1);
                if (close < 0) return std::nullopt;
                values << text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype start = i;
                // An unquoted value ends at the next ',', ';' or ':', so the first ':' outside
                // quotes ends the parameters.
                while (i < n && text[i] != u',' && text[i] != u';' && text[i] != u':')
                    ++i;
                values << text.mid(start, i - start);
            }
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            break;
        }
        cl.params.insert(key, values.join(u','));
    }
    // The value is everything after that colon, later colons included: DTSTART:20250101T100000 has
    // the value 20250101T100000.
    if (i >= n || text[i] != u':') return std::nullopt;
    cl.value = text.mid(i + 1);
    return cl;
}

bool isDateOnly(const ContentLine& cl)
{
    // A VALUE=DATE parameter in any case, or a value of exactly 8 characters such as 20250101,
    // counts as a date without a time.
    return cl.param(QStringLiteral("VALUE")).compare(QLatin1String("DATE"), Qt::CaseInsensitive) ==
               0 ||
           cl.value.trimmed().size() == 8;
}

// Whole days of a DURATION value of an all-day event: PnW or PnD.
std::optional<int> durationDays(const QString& value)
{
    // Accepts an optional '+', a P, one to four digits and W or D: P2W gives 14 and P3D gives 3.
    // Durations with a time part (PT...) and negative ones do not match.
    static const QRegularExpression re(QStringLiteral("^\\+?P(\\d{1,4})([WD])$"));
    const QRegularExpressionMatch m = re.match(value.trimmed().toUpper());
    if (!m.hasMatch()) return std::nullopt;
    const int n = m.captured(1).toInt();
    return m.captured(2) == QLatin1String("W") ? n * 7 : n;
}

// The dates of a list value (EXDATE, RDATE, RECURRENCE-ID).
std::optional<QList<QDate>> datesOf(const ContentLine& cl)
{
    QList<QDate> dates;
    // One unreadable part makes the whole list unreadable rather than being skipped.
    for (const QString& part : cl.value.split(u',')) {
        const QDate d = dateOfValue(part);
        if (!d.isValid()) return std::nullopt;
        dates << d;
    }
    return dates;
}

Failure unreadable(const ContentLine& cl, const QString& why)
{
    return {cl.line, QStringLiteral("%1 cannot be read: %2.").arg(shown(cl.text), why)};
}

// The start dates of an event's occurrences over the chosen years (and the
// year before them), and how many start earlier.
std::optional<Failure> occurrencesOf(const Event& e, const QDate& first, const YearRange& years,
                                     const QSet<QDate>& overridden, Occurrences* occurrences)
{
    // With a yearly rule, the expansion replaces all of occurrences, its count of earlier starts
    // included. Without one, only the starts are set, to the single DTSTART date.
    QList<QDate>* starts = &occurrences->starts;
    if (e.rule.present()) {
        QString why;
        const std::optional<YearlyRule> rule = parseYearlyRule(e.rule.value, &why);
        if (!rule) return unreadable(e.rule, why);
        *occurrences = expandYearly(*rule, first, years.from, years.to);
    } else {
        *starts = {first};
    }
    // RDATE dates are added as they are, without regard to the years; their days outside the years
    // are counted later, day by day.
    for (const ContentLine& r : e.rdates) {
        if (r.param(QStringLiteral("VALUE"))
                .compare(QLatin1String("PERIOD"), Qt::CaseInsensitive) == 0)
            return unreadable(r, QStringLiteral("periods are not supported"));
        const auto dates = datesOf(r);
        if (!dates) return unreadable(r, QStringLiteral("it is not a list of dates"));
        *starts << *dates;
    }
    // Dates replaced by RECURRENCE-ID events are removed in the same way as EXDATE dates.
    QSet<QDate> excluded = overridden;
    for (const ContentLine& x : e.exdates) {
        const auto dates = datesOf(x);
        if (!dates) return unreadable(x, QStringLiteral("it is not a list of dates"));
        for (const QDate& d : *dates)
            excluded.insert(d);
    }
    // Excluded dates are matched against start dates, so an EXDATE removes a whole occurrence of
    // several days, not single days of it.
    starts->removeIf([&](const QDate& d) { return excluded.contains(d); });
    return std::nullopt;
}

// How many days each occurrence covers: all-day events up to the day before
// their end, timed events only the day they start on. An event may last a
// year at most (its end no later than its start's date a year on): a longer
// one is no holiday, and bounding it bounds the days a rule can give.
std::optional<Failure> daysOf(const Event& e, const QDate& first, int* days)
{
    *days = 1;
    // A timed event keeps one day, whatever its DTEND or DURATION says.
    if (!isDateOnly(e.start)) return std::nullopt;
    // A year here is the number of days to the same date a year on: 365, or 366 when a 29 February
    // lies between.
    const qint64 year = first.daysTo(first.addYears(1));
    if (e.end.present()) {
        const QDate end = dateOfValue(e.end.value);
        if (!end.isValid()) return unreadable(e.end, QStringLiteral("it is not a date"));
        // DTEND of an all-day event is exclusive: a start on day 10 and an end on day 12 give 2
        // days.
        const qint64 span = first.daysTo(end);
        if (span < 1) return unreadable(e.end, QStringLiteral("the end is not after the start"));
        if (span > year)
            return unreadable(e.end, QStringLiteral("the event lasts longer than a year"));
        *days = static_cast<int>(span);
    } else if (e.duration.present()) {
        const auto span = durationDays(e.duration.value);
        if (!span || *span < 1)
            return unreadable(e.duration, QStringLiteral("an all-day event needs a duration of "
                                                         "whole days or weeks (such as P3D)"));
        if (*span > year)
            return unreadable(e.duration, QStringLiteral("the event lasts longer than a year"));
        *days = *span;
    }
    return std::nullopt;
}

class Parser {
public:
    std::optional<Failure> parse(const QString& text)
    {
        const QList<QPair<int, QString>> lines = unfold(text);
        // Each entry pairs a component name with its BEGIN line, for the messages.
        QList<QPair<QString, int>> open; // components begun and not yet ended
        bool sawCalendar = false;
        Event current;
        for (const auto& [number, raw] : lines) {
            if (raw.trimmed().isEmpty()) continue;
            const std::optional<ContentLine> cl = parseContentLine(number, raw);
            // The first line that is not blank must be BEGIN:VCALENDAR.
            if (!sawCalendar && (!cl || cl->name != QLatin1String("BEGIN") ||
                                 cl->value.trimmed().toUpper() != QLatin1String("VCALENDAR")))
                return Failure{number, QStringLiteral("this is not an iCalendar file: it does not "
                                                      "begin with BEGIN:VCALENDAR.")};
            if (!cl)
                return Failure{
                    number,
                    QStringLiteral("\"%1\" is not a calendar line (NAME:value).").arg(shown(raw))};
            const QString component = cl->value.trimmed().toUpper();
            if (cl->name == QLatin1String("BEGIN")) {
                // Only VCALENDAR may open at the top level; after its END, a further
                // BEGIN:VCALENDAR is accepted.
                if (open.isEmpty() && component != QLatin1String("VCALENDAR"))
                    return Failure{
                        number,
                        QStringLiteral("BEGIN:%1 is outside the calendar.").arg(shown(component))};
                sawCalendar = true;
                open.append({component, number});
                // Only a VEVENT directly inside the calendar starts an event; the properties of a
                // component nested in it, such as a VALARM, are not taken into the event.
                if (component == QLatin1String("VEVENT") && open.size() == 2) {
                    current = Event{};
                    current.line = number;
                }
                continue;
            }
            if (cl->name == QLatin1String("END")) {
                // END must name the innermost open component; a mismatch names the BEGIN it should
                // have closed.
                if (open.isEmpty() || open.last().first != component)
                    return Failure{
                        number, open.isEmpty()
                                    ? QStringLiteral("END:%1 closes nothing.").arg(shown(component))
                                    : QStringLiteral("END:%1 does not close BEGIN:%2 "
                                                     "of line %3.")
                                          .arg(shown(component), open.last().first)
                                          .arg(open.last().second)};
                // Events are collected in file order as their END is read.
                if (component == QLatin1String("VEVENT") && open.size() == 2)
                    events_.append(current);
                open.removeLast();
                continue;
            }
            // Any property after the calendar's END is refused.
            if (open.isEmpty())
                return Failure{
                    number,
                    QStringLiteral("\"%1\" follows the end of the calendar.").arg(shown(raw))};
            // Properties of the calendar itself, or of other components, are parsed and checked
            // but not kept.
            if (open.size() == 2 && open.last().first == QLatin1String("VEVENT"))
                take(*cl, current);
        }
        // A file of only blank lines ends here, with no line number.
        if (!sawCalendar) return Failure{0, QStringLiteral("The file is empty.")};
        if (!open.isEmpty())
            return Failure{open.last().second,
                           QStringLiteral("BEGIN:%1 is never closed by END:%1; the file looks cut "
                                          "off.")
                               .arg(open.last().first)};
        return std::nullopt;
    }

    std::optional<Failure> dates(const YearRange& years, CalendarRead* out)
    {
        // An event with a RECURRENCE-ID replaces one occurrence of the event
        // with the same UID.
        QHash<QString, QSet<QDate>> overridden;
        for (const Event& e : events_) {
            if (!e.recurrenceId.present()) continue;
            // A RECURRENCE-ID that does not give exactly one readable date fails the read.
            const auto d = datesOf(e.recurrenceId);
            if (!d || d->size() != 1)
                return unreadable(e.recurrenceId, QStringLiteral("not a date"));
            overridden[e.uid].insert(d->first());
        }
        const QDate firstDay(years.from, 1, 1);
        const QDate lastDay(years.to, 12, 31);
        QMap<QDate, CalendarDate> byDate;
        // Counts the days inside the years over all events, repeats included, so that the work is
        // bounded before the days are visited.
        qint64 daysTaken = 0;
        for (const Event& e : events_) {
            // A cancelled event is checked like any other before it is skipped, so a broken
            // cancelled event still fails the read.
            if (!e.start.present())
                return Failure{e.line, QStringLiteral("the event has no DTSTART.")};
            const QDate first = dateOfValue(e.start.value);
            if (!first.isValid()) return unreadable(e.start, QStringLiteral("it is not a date"));
            int days = 1;
            if (auto f = daysOf(e, first, &days)) return f;
            Occurrences occurrences;
            const QSet<QDate> none;
            // An overriding event is not thinned by the overrides: the series it replaces loses
            // that date, and the override adds its own DTSTART instead.
            const QSet<QDate>& replaced = e.recurrenceId.present() ? none : overridden.value(e.uid);
            if (auto f = occurrencesOf(e, first, years, replaced, &occurrences)) return f;
            if (e.cancelled) continue;
            // Each occurrence that starts before the years counts all its days as outside: 3
            // earlier starts of a 2-day event add 6.
            out->outside += occurrences.earlier * days;
            for (const QDate& s : std::as_const(occurrences.starts)) {
                // Only the days within the chosen years are visited.
                const QDate last = s.addDays(days - 1);
                // An occurrence is clipped to the years: a 5-day event whose last 2 days fall in
                // the first year adds 2 days inside and 3 outside.
                const QDate from = std::max(s, firstDay), to = std::min(last, lastDay);
                const qint64 inside = from <= to ? from.daysTo(to) + 1 : 0;
                out->outside += days - inside;
                daysTaken += inside;
                // The bound is checked before the days are visited, so no more than
                // kMaxCalendarDays days are ever walked.
                if (daysTaken > kMaxCalendarDays)
                    return Failure{e.line,
                                   QStringLiteral("the events give more than %1 days over the "
                                                  "chosen years, far more than a holiday "
                                                  "calendar holds.")
                                       .arg(kMaxCalendarDays)};
                for (QDate d = from; d <= to; d = d.addDays(1)) {
                    // The first event to give a day keeps it with its summary; later ones only
                    // count as repeated.
                    if (byDate.contains(d)) {
                        ++out->repeated;
                        continue;
                    }
                    // The summary is unescaped here: \n and \N become line breaks, and \, becomes
                    // a comma.
                    byDate.insert(d, CalendarDate{d, unescapeText(e.summary), e.line});
                }
            }
        }
        // QMap keeps its keys sorted, so the dates come out in date order.
        out->dates = byDate.values();
        return std::nullopt;
    }

private:
    // A single property given twice is overwritten, so the last DTSTART wins; STATUS is compared
    // after trimming and in upper case.
    static void take(const ContentLine& cl, Event& e)
    {
        const QString& n = cl.name;
        if (n == QLatin1String("UID"))
            e.uid = cl.value;
        else if (n == QLatin1String("SUMMARY"))
            e.summary = cl.value;
        else if (n == QLatin1String("STATUS"))
            e.cancelled = cl.value.trimmed().toUpper() == QLatin1String("CANCELLED");
        else if (n == QLatin1String("DTSTART"))
            e.start = cl;
        else if (n == QLatin1String("DTEND"))
            e.end = cl;
        else if (n == QLatin1String("DURATION"))
            e.duration = cl;
        else if (n == QLatin1String("RRULE"))
            e.rule = cl;
        else if (n == QLatin1String("RECURRENCE-ID"))
            e.recurrenceId = cl;
        else if (n == QLatin1String("EXDATE"))
            e.exdates << cl;
        else if (n == QLatin1String("RDATE"))
            e.rdates << cl;
    }

    QList<Event> events_;
};

CalendarRead failed(int line, const QString& message)
{
    CalendarRead r;
    // errorLine keeps the line apart from the message, in which lineMessage places it.
    r.errorLine = line;
    r.error = lineMessage(line, message);
    return r;
}

CalendarRead readText(const TextInput& in, const YearRange& years)
{
    // A failure to read or decode keeps its own message, without a line number.
    if (!in.ok()) {
        CalendarRead r;
        r.error = in.error;
        return r;
    }
    // The years are checked before parsing, so a bad range fails even for a well-formed file.
    if (const QString bad = checkYears(years); !bad.isEmpty()) return failed(0, bad);
    Parser parser;
    CalendarRead out;
    if (auto f = parser.parse(in.text)) return failed(f->line, f->message);
    if (auto f = parser.dates(years, &out)) return failed(f->line, f->message);
    return out;
}

} // namespace

YearRange defaultYears(const QDate& today)
{
    return {today.year(), today.year() + 2};
}

QString checkYears(const YearRange& years)
{
    // The range must lie within kFirstYear to kLastYear, with the first year not after the last.
    if (years.from < kFirstYear || years.to > kLastYear || years.from > years.to)
        return QStringLiteral("The years must run from %1 to %2, the first not after the last.")
            .arg(kFirstYear)
            .arg(kLastYear);
    // Both ends are counted: a range whose first and last year are the same is one year.
    if (years.to - years.from + 1 > kMaxYears)
        return QStringLiteral("At most %1 years can be imported at once.").arg(kMaxYears);
    return {};
}

QString unescapeText(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        out += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
    }
    return out;
}

CalendarRead readCalendar(const QByteArray& bytes, const YearRange& years)
{
    // Both entry points share the size limit and the reading in readText; only where the text
    // comes from differs.
    return readText(decodeText(bytes, kMaxCalendarBytes), years);
}

CalendarRead readCalendarFile(const QString& path, const YearRange& years)
{
    return readText(readTextFile(path, kMaxCalendarBytes), years);
}

} // namespace tervox::ics

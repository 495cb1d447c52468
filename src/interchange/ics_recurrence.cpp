/*
 * Turns the value of an RRULE line into a YearlyRule, expands that rule into dates, and reads the
 * calendar day of DATE and DATE-TIME values. parseYearlyRule checks each part once and refuses,
 * through refuse, anything it cannot represent, so a rule that reaches expandYearly holds only
 * combinations datesOfYear handles. expandYearly steps from the first date's year by the interval
 * and lists or counts each year's dates. Those dates come from datesOfYear, which resolves month
 * days and weekday positions through weekdayOfMonth and returns them sorted and distinct.
 */
#include "ics_recurrence.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tervox::ics {

namespace {

// Upper bounds for INTERVAL and COUNT; parseYearlyRule refuses larger values rather than clamping
// them.
constexpr int kMaxInterval = 100;
constexpr int kMaxCount = 10000;

// The index in this list plus one is Qt's weekday number, so a BYDAY code maps straight to
// WeekdayPosition::weekday, and WKST is checked against the same codes.
const QStringList kWeekdayCodes = {QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                   QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                   QStringLiteral("SU")};

// Returns nothing so that a parse failure is one statement; error may be null, and then only the
// empty result tells of the failure.
std::optional<YearlyRule> refuse(QString* error, const QString& message)
{
    if (error) *error = message;
    return std::nullopt;
}

// A whole number within [low, high], or nothing.
std::optional<int> wholeIn(const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

// Each comma-separated item must be whole and in range; one bad or empty item, such as the
// trailing one in "1,2,", refuses the whole list. zeroAllowed matters only when low is at most
// zero, as for BYMONTHDAY's -31 to 31.
std::optional<QList<int>> wholeList(const QString& text, int low, int high, bool zeroAllowed)
{
    QList<int> list;
    for (const QString& part : text.split(u',')) {
        const auto v = wholeIn(part, low, high);
        if (!v || (*v == 0 && !zeroAllowed)) return std::nullopt;
        list << *v;
    }
    return list;
}

// The day of the month that is the position-th weekday (from the end when
// negative); invalid when the month has no such day.
QDate weekdayOfMonth(int year, int month, const WeekdayPosition& wp)
{
    const QDate firstDay(year, month, 1);
    const int days = firstDay.daysInMonth();
    int day = 0;
    if (wp.position > 0) {
        // Days from the 1st to the first wanted weekday: June 2024 begins on a Saturday (6), so
        // for Thursday (4) the offset is (4 - 6 + 7) % 7 = 5 and the fourth Thursday is 1 + 5 + 21
        // = 27.
        const int offset = (wp.weekday - firstDay.dayOfWeek() + 7) % 7;
        day = 1 + offset + (wp.position - 1) * 7;
    } else {
        const QDate lastDay(year, month, days);
        // Counted back from the month's last day: 31 May 2024 is a Friday (5), so the last Monday
        // is 31 - (5 - 1 + 7) % 7 = 27.
        const int offset = (lastDay.dayOfWeek() - wp.weekday + 7) % 7;
        day = days - offset - (-wp.position - 1) * 7;
    }
    // A fifth weekday falls past the month's end in most months; the caller skips the invalid
    // date.
    if (day < 1 || day > days) return {};
    return QDate(year, month, day);
}

QList<QDate> datesOfYear(const YearlyRule& rule, const QDate& first, int year)
{
    QList<QDate> dates;
    // Without BYMONTH the rule recurs in the first date's month; parseYearlyRule allows that only
    // when neither BYDAY nor BYMONTHDAY is set.
    const QList<int> months = rule.months.isEmpty() ? QList<int>{first.month()} : rule.months;
    for (int month : months) {
        const int days = QDate(year, month, 1).daysInMonth();
        if (!rule.weekdays.isEmpty()) {
            for (const WeekdayPosition& wp : rule.weekdays)
                if (const QDate d = weekdayOfMonth(year, month, wp); d.isValid()) dates << d;
        } else if (!rule.monthDays.isEmpty()) {
            for (int md : rule.monthDays) {
                // Negative days count from the month's end: -1 in February 2023 gives 28 + (-1) +
                // 1 = 28. Days the month lacks, such as 31 in April, are skipped, not moved.
                const int day = md > 0 ? md : days + md + 1;
                if (day >= 1 && day <= days) dates << QDate(year, month, day);
            }
        } else if (first.day() <= days) {
            // A first date on 29 February recurs only in leap years.
            dates << QDate(year, month, first.day());
        }
    }
    // Overlapping parts such as BYMONTHDAY=31,-1 in a 31-day month, or a repeated month, give the
    // same date twice; expandYearly needs sorted, distinct dates to stop at UNTIL and to count
    // each date once toward COUNT.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

} // namespace

QDate dateOfValue(const QString& value)
{
    // Only the date is kept, but a time, when present, must still be well formed (hours 00-23,
    // seconds up to 60). A matching but impossible date such as 20230231 gives an invalid QDate.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(T([01]\\d|2[0-3])[0-5]\\d([0-5]\\d|60)Z?)?$"));
    const QRegularExpressionMatch m = re.match(value.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

std::optional<YearlyRule> parseYearlyRule(const QString& value, QString* error)
{
    static const QRegularExpression byDayRe(QStringLiteral("^([+-]?\\d{1,2})?([A-Z]{2})$"));
    YearlyRule rule;
    QSet<QString> seen;
    bool yearly = false;
    // Names and values are upper-cased, so freq=yearly is accepted; empty parts from a doubled or
    // trailing semicolon are ignored.
    for (const QString& part : value.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        // eq is -1 when there is no '=' and 0 when the name is empty; both are refused.
        if (eq <= 0) return refuse(error, QStringLiteral("\"%1\" is not a rule part").arg(part));
        const QString name = part.left(eq).trimmed().toUpper();
        const QString v = part.mid(eq + 1).trimmed().toUpper();
        if (seen.contains(name))
            return refuse(error, QStringLiteral("%1 is given twice").arg(name));
        seen.insert(name);
        if (name == QLatin1String("FREQ")) {
            if (v != QLatin1String("YEARLY"))
                return refuse(error, QStringLiteral("FREQ=%1 is not supported; only yearly rules "
                                                    "(FREQ=YEARLY) can be read")
                                         .arg(v));
            yearly = true;
        } else if (name == QLatin1String("INTERVAL")) {
            const auto n = wholeIn(v, 1, kMaxInterval);
            if (!n)
                return refuse(error, QStringLiteral("INTERVAL must be 1 to %1").arg(kMaxInterval));
            rule.interval = *n;
        } else if (name == QLatin1String("COUNT")) {
            rule.count = wholeIn(v, 1, kMaxCount);
            if (!rule.count)
                return refuse(error, QStringLiteral("COUNT must be 1 to %1").arg(kMaxCount));
        } else if (name == QLatin1String("UNTIL")) {
            const QDate until = dateOfValue(v);
            if (!until.isValid())
                return refuse(error, QStringLiteral("UNTIL=%1 is not a date").arg(v));
            rule.until = until;
        } else if (name == QLatin1String("BYMONTH")) {
            const auto months = wholeList(v, 1, 12, false);
            if (!months) return refuse(error, QStringLiteral("BYMONTH must list months 1 to 12"));
            rule.months = *months;
        } else if (name == QLatin1String("BYMONTHDAY")) {
            const auto days = wholeList(v, -31, 31, false);
            if (!days)
                return refuse(error, QStringLiteral("BYMONTHDAY must list days 1 to 31 or -1 "
                                                    "to -31"));
            rule.monthDays = *days;
        } else if (name == QLatin1String("BYDAY")) {
            for (const QString& item : v.split(u',')) {
                const QRegularExpressionMatch m = byDayRe.match(item.trimmed());
                // An item the pattern rejects and an unknown two-letter code both become -1 and
                // are refused with the same message.
                const int weekday = m.hasMatch() ? int(kWeekdayCodes.indexOf(m.captured(2))) : -1;
                if (weekday < 0)
                    return refuse(error, QStringLiteral("BYDAY=%1 is not a weekday").arg(item));
                // A missing number captures an empty string, which converts to 0, so a plain MO is
                // refused just as 0MO is.
                const int position = m.captured(1).toInt();
                if (position == 0 || position < -5 || position > 5)
                    return refuse(error,
                                  QStringLiteral("BYDAY=%1 is not supported; a weekday needs its "
                                                 "place in the month, such as 4TH or -1MO")
                                      .arg(item));
                rule.weekdays << WeekdayPosition{position, weekday + 1};
            }
        } else if (name == QLatin1String("WKST")) {
            // WKST is checked but not stored in the rule.
            if (!kWeekdayCodes.contains(v))
                return refuse(error, QStringLiteral("WKST=%1 is not a weekday").arg(v));
        } else {
            return refuse(error, QStringLiteral("%1 is not supported in a yearly rule").arg(name));
        }
    }
    // These checks need every part, so they run after the loop; their order decides which message
    // a rule with several faults gets.
    if (!yearly) return refuse(error, QStringLiteral("the rule has no FREQ=YEARLY"));
    if (rule.count && rule.until)
        return refuse(error, QStringLiteral("COUNT and UNTIL cannot both end a rule"));
    if ((!rule.weekdays.isEmpty() || !rule.monthDays.isEmpty()) && rule.months.isEmpty())
        return refuse(error, QStringLiteral("BYDAY and BYMONTHDAY are supported only with "
                                            "BYMONTH"));
    if (!rule.weekdays.isEmpty() && !rule.monthDays.isEmpty())
        return refuse(error, QStringLiteral("BYDAY together with BYMONTHDAY is not supported"));
    return rule;
}

Occurrences expandYearly(const YearlyRule& rule, const QDate& first, int fromYear, int lastYear)
{
    Occurrences out;
    qint64 emitted = 0;
    // How many dates a year gives depends only on whether it is a leap year
    // and on the weekday it begins with.
    std::array<int, 14> perKind;
    // perKind caches that count: indexes 0-6 for common years and 7-13 for leap years, by the
    // weekday of 1 January, with -1 meaning not yet computed. The rule and first are fixed for the
    // call, so every year of one kind gives the same count.
    perKind.fill(-1);
    // Years step from the first date's own year, so INTERVAL=2 from 2021 visits 2021, 2023 and
    // 2025, never 2024.
    for (int year = first.year(); year <= lastYear; year += rule.interval) {
        // The first year is listed because dates before first must be dropped, and years from
        // UNTIL's year on because UNTIL can cut a year short; any other year before fromYear - 1
        // is counted whole.
        const bool listed = year >= fromYear - 1 || year == first.year() ||
                            (rule.until && year >= rule.until->year());
        if (!listed) {
            const QDate jan1(year, 1, 1);
            int& n = perKind[(QDate::isLeapYear(year) ? 7 : 0) + jan1.dayOfWeek() - 1];
            if (n < 0) n = int(datesOfYear(rule, first, year).size());
            // With COUNT, the last counted year takes only what remains: COUNT=5 with 3 dates a
            // year takes 3, then 2, and then returns.
            const qint64 taken = rule.count ? std::min<qint64>(n, *rule.count - emitted) : n;
            out.earlier += taken;
            emitted += taken;
            if (rule.count && emitted >= *rule.count) return out;
            continue;
        }
        for (const QDate& d : datesOfYear(rule, first, year)) {
            if (d < first) continue;
            // Dates are sorted and years ascend, so once one date passes UNTIL every later one
            // does too, and returning ends the expansion.
            if (rule.until && d > *rule.until) return out;
            // A listed year before fromYear - 1 (the first year or UNTIL's year) is still only
            // counted.
            if (year < fromYear - 1)
                ++out.earlier;
            else
                out.starts << d;
            if (rule.count && ++emitted >= *rule.count) return out;
        }
    }
    return out;
}

} // namespace tervox::ics

#include "numbers.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace tervox {

namespace {

// The general form without exponent, from std::to_chars, which is several
// times faster than Qt's formatting; that tells when the summary prints
// 100,000 rows. Each gives the digits Qt gives, or nothing.
//
// The shortest digits that read back as the value, when they are no more than
// `digits`: as the value lies within half a unit in the last place of them,
// and so within half a step of `digits` significant digits, they are also the
// value rounded to `digits`.
std::optional<QString> plainShortest(double value, int digits)
{
    char text[400];
    const auto [written, failed] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (failed != std::errc()) return std::nullopt;
    const char* end = written;
    const char* first = text + (text[0] == '-' ? 1 : 0);
    const char* point = std::find(first, end, '.');
    // The place of the first significant digit, and how many there are.
    const char* lead = first;
    while (lead < end && (*lead == '0' || *lead == '.'))
        ++lead;
    const char* last = end;
    while (last > lead && (last[-1] == '0' || last[-1] == '.'))
        --last;
    const long exponent = lead < point ? point - lead - 1 : -(lead - point);
    const long significant = (last - lead) - (lead < point && point < last ? 1 : 0);
    if (exponent < -4 || exponent >= digits || significant > digits) return std::nullopt;
    return QString::fromLatin1(text, end - text);
}

// Rounded to `digits`, except for an exact tie, which Qt rounds up and
// std::to_chars to even; the tie shows as a 5 in the digit after the last.
std::optional<QString> plainRounded(double value, int digits)
{
    char next[40];
    const auto [nextEnd, nextFailed] =
        std::to_chars(next, next + sizeof next, value, std::chars_format::scientific, digits);
    const char* mantissaEnd = std::find(next, nextEnd, 'e');
    if (nextFailed != std::errc() || mantissaEnd == next || *(mantissaEnd - 1) == '5')
        return std::nullopt;
    char shown[40];
    const auto [end, failed] =
        std::to_chars(shown, shown + sizeof shown, value, std::chars_format::general, digits);
    if (failed != std::errc() || std::find(shown, end, 'e') != end) return std::nullopt;
    return QString::fromLatin1(shown, end - shown);
}

// Qt's rounding to `digits` significant digits, written out in full: the
// reader takes no exponent, so a figure of 1E+15 or 1E-05 written as such
// would come back as 1.
QString plainQtRounded(double value, int digits)
{
    const QString text = QString::number(value, 'e', digits - 1); // "-1.36000000000000e+15"
    const qsizetype e = text.indexOf(u'e');
    const bool negative = text.startsWith(u'-');
    QString significant = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    significant.remove(u'.');
    while (significant.size() > 1 && significant.endsWith(u'0'))
        significant.chop(1);
    const int exponent = text.mid(e + 1).toInt();
    QString plain;
    if (exponent < 0) {
        plain = QStringLiteral("0.") + QString(-exponent - 1, u'0') + significant;
    } else if (exponent + 1 >= significant.size()) {
        plain = significant + QString(exponent + 1 - significant.size(), u'0');
    } else {
        plain = significant.left(exponent + 1) + u'.' + significant.mid(exponent + 1);
    }
    return negative ? u'-' + plain : plain;
}

// Drops "-0" so that a negative zero never shows as "-0".
QString generalForm(double value, int digits)
{
    if (value == 0.0 || std::isnan(value)) return QStringLiteral("0");
    if (!std::isfinite(value)) return QString::number(value, 'g', digits);
    if (const auto shown = plainShortest(value, digits)) return *shown;
    if (const auto shown = plainRounded(value, digits)) return *shown;
    return plainQtRounded(value, digits);
}

} // namespace

bool isBlankInNumber(QChar c)
{
    return c.isSpace();
}

double valueOf(const QString& text)
{
    QByteArray number;
    number.reserve(text.size());
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlankInNumber(text.at(i)))
            ++i;
    };
    skipBlanks();
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-') number.append('-');
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isBlankInNumber(c)) continue;
        if (c >= u'0' && c <= u'9') {
            number.append(char(c.unicode()));
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            number.append('.');
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;
    // strtod rounds correctly; the buffer holds only sign, digits and one ".".
    const double value = std::strtod(number.constData(), nullptr);
    return value == 0.0 ? 0.0 : value;
}

QString textOf(double value)
{
    return generalForm(value, 15);
}

QString textOf(float value)
{
    return generalForm(static_cast<double>(value), 7);
}

QString textOf(qint64 value)
{
    return QString::number(value);
}

bool isNumeric(const QString& text)
{
    qsizetype i = 0, end = text.size();
    while (i < end && isBlankInNumber(text.at(i)))
        ++i;
    while (end > i && isBlankInNumber(text.at(end - 1)))
        --end;
    if (i < end && (text.at(i) == u'-' || text.at(i) == u'+')) ++i;
    int digits = 0;
    int points = 0;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

// nearbyint rounds by the current mode; ties go to even only in the nearest
// mode, which is the normal one, so it is set only when something changed it.
static double nearestEven(double value)
{
    const int mode = std::fegetround();
    if (mode == FE_TONEAREST) return std::nearbyint(value);
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(value);
    std::fesetround(mode);
    return whole;
}

double roundHalfEven(double value, int places)
{
    // Powers of ten this small are exact, as std::pow gives them.
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double scale = places >= 0 && places < 7 ? kScales[places] : std::pow(10.0, places);
    const double result = nearestEven(value * scale) / scale;
    return result == 0.0 ? 0.0 : result;
}

qint64 roundWhole(double value)
{
    const double whole = nearestEven(value);
    // Beyond 64 bits (or not a number) the nearest whole number that fits.
    constexpr double kLimit = 9.2e18;
    if (!(whole > -kLimit && whole < kLimit))
        return std::isnan(whole) ? 0
               : whole > 0       ? std::numeric_limits<qint64>::max()
                                 : std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

qint64 wholeOf(const QString& text)
{
    return roundWhole(valueOf(text));
}

QString formatFixed(double value, int decimals)
{
    const double rounded = roundHalfEven(value, decimals);
    QString text = QString::number(rounded, 'f', decimals);
    if (text.startsWith(u'-') && rounded == 0.0) text.remove(0, 1);
    return text;
}

QString formatHashDot00(double value)
{
    QString text = formatFixed(value, 2);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return text;
}

} // namespace tervox

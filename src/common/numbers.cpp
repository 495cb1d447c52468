#include "numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tervox {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Drops "-0" so that a negative zero never shows as "-0".
QString generalForm(double value, int digits)
{
    if (value == 0.0 || std::isnan(value)) return QStringLiteral("0");
    QString text = QString::number(value, 'g', digits);
    text.replace(QStringLiteral("e+"), QStringLiteral("E+"));
    text.replace(QStringLiteral("e-"), QStringLiteral("E-"));
    return text;
}

} // namespace

double valueOf(const QString& text)
{
    QByteArray number;
    number.reserve(text.size());
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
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
        if (isBlank(c)) continue;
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
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) ++i;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

double roundHalfEven(double value, int places)
{
    const double scale = std::pow(10.0, places);
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(value * scale);
    std::fesetround(mode);
    const double result = whole / scale;
    return result == 0.0 ? 0.0 : result;
}

qint64 roundWhole(double value)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(value);
    std::fesetround(mode);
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

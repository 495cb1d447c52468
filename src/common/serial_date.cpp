#include "serial_date.h"

#include <QLocale>
#include <cmath>

namespace tervox {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;

// Seconds of the day in a serial's fraction, rounded to whole seconds so that
// binary fractions (e.g. 1/3 day) give clean clock times.
qint64 secondsOfDay(SerialDay serial)
{
    const double day = std::floor(serial);
    return std::llround((serial - day) * kSecondsPerDay);
}
} // namespace

SerialDay serialOf(const QDate& date)
{
    return static_cast<double>(kEpoch.daysTo(date));
}

SerialDay serialOf(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    const double seconds = t.hour() * 3600 + t.minute() * 60 + t.second() + t.msec() / 1000.0;
    return serialOf(dateTime.date()) + seconds / kSecondsPerDay;
}

QDate dateOf(SerialDay serial)
{
    // Far outside any calendar (an absurd effort laid out) there is no date.
    if (!(std::abs(serial) < 1e9)) return QDate();
    double day = std::floor(serial);
    if (secondsOfDay(serial) >= kSecondsPerDay) day += 1.0;
    return kEpoch.addDays(static_cast<qint64>(day));
}

QDateTime dateTimeOf(SerialDay serial)
{
    if (!(std::abs(serial) < 1e9)) return QDateTime();
    qint64 seconds = secondsOfDay(serial);
    if (seconds >= kSecondsPerDay) seconds = 0;
    return QDateTime(dateOf(serial), QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

bool hasTimeOfDay(SerialDay serial)
{
    const qint64 seconds = secondsOfDay(serial);
    return seconds != 0 && seconds != kSecondsPerDay;
}

int weekdayOf(SerialDay serial)
{
    // Qt numbers Monday 1 .. Sunday 7; the schedule numbers Sunday 1 .. Saturday 7.
    return dateOf(serial).dayOfWeek() % 7 + 1;
}

bool isWeekend(SerialDay serial)
{
    const int d = weekdayOf(serial);
    return d == 1 || d == 7;
}

QString shortDateText(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString shortDateText(SerialDay serial)
{
    if (!hasTimeOfDay(serial)) return shortDateText(dateOf(serial));
    const QDateTime dt = dateTimeOf(serial);
    // The long time format without its zone name: schedule times are local.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QStringLiteral(" t")).remove(u't');
    return shortDateText(dt.date()) + u' ' + QLocale().toString(dt.time(), format.trimmed());
}

QString isoText(SerialDay serial)
{
    if (!hasTimeOfDay(serial)) return dateOf(serial).toString(Qt::ISODate);
    return dateTimeOf(serial).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace tervox

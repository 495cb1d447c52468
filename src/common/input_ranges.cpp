/*
 * Checks numbers and dates against fixed bounds. Each problem function returns an empty string
 * when the value fits, and otherwise a message that starts with the caller's field name.
 */
#include "input_ranges.h"

#include <cmath>

namespace tervox {

QDate firstAllowedDate()
{
    return QDate(1900, 1, 1);
}

QDate lastAllowedDate()
{
    return QDate(9999, 12, 31);
}

bool isAllowedDate(const QDate& date)
{
    return date.isValid() && date >= firstAllowedDate() && date <= lastAllowedDate();
}

QString effortProblem(double days, const QString& what)
{
    if (std::isfinite(days) && days >= 0 && days <= kMaxEffortDays) return {};
    // The message spells out kMaxEffortDays, so it must be changed along with the constant.
    return what + QStringLiteral(" must be from 0 to 1000000 person days");
}

QString countProblem(double count, const QString& what)
{
    // The floor test refuses fractions, so 2.5 fails and 3.0 passes; NaN and infinities fail
    // isfinite first.
    if (std::isfinite(count) && count >= 0 && count <= kMaxCount && std::floor(count) == count)
        return {};
    // The message spells out kMaxCount, so it must be changed along with the constant.
    return what + QStringLiteral(" must be a whole number from 0 to 2147483647");
}

QString dateProblem(const QDate& date, const QString& what)
{
    if (isAllowedDate(date)) return {};
    return what + QStringLiteral(" must be a date from 1900-01-01 to 9999-12-31");
}

} // namespace tervox

#include "units.h"

#include "common/numbers.h"

namespace tervox::evidence {

namespace {
constexpr int kBoxLength = 5;
}

double productivityOf(double hoursPerUcp, double hoursPerDay)
{
    return hoursPerDay / hoursPerUcp;
}

double hoursPerUcpOf(double productivity, double hoursPerDay)
{
    return hoursPerDay / productivity;
}

QString productivityBoxText(double productivity)
{
    for (int places = 3; places > 0; --places) {
        const QString text = textOf(roundHalfEven(productivity, places));
        if (text.size() <= kBoxLength) return text;
    }
    return textOf(roundWhole(productivity));
}

QString hoursPerUcpText(double hoursPerUcp)
{
    return textOf(roundHalfEven(hoursPerUcp, 1));
}

QString bothUnits(double productivity, double hoursPerDay)
{
    return QStringLiteral("%1 AUCP/PD (%2 h/UCP)")
        .arg(productivityBoxText(productivity),
             hoursPerUcpText(hoursPerUcpOf(productivity, hoursPerDay)));
}

QString daysText(double days)
{
    return formatFixed(days, 1);
}

} // namespace tervox::evidence

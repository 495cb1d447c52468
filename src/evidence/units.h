#pragma once
// Productivity units. Tervox keeps productivity in adjusted use case points
// per person day (AUCP/PD); published figures are in staff hours per use case
// point (h/UCP). With H working hours a person day, P = H / (h/UCP).

#include <QString>
#include <optional>

namespace tervox::evidence {

// Hours of a person day when the settings hold none that can be used.
inline constexpr double kDefaultHoursPerDay = 8;

// AUCP/PD for hours per use case point.
double productivityOf(double hoursPerUcp, double hoursPerDay);
// Hours per use case point for an AUCP/PD productivity.
double hoursPerUcpOf(double productivity, double hoursPerDay);

// The text a productivity box takes: rounded half to even to as many
// decimals (at most 3) as fit in its 5 characters ("0.286", "12.35").
QString productivityBoxText(double productivity);
// Hours per use case point to one decimal ("20", "27.9").
QString hoursPerUcpText(double hoursPerUcp);
// Both units, as every suggestion and calibration shows them:
// "0.4 AUCP/PD (20 h/UCP)".
QString bothUnits(double productivity, double hoursPerDay);

// The 95 % interval of the productivity through the origin as the calibration
// window and the evidence report state it; none below 2 projects.
QString interval95Text(std::optional<double> low, std::optional<double> high);

// A person-day figure as the evidence lines show it: one decimal, "14.0".
QString daysText(double days);

} // namespace tervox::evidence

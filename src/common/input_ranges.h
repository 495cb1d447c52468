#pragma once
// The ranges every number and date taken from outside must lie in. Outside
// them a command is refused with a message instead of working out a plan that
// never ends, dates past the calendar or an infinite figure.

#include <QDate>
#include <QString>

namespace tervox {

// Efforts, phase efforts and quantities of person days: 0 to one million.
inline constexpr double kMaxEffortDays = 1'000'000;
// Counts (actors, analysts, programmers): whole numbers within 32 bits.
inline constexpr double kMaxCount = 2'147'483'647;

// The most rows of each kind a database restored or copied in may hold: far
// beyond any real calendar or estimate, and within what every window, report
// and command reads in reasonable time and memory.
inline constexpr qint64 kMaxProjects = 1'000'000;
inline constexpr qint64 kMaxUseCasesPerProject = 100'000;
inline constexpr qint64 kMaxHolidays = 100'000;
inline constexpr qint64 kMaxHistoryRows = 1'000'000;

// 1 January 1900 and 31 December 9999, the first and last days a date may be.
QDate firstAllowedDate();
QDate lastAllowedDate();
bool isAllowedDate(const QDate& date);

// "" when the effort lies within 0 to one million person days, else what is
// wrong, naming the field as `what`.
QString effortProblem(double days, const QString& what);
// "" when the count is a whole number from 0 to 2147483647.
QString countProblem(double count, const QString& what);
// "" when the date lies within 1900-01-01 and 9999-12-31.
QString dateProblem(const QDate& date, const QString& what);

} // namespace tervox

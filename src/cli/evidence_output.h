#pragma once
// What the evidence commands share: the suggestion as JSON and text, a stored
// project's evidence read or refused, and number columns.

#include "cli_command.h"
#include "evidence/project_evidence.h"

#include <QJsonObject>

namespace tervox::cli {

// {"h_per_ucp", "productivity", "count", "warning"}, null where there is none.
QJsonObject suggestionJson(const evidence::Suggestion& suggestion);

// The evidence of the project --project names (`name` gets its name as
// registered, projectName); an unknown name is bad input.
evidence::ProjectEvidence projectEvidence(const Context& ctx, QString* name);

// The sheet's figures, with the productivity suggestion for the environmental
// ratings when one is given: the key "suggestion" in JSON, a last line in text.
void printFigures(const Context& ctx, const ucp::Totals& totals, const ucp::Figures& figures,
                  const std::optional<evidence::Suggestion>& suggestion, double hoursPerDay);
// The hours of a person day from the settings of an existing database, else 8
// (a command that needs no database does not create one for this).
double hoursPerDayOf(const Context& ctx);

// A JSON number, or null.
QJsonValue jsonNumber(const std::optional<double>& value);

// Fixed decimals for the aligned text output.
QString fixed(double value, int decimals);

} // namespace tervox::cli

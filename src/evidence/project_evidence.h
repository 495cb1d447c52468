#pragma once
// The evidence about one stored project, shared by the command line, the
// windows and the report: its figures as the estimation sheet computes them
// from what is stored (nothing is written), the suggestion from its
// environmental ratings, the calibration over the other completed projects,
// its effort range and the sensitivity of its effort to each rating.

#include "calibration.h"
#include "estimation/estimate.h"
#include "ranges.h"
#include "sensitivity.h"
#include "suggestion.h"

#include <QSqlDatabase>

namespace tervox::evidence {

struct ProjectInputs {
    QString id;
    QString name;
    QString type;
    SensitivityInputs sheet; // totals, factor sheets and productivity
    ucp::Figures figures;    // as the sheet shows them on choosing the project
};

// The stored project named `name` (matched exactly, as the sheet lists it);
// none for an unknown name.
Result<std::optional<ProjectInputs>> readProjectInputs(const QSqlDatabase& db, const QString& name);

// The calibration over the completed projects (all types), leaving out the
// project `exceptId` so that a project never narrows its own range; none
// when there is no other completed project.
Result<std::optional<Calibration>> readCalibration(const QSqlDatabase& db, const QString& exceptId);

struct ProjectEvidence {
    ProjectInputs inputs;
    double hoursPerDay = 8;
    Suggestion suggestion;
    std::optional<Calibration> calibration;
    std::optional<Range> range;
    std::optional<Sensitivity> sensitivity;
};

// None for an unknown project name.
Result<std::optional<ProjectEvidence>> readProjectEvidence(const QSqlDatabase& db,
                                                           const QString& name);

// Puts a productivity text into the summary of the project named `name` as
// typing it into the estimation sheet's productivity box and leaving the box
// does: the sheet's check first (its message in `problem`, nothing stored),
// then the stored productivity and the full recount with the project's stored
// ratings and weights.
struct AppliedProductivity {
    bool found = false; // false for an unknown name
    QString problem;    // the sheet's message; nothing was stored
    estimation::Recount recount;
};
Result<AppliedProductivity> applyProductivity(const QSqlDatabase& db, const QString& name,
                                              const QString& productivity);

// The suggestion from the project's stored environmental ratings; none
// (unrated) while it has none stored.
Suggestion suggestionFor(const ProjectInputs& inputs, double hoursPerDay);

// The suggestion line of the estimation sheet: the calibrated productivity
// (regression through the origin) when there is a calibration, beside the
// rule's figure; else the rule's figure or its warning. `apply` gets the
// productivity box text of the first figure on the line, empty when there is
// none to apply.
QString sheetSuggestionLine(const Suggestion& suggestion,
                            const std::optional<Calibration>& calibration, double hoursPerDay,
                            QString* apply);

} // namespace tervox::evidence

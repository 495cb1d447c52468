#pragma once
// The evidence about one stored project, shared by the command line, the
// windows and the report: its figures as the estimation sheet computes them
// from what is stored (nothing is written), the suggestion from its
// environmental ratings, the calibration over the other completed projects,
// its effort range and the sensitivity of its effort to each rating.

#include "calibration.h"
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

// The stored project named `name` (matched exactly, as the sheet lists it).
// `found` is false for an unknown name.
bool readProjectInputs(QSqlDatabase db, const QString& name, bool* found, ProjectInputs* inputs,
                       QString* error);

// The calibration over the completed projects (all types), leaving out the
// project `exceptId` so that a project never narrows its own range; none
// when there is no other completed project.
bool readCalibration(QSqlDatabase db, const QString& exceptId,
                     std::optional<Calibration>* calibration, QString* error);

struct ProjectEvidence {
    ProjectInputs inputs;
    double hoursPerDay = 8;
    Suggestion suggestion;
    std::optional<Calibration> calibration;
    std::optional<Range> range;
    std::optional<Sensitivity> sensitivity;
};

bool readProjectEvidence(QSqlDatabase db, const QString& name, bool* found,
                         ProjectEvidence* evidence, QString* error);

// The suggestion line of the estimation sheet: the calibrated productivity
// (regression through the origin) when there is a calibration, beside the
// rule's figure; else the rule's figure or its warning. `apply` gets the
// productivity box text of the first figure on the line, empty when there is
// none to apply.
QString sheetSuggestionLine(const Suggestion& suggestion,
                            const std::optional<Calibration>& calibration, double hoursPerDay,
                            QString* apply);

} // namespace tervox::evidence

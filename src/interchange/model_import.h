#pragma once
// Use cases from a model into a project's list: the derived counts of every
// use case (use_case_model.h) become rows that the sheet's checks judge, as
// the rows of a spreadsheet are (use_case_import.h), but matched by name: a
// use case already stored is changed, or left when it is the same, and the
// stored use cases the model no longer holds are listed, and deleted only by
// a replace. The actor classes chosen are kept for the next import.

#include "use_case_import.h"
#include "use_case_model.h"

namespace tervox::interchange {

// The verdict of a use case that has no steps to count and no complexity chosen.
inline const QString kChooseComplexity = QStringLiteral(
    "No steps to count the complexity from: choose Simple, Average or Complex for it, or a "
    "default for all such use cases");

struct ModelPreview {
    ModelDerivation derived;
    UseCaseFile file; // one row per derived use case, in the same order
    int added() const;
    int same() const;
    int changed() const;
};

// One row for each derived use case, its module, name, complexity and actor
// counts as the sheet's entry would hold them.
UseCaseFile rowsOf(const ModelDerivation& derived);

// What the preview shows for a row: "New", "Same as stored", "Changed: ..."
// naming what changes, or the reason it is refused.
QString verdictText(const UseCaseRow& row);

// Derives the model's use cases with `choices` and judges every row against
// the project; with `store` and no row refused, stores them with the actor
// classes in one transaction ending in one recount (given back). The
// derivation's error (a generalisation cycle) leaves `preview->file` empty
// and stores nothing.
Result<std::optional<estimation::Recount>> importModel(const QSqlDatabase& db, UseCaseTarget target,
                                                       const UseCaseModel& model,
                                                       const DerivationChoices& choices, bool store,
                                                       ModelPreview* preview);

} // namespace tervox::interchange

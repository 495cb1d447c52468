#pragma once
// Use case diagrams in PlantUML's text form: actors (`actor X`, `actor "Long
// name" as A`, `:Name:`), use cases (`usecase X`, `(X)`, `(Long name) as
// UC1`, `usecase UC1 as "Name` with a description over several lines),
// links with any arrow, colour or direction (`A --> UC`, `UC <-- A`,
// `-[#red]->`, `-up-`), include and extend (`UC1 .> UC2 : <<include>>`), actor
// generalisations (`A <|-- B`) and `package` or `rectangle` blocks, whose
// names become modules. Skin parameters, notes, titles and comments are left
// out; every diagram of the file is read in turn, an element named alike in
// two diagrams being one element.

#include "use_case_model.h"

namespace tervox::interchange {

// Whether the text holds a PlantUML diagram (a line beginning @startuml).
bool looksLikePlantUml(const QString& text);

UseCaseModel readPlantUml(const QString& text);

} // namespace tervox::interchange

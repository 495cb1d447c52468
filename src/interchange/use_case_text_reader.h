#pragma once
// Use case texts, Markdown or plain: one use case under each `#` or `##`
// heading (when both levels hold use cases, the `#` headings are modules and
// the `##` headings their use cases), its actors on "Actors:", "Primary
// actor:" or "Secondary actors:" lines or under such a heading (names apart
// by commas, a stereotype as <<system>>), and its steps counted from the
// "Main success scenario" or "Main flow" and the "Alternative flows" or
// "Extensions" sections. A heading such as "UC-3: Print invoice" names the
// use case "Print invoice".

#include "use_case_model.h"

namespace tervox::interchange {

UseCaseModel readUseCaseText(const QString& text);

} // namespace tervox::interchange

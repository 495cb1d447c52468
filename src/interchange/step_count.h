#pragma once
// The transactions of a use case, counted from its text: the numbered or
// bulleted lines ("1.", "2a.", "3.1", "-", "*") of its main flow and of its
// alternative flows. A text with headings ("Main success scenario",
// "Extensions:", "## Preconditions") counts only the steps under the flow
// headings; a text without any flow heading counts every step outside the
// other headings. The same rules serve a Markdown file, a diagram's use case
// description and a model's comment.

#include <QString>
#include <QStringView>
#include <optional>

namespace tervox::interchange {

// Whether the line is a step: a number ("1.", "2)", "2a.", "2a1.", "3.1") or a
// bullet ("-", "*", "+", "•") followed by text.
bool isStepLine(QStringView line);

// What a heading line names, its Markdown marks, emphasis and closing colon
// left out, in lower case ("main success scenario"); empty when the line is
// not a heading: a Markdown heading, a line of emphasis alone, or a short line
// ending in a colon that is not a step.
QString headingOf(QStringView line);

// Whether a heading names a flow whose steps count.
bool isFlowHeading(const QString& heading);

// The steps of the text; none when it holds no step at all.
std::optional<int> countSteps(QStringView text);

} // namespace tervox::interchange

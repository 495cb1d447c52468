#pragma once
// A text box's length limit said at the box: its tool tip names the maximum,
// and a character it refuses because it is full (typed or pasted) brings a
// note beside it, instead of the text being cut short without a word.

#include <QString>

class QLineEdit;
class QWidget;

namespace tervox {

// The note a box shows when it is full: "At most 50 characters: the rest was
// not taken."
QString fullBoxNote(int maxLength);

// Announces the limit of every box of `window` that the user types into and
// that has one.
void announceLengthLimits(QWidget* window);
void announceLengthLimit(QLineEdit* box);

} // namespace tervox

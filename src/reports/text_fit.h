#pragma once
// Fitting a text into its box on a report page. A text is measured once, at
// its own size; smaller sizes are worked out from those widths, and where the
// text is cut, it is cut at the place the widths give. Laying a text out thus
// takes time in proportion to its length, however long it is.
//
// The font shrinks before a text is broken inside a word or cut: a label
// such as "Environmental Factor" in a narrow box prints smaller as
// "Environmental" over "Factor", never as "Environment" over "al Factor".

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace tervox::report {

// The smallest share of its own size a text is shrunk to; below it a word
// is broken between its characters, and what still does not fit is cut with
// an ellipsis.
inline constexpr double kSmallestShare = 0.7;

struct FittedText {
    QFont font;            // the box's font, or a smaller size of it
    QStringList lines;     // top to bottom; one for a one-line box
    double lineHeight = 0; // from one line's top to the next, in the device's units
    double height() const { return lineHeight * lines.size(); }
};

// One line as wide as `width` at most: the text printed smaller, down to
// kSmallestShare of its size, and what still does not fit ends in "…".
FittedText fitLine(const QString& text, const QFont& font, double width,
                   const QPaintDevice* device);

// Lines as wide as `width` at most and together as high as `height` at most
// (at least one line), broken between words (and at line breaks in the
// text). The font shrinks, down to kSmallestShare of its size, until every
// word fits the width and the lines fit the height; at that size a word
// wider than the box is broken between its characters, and the last line
// that fits ends in "…" when text is left over. Sizes are tried in steps of
// a quarter point, as the one-line fit does.
FittedText fitLines(const QString& text, const QFont& font, double width, double height,
                    const QPaintDevice* device);

} // namespace tervox::report

#pragma once
// Number <-> text conversions shared by every window and by the command line.
// Figures are kept as texts and computed from those texts, so what is shown,
// stored and used next is one value; these functions are the only way a text
// becomes a number or a number a text.

#include <QString>
#include <QtGlobal>

namespace tervox {

// The blanks a number may carry: every Unicode space (blank, tab, line ends,
// vertical tab, form feed, no-break space, the wide spaces of typesetting).
// The check and the reader share them, so a text the check takes is read as
// the number it shows, whatever a copy from a document put around it.
bool isBlankInNumber(QChar c);

// Leading number of a text: blanks anywhere are ignored, an optional sign,
// digits with at most one "."; reading stops at the first other character.
// A text without digits is 0.
double valueOf(const QString& text);

// General form of a double: at most 15 significant digits, no trailing zeros,
// "0" before the "." for values between -1 and 1, and never an exponent
// (1E+15 is written 1000000000000000, 1E-05 0.00001), as the reader takes
// none.
QString textOf(double value);

// The same for a single-precision value, at most 7 significant digits.
QString textOf(float value);

// Digits of a whole number, "-" for negatives.
QString textOf(qint64 value);
inline QString textOf(int value)
{
    return textOf(static_cast<qint64>(value));
}

// The text without blanks at either end (isBlankInNumber) is an optional
// sign, at least one digit and at most one ".".
bool isNumeric(const QString& text);

// Rounds to `places` decimals, an exact half going to the even neighbour:
// the value times 10^places is rounded to a whole number and divided back.
double roundHalfEven(double value, int places);

// Whole number nearest to a value, an exact half going to the even neighbour.
qint64 roundWhole(double value);

// Whole number of a text: its value rounded half to even.
qint64 wholeOf(const QString& text);

// Fixed-format helpers used by lists and reports.
// "#####.00": no leading zero, no thousands separator, two decimals (0 -> ".00").
QString formatHashDot00(double value);
// "0.00" and "0": at least one integer digit, fixed decimals.
QString formatFixed(double value, int decimals);

} // namespace tervox

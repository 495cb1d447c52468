#pragma once
// Names, notes and descriptions that users enter hold no control characters:
// a line break or a tab inside a name breaks every list, report line and
// exported file it goes into (an exported use case list would not import
// again). One rule for every way such a text comes in: the command line, the
// use case files and models.

#include <QString>

namespace tervox {

// Whether the text holds a control character (C0 and C1 codes such as tab,
// line feed and escape) or a Unicode line or paragraph separator. With
// `lineBreaksAllowed` a line feed (and a carriage return before it) passes:
// a postal address keeps its lines.
bool hasControlCharacter(const QString& text, bool lineBreaksAllowed = false);

} // namespace tervox

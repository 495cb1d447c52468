/*
 * Scans a text for control characters and Unicode line or paragraph separators, optionally letting
 * line feeds and CR LF pairs through.
 */
#include "control_characters.h"

namespace tervox {

bool hasControlCharacter(const QString& text, bool lineBreaksAllowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone carriage return still counts as a control character: it passes only when a line
        // feed follows it.
        if (lineBreaksAllowed &&
            (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')))
            continue;
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace tervox

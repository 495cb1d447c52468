/*
 * Splits script text into commands of words in one pass over the characters, tracking the word
 * under way, the command being gathered and the current line. Each unescaped newline ends a
 * command; endWord and endCommand flush what was gathered and drop commands without words. An
 * unclosed quote stops the scan and returns only the error, with no commands.
 */
#include "shell_words.h"

namespace tervox {

SplitScript splitScript(const QString& text)
{
    SplitScript script;
    ScriptLine current;
    QString word;
    bool inWord = false; // a word is under way (an empty quoted word counts)
    int line = 1;
    const auto endWord = [&] {
        if (!inWord) return;
        current.words << word;
        word.clear();
        inWord = false;
    };
    const auto endCommand = [&] {
        endWord();
        if (!current.words.isEmpty()) script.commands << current;
        current = ScriptLine();
    };
    int startLine = 1; // where the open quote began
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            endCommand();
            ++line;
        } else if (c == u' ' || c == u'\t' || (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')) {
            endWord();
        } else if (c == u'#' && !inWord) {
            while (i + 1 < n && text.at(i + 1) != u'\n')
                ++i;
        } else if (c == u'\\') {
            if (i + 1 >= n) break; // a last backslash stands for nothing
            const QChar next = text.at(++i);
            if (next == u'\n') {
                ++line; // the line goes on
            } else if (next == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                ++i;
                ++line;
            } else {
                // A command's line is taken at its first character, so a command continued over
                // joined lines reports where it began.
                if (!inWord && current.words.isEmpty()) current.line = line;
                word += next;
                inWord = true;
            }
        } else if (c == u'\'' || c == u'"') {
            if (!inWord && current.words.isEmpty()) current.line = line;
            inWord = true;
            startLine = line;
            qsizetype j = i + 1;
            for (; j < n && text.at(j) != c; ++j) {
                QChar k = text.at(j);
                // Inside double quotes a backslash escapes only these four characters and a line
                // end; before any other character it stays as text.
                if (c == u'"' && k == u'\\' && j + 1 < n) {
                    const QChar next = text.at(j + 1);
                    if (next == u'\n') { // joins the lines
                        ++j;
                        ++line;
                        continue;
                    }
                    if (next == u'"' || next == u'\\' || next == u'$' || next == u'`') {
                        ++j;
                        k = next;
                    }
                }
                if (k == u'\n') ++line;
                word += k;
            }
            if (j >= n) {
                script.error = QStringLiteral("line %1: the quote %2 is never closed")
                                   .arg(startLine)
                                   .arg(c == u'"' ? QStringLiteral("\"") : QStringLiteral("'"));
                script.commands.clear();
                return script;
            }
            // i now rests on the closing quote, which the loop's increment steps past; text right
            // after it continues the same word.
            i = j;
        } else {
            if (!inWord && current.words.isEmpty()) current.line = line;
            word += c;
            inWord = true;
        }
    }
    endCommand();
    return script;
}

} // namespace tervox

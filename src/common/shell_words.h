#pragma once
// A script of command lines split into words the way a POSIX shell quotes
// them, without running anything: blanks separate words; 'single quotes'
// keep everything; "double quotes" keep everything but \" \\ \$ \` and a
// backslash before a line end; a backslash outside quotes keeps the next
// character, and before a line end joins the lines; a word beginning with #
// starts a comment to the end of the line. There are no variables, no
// globbing and no pipes: $HOME and * are text.

#include <QList>
#include <QString>
#include <QStringList>

namespace tervox {

struct ScriptLine {
    int line = 0; // where the command starts, from 1
    QStringList words;
};

struct SplitScript {
    QList<ScriptLine> commands; // lines without words (blank, comments) left out
    QString error;              // "line N: ..." when a quote is left open
    bool ok() const { return error.isEmpty(); }
};

SplitScript splitScript(const QString& text);

} // namespace tervox

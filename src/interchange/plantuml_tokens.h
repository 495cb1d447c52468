#pragma once
// The pieces of a PlantUML use case diagram's lines: names in their four
// spellings, aliases, stereotypes and colours, and the separators of a
// description, and the lines that hold no statement. The reader
// (plantuml_reader.cpp) puts them together.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tervox::interchange::plantuml {

// One piece of a declaration or link: "quoted", :colons:, (parentheses) or a
// bare word; `open` when a quoted text goes on past the end of the line.
struct Token {
    QString text;
    QChar kind; // '"', ':', '(' or 'w'
    bool open = false;
};

struct Declaration {
    QString name;
    QString alias;
    QStringList stereotypes;
    bool open = false; // a quoted name going on over the next lines
};

// A name as the diagram shows it: "\n" as a blank, blanks simplified.
QString displayName(QString text);
void skipBlanks(QStringView& s);
// The next token of `s`, taken off its front; none when `s` holds no token
// (or an unclosed quote where `allowOpenQuote` is false).
std::optional<Token> takeToken(QStringView& s, bool allowOpenQuote);
// Stereotypes and colours after a declaration; false when something else stands there.
bool takeDecorations(QStringView& s, QStringList* stereotypes);
// `X`, `"Long" as A`, `A as "Long"`, `:Name: as A`, `(Name) as UC1`, with
// stereotypes and colours before or after the alias.
std::optional<Declaration> parseDeclaration(QStringView s);
// A link's two ends, its arrow heads ("<|", "|>", "*", "<", ">" or none) and
// its label in lower case (": <<include>>").
struct LinkParts {
    Token left;
    Token right;
    QString leftHead;
    QString rightHead;
    QString label;
};
// `A --> UC`, `UC <-- A`, `-[#red]->`, `-up-`, `A "1" -- "*" B : label`; none
// when the line is no link.
std::optional<LinkParts> parseLink(QStringView s);
// The separators that part a description's title from its text.
bool isSeparator(const QString& line);

// The lines of a diagram that hold no statement, line by line: comments,
// block comments, notes, titles, legends and skin parameter blocks.
class LineFilter {
public:
    // Whether the line lies inside such a block (even "@enduml" is text there).
    bool insideBlock(const QString& s);
    // Whether the line is blank, a comment, or opens such a block.
    bool leftOut(const QString& s);
    bool inBlockComment() const { return blockComment_; }

private:
    bool blockComment_ = false;
    bool skippingBlock_ = false;
    int skinDepth_ = 0;
};

} // namespace tervox::interchange::plantuml

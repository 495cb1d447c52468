/*
 * Breaks one PlantUML line at a time into tokens and assembles them into declarations and links,
 * while LineFilter tracks which lines carry no statement. takeToken consumes one quoted, colon,
 * parenthesised or bare-word token off the front of a view; parseDeclaration and parseLink call it
 * with takeDecorations or the arrow pattern and reject a line when unexpected text remains.
 * LineFilter keeps its block states between calls, so one instance must see a diagram's lines in
 * order.
 */
#include "plantuml_tokens.h"

#include <QRegularExpression>

namespace tervox::interchange::plantuml {

namespace {

bool isWordChar(QChar c)
{
    // '.', '$' and '@' join a bare word, so a.b stays one token, while a '-' or '<' ends it.
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'@';
}

} // namespace

QString displayName(QString text)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    return text.simplified();
}

void skipBlanks(QStringView& s)
{
    while (!s.isEmpty() && s.front().isSpace())
        s = s.mid(1);
}

std::optional<Token> takeToken(QStringView& s, bool allowOpenQuote)
{
    skipBlanks(s);
    if (s.isEmpty()) return std::nullopt;
    const QChar first = s.front();
    const QChar close = first == u'"'   ? u'"'
                        : first == u':' ? u':'
                        : first == u'(' ? u')'
                                        : QChar();
    if (!close.isNull()) {
        const qsizetype end = s.indexOf(close, 1);
        // Without a closing mark only a double quote may run on, and only when allowed; the open
        // token then takes the rest of the view and empties it.
        if (end < 0) {
            if (first != u'"' || !allowOpenQuote) return std::nullopt;
            Token t{s.mid(1).toString(), first, true};
            s = {};
            return t;
        }
        Token t{s.mid(1, end - 1).toString(), first};
        s = s.mid(end + 1);
        if (first == u'(' && s.startsWith(u'/')) s = s.mid(1); // business use case
        if (first == u':' && s.startsWith(u'/')) s = s.mid(1);
        return t;
    }
    qsizetype n = 0;
    while (n < s.size() && isWordChar(s[n]))
        ++n;
    if (n == 0) return std::nullopt;
    Token t{s.left(n).toString(), u'w'};
    s = s.mid(n);
    return t;
}

bool takeDecorations(QStringView& s, QStringList* stereotypes)
{
    for (;;) {
        skipBlanks(s);
        if (s.startsWith(QStringLiteral("<<"))) {
            const qsizetype end = s.indexOf(QStringLiteral(">>"));
            if (end < 0) return false;
            *stereotypes << s.mid(2, end - 2).toString().simplified();
            s = s.mid(end + 2);
        } else if (s.startsWith(u'#')) {
            qsizetype n = 0;
            while (n < s.size() && !s[n].isSpace())
                ++n;
            s = s.mid(n);
        } else {
            return true;
        }
    }
}

std::optional<Declaration> parseDeclaration(QStringView s)
{
    Declaration d;
    const std::optional<Token> first = takeToken(s, true);
    if (!first) return std::nullopt;
    std::optional<Token> second;
    if (!first->open) {
        if (!takeDecorations(s, &d.stereotypes)) return std::nullopt;
        skipBlanks(s);
        // "as" counts only as a whole word: in X assign it is not an alias, and the leftover text
        // then rejects the line.
        if (s.startsWith(QStringLiteral("as")) && (s.size() == 2 || s[2].isSpace())) {
            s = s.mid(2);
            second = takeToken(s, true);
            if (!second) return std::nullopt;
            if (!second->open && !takeDecorations(s, &d.stereotypes)) return std::nullopt;
        }
        skipBlanks(s);
        if (!s.isEmpty() && !(second && second->open)) return std::nullopt;
    }
    const Token* name = &*first;
    const Token* alias = nullptr;
    if (second) {
        // A bare word before a quoted, colon or parenthesised token is the alias (A as "Long");
        // otherwise the first token is the name ("Long" as A, (Name) as UC1).
        if (first->kind == u'w' && second->kind != u'w') {
            name = &*second;
            alias = &*first;
        } else {
            alias = &*second;
        }
    }
    d.name = name->open ? name->text : displayName(name->text);
    d.open = name->open;
    if (alias) d.alias = alias->text.trimmed();
    return d;
}

bool isSeparator(const QString& line)
{
    // Matches a pair alone, or a pair, any text and the same pair again: "== Title ==" matches,
    // "-- x ==" does not.
    static const QRegularExpression separator(
        QStringLiteral("^\\s*(--|==|\\.\\.|__)(.*\\1)?\\s*$"));
    return separator.match(line).hasMatch();
}

std::optional<LinkParts> parseLink(QStringView s)
{
    // Group 1 is the left head (<, <| or *) and group 3 the right head (>, |> or *); a direction
    // word counts only before a dash, dot or bracket.
    static const QRegularExpression arrow(QStringLiteral(
        "^\\s*(<\\|?|\\*)?([-.]+(?:\\[[^\\]]*\\])?(?:(?:left|right|up|down|le|ri|do|l|r|u|d)"
        "(?=[-.\\[]))?(?:\\[[^\\]]*\\])?[-.]*)(\\|?>|\\*)?"));
    static const QRegularExpression multiplicity(QStringLiteral("^\\s*\"[^\"]*\""));
    QStringView rest = s;
    const std::optional<Token> left = takeToken(rest, false);
    if (!left || left->kind == u'"') return std::nullopt;
    if (const auto m = multiplicity.match(rest); m.hasMatch()) rest = rest.mid(m.capturedEnd());
    const QRegularExpressionMatch a = arrow.match(rest);
    if (!a.hasMatch()) return std::nullopt;
    LinkParts parts{*left, {}, a.captured(1), a.captured(3), {}};
    rest = rest.mid(a.capturedEnd());
    if (const auto m = multiplicity.match(rest); m.hasMatch()) rest = rest.mid(m.capturedEnd());
    const std::optional<Token> right = takeToken(rest, false);
    if (!right || right->kind == u'"') return std::nullopt;
    parts.right = *right;
    skipBlanks(rest);
    // Only a colon may follow the right end, so ": <<Include>>" gives the label "<<include>>".
    if (rest.startsWith(u':'))
        parts.label = rest.mid(1).toString().trimmed().toLower();
    else if (!rest.isEmpty())
        return std::nullopt;
    return parts;
}

// Whether the line lies inside a block comment, a note, title or legend, or
// a skin parameter block: even "@enduml" is text there.
bool LineFilter::insideBlock(const QString& s)
{
    static const QRegularExpression blockEnd(
        QStringLiteral("^end\\s*(?:note|legend|title|header|footer)\\b"));
    if (blockComment_) {
        if (s.contains(QStringLiteral("'/"))) blockComment_ = false;
        return true;
    }
    if (skippingBlock_) {
        if (blockEnd.match(s).hasMatch()) skippingBlock_ = false;
        return true;
    }
    if (skinDepth_ > 0) {
        // The depth follows braces, so nested braces are passed over; the line that brings it back
        // to zero is still inside.
        skinDepth_ += static_cast<int>(s.count(u'{') - s.count(u'}'));
        return true;
    }
    return false;
}

// Whether the line is left out: blank, a comment, or one that opens a block
// comment, a note, title or legend, or a skin parameter block.
bool LineFilter::leftOut(const QString& s)
{
    static const QRegularExpression opensBlock(QStringLiteral(
        "^(?:(?:title|header|footer|legend)(?:\\s+(?:left|right|center|top|bottom))*\\s*$|"
        "note\\b[^:\"]*$)"));
    if (s.isEmpty() || s.startsWith(u'\'')) return true;
    if (s.startsWith(QStringLiteral("/'"))) {
        blockComment_ = !s.mid(2).contains(QStringLiteral("'/"));
        return true;
    }
    if (s.startsWith(QStringLiteral("skinparam")) && s.endsWith(u'{')) {
        skinDepth_ = 1;
        return true;
    }
    // A title, header, footer or legend followed only by position words, or a note with no colon
    // or quote, opens a block; "note left of A : text" does not.
    if (opensBlock.match(s).hasMatch()) {
        skippingBlock_ = true;
        return true;
    }
    return false;
}

} // namespace tervox::interchange::plantuml

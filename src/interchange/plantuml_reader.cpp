/*
 * Reads PlantUML use-case diagram text into a UseCaseModel of actors, use cases, associations and
 * generalisations. read feeds each line to line(), which tracks @startuml and @enduml and hands
 * continued quoted names to pendingLine. line() drops filtered lines and passes the rest to
 * statement. Declarations and link ends both go through actor() and useCase(), which create an
 * element the first time a name appears and return its index after that; names therefore persist
 * across diagrams, while aliases and open blocks reset at each @startuml. The first failure is
 * stored once in model_.error and stops reading; unrecognised lines go to skippedLines.
 */
#include "plantuml_reader.h"

#include "common/text_input.h"
#include "plantuml_tokens.h"

#include <QRegularExpression>

namespace tervox::interchange {

namespace {

using namespace plantuml;

enum class Kind { Actor, UseCase };

// Points at an entry of model_.actors or model_.useCases, chosen by kind; entries are only ever
// appended, so indices stay valid.
struct Ref {
    Kind kind;
    int index;
};

class Reader {
public:
    UseCaseModel read(const QString& text);

private:
    // Only the first error is kept; returning false lets callers end with return fail(...).
    bool fail(int line, const QString& message)
    {
        if (model_.error.isEmpty()) model_.error = lineMessage(line, message);
        return false;
    }
    // Each newly created actor or use case and each link counts once; the first count past
    // kMaxModelElements fails.
    bool counted(int line)
    {
        if (++elements_ <= kMaxModelElements) return true;
        return fail(line, QStringLiteral("the diagram holds more than %1 elements and links, "
                                         "more than can be read.")
                              .arg(kMaxModelElements));
    }
    // Finds the innermost named open block; together blocks have empty names and are passed over
    // in favour of the block around them.
    QString module() const
    {
        for (qsizetype i = containers_.size() - 1; i >= 0; --i)
            if (!containers_[i].name.isEmpty()) return containers_[i].name;
        return {};
    }
    std::optional<Ref> actor(const QString& name, int line);
    std::optional<Ref> useCase(const QString& name, int line);
    bool declare(Kind kind, const Declaration& d, const QString& description, int line);
    std::optional<Ref> endpoint(const Token& t, int line);
    // False when the line is no link.
    bool link(QStringView s, int line, bool* failed);
    bool statement(const QString& s, int line);
    void startDiagram(int line);
    bool pendingLine(const QString& raw);
    void openContainer(const QRegularExpressionMatch& m, int line);
    bool line(const QString& raw, int ln);

    struct Container {
        QString name; // empty for a block that is no module (together { })
        int line = 0;
    };
    struct Pending { // a declaration whose quoted name goes on over lines
        Kind kind;
        Declaration declaration;
        QStringList lines;
        int line = 0;
    };

    UseCaseModel model_;
    QHash<QString, int> actorByName_;
    QHash<QString, int> useCaseByName_;
    // Cleared at each @startuml, while the name tables last for the whole file.
    QHash<QString, Ref> aliases_; // of the current diagram
    QList<Container> containers_;
    std::optional<Pending> pending_;
    qint64 elements_ = 0;
    bool inDiagram_ = false;
    int diagramLine_ = 0;
    int diagrams_ = 0;
    LineFilter filter_;
};

// A name already seen returns its first index without counting; only a new name is counted and
// appended, keyed "a:" plus the name.
std::optional<Ref> Reader::actor(const QString& name, int line)
{
    auto at = actorByName_.constFind(name);
    if (at != actorByName_.cend()) return Ref{Kind::Actor, *at};
    if (!counted(line)) return std::nullopt;
    ModelActor a;
    a.key = QStringLiteral("a:") + name;
    a.name = name;
    a.line = line;
    model_.actors << a;
    const int index = static_cast<int>(model_.actors.size() - 1);
    actorByName_.insert(name, index);
    return Ref{Kind::Actor, index};
}

// Works like actor with "u:" keys; the module is fixed from the blocks open when the name first
// appears.
std::optional<Ref> Reader::useCase(const QString& name, int line)
{
    auto at = useCaseByName_.constFind(name);
    if (at != useCaseByName_.cend()) return Ref{Kind::UseCase, *at};
    if (!counted(line)) return std::nullopt;
    ModelUseCase u;
    u.key = QStringLiteral("u:") + name;
    u.name = name;
    u.module = module();
    u.line = line;
    model_.useCases << u;
    const int index = static_cast<int>(model_.useCases.size() - 1);
    useCaseByName_.insert(name, index);
    return Ref{Kind::UseCase, index};
}

// Re-declaring a name merges its stereotypes without duplicates instead of adding a second
// element.
bool Reader::declare(Kind kind, const Declaration& d, const QString& description, int line)
{
    const std::optional<Ref> ref =
        kind == Kind::Actor ? actor(d.name, line) : useCase(d.name, line);
    if (!ref) return false;
    QStringList& stereotypes = kind == Kind::Actor ? model_.actors[ref->index].stereotypes
                                                   : model_.useCases[ref->index].stereotypes;
    for (const QString& s : d.stereotypes)
        if (!stereotypes.contains(s)) stereotypes << s;
    if (kind == Kind::UseCase) {
        // Declared in a block after a link named it outside: the block is its module.
        ModelUseCase& u = model_.useCases[ref->index];
        if (u.module.isEmpty()) u.module = module();
        // The first non-blank description wins.
        if (!description.trimmed().isEmpty() && u.description.isEmpty())
            u.description = description;
    }
    // A repeated alias is rebound to the latest declaration.
    if (!d.alias.isEmpty()) aliases_.insert(d.alias, *ref);
    return true;
}

// A token of kind '(' takes a use-case alias or a use case, and one of kind ':' takes an actor
// alias or an actor. A bare name tries any alias, then a known actor, then a known use case.
std::optional<Ref> Reader::endpoint(const Token& t, int line)
{
    const QString name = displayName(t.text);
    if (t.kind == u'(') {
        const auto alias = aliases_.constFind(name);
        if (alias != aliases_.cend() && alias->kind == Kind::UseCase) return *alias;
        return useCase(name, line);
    }
    if (t.kind == u':') {
        const auto alias = aliases_.constFind(name);
        if (alias != aliases_.cend() && alias->kind == Kind::Actor) return *alias;
        return actor(name, line);
    }
    if (const auto alias = aliases_.constFind(name); alias != aliases_.cend()) return *alias;
    if (const auto a = actorByName_.constFind(name); a != actorByName_.cend())
        return Ref{Kind::Actor, *a};
    if (const auto u = useCaseByName_.constFind(name); u != useCaseByName_.cend())
        return Ref{Kind::UseCase, *u};
    return actor(name, line); // a bare name not declared is an actor, as the diagram draws it
}

// Returns false only when parseLink rejects the line; once the line is a link, a failure is
// reported through failed instead.
bool Reader::link(QStringView s, int line, bool* failed)
{
    const std::optional<LinkParts> parts = parseLink(s);
    if (!parts) return false;
    const std::optional<Ref> from = endpoint(parts->left, line);
    // The right end is resolved only when the left one was, so no element is created for a line
    // that has already failed.
    const std::optional<Ref> to = from ? endpoint(parts->right, line) : std::nullopt;
    if (!from || !to || !counted(line)) {
        *failed = true;
        return true;
    }
    auto keyOf = [&](const Ref& r) {
        return r.kind == Kind::Actor ? model_.actors[r.index].key : model_.useCases[r.index].key;
    };
    const QString& label = parts->label;
    // Both generalisation arrow directions store the same order, with the end at the triangle
    // second: "A <|-- B" and "B --|> A" both give B then A.
    if (parts->leftHead == QLatin1String("<|")) {
        model_.generalisations << ModelLink{keyOf(*to), keyOf(*from), line};
    } else if (parts->rightHead == QLatin1String("|>")) {
        model_.generalisations << ModelLink{keyOf(*from), keyOf(*to), line};
    } else if (!label.contains(QLatin1String("include")) &&
               !label.contains(QLatin1String("extend"))) {
        // This is reached only when the label mentions neither include nor extend; those labelled
        // links were still counted and their ends created.
        model_.associations << ModelLink{keyOf(*from), keyOf(*to), line};
    }
    return true;
}

void Reader::startDiagram(int /*line*/)
{
    // Aliases and blocks belong to one diagram; actors and use cases carry over to the next one.
    aliases_.clear();
    containers_.clear();
}

// A `package`, `rectangle` (...) block: its name is the module of the use
// cases declared in it; `together` groups without naming.
void Reader::openContainer(const QRegularExpressionMatch& m, int line)
{
    Container c;
    c.line = line;
    if (m.captured(1) != QLatin1String("together")) {
        QStringView spec = m.capturedView(2);
        QStringList ignoredStereotypes;
        const std::optional<Token> name = takeToken(spec, false);
        if (name) c.name = displayName(name->text);
        // Stereotypes here are parsed only to consume them from the spec.
        takeDecorations(spec, &ignoredStereotypes);
    }
    containers_ << c;
}

// One statement of a diagram; false when the file cannot be read on.
bool Reader::statement(const QString& s, int line)
{
    static const QRegularExpression ignored(QStringLiteral(
        "^(?:left to right direction|top to bottom direction|hide\\b|show\\b|scale\\b|newpage\\b|"
        "allow_?mixing\\b|caption\\b|mainframe\\b|skinparam\\b|title\\b|header\\b|footer\\b|"
        "legend\\b|note\\b|!)"));
    static const QRegularExpression include(QStringLiteral("^!(?:include\\w*|import)\\b"));
    static const QRegularExpression container(QStringLiteral(
        "^(package|rectangle|frame|folder|node|cloud|together)\\b\\s*(.*?)\\s*\\{\\s*$"));
    static const QRegularExpression declaration(QStringLiteral("^(actor|usecase)/?\\s+(.*)$"));
    static const QRegularExpression plainElement(
        QStringLiteral("^(?:package|rectangle|frame|folder|node|cloud)\\b"));

    // A lone closing brace ends the innermost open block.
    if (s == u'}') {
        if (containers_.isEmpty())
            return fail(line, QStringLiteral("a closing brace \"}\" without an opening one."));
        containers_.removeLast();
        return true;
    }
    // An include stops the whole read rather than being skipped.
    if (s.startsWith(u'!') && include.match(s).hasMatch())
        return fail(line, QStringLiteral("other files are not included (!include); put the "
                                         "whole diagram into one file."));
    // The container pattern is tried only on lines ending with an opening brace.
    if (const auto m = s.endsWith(u'{') ? container.match(s) : QRegularExpressionMatch();
        m.hasMatch()) {
        openContainer(m, line);
        return true;
    }
    // Layout commands, notes and block keywords without a brace are accepted silently rather than
    // listed as skipped.
    if (ignored.match(s).hasMatch() || plainElement.match(s).hasMatch()) return true;
    if (const auto m = declaration.match(s); m.hasMatch()) {
        const Kind kind = m.captured(1) == QLatin1String("actor") ? Kind::Actor : Kind::UseCase;
        std::optional<Declaration> d = parseDeclaration(m.capturedView(2));
        // An unparseable declaration is recorded as skipped, and reading goes on.
        if (!d) {
            model_.skippedLines << line;
            return true;
        }
        // A quoted name left open continues on the next lines for a use case; an open actor
        // declaration is skipped.
        if (d->open) {
            if (kind == Kind::Actor) {
                model_.skippedLines << line;
                return true;
            }
            // The first line's name text starts the collected lines.
            pending_ = Pending{kind, *d, {d->name}, line};
            return true;
        }
        return declare(kind, *d, {}, line);
    }
    bool failed = false;
    if (link(s, line, &failed)) return !failed;
    // A line starting with ':' or '(' that is no link is tried as an actor or use-case
    // declaration; one with an open quote falls through to skipped.
    if (s.startsWith(u':') || s.startsWith(u'(')) {
        const std::optional<Declaration> d = parseDeclaration(s);
        if (d && !d->open)
            return declare(s.startsWith(u':') ? Kind::Actor : Kind::UseCase, *d, {}, line);
    }
    model_.skippedLines << line;
    return true;
}

// The next line of a quoted name that goes on over lines; false when the
// declaration it closes cannot be stored.
bool Reader::pendingLine(const QString& raw)
{
    // The quote that closes it ends the line, but for an alias,
    // stereotypes or a colour; one inside a step does not close it.
    static const QRegularExpression closing(
        QStringLiteral("\"((?:\\s*(?:as\\s+[^\\s<#\"]+|<<[^>]*>>|#\\S+))*)\\s*$"));
    // Only a line holding a quote is tried as the closing line; other lines are added whole.
    const QRegularExpressionMatch close =
        raw.contains(u'"') ? closing.match(raw) : QRegularExpressionMatch();
    if (!close.hasMatch()) {
        pending_->lines << raw;
        return true;
    }
    // The text before the closing quote is the last piece of the name.
    pending_->lines << raw.left(close.capturedStart());
    // The title is what stands before the first separator (without one, the
    // first line), the description what follows it.
    const QStringList& text = pending_->lines;
    // For example, lines A, separator, B, C give title A and description B and C on two lines;
    // lines A, B with no separator give title A and description B.
    qsizetype separator = 0;
    while (separator < text.size() && !isSeparator(text[separator]))
        ++separator;
    const bool separated = separator < text.size();
    const QStringList title = text.mid(0, separated ? separator : 1);
    const qsizetype descriptionFrom = separated ? separator + 1 : 1;
    Declaration d = pending_->declaration;
    d.name = displayName(title.join(u' '));
    d.open = false;
    QStringView after = close.capturedView(1);
    takeDecorations(after, &d.stereotypes);
    // Decorations may stand both before and after the alias, so they are taken on each side.
    if (after.startsWith(QStringLiteral("as"))) {
        after = after.mid(2);
        if (const std::optional<Token> alias = takeToken(after, false)) d.alias = alias->text;
        takeDecorations(after, &d.stereotypes);
    }
    const QString description = pending_->lines.mid(descriptionFrom).join(u'\n');
    // pending_ is reset before declare so it is empty whatever declare returns; the copy keeps the
    // data alive for the call.
    const Pending p = *pending_;
    pending_.reset();
    // The element keeps the line on which its declaration began.
    return declare(p.kind, d, description, p.line);
}

// One line of the file; false when the file cannot be read on.
bool Reader::line(const QString& raw, int ln)
{
    static const QRegularExpression start(QStringLiteral("^@startuml\\b"));
    static const QRegularExpression end(QStringLiteral("^@enduml\\b"));
    const QString s = raw.trimmed();
    // Outside a diagram, every line other than @startuml is ignored.
    if (!inDiagram_) {
        if (start.match(s).hasMatch()) {
            inDiagram_ = true;
            diagramLine_ = ln;
            ++diagrams_;
            startDiagram(ln);
        }
        return true;
    }
    // A continued name takes the raw line, untrimmed and before the line filter sees it.
    if (pending_) return pendingLine(raw);
    if (filter_.insideBlock(s)) return true;
    if (end.match(s).hasMatch()) {
        // A block still open at @enduml is reported at the line that opened it.
        if (!containers_.isEmpty())
            return fail(containers_.last().line,
                        QStringLiteral("the block opened here is not closed with \"}\" before "
                                       "@enduml."));
        inDiagram_ = false;
        return true;
    }
    // A second @startuml before @enduml is reported as an error at the first one.
    if (start.match(s).hasMatch())
        return fail(diagramLine_, QStringLiteral("the diagram begun here has no @enduml."));
    if (filter_.leftOut(s)) return true;
    return statement(s, ln);
}

UseCaseModel Reader::read(const QString& text)
{
    model_.format = QStringLiteral("PlantUML");
    const QStringList lines = text.split(u'\n');
    // Lines are numbered from 1, and reading stops at the first error.
    for (int i = 0; i < lines.size() && model_.ok(); ++i)
        if (!line(lines[i], i + 1)) break;
    // Only the first of these end-of-file checks applies, and only when no error came before.
    if (model_.ok() && pending_)
        fail(pending_->line, QStringLiteral("the quoted name begun here is not closed with '\"'."));
    else if (model_.ok() && filter_.inBlockComment())
        fail(static_cast<int>(lines.size()), QStringLiteral("a block comment /' is not closed."));
    else if (model_.ok() && inDiagram_)
        fail(diagramLine_, QStringLiteral("the diagram begun here has no @enduml."));
    else if (model_.ok() && diagrams_ == 0)
        fail(0, QStringLiteral("The file holds no PlantUML diagram (@startuml ... @enduml)."));
    return model_;
}

} // namespace

bool looksLikePlantUml(const QString& text)
{
    // The multiline option lets @startuml begin any line, after leading spaces.
    static const QRegularExpression start(QStringLiteral("^\\s*@startuml\\b"),
                                          QRegularExpression::MultilineOption);
    return start.match(text).hasMatch();
}

UseCaseModel readPlantUml(const QString& text)
{
    // A fresh Reader is made per call, so no names, aliases or counts carry over between texts.
    return Reader().read(text);
}

} // namespace tervox::interchange

#include "plantuml_reader.h"

#include "common/text_input.h"

#include <QRegularExpression>

namespace tervox::interchange {

namespace {

enum class Kind { Actor, UseCase };

struct Ref {
    Kind kind;
    int index;
};

// One piece of a declaration or link: "quoted", :colons:, (parentheses) or a
// bare word; `open` when a quoted text goes on past the end of the line.
struct Token {
    QString text;
    QChar kind; // '"', ':', '(' or 'w'
    bool open = false;
};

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

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'@';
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

// Stereotypes and colours after a declaration; false when something else stands there.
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

struct Declaration {
    QString name;
    QString alias;
    QStringList stereotypes;
    bool open = false; // a quoted name going on over the next lines
};

// `X`, `"Long" as A`, `A as "Long"`, `:Name: as A`, `(Name) as UC1`, with
// stereotypes and colours before or after the alias.
std::optional<Declaration> parseDeclaration(QStringView s)
{
    Declaration d;
    const std::optional<Token> first = takeToken(s, true);
    if (!first) return std::nullopt;
    std::optional<Token> second;
    if (!first->open) {
        if (!takeDecorations(s, &d.stereotypes)) return std::nullopt;
        skipBlanks(s);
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

// The separators that part a description's title from its text.
bool isSeparator(const QString& line)
{
    static const QRegularExpression separator(
        QStringLiteral("^\\s*(--|==|\\.\\.|__)(.*\\1)?\\s*$"));
    return separator.match(line).hasMatch();
}

class Reader {
public:
    UseCaseModel read(const QString& text);

private:
    bool fail(int line, const QString& message)
    {
        if (model_.error.isEmpty()) model_.error = lineMessage(line, message);
        return false;
    }
    bool counted(int line)
    {
        if (++elements_ <= kMaxModelElements) return true;
        return fail(line, QStringLiteral("the diagram holds more than %1 elements and links, "
                                         "more than can be read.")
                              .arg(kMaxModelElements));
    }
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
    QHash<QString, Ref> aliases_; // of the current diagram
    QList<Container> containers_;
    std::optional<Pending> pending_;
    qint64 elements_ = 0;
};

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
        if (!description.trimmed().isEmpty() && u.description.isEmpty())
            u.description = description;
    }
    if (!d.alias.isEmpty()) aliases_.insert(d.alias, *ref);
    return true;
}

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

bool Reader::link(QStringView s, int line, bool* failed)
{
    static const QRegularExpression arrow(QStringLiteral(
        "^\\s*(<\\|?|\\*)?([-.]+(?:\\[[^\\]]*\\])?(?:(?:left|right|up|down|le|ri|do|l|r|u|d)"
        "(?=[-.\\[]))?(?:\\[[^\\]]*\\])?[-.]*)(\\|?>|\\*)?"));
    static const QRegularExpression multiplicity(QStringLiteral("^\\s*\"[^\"]*\""));
    QStringView rest = s;
    const std::optional<Token> left = takeToken(rest, false);
    if (!left || left->kind == u'"') return false;
    if (const auto m = multiplicity.match(rest); m.hasMatch()) rest = rest.mid(m.capturedEnd());
    const QRegularExpressionMatch a = arrow.match(rest);
    if (!a.hasMatch()) return false;
    const QString leftHead = a.captured(1);
    const QString rightHead = a.captured(3);
    rest = rest.mid(a.capturedEnd());
    if (const auto m = multiplicity.match(rest); m.hasMatch()) rest = rest.mid(m.capturedEnd());
    const std::optional<Token> right = takeToken(rest, false);
    if (!right || right->kind == u'"') return false;
    skipBlanks(rest);
    QString label;
    if (rest.startsWith(u':'))
        label = rest.mid(1).toString().trimmed().toLower();
    else if (!rest.isEmpty())
        return false;

    const std::optional<Ref> from = endpoint(*left, line);
    const std::optional<Ref> to = from ? endpoint(*right, line) : std::nullopt;
    if (!from || !to || !counted(line)) {
        *failed = true;
        return true;
    }
    auto keyOf = [&](const Ref& r) {
        return r.kind == Kind::Actor ? model_.actors[r.index].key : model_.useCases[r.index].key;
    };
    if (leftHead == QLatin1String("<|")) {
        model_.generalisations << ModelLink{keyOf(*to), keyOf(*from), line};
    } else if (rightHead == QLatin1String("|>")) {
        model_.generalisations << ModelLink{keyOf(*from), keyOf(*to), line};
    } else if (!label.contains(QLatin1String("include")) &&
               !label.contains(QLatin1String("extend"))) {
        model_.associations << ModelLink{keyOf(*from), keyOf(*to), line};
    }
    return true;
}

void Reader::startDiagram(int /*line*/)
{
    aliases_.clear();
    containers_.clear();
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

    if (s == u'}') {
        if (containers_.isEmpty())
            return fail(line, QStringLiteral("a closing brace \"}\" without an opening one."));
        containers_.removeLast();
        return true;
    }
    if (s.startsWith(u'!') && include.match(s).hasMatch())
        return fail(line, QStringLiteral("other files are not included (!include); put the "
                                         "whole diagram into one file."));
    if (const auto m = s.endsWith(u'{') ? container.match(s) : QRegularExpressionMatch();
        m.hasMatch()) {
        Container c;
        c.line = line;
        if (m.captured(1) != QLatin1String("together")) {
            QStringView spec = m.capturedView(2);
            QStringList ignoredStereotypes;
            const std::optional<Token> name = takeToken(spec, false);
            if (name) c.name = displayName(name->text);
            takeDecorations(spec, &ignoredStereotypes);
        }
        containers_ << c;
        return true;
    }
    if (ignored.match(s).hasMatch() || plainElement.match(s).hasMatch()) return true;
    if (const auto m = declaration.match(s); m.hasMatch()) {
        const Kind kind = m.captured(1) == QLatin1String("actor") ? Kind::Actor : Kind::UseCase;
        std::optional<Declaration> d = parseDeclaration(m.capturedView(2));
        if (!d) {
            model_.skippedLines << line;
            return true;
        }
        if (d->open) {
            if (kind == Kind::Actor) {
                model_.skippedLines << line;
                return true;
            }
            pending_ = Pending{kind, *d, {d->name}, line};
            return true;
        }
        return declare(kind, *d, {}, line);
    }
    bool failed = false;
    if (link(s, line, &failed)) return !failed;
    if (s.startsWith(u':') || s.startsWith(u'(')) {
        const std::optional<Declaration> d = parseDeclaration(s);
        if (d && !d->open)
            return declare(s.startsWith(u':') ? Kind::Actor : Kind::UseCase, *d, {}, line);
    }
    model_.skippedLines << line;
    return true;
}

UseCaseModel Reader::read(const QString& text)
{
    model_.format = QStringLiteral("PlantUML");
    static const QRegularExpression start(QStringLiteral("^@startuml\\b"));
    static const QRegularExpression end(QStringLiteral("^@enduml\\b"));
    static const QRegularExpression blockEnd(
        QStringLiteral("^end\\s*(?:note|legend|title|header|footer)\\b"));
    static const QRegularExpression opensBlock(QStringLiteral(
        "^(?:(?:title|header|footer|legend)(?:\\s+(?:left|right|center|top|bottom))*\\s*$|"
        "note\\b[^:\"]*$)"));
    const QStringList lines = text.split(u'\n');
    bool inDiagram = false;
    int diagramLine = 0;
    int diagrams = 0;
    bool blockComment = false;
    bool skippingBlock = false;
    int skinDepth = 0;
    for (int i = 0; i < lines.size() && model_.ok(); ++i) {
        const int ln = i + 1;
        const QString raw = lines[i];
        const QString s = raw.trimmed();
        if (!inDiagram) {
            if (start.match(s).hasMatch()) {
                inDiagram = true;
                diagramLine = ln;
                ++diagrams;
                startDiagram(ln);
            }
            continue;
        }
        if (pending_) {
            // The quote that closes it ends the line, but for an alias,
            // stereotypes or a colour; one inside a step does not close it.
            static const QRegularExpression closing(
                QStringLiteral("\"((?:\\s*(?:as\\s+[^\\s<#\"]+|<<[^>]*>>|#\\S+))*)\\s*$"));
            const QRegularExpressionMatch close =
                raw.contains(u'"') ? closing.match(raw) : QRegularExpressionMatch();
            if (!close.hasMatch()) {
                pending_->lines << raw;
                continue;
            }
            const qsizetype quote = close.capturedStart();
            pending_->lines << raw.left(quote);
            // The title is what stands before the first separator (without
            // one, the first line), the description what follows it.
            const QStringList& text = pending_->lines;
            qsizetype separator = 0;
            while (separator < text.size() && !isSeparator(text[separator]))
                ++separator;
            QStringList title;
            qsizetype k = 1;
            if (separator < text.size()) {
                title = text.mid(0, separator);
                k = separator + 1;
            } else {
                title = text.mid(0, 1);
            }
            Declaration d = pending_->declaration;
            d.name = displayName(title.join(u' '));
            d.open = false;
            QStringView after = close.capturedView(1);
            takeDecorations(after, &d.stereotypes);
            if (after.startsWith(QStringLiteral("as"))) {
                after = after.mid(2);
                if (const std::optional<Token> alias = takeToken(after, false))
                    d.alias = alias->text;
                takeDecorations(after, &d.stereotypes);
            }
            const QString description = pending_->lines.mid(k).join(u'\n');
            const Pending p = *pending_;
            pending_.reset();
            if (!declare(p.kind, d, description, p.line)) break;
            continue;
        }
        if (blockComment) {
            if (s.contains(QStringLiteral("'/"))) blockComment = false;
            continue;
        }
        if (skippingBlock) {
            if (blockEnd.match(s).hasMatch()) skippingBlock = false;
            continue;
        }
        if (skinDepth > 0) {
            skinDepth += static_cast<int>(s.count(u'{') - s.count(u'}'));
            continue;
        }
        if (s.isEmpty() || s.startsWith(u'\'')) continue;
        if (s.startsWith(QStringLiteral("/'"))) {
            blockComment = !s.mid(2).contains(QStringLiteral("'/"));
            continue;
        }
        if (end.match(s).hasMatch()) {
            if (!containers_.isEmpty()) {
                fail(containers_.last().line,
                     QStringLiteral("the block opened here is not closed with \"}\" before "
                                    "@enduml."));
                break;
            }
            inDiagram = false;
            continue;
        }
        if (start.match(s).hasMatch()) {
            fail(diagramLine, QStringLiteral("the diagram begun here has no @enduml."));
            break;
        }
        if (s.startsWith(QStringLiteral("skinparam")) && s.endsWith(u'{')) {
            skinDepth = 1;
            continue;
        }
        if (opensBlock.match(s).hasMatch()) {
            skippingBlock = true;
            continue;
        }
        if (!statement(s, ln)) break;
    }
    if (model_.ok() && pending_)
        fail(pending_->line, QStringLiteral("the quoted name begun here is not closed with '\"'."));
    else if (model_.ok() && blockComment)
        fail(static_cast<int>(lines.size()), QStringLiteral("a block comment /' is not closed."));
    else if (model_.ok() && inDiagram)
        fail(diagramLine, QStringLiteral("the diagram begun here has no @enduml."));
    else if (model_.ok() && diagrams == 0)
        fail(0, QStringLiteral("The file holds no PlantUML diagram (@startuml ... @enduml)."));
    return model_;
}

} // namespace

bool looksLikePlantUml(const QString& text)
{
    static const QRegularExpression start(QStringLiteral("^\\s*@startuml\\b"),
                                          QRegularExpression::MultilineOption);
    return start.match(text).hasMatch();
}

UseCaseModel readPlantUml(const QString& text)
{
    return Reader().read(text);
}

} // namespace tervox::interchange

/*
 * Reads a use case text into a UseCaseModel. The `#` and `##` headings outside fenced code that
 * name no flow, actors or other section each open a use case whose body runs to the next such
 * heading. When both levels occur, `#` headings only set the module of the `##` use cases below
 * them. Each body is kept whole as the description and scanned for actor names, which one
 * ActorCollector shared by the whole text turns into actors and links.
 */
#include "use_case_text_reader.h"

#include "common/text_input.h"
#include "step_count.h"

#include <QRegularExpression>

namespace tervox::interchange {

namespace {

struct Heading {
    int index = 0; // line index
    int level = 0;
    QString title;
};

// The whole heading must match: "actors", "primary actor" and "other actors" pass, "actors of the
// system" does not.
bool isActorHeading(const QString& heading)
{
    static const QRegularExpression actors(
        QStringLiteral("^(?:(?:primary|secondary|supporting|participating|other)\\s+)?actors?$"));
    return actors.match(heading).hasMatch();
}

// Emphasis marks go first so a bold label still starts the title: "**UC-3: Print invoice**" loses
// its stars, "UC-3: " matches the label ("UC", "-", "3", ":" and the space) and is cut, and "Print
// invoice" is left.
QString useCaseTitle(QString title)
{
    static const QRegularExpression label(
        QStringLiteral("^(?:use\\s*case|uc)[\\s-]*\\d*[a-z]?\\s*[:.\\x{2013}\\x{2014}-]\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    title.remove(u'*');
    title.remove(u'`');
    title = title.simplified();
    title.remove(label);
    return title.trimmed();
}

// Actor names of one line: "Clerk, Bank <<system>>; Printer".
QList<QPair<QString, QStringList>> actorNames(const QString& list)
{
    // Parts split at commas, semicolons and the word "and"; each part's <<...>> stereotypes are
    // captured before being cut out, so "Bank <<system>>" gives "Bank" with "system". A part left
    // empty gives no actor.
    static const QRegularExpression stereotype(QStringLiteral("<<\\s*([^>]*?)\\s*>>"));
    QList<QPair<QString, QStringList>> out;
    for (QString part :
         list.split(QRegularExpression(QStringLiteral("[,;]|\\band\\b")), Qt::SkipEmptyParts)) {
        QStringList stereotypes;
        for (const QRegularExpressionMatch& m : stereotype.globalMatch(part))
            stereotypes << m.captured(1);
        part.remove(stereotype);
        part.remove(u'*');
        part.remove(u'_');
        part = part.simplified();
        if (!part.isEmpty()) out.append({part, stereotypes});
    }
    return out;
}

} // namespace

namespace {

// The headings outside code blocks that are not sections of a use case.
QList<Heading> useCaseHeadings(const QStringList& lines)
{
    static const QRegularExpression markdownHeading(
        QStringLiteral("^\\s{0,3}(#{1,6})\\s+(.*?)\\s*#*\\s*$"));
    static const QStringList otherSections = {
        QStringLiteral("preconditions"), QStringLiteral("postconditions"),
        QStringLiteral("trigger"),       QStringLiteral("goal"),
        QStringLiteral("notes"),         QStringLiteral("description"),
        QStringLiteral("scope"),         QStringLiteral("level")};
    QList<Heading> headings;
    bool fenced = false;
    for (int i = 0; i < lines.size(); ++i) {
        // A fence line flips the state before the skip, so nothing from an opening fence to its
        // closing one is taken as a heading.
        if (lines[i].trimmed().startsWith(QStringLiteral("```"))) fenced = !fenced;
        if (fenced) continue;
        const QRegularExpressionMatch m = markdownHeading.match(lines[i]);
        if (!m.hasMatch()) continue;
        const int level = static_cast<int>(m.capturedLength(1));
        if (level > 2) continue;
        // Section headings such as flows, actors and preconditions stay inside the current use
        // case's body instead of opening a new one.
        const QString section = headingOf(lines[i]);
        if (isFlowHeading(section) || isActorHeading(section)) continue;
        if (otherSections.contains(section)) continue;
        headings << Heading{i, level, m.captured(2)};
    }
    return headings;
}

// The actor names a use case's body gives on one line: on an "Actors:" line,
// or listed under an actors heading (`underActors` follows the headings).
QList<QPair<QString, QStringList>> actorsOnLine(const QString& line, bool* underActors)
{
    static const QRegularExpression actorLine(
        QStringLiteral("^\\s*(?:[-*+]\\s+)?[*_]*\\s*((?:primary|secondary|supporting|participating|"
                       "other)\\s+)?"
                       "actors?\\s*[*_]*\\s*:\\s*[*_]*\\s*(.*\\S)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bullet(QStringLiteral("^\\s*(?:[-*+\\x{2022}]|\\d+[.)])\\s+"));
    // An "Actors:" line gives its names directly and ends any actors list opened by a heading.
    if (const auto m = actorLine.match(line); m.hasMatch()) {
        *underActors = false;
        return actorNames(m.captured(2));
    }
    // Every heading decides afresh whether the lines after it are an actors list; blank lines do
    // not end such a list.
    if (const QString section = headingOf(line); !section.isEmpty()) {
        *underActors = isActorHeading(section);
        return {};
    }
    if (!*underActors || line.trimmed().isEmpty()) return {};
    QString entry = line;
    // A bullet or number such as "- " or "2) " is cut before the names are split.
    entry.remove(bullet);
    return actorNames(entry);
}

// Reads the actors of one use case's body into the model, each actor once in
// the whole text, each linked to the use case once.
class ActorCollector {
public:
    explicit ActorCollector(UseCaseModel* model) : model_(model) {}
    // firstLine is the 1-based number of body[0], so each link records the line its actor was
    // named on.
    void collect(const ModelUseCase& u, const QStringList& body, int firstLine)
    {
        bool underActors = false;
        QStringList linked;
        for (int k = 0; k < body.size(); ++k) {
            const int lineNo = firstLine + k;
            const auto names = actorsOnLine(body[k], &underActors);
            for (const auto& [name, stereotypes] : names) {
                const QString key = actor(name, stereotypes, lineNo);
                if (linked.contains(key)) continue;
                linked << key;
                model_->associations << ModelLink{key, u.key, lineNo};
            }
        }
    }

private:
    // The first mention anywhere in the text fixes the actor's key ("a:" plus the name) and line;
    // later mentions only add stereotypes it lacks.
    QString actor(const QString& name, const QStringList& stereotypes, int lineNo)
    {
        auto at = actorAt_.constFind(name);
        if (at == actorAt_.cend()) {
            ModelActor a;
            a.key = QStringLiteral("a:") + name;
            a.name = name;
            a.line = lineNo;
            at = actorAt_.insert(name, static_cast<int>(model_->actors.size()));
            model_->actors << a;
        }
        ModelActor& a = model_->actors[*at];
        for (const QString& s : stereotypes)
            if (!a.stereotypes.contains(s)) a.stereotypes << s;
        return a.key;
    }

    UseCaseModel* model_;
    QHash<QString, int> actorAt_;
};

} // namespace

UseCaseModel readUseCaseText(const QString& text)
{
    UseCaseModel model;
    model.format = QStringLiteral("Use case text");
    const QStringList lines = text.split(u'\n');
    const QList<Heading> headings = useCaseHeadings(lines);
    bool levelOne = false;
    bool levelTwo = false;
    for (const Heading& h : headings) {
        levelOne = levelOne || h.level == 1;
        levelTwo = levelTwo || h.level == 2;
    }
    // Any `##` heading makes level 2 the use case level; with only `#` headings each one is a use
    // case.
    const int useCaseLevel = levelTwo ? 2 : 1;

    ActorCollector actors(&model);
    QString module;
    for (qsizetype h = 0; h < headings.size(); ++h) {
        const Heading& heading = headings[h];
        if (levelOne && levelTwo && heading.level == 1) {
            module = useCaseTitle(heading.title);
            continue;
        }
        // Checked before each use case, so what was read so far is returned with the error, which
        // names the 1-based line of the heading not read.
        if (model.useCases.size() + model.actors.size() + model.associations.size() >=
            kMaxModelElements) {
            model.error = lineMessage(heading.index + 1,
                                      QStringLiteral("the text holds more than %1 use cases and "
                                                     "actors, more than can be read.")
                                          .arg(kMaxModelElements));
            return model;
        }
        const int end =
            h + 1 < headings.size() ? headings[h + 1].index : static_cast<int>(lines.size());
        ModelUseCase u;
        // Keys come from the heading's 1-based line, so they are unique: a heading at index 4
        // gives "u:5".
        u.key = QStringLiteral("u:%1").arg(heading.index + 1);
        u.name = useCaseTitle(heading.title);
        u.module = useCaseLevel == 2 && levelOne ? module : QString();
        u.line = heading.index + 1;
        // A heading at index 4 with the next at 10 gives mid(5, 5), indexes 5 to 9.
        const QStringList body = lines.mid(heading.index + 1, end - heading.index - 1);
        u.description = body.join(u'\n');
        actors.collect(u, body, heading.index + 2);
        model.useCases << u;
    }
    return model;
}

} // namespace tervox::interchange

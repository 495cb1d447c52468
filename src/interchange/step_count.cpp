/*
 * Counts a use case's steps by classifying each line as a step, a heading or neither. isStepLine
 * recognises numbered and bulleted lines, headingOf reduces a heading line to plain lower-case
 * words through plainHeading, and isFlowHeading decides whether that heading's steps count.
 * countSteps runs these over every line, then switches counting on under flow headings and off
 * under the others.
 */
#include "step_count.h"

#include <QRegularExpression>

namespace tervox::interchange {

namespace {

// Section names that stand on a line of their own without a colon too.
const QStringList kKnownSections = {QStringLiteral("preconditions"),
                                    QStringLiteral("precondition"),
                                    QStringLiteral("postconditions"),
                                    QStringLiteral("postcondition"),
                                    QStringLiteral("trigger"),
                                    QStringLiteral("triggers"),
                                    QStringLiteral("actors"),
                                    QStringLiteral("actor"),
                                    QStringLiteral("primary actor"),
                                    QStringLiteral("secondary actors"),
                                    QStringLiteral("goal"),
                                    QStringLiteral("scope"),
                                    QStringLiteral("level"),
                                    QStringLiteral("description"),
                                    QStringLiteral("notes"),
                                    QStringLiteral("stakeholders and interests"),
                                    QStringLiteral("success guarantee"),
                                    QStringLiteral("minimal guarantee"),
                                    QStringLiteral("guarantees"),
                                    QStringLiteral("special requirements"),
                                    QStringLiteral("open issues"),
                                    QStringLiteral("frequency of occurrence")};

// Removes every * and _, even inside words, and trailing colons: "**Main Flow:**" gives "main
// flow".
QString plainHeading(QString text)
{
    text.remove(u'*');
    text.remove(u'_');
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed().toLower();
}

} // namespace

bool isStepLine(QStringView line)
{
    // Most lines of a long text are prose or steps told apart by their first
    // mark: the expression runs only for lines that begin like a step.
    const QStringView text = line.trimmed();
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    if (!first.isDigit() && first != u'-' && first != u'*' && first != u'+' && first != u'\x2022')
        return false;
    // A number must end in '.', ')' or ':' unless it has a dot part or a letter ("3.1", "2a"), and
    // text must follow after a blank: "1 step" and "12:30" are not steps.
    static const QRegularExpression step(QStringLiteral(
        "^(?:\\d+(?:[a-z]\\d*)?(?:\\.\\d+(?:[a-z]\\d*)?)*[.):]|\\d+(?:\\.\\d+)+|\\d+[a-z]\\d*|"
        "[-*+\\x{2022}])\\s+\\S"));
    return step.match(text).hasMatch();
}

QString headingOf(QStringView line)
{
    static const QRegularExpression markdown(QStringLiteral("^#{1,6}\\s+(.*?)\\s*#*$"));
    static const QRegularExpression emphasis(
        QStringLiteral("^(?:\\*\\*|__)([^*_]+?):?(?:\\*\\*|__):?$"));
    const QStringView text = line.trimmed();
    if (text.isEmpty() || text.size() > 80) return {};
    if (text.front() == u'#') {
        const auto m = markdown.match(text);
        return m.hasMatch() ? plainHeading(m.captured(1)) : QString();
    }
    // An emphasis line that does not match falls through, so "* item" is still judged as a step
    // below.
    if (text.front() == u'*' || text.front() == u'_')
        if (const auto m = emphasis.match(text); m.hasMatch()) return plainHeading(m.captured(1));
    if (isStepLine(text)) return {};
    // A short line ending in a colon, or a known section's name alone.
    if (text.back() == u':') {
        // "Extensions:" gives "extensions"; a name over 60 characters or holding another colon,
        // such as "Note: see this:", is no heading.
        const QStringView name = text.chopped(1);
        return name.size() <= 60 && !name.contains(u':') ? plainHeading(name.toString())
                                                         : QString();
    }
    const QString plain = plainHeading(text.toString());
    if (isFlowHeading(plain) || kKnownSections.contains(plain)) return plain;
    return {};
}

bool isFlowHeading(const QString& heading)
{
    // Main, basic, normal and primary flows and the step and extension names must fill the
    // heading; alternative and exception flows need only begin it, so "alternative flow 2a"
    // matches.
    static const QRegularExpression flow(QStringLiteral(
        "^(?:(?:main(?: success)?|basic|normal|primary)\\s+(?:flow|scenario|course|path)s?"
        "(?: of events)?$|(?:alternat(?:e|ive)|exception(?:al)?)\\s+(?:flow|scenario|course|path)s?"
        "\\b|extensions?$|(?:steps|flow|scenario|flow of events)$)"));
    return flow.match(heading).hasMatch();
}

std::optional<int> countSteps(QStringView text)
{
    // Each line once: a step, a heading (flow or not), or neither.
    enum class Kind { Other, Step, Flow, OtherHeading };
    // The kinds are kept in a list because whether counting starts on depends on a flow heading
    // anywhere in the text.
    QList<Kind> kinds;
    bool hasFlowHeading = false;
    for (QStringView line : text.split(u'\n')) {
        Kind kind = Kind::Other;
        if (isStepLine(line)) {
            kind = Kind::Step;
        } else if (const QString heading = headingOf(line); !heading.isEmpty()) {
            kind = isFlowHeading(heading) ? Kind::Flow : Kind::OtherHeading;
            hasFlowHeading = hasFlowHeading || kind == Kind::Flow;
        }
        kinds << kind;
    }
    // With any flow heading, steps before the first heading are not counted; a flow heading turns
    // counting on and any other heading off, so "Preconditions:", "- logged in", "Main flow:", "1.
    // a", "Extensions:", "1a. b" counts 2.
    bool counting = !hasFlowHeading;
    int steps = 0;
    for (Kind kind : std::as_const(kinds)) {
        if (kind == Kind::Step && counting)
            ++steps;
        else if (kind == Kind::Flow)
            counting = true;
        else if (kind == Kind::OtherHeading)
            counting = false;
    }
    if (steps == 0) return std::nullopt;
    return steps;
}

} // namespace tervox::interchange

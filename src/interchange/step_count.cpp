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
    static const QRegularExpression step(QStringLiteral(
        "^\\s*(?:\\d+(?:[a-z]\\d*)?(?:\\.\\d+(?:[a-z]\\d*)?)*[.):]|\\d+(?:\\.\\d+)+|\\d+[a-z]\\d*|"
        "[-*+\\x{2022}])\\s+\\S"));
    return step.match(line).hasMatch();
}

QString headingOf(QStringView line)
{
    static const QRegularExpression markdown(QStringLiteral("^\\s*#{1,6}\\s+(.*?)\\s*#*\\s*$"));
    static const QRegularExpression emphasis(
        QStringLiteral("^\\s*(?:\\*\\*|__)([^*_]+?):?(?:\\*\\*|__):?\\s*$"));
    static const QRegularExpression colon(QStringLiteral("^\\s*([^:]{1,60}):\\s*$"));
    if (const auto m = markdown.match(line); m.hasMatch()) return plainHeading(m.captured(1));
    if (const auto m = emphasis.match(line); m.hasMatch()) return plainHeading(m.captured(1));
    if (isStepLine(line)) return {};
    if (const auto m = colon.match(line); m.hasMatch()) return plainHeading(m.captured(1));
    const QString plain = plainHeading(line.toString());
    if (isFlowHeading(plain) || kKnownSections.contains(plain)) return plain;
    return {};
}

bool isFlowHeading(const QString& heading)
{
    static const QRegularExpression flow(QStringLiteral(
        "^(?:(?:main(?: success)?|basic|normal|primary)\\s+(?:flow|scenario|course|path)s?"
        "(?: of events)?$|(?:alternat(?:e|ive)|exception(?:al)?)\\s+(?:flow|scenario|course|path)s?"
        "\\b|extensions?$|(?:steps|flow|scenario|flow of events)$)"));
    return flow.match(heading).hasMatch();
}

std::optional<int> countSteps(QStringView text)
{
    const QList<QStringView> lines = text.split(u'\n');
    bool hasFlowHeading = false;
    for (QStringView line : lines)
        if (isFlowHeading(headingOf(line))) {
            hasFlowHeading = true;
            break;
        }
    bool counting = !hasFlowHeading;
    int steps = 0;
    for (QStringView line : lines) {
        if (isStepLine(line)) {
            if (counting) ++steps;
            continue;
        }
        const QString heading = headingOf(line);
        if (!heading.isEmpty()) counting = isFlowHeading(heading);
    }
    if (steps == 0) return std::nullopt;
    return steps;
}

} // namespace tervox::interchange

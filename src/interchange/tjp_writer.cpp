#include "tjp_writer.h"

#include "common/numbers.h"

#include <QStringList>

#include <algorithm>

namespace tervox::interchange {

namespace {

// Days the project interval reaches beyond the last task.
constexpr int kProjectMarginDays = 30;

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString phaseKey(int phaseIndex)
{
    return QStringLiteral("p%1").arg(phaseIndex + 1);
}

QString activityKey(int slNo)
{
    return QStringLiteral("a%1").arg(slNo, 2, 10, QLatin1Char('0'));
}

// "length 3d", or "milestone" for a task of no length.
QString lengthOf(double days)
{
    if (days <= 0) return QStringLiteral("milestone");
    return QStringLiteral("length %1d").arg(textOf(days));
}

// A link as TaskJuggler reads it: the task waited for, whether its start or
// its end, and the gap in working days.
QString dependsOn(const PlanLink& link)
{
    QString id = link.toPhase ? tjpPhaseId(link.target) : tjpActivityId(link.target);
    QStringList attributes;
    if (link.fromStart) attributes << QStringLiteral("onstart");
    if (link.lagDays > 0) attributes << QStringLiteral("gaplength %1d").arg(link.lagDays);
    if (!attributes.isEmpty())
        id += QStringLiteral(" { ") + attributes.join(u' ') + QStringLiteral(" }");
    return id;
}

// "depends a, b", or the start given when there is nothing to wait for.
QString whenOf(const QList<PlanLink>& links, const QString& start)
{
    if (links.isEmpty()) return QStringLiteral("start ") + start;
    QStringList depends;
    for (const PlanLink& l : links)
        depends << dependsOn(l);
    return QStringLiteral("depends ") + depends.join(QStringLiteral(", "));
}

} // namespace

QString tjpString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            out += u' ';
        } else if (c == u'"') {
            out += QStringLiteral("\\\"");
        } else if (c == u'$' && i + 1 < text.size() && text[i + 1] == u'{') {
            // "${" calls a macro even inside a string, and cannot be escaped.
            out += QStringLiteral("$ ");
        } else {
            out += c;
        }
    }
    // A backslash at the end would escape the closing quote.
    if (out.endsWith(u'\\')) out += u' ';
    return u'"' + out + u'"';
}

QString tjpPhaseId(int phaseIndex)
{
    return QStringLiteral("phases.") + phaseKey(phaseIndex);
}

QString tjpActivityId(int slNo)
{
    return QStringLiteral("activities.%1.%2")
        .arg(phaseKey(phaseOfActivity(slNo)), activityKey(slNo));
}

QByteArray writeTjp(const ExportPlan& plan)
{
    QDate last = plan.startDate;
    for (const PhaseRow& p : plan.phases)
        last = std::max(last, dateOf(p.end));
    for (const DetailRow& r : plan.activities)
        last = std::max(last, dateOf(r.end));
    const QDate first = std::min(plan.startDate, dateOf(plan.phases[KickOff].start));

    QString t;
    t += QStringLiteral("project tervox %1 %2 - %3 {\n")
             .arg(tjpString(plan.projectName), dateText(first),
                  dateText(last.addDays(kProjectMarginDays)));
    t += QStringLiteral("  timezone \"UTC\"\n"
                        "  timeformat \"%Y-%m-%d\"\n"
                        "  dailyworkinghours 8\n"
                        "  workinghours mon - fri 8:00 - 12:00, 13:00 - 17:00\n"
                        "  workinghours sat, sun off\n"
                        "}\n\n");
    for (const PlanHoliday& h : plan.holidays) {
        if (!h.date.isValid()) continue;
        const QString name =
            h.description.trimmed().isEmpty() ? QStringLiteral("Holiday") : h.description;
        t += QStringLiteral("leaves holiday %1 %2\n").arg(tjpString(name), dateText(h.date));
    }

    // The kick-off and its activity start on the day Tervox starts them;
    // everything else follows from the links both formats carry.
    const QString kickOffStart = dateText(dateOf(plan.phases[KickOff].start));
    t += QStringLiteral("\ntask phases \"Phase plan\" {\n");
    for (int p = 0; p < kPhaseCount; ++p) {
        const PhaseRow& phase = plan.phases[p];
        const QString when = whenOf(phaseLinks(plan, p), kickOffStart);
        t += QStringLiteral("  task %1 %2 { %3 %4 }\n")
                 .arg(phaseKey(p), tjpString(phase.name), when,
                      lengthOf(exportedDays(phase.duration)));
    }
    t += QStringLiteral("}\n\ntask activities \"Detailed plan\" {\n");
    for (int p = 0; p < kPhaseCount; ++p) {
        t += QStringLiteral("  task %1 %2 {\n").arg(phaseKey(p), tjpString(plan.phases[p].name));
        for (const DetailRow* r : activitiesOf(plan, static_cast<Phase>(p))) {
            const QString when = whenOf(activityLinks(plan, *r), kickOffStart);
            QString line = QStringLiteral("    task %1 %2 { %3 %4")
                               .arg(activityKey(r->slNo), tjpString(r->activity), when,
                                    lengthOf(exportedDays(r->duration)));
            if (!r->resources.isEmpty())
                line += QStringLiteral(" note %1").arg(tjpString(r->resources));
            t += line + QStringLiteral(" }\n");
        }
        t += QStringLiteral("  }\n");
    }
    t += QStringLiteral("}\n");
    return t.toUtf8();
}

} // namespace tervox::interchange

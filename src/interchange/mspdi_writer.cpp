/*
 * Writes an export plan as MSPDI project XML into a byte array through QXmlStreamWriter. Writer
 * emits the project header, then one base calendar with the plan's holidays, then the tasks,
 * resources and assignments, in the order the file lists them. The tasks form two trees under UID
 * 1 and UID 2: the phase plan, and the detailed plan with a summary per phase that has activities.
 * Durations and work are minutes of an eight-hour day, and links and assignments rely on the same
 * UID formulas that tasks() uses.
 */
#include "mspdi_writer.h"

#include "xml_text.h"

#include <QDateTime>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tervox::interchange {

namespace {

// 480 minutes are the eight working hours of workingTimes, 8 to 12 and 13 to 17.
constexpr int kMinutesPerDay = 480;
constexpr int kCalendarUid = 1;
constexpr int kPhasePlanUid = 1;
// UIDs of the two top summary tasks: 1 for the phase plan and 2 for the detailed plan.
constexpr int kDetailedPlanUid = 2;
// Resource UIDs must match resources(), which numbers Analysts 1 and Programmers 2 by their
// position in its list.
constexpr int kAnalystsUid = 1;
constexpr int kProgrammersUid = 2;
// Longest texts the format takes for names.
constexpr int kMaxName = 512;

const QTime kDayStart(8, 0);
const QTime kDayEnd(17, 0);

QString dateTimeText(const QDateTime& dt)
{
    // Written without any zone or offset.
    return dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Whole days start at the beginning of the working day and end at its end;
// a date with a time of day (a plan with a fractional duration) keeps it.
QString startText(SerialDay day)
{
    // A whole day becomes that date at 08:00:00.
    return dateTimeText(hasTimeOfDay(day) ? dateTimeOf(day) : QDateTime(dateOf(day), kDayStart));
}

QString finishText(SerialDay start, SerialDay end, double days)
{
    if (days <= 0) return startText(start); // a milestone finishes where it starts
    return dateTimeText(hasTimeOfDay(end) ? dateTimeOf(end) : QDateTime(dateOf(end), kDayEnd));
}

QString number(double v)
{
    // Always two decimals; 2.5 becomes "2.50".
    return QString::number(v, 'f', 2);
}

class Writer {
public:
    // xml_ writes into out_, which is declared before it and so already exists when xml_ is
    // constructed.
    explicit Writer(const ExportPlan& plan) : plan_(plan), xml_(&out_) {}

    QByteArray write()
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
        xml_.writeStartDocument(QStringLiteral("1.0"), true);
        xml_.writeDefaultNamespace(kMspdiNamespace);
        xml_.writeStartElement(kMspdiNamespace, QStringLiteral("Project"));
        const QString name = xmlText(plan_.projectName, kMaxName);
        text(QStringLiteral("SaveVersion"), QStringLiteral("12"));
        text(QStringLiteral("Name"), name);
        text(QStringLiteral("Title"), name);
        text(QStringLiteral("ScheduleFromStart"), QStringLiteral("1"));
        // The project starts where the KickOff phase starts.
        text(QStringLiteral("StartDate"), startText(plan_.phases[KickOff].start));
        text(QStringLiteral("FinishDate"), projectFinish());
        text(QStringLiteral("CalendarUID"), QString::number(kCalendarUid));
        text(QStringLiteral("DefaultStartTime"), kDayStart.toString(Qt::ISODate));
        text(QStringLiteral("DefaultFinishTime"), kDayEnd.toString(Qt::ISODate));
        text(QStringLiteral("MinutesPerDay"), QString::number(kMinutesPerDay));
        text(QStringLiteral("MinutesPerWeek"), QString::number(5 * kMinutesPerDay));
        text(QStringLiteral("DaysPerMonth"), QStringLiteral("20"));
        calendars();
        tasks();
        resources();
        assignments();
        xml_.writeEndElement();
        xml_.writeEndDocument();
        return out_;
    }

private:
    void text(const QString& name, const QString& value)
    {
        xml_.writeTextElement(kMspdiNamespace, name, value);
    }
    void start(const QString& name) { xml_.writeStartElement(kMspdiNamespace, name); }
    void end() { xml_.writeEndElement(); }

    QString projectFinish() const
    {
        // The finishes are compared as text. Their fixed "yyyy-MM-ddTHH:mm:ss" form sorts in time
        // order, and the empty starting value sorts before any of them.
        QString latest;
        for (const PhaseRow& p : plan_.phases)
            latest = std::max(latest, finishText(p.start, p.end, exportedDays(p.duration)));
        for (const DetailRow& r : plan_.activities)
            latest = std::max(latest, finishText(r.start, r.end, exportedDays(r.duration)));
        return latest;
    }

    void calendars()
    {
        start(QStringLiteral("Calendars"));
        start(QStringLiteral("Calendar"));
        text(QStringLiteral("UID"), QString::number(kCalendarUid));
        text(QStringLiteral("Name"), QStringLiteral("Tervox"));
        text(QStringLiteral("IsBaseCalendar"), QStringLiteral("1"));
        start(QStringLiteral("WeekDays"));
        // Sunday 1 ... Saturday 7, as the schedule numbers weekdays.
        for (int day = 1; day <= 7; ++day) {
            // Days 1 and 7, Sunday and Saturday, are the only days without work.
            const bool working = day != 1 && day != 7;
            start(QStringLiteral("WeekDay"));
            text(QStringLiteral("DayType"), QString::number(day));
            text(QStringLiteral("DayWorking"), working ? QStringLiteral("1") : QStringLiteral("0"));
            if (working) workingTimes();
            end();
        }
        end();
        start(QStringLiteral("Exceptions"));
        for (const PlanHoliday& h : plan_.holidays) {
            // A holiday without a valid date is left out of the exceptions.
            if (!h.date.isValid()) continue;
            start(QStringLiteral("Exception"));
            text(QStringLiteral("EnteredByOccurrences"), QStringLiteral("0"));
            start(QStringLiteral("TimePeriod"));
            // Each exception covers a single day, from 00:00 to 23:59.
            text(QStringLiteral("FromDate"), dateTimeText(QDateTime(h.date, QTime(0, 0))));
            text(QStringLiteral("ToDate"), dateTimeText(QDateTime(h.date, QTime(23, 59))));
            end();
            text(QStringLiteral("Occurrences"), QStringLiteral("1"));
            const QString desc = xmlText(h.description, kMaxName);
            text(QStringLiteral("Name"), desc.isEmpty() ? QStringLiteral("Holiday") : desc);
            text(QStringLiteral("Type"), QStringLiteral("1")); // daily, once
            text(QStringLiteral("DayWorking"), QStringLiteral("0"));
            end();
        }
        end();
        end();
        end();
    }

    void workingTimes()
    {
        start(QStringLiteral("WorkingTimes"));
        for (const auto& [from, to] :
             {std::pair{QTime(8, 0), QTime(12, 0)}, std::pair{QTime(13, 0), QTime(17, 0)}}) {
            start(QStringLiteral("WorkingTime"));
            text(QStringLiteral("FromTime"), from.toString(Qt::ISODate));
            text(QStringLiteral("ToTime"), to.toString(Qt::ISODate));
            end();
        }
        end();
    }

    // The resource an activity's "Analysts -2" or "Programmers -4" names: its
    // UID and how many people; none when it names none or nobody.
    std::pair<int, double> resourceOf(const DetailRow& r) const
    {
        // Matched by the prefix only, and the units come from the plan's head count, not from the
        // number in the text. "Analysts -2" with 3 analysts gives {1, 3}; with no analysts it
        // gives {0, 0}, which means no resource.
        if (r.resources.startsWith(QLatin1String("Analysts")) && plan_.analysts > 0)
            return {kAnalystsUid, plan_.analysts};
        if (r.resources.startsWith(QLatin1String("Programmers")) && plan_.programmers > 0)
            return {kProgrammersUid, plan_.programmers};
        return {0, 0};
    }

    // One task as the file lists it.
    struct Task {
        int uid = 0;
        QString name;
        QString outline;
        int level = 1;
        QString start;
        QString finish;
        double days = 0;
        double workDays = 0;
        bool summary = false;
        QList<PlanLink> links;
    };

    Task leaf(int uid, const QString& name, const QString& outline, int level, SerialDay s,
              SerialDay e, double days, double workDays, const QList<PlanLink>& links) const
    {
        // The finish comes from finishText, so a leaf with no days finishes where it starts.
        return {uid,  name,     outline, level, startText(s), finishText(s, e, days),
                days, workDays, false,   links};
    }

    // A summary spans its tasks: from the first start to the last finish.
    Task summaryOver(int uid, const QString& name, const QString& outline, int level,
                     const QList<Task>& children) const
    {
        Task t{uid, name, outline, level, {}, {}, 0, 0, true, {}};
        for (const Task& c : children) {
            // Start and finish are compared as ISO text, as in projectFinish; the first child
            // fills the still empty start.
            if (t.start.isEmpty() || c.start < t.start) t.start = c.start;
            if (c.finish > t.finish) t.finish = c.finish;
            // A summary's work is the sum of its children's work.
            t.workDays += c.workDays;
        }
        // The texts are parsed back to dates so that planWorkingDays can count the working days
        // between them.
        const QDate first = QDateTime::fromString(t.start, Qt::ISODate).date();
        const QDate last = QDateTime::fromString(t.finish, Qt::ISODate).date();
        // all_of is true for an empty list, so a summary without children is written as a
        // milestone with an empty start and finish.
        const bool milestone = std::all_of(children.cbegin(), children.cend(),
                                           [](const Task& c) { return c.days <= 0; });
        t.days = milestone ? 0 : planWorkingDays(plan_, first, last);
        return t;
    }

    static int uidOf(const PlanLink& link)
    {
        // These formulas must match the UIDs given in tasks(): phase p has kPhaseUidBase + p + 1,
        // and an activity has kActivityUidBase plus its slNo.
        return link.toPhase ? kPhaseUidBase + link.target + 1 : kActivityUidBase + link.target;
    }

    void write(const Task& t)
    {
        start(QStringLiteral("Task"));
        text(QStringLiteral("UID"), QString::number(t.uid));
        // The ID runs from 1 in the order tasks are written, while the UID stays fixed by the
        // formulas above.
        text(QStringLiteral("ID"), QString::number(++id_));
        text(QStringLiteral("Name"), xmlText(t.name, kMaxName));
        text(QStringLiteral("Type"), QStringLiteral("1")); // fixed duration
        text(QStringLiteral("OutlineNumber"), t.outline);
        text(QStringLiteral("OutlineLevel"), QString::number(t.level));
        text(QStringLiteral("Start"), t.start);
        text(QStringLiteral("Finish"), t.finish);
        text(QStringLiteral("Duration"), mspdiDuration(t.days));
        text(QStringLiteral("DurationFormat"), QStringLiteral("7")); // days
        text(QStringLiteral("Work"), mspdiDuration(t.workDays));
        text(QStringLiteral("Milestone"), t.days <= 0 ? QStringLiteral("1") : QStringLiteral("0"));
        text(QStringLiteral("Summary"), t.summary ? QStringLiteral("1") : QStringLiteral("0"));
        for (const PlanLink& link : t.links) {
            start(QStringLiteral("PredecessorLink"));
            text(QStringLiteral("PredecessorUID"), QString::number(uidOf(link)));
            // Finish to start, or start to start.
            text(QStringLiteral("Type"),
                 link.fromStart ? QStringLiteral("3") : QStringLiteral("1"));
            // Tenths of a minute, shown in days.
            text(QStringLiteral("LinkLag"),
                 QString::number(qint64(link.lagDays) * kMinutesPerDay * 10));
            text(QStringLiteral("LagFormat"), QStringLiteral("7"));
            end();
        }
        end();
    }

    // The two trees of both formats: the phase plan, and the detailed plan
    // with each phase's activities under a summary of them.
    void tasks()
    {
        QList<Task> phases;
        for (int p = 0; p < kPhaseCount; ++p) {
            const PhaseRow& phase = plan_.phases[p];
            // Phase p becomes outline "1.(p+1)" at level 2, under the phase plan summary.
            phases << leaf(kPhaseUidBase + p + 1, phase.name, QStringLiteral("1.%1").arg(p + 1), 2,
                           phase.start, phase.end, exportedDays(phase.duration),
                           std::max(0.0, double(phase.effort)), phaseLinks(plan_, p));
        }
        QList<Task> groups;
        QList<QList<Task>> activities;
        for (int p = 0; p < kPhaseCount; ++p) {
            QList<Task> children;
            for (const DetailRow* r : activitiesOf(plan_, static_cast<Phase>(p))) {
                const double days = exportedDays(r->duration);
                children << leaf(kActivityUidBase + r->slNo, r->activity,
                                 QStringLiteral("2.%1.%2").arg(p + 1).arg(children.size() + 1), 3,
                                 r->start, r->end, days, days * resourceOf(*r).second,
                                 activityLinks(plan_, *r));
            }
            // A phase without activities gets no group, yet the groups keep their phase number, so
            // the outline can jump from 2.1 to 2.3.
            if (children.isEmpty()) continue;
            groups << summaryOver(kGroupUidBase + p + 1, plan_.phases[p].name,
                                  QStringLiteral("2.%1").arg(p + 1), 2, children);
            activities << children;
        }
        // The write order carries the tree: the phase plan summary and its phases, then the
        // detailed plan summary, then each group followed by its activities.
        start(QStringLiteral("Tasks"));
        write(summaryOver(kPhasePlanUid, QStringLiteral("Phase plan"), QStringLiteral("1"), 1,
                          phases));
        for (const Task& t : std::as_const(phases))
            write(t);
        write(summaryOver(kDetailedPlanUid, QStringLiteral("Detailed plan"), QStringLiteral("2"), 1,
                          groups));
        for (qsizetype g = 0; g < groups.size(); ++g) {
            write(groups.at(g));
            for (const Task& t : std::as_const(activities.at(g)))
                write(t);
        }
        end();
    }

    void resources()
    {
        start(QStringLiteral("Resources"));
        const std::pair<QString, double> people[] = {
            {QStringLiteral("Analysts"), plan_.analysts},
            {QStringLiteral("Programmers"), plan_.programmers}};
        for (int k = 0; k < 2; ++k) {
            // A kind of people with none planned gets no resource, just as resourceOf then gives
            // UID 0.
            if (people[k].second <= 0) continue;
            start(QStringLiteral("Resource"));
            // k + 1 gives 1 for Analysts and 2 for Programmers, equal to kAnalystsUid and
            // kProgrammersUid.
            text(QStringLiteral("UID"), QString::number(k + 1));
            text(QStringLiteral("ID"), QString::number(k + 1));
            text(QStringLiteral("Name"), people[k].first);
            text(QStringLiteral("Type"), QStringLiteral("1")); // work
            text(QStringLiteral("MaxUnits"), number(people[k].second));
            text(QStringLiteral("CalendarUID"), QString::number(kCalendarUid));
            end();
        }
        end();
    }

    void assignments()
    {
        start(QStringLiteral("Assignments"));
        // Assignment UIDs run from 1 over the assignments actually written.
        int uid = 0;
        for (const DetailRow& r : plan_.activities) {
            const auto [resource, units] = resourceOf(r);
            // Activities without a resource get no assignment.
            if (resource == 0) continue;
            const double days = exportedDays(r.duration);
            start(QStringLiteral("Assignment"));
            text(QStringLiteral("UID"), QString::number(++uid));
            text(QStringLiteral("TaskUID"), QString::number(kActivityUidBase + r.slNo));
            text(QStringLiteral("ResourceUID"), QString::number(resource));
            text(QStringLiteral("Finish"), finishText(r.start, r.end, days));
            text(QStringLiteral("Start"), startText(r.start));
            text(QStringLiteral("Units"), number(units));
            // Work is the activity's days times its units; 2 days with 3 analysts is 6 days,
            // written as 2880 minutes.
            text(QStringLiteral("Work"), mspdiDuration(days * units));
            end();
        }
        end();
    }

    const ExportPlan& plan_;
    QByteArray out_;
    QXmlStreamWriter xml_;
    int id_ = 0;
};

} // namespace

QString mspdiDuration(double days)
{
    // Days become rounded minutes of a 480-minute day: 1.5 days give 720 minutes, "PT12H0M0S"; 0.1
    // day gives 48 minutes, "PT0H48M0S"; a negative duration is written as zero.
    const qint64 minutes = std::llround(std::max(0.0, days) * kMinutesPerDay);
    return QStringLiteral("PT%1H%2M0S").arg(minutes / 60).arg(minutes % 60);
}

QByteArray writeMspdi(const ExportPlan& plan)
{
    // Each call uses a fresh Writer, so task IDs start again from 1.
    return Writer(plan).write();
}

} // namespace tervox::interchange

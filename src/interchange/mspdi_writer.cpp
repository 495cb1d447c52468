#include "mspdi_writer.h"

#include "xml_text.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tervox::interchange {

namespace {

constexpr int kMinutesPerDay = 480;
constexpr int kCalendarUid = 1;
constexpr int kAnalystsUid = 1;
constexpr int kProgrammersUid = 2;
// Longest texts the format takes for names.
constexpr int kMaxName = 512;

const QTime kDayStart(8, 0);
const QTime kDayEnd(17, 0);

QString dateTimeText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Whole days start at the beginning of the working day and end at its end;
// a date with a time of day (a plan with a fractional duration) keeps it.
QString startText(SerialDay day)
{
    return dateTimeText(hasTimeOfDay(day) ? dateTimeOf(day) : QDateTime(dateOf(day), kDayStart));
}

QString finishText(SerialDay start, SerialDay end, double days)
{
    if (days <= 0) return startText(start); // a milestone finishes where it starts
    return dateTimeText(hasTimeOfDay(end) ? dateTimeOf(end) : QDateTime(dateOf(end), kDayEnd));
}

QString number(double v)
{
    return QString::number(v, 'f', 2);
}

class Writer {
public:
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
            if (!h.date.isValid()) continue;
            start(QStringLiteral("Exception"));
            text(QStringLiteral("EnteredByOccurrences"), QStringLiteral("0"));
            start(QStringLiteral("TimePeriod"));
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
        if (r.resources.startsWith(QLatin1String("Analysts")) && plan_.analysts > 0)
            return {kAnalystsUid, plan_.analysts};
        if (r.resources.startsWith(QLatin1String("Programmers")) && plan_.programmers > 0)
            return {kProgrammersUid, plan_.programmers};
        return {0, 0};
    }

    void task(int uid, const QString& name, const QString& outline, int level, SerialDay s,
              SerialDay e, double days, double workDays, bool summary, const QList<int>& links)
    {
        start(QStringLiteral("Task"));
        text(QStringLiteral("UID"), QString::number(uid));
        text(QStringLiteral("ID"), QString::number(++id_));
        text(QStringLiteral("Name"), xmlText(name, kMaxName));
        text(QStringLiteral("Type"), QStringLiteral("1")); // fixed duration
        text(QStringLiteral("OutlineNumber"), outline);
        text(QStringLiteral("OutlineLevel"), QString::number(level));
        text(QStringLiteral("Start"), startText(s));
        text(QStringLiteral("Finish"), finishText(s, e, days));
        text(QStringLiteral("Duration"), mspdiDuration(days));
        text(QStringLiteral("DurationFormat"), QStringLiteral("7")); // days
        text(QStringLiteral("Work"), mspdiDuration(workDays));
        text(QStringLiteral("Milestone"), days <= 0 ? QStringLiteral("1") : QStringLiteral("0"));
        text(QStringLiteral("Summary"), summary ? QStringLiteral("1") : QStringLiteral("0"));
        for (int predecessor : links) {
            start(QStringLiteral("PredecessorLink"));
            text(QStringLiteral("PredecessorUID"), QString::number(predecessor));
            text(QStringLiteral("Type"), QStringLiteral("1")); // finish to start
            text(QStringLiteral("LinkLag"), QStringLiteral("0"));
            text(QStringLiteral("LagFormat"), QStringLiteral("7"));
            end();
        }
        end();
    }

    void tasks()
    {
        start(QStringLiteral("Tasks"));
        for (int p = 0; p < kPhaseCount; ++p) {
            const PhaseRow& phase = plan_.phases[p];
            task(p + 1, phase.name, QString::number(p + 1), 1, phase.start, phase.end,
                 exportedDays(phase.duration), std::max(0.0, double(phase.effort)), true, {});
            int child = 0;
            for (const DetailRow* r : activitiesOf(plan_, static_cast<Phase>(p))) {
                const double days = exportedDays(r->duration);
                QList<int> links;
                for (int n : listedPredecessors(*r))
                    links << kActivityUidBase + n;
                task(kActivityUidBase + r->slNo, r->activity,
                     QStringLiteral("%1.%2").arg(p + 1).arg(++child), 2, r->start, r->end, days,
                     days * resourceOf(*r).second, false, links);
            }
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
            if (people[k].second <= 0) continue;
            start(QStringLiteral("Resource"));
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
        int uid = 0;
        for (const DetailRow& r : plan_.activities) {
            const auto [resource, units] = resourceOf(r);
            if (resource == 0) continue;
            const double days = exportedDays(r.duration);
            start(QStringLiteral("Assignment"));
            text(QStringLiteral("UID"), QString::number(++uid));
            text(QStringLiteral("TaskUID"), QString::number(kActivityUidBase + r.slNo));
            text(QStringLiteral("ResourceUID"), QString::number(resource));
            text(QStringLiteral("Finish"), finishText(r.start, r.end, days));
            text(QStringLiteral("Start"), startText(r.start));
            text(QStringLiteral("Units"), number(units));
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
    const qint64 minutes = std::llround(std::max(0.0, days) * kMinutesPerDay);
    return QStringLiteral("PT%1H%2M0S").arg(minutes / 60).arg(minutes % 60);
}

QByteArray writeMspdi(const ExportPlan& plan)
{
    return Writer(plan).write();
}

} // namespace tervox::interchange

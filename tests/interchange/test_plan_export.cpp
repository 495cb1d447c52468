// The plan for project schedulers: TaskJuggler (tj3) schedules every
// exported .tjp and, for plans of whole days, lands on Tervox's dates; the
// Microsoft Project XML file is well formed, uses the schema's elements in
// the schema's order and reads back to the same tasks, dates and links.

#include "common/csv.h"
#include "external_programs.h"
#include "interchange/mspdi_writer.h"
#include "interchange/tjp_writer.h"
#include "schedule/schedule_store.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;
using tervox::test::put;

using Dates = QList<QDate>;

// No edited effort: the default split.
const float kDefaultEffort = std::numeric_limits<float>::quiet_NaN();

namespace {

QList<TemplateRow> activityTemplate()
{
    test::TestEnv env;
    return test::must(loadActivityTemplate(env.db()));
}

QList<PlanHoliday> holidaysOn(const Dates& dates, const QString& description = {})
{
    QList<PlanHoliday> out;
    for (const QDate& d : dates)
        out << PlanHoliday{d, description};
    return out;
}

bool working(const QDate& d, const QList<PlanHoliday>& holidays)
{
    if (d.dayOfWeek() >= 6) return false;
    for (const PlanHoliday& h : holidays)
        if (h.date == d) return false;
    return true;
}

QDate firstWorkingDay(QDate d, const QList<PlanHoliday>& holidays)
{
    while (!working(d, holidays))
        d = d.addDays(1);
    return d;
}

// The reference order of the children the file may give each element (the
// elements we know of the schema's sequences, in the schema's order).
const QHash<QString, QStringList>& schemaOrder()
{
    static const QHash<QString, QStringList> order{
        {"Project",
         {"SaveVersion",
          "Name",
          "Title",
          "Subject",
          "Category",
          "Company",
          "Manager",
          "Author",
          "CreationDate",
          "Revision",
          "LastSaved",
          "ScheduleFromStart",
          "StartDate",
          "FinishDate",
          "FYStartDate",
          "CriticalSlackLimit",
          "CurrencyDigits",
          "CurrencySymbol",
          "CurrencyCode",
          "CurrencySymbolPosition",
          "CalendarUID",
          "DefaultStartTime",
          "DefaultFinishTime",
          "MinutesPerDay",
          "MinutesPerWeek",
          "DaysPerMonth",
          "Calendars",
          "Tasks",
          "Resources",
          "Assignments"}},
        {"Calendars", {"Calendar"}},
        {"Calendar",
         {"UID", "Name", "IsBaseCalendar", "IsBaselineCalendar", "BaseCalendarUID", "WeekDays",
          "Exceptions", "WorkWeeks"}},
        {"WeekDays", {"WeekDay"}},
        {"WeekDay", {"DayType", "DayWorking", "TimePeriod", "WorkingTimes"}},
        {"WorkingTimes", {"WorkingTime"}},
        {"WorkingTime", {"FromTime", "ToTime"}},
        {"Exceptions", {"Exception"}},
        {"Exception",
         {"EnteredByOccurrences", "TimePeriod", "Occurrences", "Name", "Type", "Period",
          "DaysOfWeek", "MonthItem", "MonthPosition", "Month", "MonthDay", "DayWorking",
          "WorkingTimes"}},
        {"TimePeriod", {"FromDate", "ToDate"}},
        {"Tasks", {"Task"}},
        {"Task", {"UID",
                  "ID",
                  "Name",
                  "Type",
                  "IsNull",
                  "CreateDate",
                  "Contact",
                  "WBS",
                  "WBSLevel",
                  "OutlineNumber",
                  "OutlineLevel",
                  "Priority",
                  "Start",
                  "Finish",
                  "Duration",
                  "DurationFormat",
                  "Work",
                  "Stop",
                  "Resume",
                  "ResumeValid",
                  "EffortDriven",
                  "Recurring",
                  "OverAllocated",
                  "Estimated",
                  "Milestone",
                  "Summary",
                  "Critical",
                  "ConstraintType",
                  "CalendarUID",
                  "ConstraintDate",
                  "Deadline",
                  "Notes",
                  "PredecessorLink"}},
        {"PredecessorLink",
         {"PredecessorUID", "Type", "CrossProject", "CrossProjectName", "LinkLag", "LagFormat"}},
        {"Resources", {"Resource"}},
        {"Resource",
         {"UID", "ID", "Name", "Type", "IsNull", "Initials", "MaxUnits", "CalendarUID", "Notes"}},
        {"Assignments", {"Assignment"}},
        {"Assignment",
         {"UID", "TaskUID", "ResourceUID", "PercentWorkComplete", "Finish", "Start", "Units",
          "Work"}},
    };
    return order;
}

// Element tree of the file, checked against the schema order on the way.
struct Node {
    QString name;
    QString text;
    QList<Node> children;
    QString child(const QString& n) const
    {
        for (const Node& c : children)
            if (c.name == n) return c.text;
        return {};
    }
    QList<const Node*> all(const QString& n) const
    {
        QList<const Node*> out;
        for (const Node& c : children)
            if (c.name == n) out << &c;
        return out;
    }
};

Node readElement(QXmlStreamReader& xml, QStringList* problems)
{
    Node node{xml.name().toString(), {}, {}};
    if (xml.namespaceUri() != kMspdiNamespace) *problems << node.name + " is outside the namespace";
    const QStringList order = schemaOrder().value(node.name);
    int at = 0;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement()) break;
        if (xml.isCharacters() && !xml.isWhitespace()) node.text += xml.text();
        if (!xml.isStartElement()) continue;
        const QString child = xml.name().toString();
        if (!order.isEmpty()) {
            const qsizetype pos = order.indexOf(child, at);
            if (pos < 0)
                *problems << QStringLiteral("%1 in %2 is not in the schema or out of order")
                                 .arg(child, node.name);
            else
                at = int(pos);
        }
        node.children << readElement(xml, problems);
    }
    return node;
}

QString hoursOf(double days)
{
    return QStringLiteral("PT%1H0M0S").arg(qRound(days * 8));
}

} // namespace

class TestPlanExport : public QObject {
    Q_OBJECT
    QList<TemplateRow> template_;

    ExportPlan plan(double effort, const QDate& start, const QList<PlanHoliday>& holidays,
                    float kickOffEffort = kDefaultEffort,
                    const QString& name = QStringLiteral("Billing"))
    {
        PhaseEfforts efforts = default_efforts(effort);
        if (!qIsNaN(kickOffEffort)) efforts[KickOff] = kickOffEffort;
        QString error;
        ExportPlan p = makeExportPlan(name, efforts, "2", "4", start, holidays, template_, &error);
        if (!error.isEmpty()) qFatal("%s", qPrintable(error));
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        template_ = activityTemplate();
        const QString missing = tervox::test::missingTj3();
        if (!missing.isEmpty()) QFAIL(qPrintable(missing));
    }

    void taskJugglerSchedulesTheExport_data()
    {
        QTest::addColumn<double>("effort");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<Dates>("holidays");
        QTest::addColumn<float>("kickOffEffort");
        QTest::addColumn<bool>("sameDates");
        // clang-format off
        QTest::newRow("whole days from a Friday start give Tervox's dates") << 240.0 << QDate(2026, 1, 2) << Dates{} << kDefaultEffort << true;
        QTest::newRow("whole days around weekday holidays give Tervox's dates") << 240.0 << QDate(2026, 1, 2) << Dates{QDate(2026, 1, 13), QDate(2026, 2, 16), QDate(2026, 5, 25)} << kDefaultEffort << true;
        QTest::newRow("a small project with activities of no length") << 10.0 << QDate(2026, 1, 2) << Dates{QDate(2026, 1, 13)} << kDefaultEffort << false;
        QTest::newRow("a kick-off of two and a half days") << 60.0 << QDate(2026, 3, 4) << Dates{} << 2.5f << false;
        QTest::newRow("a negative kick-off effort") << 60.0 << QDate(2026, 3, 4) << Dates{} << -3.0f << false;
        // clang-format on
    }
    void taskJugglerSchedulesTheExport()
    {
        QFETCH(double, effort);
        QFETCH(QDate, start);
        QFETCH(Dates, holidays);
        QFETCH(float, kickOffEffort);
        QFETCH(bool, sameDates);
        const QList<PlanHoliday> hols = holidaysOn(holidays, QStringLiteral("Company day"));
        const ExportPlan p = plan(effort, start, hols, kickOffEffort);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plan.tjp"));
        put(file, writeTjp(p) + R"(
taskreport "dates" {
  formats csv
  columns id, start, end
  timeformat "%Y-%m-%d %H:%M"
}
)");
        const auto run = tervox::test::runTj3(file, dir.path());
        QVERIFY2(run.status == 0 && !run.err.contains("Error") && !run.out.contains("Error"),
                 qPrintable(run.out + run.err));
        if (!sameDates) return;

        const csv::Table report = csv::readFile(dir.filePath(QStringLiteral("dates.csv")));
        QVERIFY2(report.ok(), qPrintable(report.error));
        QHash<QString, QPair<QDateTime, QDateTime>> scheduled;
        for (const csv::Row& r : report.rows) {
            const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
            scheduled.insert(r.fields.value(0), {QDateTime::fromString(r.fields.value(1), format),
                                                 QDateTime::fromString(r.fields.value(2), format)});
        }
        // A task the scheduler starts at the close of a working day starts
        // working the next working day; Tervox's starts are compared as the
        // first working day at or after them.
        auto compare = [&](const QString& id, SerialDay s, SerialDay e) {
            QVERIFY2(scheduled.contains(id), qPrintable(id));
            const auto [tjStart, tjEnd] = scheduled.value(id);
            QDate tjFirst = tjStart.date();
            if (tjStart.time() >= QTime(17, 0)) tjFirst = tjFirst.addDays(1);
            QCOMPARE(firstWorkingDay(tjFirst, hols), firstWorkingDay(dateOf(s), hols));
            QCOMPARE(tjEnd.date(), dateOf(e));
        };
        for (int k = 0; k < kPhaseCount; ++k)
            compare(tjpPhaseId(k), p.phases[k].start, p.phases[k].end);
        for (const DetailRow& r : p.activities)
            compare(tjpActivityId(r.slNo), r.start, r.end);
    }

    void namesFromFilesAreDataInBothFormats()
    {
        const QString nasty = QStringLiteral("Q \"uote\" ${x} <b>&amp;</b> back\\ ") + QChar(7) +
                              QStringLiteral("\nline") + QString(10000, QChar(0x00DC)) +
                              QStringLiteral("\\");
        const ExportPlan p = plan(240, QDate(2026, 1, 2), holidaysOn({QDate(2026, 1, 13)}, nasty),
                                  kDefaultEffort, nasty);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plan.tjp"));
        put(file, writeTjp(p));
        const auto run = tervox::test::runTj3(file, dir.path());
        QVERIFY2(run.status == 0 && !run.err.contains("Error"), qPrintable(run.out + run.err));

        QXmlStreamReader xml(writeMspdi(p));
        QVERIFY(xml.readNextStartElement());
        QStringList problems;
        const Node project = readElement(xml, &problems);
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QString name = project.child("Name");
        QCOMPARE(name.size(), 512);
        QVERIFY(name.startsWith(QStringLiteral("Q \"uote\" ${x} <b>&amp;</b> back\\ \nline")));
    }

    void projectXmlReadsBackToThePlan()
    {
        const QList<PlanHoliday> hols{{QDate(2026, 1, 13), QStringLiteral("Founders' day")},
                                      {QDate(2026, 5, 25), QString()}};
        const ExportPlan p = plan(10, QDate(2026, 1, 2), hols);
        QXmlStreamReader xml(writeMspdi(p));
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("Project"));
        QStringList problems;
        const Node project = readElement(xml, &problems);
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));

        QCOMPARE(project.child("Name"), QStringLiteral("Billing"));
        QCOMPARE(project.child("StartDate"), QStringLiteral("2026-01-05T08:00:00"));

        // The calendar: Saturday and Sunday off, every holiday an exception.
        const Node& calendar = *project.all("Calendars")[0]->all("Calendar")[0];
        QStringList offDays;
        for (const Node* d : calendar.all("WeekDays")[0]->all("WeekDay"))
            if (d->child("DayWorking") == "0") offDays << d->child("DayType");
        QCOMPARE(offDays, (QStringList{"1", "7"}));
        QStringList exceptions;
        for (const Node* e : calendar.all("Exceptions")[0]->all("Exception"))
            exceptions << e->all("TimePeriod")[0]->child("FromDate") + " " + e->child("Name");
        QCOMPARE(exceptions,
                 (QStringList{"2026-01-13T00:00:00 Founders' day", "2026-05-25T00:00:00 Holiday"}));

        // Tasks in outline order: each phase, then its activities.
        QStringList expected;
        auto line = [](const QString& uid, const QString& name, const QString& level,
                       const QString& s, const QString& f, const QString& d, const QString& links) {
            return QStringList{uid, name, level, s, f, d, links}.join(" | ");
        };
        auto startOf = [](SerialDay s) { return dateOf(s).toString("yyyy-MM-dd") + "T08:00:00"; };
        auto finishOf = [&](SerialDay s, SerialDay e, float d) {
            return d <= 0 ? startOf(s) : dateOf(e).toString("yyyy-MM-dd") + "T17:00:00";
        };
        for (int k = 0; k < kPhaseCount; ++k) {
            const PhaseRow& ph = p.phases[k];
            expected << line(QString::number(k + 1), ph.name, "1", startOf(ph.start),
                             finishOf(ph.start, ph.end, ph.duration), hoursOf(ph.duration), "");
            for (const DetailRow* r : activitiesOf(p, static_cast<Phase>(k))) {
                QStringList links;
                for (int n : listedPredecessors(*r))
                    links << QString::number(100 + n);
                expected << line(QString::number(100 + r->slNo), r->activity, "2",
                                 startOf(r->start), finishOf(r->start, r->end, r->duration),
                                 hoursOf(r->duration), links.join(","));
            }
        }
        QStringList got;
        for (const Node* t : project.all("Tasks")[0]->all("Task")) {
            QStringList links;
            for (const Node* l : t->all("PredecessorLink"))
                links << l->child("PredecessorUID");
            got << line(t->child("UID"), t->child("Name"), t->child("OutlineLevel"),
                        t->child("Start"), t->child("Finish"), t->child("Duration"),
                        links.join(","));
        }
        QCOMPARE(got, expected);
        QCOMPARE(got.size(), kPhaseCount + kDetailRowCount);

        // Every activity done by analysts or programmers is assigned to them.
        int assigned = 0;
        for (const Node* a : project.all("Assignments")[0]->all("Assignment")) {
            const int slNo = a->child("TaskUID").toInt() - 100;
            const DetailRow& r = p.activities.at(slNo - 1);
            QCOMPARE(a->child("ResourceUID"), r.resources.startsWith("Analysts")
                                                  ? QStringLiteral("1")
                                                  : QStringLiteral("2"));
            ++assigned;
        }
        QCOMPARE(assigned, kDetailRowCount - 2);
    }
};

QTEST_GUILESS_MAIN(TestPlanExport)
#include "test_plan_export.moc"

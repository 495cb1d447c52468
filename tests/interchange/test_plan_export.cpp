// The plan for project schedulers: TaskJuggler (tj3) schedules every
// exported .tjp and, for plans of whole days, lands on Tervox's dates; the
// Microsoft Project XML file is well formed, uses the schema's elements in
// the schema's order and reads back to the same tasks, dates and links.

#include "common/csv.h"
#include "common/numbers.h"
#include "external_programs.h"
#include "interchange/mspdi_writer.h"
#include "interchange/tjp_writer.h"
#include "schedule/schedule_store.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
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

// The template is read from a fresh test database. The returned list outlives `env`, which is torn
// down on return.
QList<TemplateRow> activityTemplate()
{
    test::TestEnv env;
    return test::must(loadActivityTemplate(env.db()));
}

// Every date gets the same description, which is empty by default.
QList<PlanHoliday> holidaysOn(const Dates& dates, const QString& description = {})
{
    QList<PlanHoliday> out;
    for (const QDate& d : dates)
        out << PlanHoliday{d, description};
    return out;
}

// A day is working when it falls Monday to Friday (dayOfWeek 1 to 5) and is not listed as a
// holiday.
bool working(const QDate& d, const QList<PlanHoliday>& holidays)
{
    if (d.dayOfWeek() >= 6) return false;
    for (const PlanHoliday& h : holidays)
        if (h.date == d) return false;
    return true;
}

// Returns `d` itself when it is working; otherwise it steps forward a day at a time. For example,
// Saturday 2026-01-03 gives Monday 2026-01-05.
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
    // Keyed by parent element name. A parent missing here gets an empty list from value(), so its
    // children are not order-checked.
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
    // The function-local static is built on the first call and shared by every later call.
    return order;
}

// Element tree of the file, checked against the schema order on the way.
struct Node {
    // The local name; readElement reports elements outside the expected namespace separately.
    QString name;
    // Non-whitespace character data directly inside this element, concatenated; the text of nested
    // elements is not included.
    QString text;
    QList<Node> children;
    // Returns the text of the first child with that name. A missing child and an empty one both
    // give an empty string.
    QString child(const QString& n) const
    {
        for (const Node& c : children)
            if (c.name == n) return c.text;
        return {};
    }
    // Returns pointers into this node's own children. They stay valid only as long as this node
    // lives unchanged.
    QList<const Node*> all(const QString& n) const
    {
        QList<const Node*> out;
        for (const Node& c : children)
            if (c.name == n) out << &c;
        return out;
    }
};

// Call with the reader on this element's start tag. The function recurses into each child and
// returns once this element's end tag is consumed. `at` remembers where the last child matched in
// the schema list, and each new child is searched from there. Repeats of one name, such as many
// Task elements, therefore pass, but a name that belongs earlier fails. For example, Finish (index
// 13) followed by Start (index 12) is reported.
Node readElement(QXmlStreamReader& xml, QStringList* problems)
{
    Node node{xml.name().toString(), {}, {}};
    // Every element is checked, nested ones included, because each goes through this function.
    if (xml.namespaceUri() != kMspdiNamespace) *problems << node.name + " is outside the namespace";
    const QStringList order = schemaOrder().value(node.name);
    int at = 0;
    // Invalid ends the loop on a parse error or premature end. The caller checks hasError to tell
    // these apart from a normal finish.
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        // Nested children consume their own end tags, so the end tag met here is always this
        // element's.
        if (xml.isEndElement()) break;
        // Indentation between tags is whitespace-only text and is skipped.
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
        // The recursive call returns with the reader past the child's end tag, so this loop
        // continues with the next sibling.
        node.children << readElement(xml, problems);
    }
    return node;
}

// Uses 8-hour days rounded to whole hours; for example, 2.5 days gives "PT20H0M0S".
QString hoursOf(double days)
{
    return QStringLiteral("PT%1H0M0S").arg(qRound(days * 8));
}

// Keeps the first ten characters, the date part of a "yyyy-MM-ddTHH:mm:ss" text.
QDate dateIn(const QString& dateTime)
{
    return QDate::fromString(dateTime.left(10), Qt::ISODate);
}

// The day a successor starts on when it waits `lag` working days after the
// last day its predecessor works (after the day before it starts, for one
// of no length), or after the day before its start.
QDate afterWorkingDays(QDate day, int lag, const QList<PlanHoliday>& holidays)
{
    // First moves to the first working day after `day`, then takes `lag` more working days. From
    // Friday 2026-01-02 with lag 1 and no holidays: Monday the 5th, then Tuesday the 6th.
    day = firstWorkingDay(day.addDays(1), holidays);
    for (int i = 0; i < lag; ++i)
        day = firstWorkingDay(day.addDays(1), holidays);
    return day;
}

// Every task of the file by UID, its outline number and what it links to.
struct FileTask {
    // Points into the tree that readElement built, and is valid only while that tree lives.
    const Node* node = nullptr;
    QString outline;
};
// Requires a Tasks element in the project. If two tasks share a UID, the later one replaces the
// earlier in the hash.
QHash<int, FileTask> tasksByUid(const Node& project)
{
    QHash<int, FileTask> out;
    for (const Node* t : project.all("Tasks")[0]->all("Task"))
        out.insert(t->child("UID").toInt(), {t, t->child("OutlineNumber")});
    return out;
}

// A link as "<what> <FS|SS> <working days>", what being a Sl. NO or
// "phase N" (1 to 8).
QString linkText(const QString& target, bool fromStart, int lag)
{
    // For example, linkText("12", false, 3) gives "12 FS 3".
    return QStringLiteral("%1 %2 %3").arg(target, fromStart ? "SS" : "FS").arg(lag);
}

// The links of each activity of the TaskJuggler file, by Sl. NO.
QHash<int, QStringList> tjpActivityLinks(const QByteArray& tjp)
{
    // Captures the two-digit Sl. NO and everything after the task's opening brace.
    static const QRegularExpression head(QStringLiteral(R"(^\s*task a(\d\d) ".*" \{ (.*)$)"));
    // Marks where the depends list stops: at the first " length <digit>" or " milestone".
    static const QRegularExpression end(QStringLiteral(R"( (length \d|milestone))"));
    // Capture 1 is an activity number, capture 2 a phase number, and capture 3 the optional
    // attributes in braces.
    static const QRegularExpression link(
        QStringLiteral(R"((?:activities\.p\d\.a(\d\d)|phases\.p(\d))(?: \{ ([^}]*) \})?)"));
    static const QRegularExpression gap(QStringLiteral(R"(gaplength (\d+)d)"));
    QHash<int, QStringList> out;
    for (const QString& line : QString::fromUtf8(tjp).split(u'\n')) {
        const QRegularExpressionMatch m = head.match(line);
        if (!m.hasMatch()) continue;
        QStringList links;
        const QString body = m.captured(2);
        if (body.startsWith(QStringLiteral("depends "))) {
            // mid(8) drops "depends ". If `end` is not found, indexOf gives -1 and left(-1) keeps
            // the whole text.
            const QString depends = body.mid(8).left(int(body.mid(8).indexOf(end)));
            for (const QRegularExpressionMatch& l : link.globalMatch(depends)) {
                const QString attributes = l.captured(3);
                // Converting through int drops the leading zero, so "07" becomes "7" and matches
                // the form xmlLinks produces.
                const QString target = l.captured(1).isEmpty()
                                           ? QStringLiteral("phase ") + l.captured(2)
                                           : QString::number(l.captured(1).toInt());
                // With no gaplength the capture is empty and toInt gives a lag of 0.
                links << linkText(target, attributes.contains(QStringLiteral("onstart")),
                                  gap.match(attributes).captured(1).toInt());
            }
        }
        // Every matched task line is inserted, even one with no links, so the hash size counts the
        // activities.
        out.insert(m.captured(1).toInt(), links);
    }
    return out;
}

// The links of a task of the Microsoft Project file.
QStringList xmlLinks(const Node& task)
{
    QStringList links;
    for (const Node* l : task.all("PredecessorLink")) {
        // Activities have UIDs of 100 plus their Sl. NO, and phase k has UID 10 plus k. For
        // example, UID 107 gives "7" and UID 13 gives "phase 3".
        const int uid = l->child("PredecessorUID").toInt();
        const QString target = uid >= 100 ? QString::number(uid - 100)
                                          : QStringLiteral("phase ") + QString::number(uid - 10);
        // Type "3" is read as SS and every other type as FS. Dividing LinkLag by 4800 gives whole
        // working days.
        links << linkText(target, l->child("Type") == "3", l->child("LinkLag").toInt() / 4800);
    }
    return links;
}

} // namespace

class TestPlanExport : public QObject {
    Q_OBJECT
    QList<TemplateRow> template_;

    // Uses the same "2" and "4" that the CLI test below passes as analysts and programmers. Any
    // error from makeExportPlan aborts the whole run through qFatal.
    ExportPlan plan(double effort, const QDate& start, const QList<PlanHoliday>& holidays,
                    float kickOffEffort = kDefaultEffort,
                    const QString& name = QStringLiteral("Billing"))
    {
        PhaseEfforts efforts = default_efforts(effort);
        // NaN keeps the default split. Any other value, negative included, replaces the kick-off
        // effort.
        if (!qIsNaN(kickOffEffort)) efforts[KickOff] = kickOffEffort;
        QString error;
        ExportPlan p = makeExportPlan(name, efforts, "2", "4", start, holidays, template_, &error);
        if (!error.isEmpty()) qFatal("%s", qPrintable(error));
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixing the default locale keeps number and date text the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        template_ = activityTemplate();
        // Fails the whole class with the returned message when missingTj3 reports that tj3 cannot
        // be used.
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
        // With sameDates false, the row only checks that tj3 schedules the file without error.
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
        // The appended report makes tj3 write dates.csv, giving each task's id, start and end as
        // "yyyy-MM-dd HH:mm".
        put(file, writeTjp(p) + R"(
taskreport "dates" {
  formats csv
  columns id, start, end
  timeformat "%Y-%m-%d %H:%M"
}
)");
        const auto run = tervox::test::runTj3(file, dir.path());
        // tj3 must exit with status 0 and print no "Error" on either stream.
        QVERIFY2(run.status == 0 && !run.err.contains("Error") && !run.out.contains("Error"),
                 qPrintable(run.out + run.err));
        if (!sameDates) return;

        const csv::Table report = csv::readFile(dir.filePath(QStringLiteral("dates.csv")));
        QVERIFY2(report.ok(), qPrintable(report.error));
        // Keyed by the id in the first column. A header row only adds an entry that is never
        // looked up.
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
            // A start at 17:00 or later counts from the next day. A Friday 17:00 start becomes
            // Saturday, which firstWorkingDay then moves to Monday.
            if (tjStart.time() >= QTime(17, 0)) tjFirst = tjFirst.addDays(1);
            QCOMPARE(firstWorkingDay(tjFirst, hols), firstWorkingDay(dateOf(s), hols));
            // Ends are compared as dates exactly, with no shift to a working day.
            QCOMPARE(tjEnd.date(), dateOf(e));
        };
        // Phase tasks are checked first, then each activity by its Sl. NO.
        for (int k = 0; k < kPhaseCount; ++k)
            compare(tjpPhaseId(k), p.phases[k].start, p.phases[k].end);
        for (const DetailRow& r : p.activities)
            compare(tjpActivityId(r.slNo), r.start, r.end);
    }

    // Both files carry the detailed schedule as `tervox-cli schedule
    // --detail` gives it: every activity on its dates, every summary spanning
    // the tasks under it, and the same links in both, each the predecessor
    // the schedule lists (or what places the activity, where it starts before
    // that one does) with the gap that keeps the activity on its date.
    void bothFormatsCarryTheDetailedSchedule_data()
    {
        QTest::addColumn<double>("effort");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<Dates>("holidays");
        // clang-format off
        QTest::newRow("whole days from a Friday start") << 240.0 << QDate(2026, 1, 2) << Dates{};
        QTest::newRow("weekday holidays in every phase") << 240.0 << QDate(2026, 1, 2) << Dates{QDate(2026, 1, 13), QDate(2026, 2, 16), QDate(2026, 4, 3), QDate(2026, 5, 4)};
        QTest::newRow("a small plan with activities of no length") << 10.0 << QDate(2026, 1, 2) << Dates{QDate(2026, 1, 13)};
        // clang-format on
    }
    void bothFormatsCarryTheDetailedSchedule()
    {
        QFETCH(double, effort);
        QFETCH(QDate, start);
        QFETCH(Dates, holidays);
        const QList<PlanHoliday> hols = holidaysOn(holidays);

        test::TestDataFolder folder;
        // A command needs a database made before.
        QCOMPARE(test::runProcess(QStringLiteral(TERVOX_CLI),
                                  test::withTestDatabase({"--data-dir", folder.path(), "init"}))
                     .status,
                 0);
        // --no-stored-holidays keeps the schedule to exactly the --holiday dates added below,
        // matching what the export plan is given.
        QStringList args{"--data-dir",
                         folder.path(),
                         "--json",
                         "schedule",
                         "--effort",
                         textOf(effort),
                         "--analysts",
                         "2",
                         "--programmers",
                         "4",
                         "--start",
                         start.toString(Qt::ISODate),
                         "--no-stored-holidays",
                         "--detail"};
        for (const QDate& d : holidays)
            args << "--holiday" << d.toString(Qt::ISODate);
        const test::ProcessRun cli =
            test::runProcess(QStringLiteral(TERVOX_CLI), test::withTestDatabase(args));
        QVERIFY2(cli.status == 0, qPrintable(cli.err));
        // JSON holding "phases" and "detail" arrays, in which start, end and duration are strings.
        const QJsonObject schedule = QJsonDocument::fromJson(cli.out.toUtf8()).object();
        struct Dated {
            QDate start;
            QDate last; // the last day worked; the day before the start for none
        };
        // For a duration of "0", `last` is the day before the start; a start of 2026-01-05 gives
        // 2026-01-04. This lets the `last < start` checks below spot tasks of no length.
        auto datedOf = [](const QJsonObject& o) {
            const QDate s = QDate::fromString(o["start"].toString(), Qt::ISODate);
            const QDate e = QDate::fromString(o["end"].toString(), Qt::ISODate);
            return Dated{s, o["duration"].toString() == "0" ? s.addDays(-1) : e};
        };
        QList<Dated> phases;
        for (const QJsonValue v : schedule["phases"].toArray())
            phases << datedOf(v.toObject());
        const QJsonArray detail = schedule["detail"].toArray();
        // The CLI must list one detail row for each template activity.
        QCOMPARE(detail.size(), kDetailRowCount);

        const ExportPlan p = plan(effort, start, hols);
        // readNextStartElement leaves the reader on the root element, as readElement requires.
        QXmlStreamReader xml(writeMspdi(p));
        QVERIFY(xml.readNextStartElement());
        QStringList problems;
        const Node project = readElement(xml, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        const QHash<int, FileTask> tasks = tasksByUid(project);
        const QHash<int, QStringList> tjp = tjpActivityLinks(writeTjp(p));
        // Every activity needs a head line in the TaskJuggler file, even one without links.
        QCOMPARE(tjp.size(), kDetailRowCount);

        for (const QJsonValue v : detail) {
            const QJsonObject row = v.toObject();
            const int slNo = row["sl_no"].toInt();
            const Dated dated = datedOf(row);
            const QString tag = QStringLiteral("activity %1").arg(slNo);
            // Activity tasks have UID 100 plus their Sl. NO.
            const Node& task = *tasks.value(100 + slNo).node;
            QCOMPARE(dateIn(task.child("Start")), dated.start);
            // A task of no length finishes on its start day; any other task finishes on its last
            // day worked.
            QCOMPARE(dateIn(task.child("Finish")),
                     dated.last < dated.start ? dated.start : dated.last);

            // The same links in both files, to the listed predecessors.
            const QStringList links = xmlLinks(task);
            QVERIFY2(links == tjp.value(slNo), qPrintable(tag + ": " + links.join(", ") + " / " +
                                                          tjp.value(slNo).join(", ")));
            QStringList listed;
            for (const QString& n : row["predecessor"].toString().split(u',', Qt::SkipEmptyParts)) {
                // The predecessor field is a comma list of 1-based Sl. NOs, used to index
                // `detail`.
                const Dated before = datedOf(detail.at(n.trimmed().toInt() - 1).toObject());
                // One that starts after this activity cannot place it: the end
                // of the requirements phase does.
                listed << (before.start <= dated.start ? n.trimmed() : QStringLiteral("phase 2"));
            }
            QStringList targets;
            // section(' ', 0, -3) drops the type and the lag, so "phase 2 FS 0" keeps "phase 2"
            // whole.
            for (const QString& l : links)
                targets << l.section(u' ', 0, -3);
            QVERIFY2(targets == listed, qPrintable(tag + ": " + links.join(", ")));

            // Each link's gap puts the activity on its first working day.
            for (const QString& l : links) {
                const QString target = l.section(u' ', 0, -3);
                // Phase N is found at index N-1 in `phases`; activity targets index `detail` the
                // same way.
                const Dated before = target.startsWith("phase")
                                         ? phases.at(target.mid(6).toInt() - 1)
                                         : datedOf(detail.at(target.toInt() - 1).toObject());
                const bool fromStart = l.section(u' ', -2, -2) == "SS";
                const int lag = l.section(u' ', -1).toInt();
                // SS counts from the day before the predecessor's start and FS from its last day
                // worked. For example, FS with lag 0 after a last day of Friday 2026-01-09 places
                // the activity on Monday the 12th.
                const QDate placed =
                    afterWorkingDays(fromStart ? before.start.addDays(-1) : before.last, lag, hols);
                QVERIFY2(placed == firstWorkingDay(dated.start, hols),
                         qPrintable(tag + ": " + l + " gives " + placed.toString(Qt::ISODate)));
            }
        }

        // Every summary spans exactly the tasks under it.
        for (const FileTask& t : tasks) {
            // Only summaries are checked. Their children are the tasks exactly one outline level
            // deeper whose number starts with the summary's number and a dot.
            if (t.node->child("Summary") != "1") continue;
            QString first;
            QString last;
            for (const FileTask& c : tasks) {
                if (!c.outline.startsWith(t.outline + u'.') ||
                    c.outline.count(u'.') != t.outline.count(u'.') + 1)
                    continue;
                // Plain string comparison orders these times correctly because every value uses
                // the same ISO form.
                if (first.isEmpty() || c.node->child("Start") < first)
                    first = c.node->child("Start");
                if (c.node->child("Finish") > last) last = c.node->child("Finish");
            }
            QCOMPARE(t.node->child("Start") + " - " + t.node->child("Finish"),
                     first + " - " + last);
        }
    }

    void namesFromFilesAreDataInBothFormats()
    {
        // The name mixes quotes, ${}, XML markup and entities, backslashes, the control character
        // 7, a newline and 10000 copies of one accented letter, and it ends in a backslash.
        const QString nasty = QStringLiteral("Q \"uote\" ${x} <b>&amp;</b> back\\ ") + QChar(7) +
                              QStringLiteral("\nline") + QString(10000, QChar(0x00DC)) +
                              QStringLiteral("\\");
        // The same text is used as both the project name and the holiday description, so both
        // exporters must carry it as plain data.
        const ExportPlan p = plan(240, QDate(2026, 1, 2), holidaysOn({QDate(2026, 1, 13)}, nasty),
                                  kDefaultEffort, nasty);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plan.tjp"));
        put(file, writeTjp(p));
        const auto run = tervox::test::runTj3(file, dir.path());
        // tj3 must still accept the file.
        QVERIFY2(run.status == 0 && !run.err.contains("Error"), qPrintable(run.out + run.err));

        QXmlStreamReader xml(writeMspdi(p));
        QVERIFY(xml.readNextStartElement());
        QStringList problems;
        const Node project = readElement(xml, &problems);
        // The XML must parse despite the markup inside the name.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QString name = project.child("Name");
        // The XML name is cut to 512 characters. The prefix check shows the text kept literally,
        // newline included, while character 7 no longer appears.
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
        // The expected project start is Monday 2026-01-05 at 08:00, although the plan is given
        // Friday 2026-01-02 as its start.
        QCOMPARE(project.child("StartDate"), QStringLiteral("2026-01-05T08:00:00"));

        // The calendar: Saturday and Sunday off, every holiday an exception.
        const Node& calendar = *project.all("Calendars")[0]->all("Calendar")[0];
        QStringList offDays;
        for (const Node* d : calendar.all("WeekDays")[0]->all("WeekDay"))
            if (d->child("DayWorking") == "0") offDays << d->child("DayType");
        // Only day types 1 and 7 may be marked not working.
        QCOMPARE(offDays, (QStringList{"1", "7"}));
        QStringList exceptions;
        for (const Node* e : calendar.all("Exceptions")[0]->all("Exception"))
            exceptions << e->all("TimePeriod")[0]->child("FromDate") + " " + e->child("Name");
        // A holiday with an empty description must appear under the name "Holiday".
        QCOMPARE(exceptions,
                 (QStringList{"2026-01-13T00:00:00 Founders' day", "2026-05-25T00:00:00 Holiday"}));

        // Two trees in outline order, as in the TaskJuggler file: the phase
        // plan with its phases, then the detailed plan with each phase's
        // activities under a summary of them.
        QStringList outline;
        for (const Node* t : project.all("Tasks")[0]->all("Task"))
            outline << t->child("UID") + u' ' + t->child("OutlineNumber") + u' ' +
                           t->child("OutlineLevel") + u' ' + t->child("Summary");
        // Each entry reads "UID outline level summary". Root 1 holds phases 11 onward at 1.k. Root
        // 2 holds the phase summaries 21 onward at 2.k, and each summary holds its activities, UID
        // 100 plus Sl. NO, at 2.k.n in the order activitiesOf gives.
        QStringList expectedOutline{"1 1 1 1"};
        for (int k = 1; k <= kPhaseCount; ++k)
            expectedOutline << QStringLiteral("%1 1.%2 2 0").arg(10 + k).arg(k);
        expectedOutline << "2 2 1 1";
        for (int k = 1; k <= kPhaseCount; ++k) {
            expectedOutline << QStringLiteral("%1 2.%2 2 1").arg(20 + k).arg(k);
            int child = 0;
            for (const DetailRow* r : activitiesOf(p, static_cast<Phase>(k - 1)))
                expectedOutline
                    << QStringLiteral("%1 2.%2.%3 3 0").arg(100 + r->slNo).arg(k).arg(++child);
        }
        QCOMPARE(outline, expectedOutline);

        // The phases and activities with Tervox's dates and durations.
        auto startOf = [](SerialDay s) { return dateOf(s).toString("yyyy-MM-dd") + "T08:00:00"; };
        auto finishOf = [&](SerialDay s, SerialDay e, float d) {
            return d <= 0 ? startOf(s) : dateOf(e).toString("yyyy-MM-dd") + "T17:00:00";
        };
        const QHash<int, FileTask> byUid = tasksByUid(project);
        auto dates = [&](int uid) {
            const Node& t = *byUid.value(uid).node;
            return QStringList{t.child("Name"), t.child("Start"), t.child("Finish"),
                               t.child("Duration")}
                .join(" | ");
        };
        for (int k = 0; k < kPhaseCount; ++k) {
            const PhaseRow& ph = p.phases[k];
            QCOMPARE(dates(11 + k),
                     QStringList({ph.name, startOf(ph.start),
                                  finishOf(ph.start, ph.end, ph.duration), hoursOf(ph.duration)})
                         .join(" | "));
        }
        for (const DetailRow& r : p.activities)
            QCOMPARE(dates(100 + r.slNo),
                     QStringList({r.activity, startOf(r.start),
                                  finishOf(r.start, r.end, r.duration), hoursOf(r.duration)})
                         .join(" | "));
        // Two roots, two tasks per phase (the plan entry and the summary), and one task per
        // activity.
        QCOMPARE(byUid.size(), 2 + 2 * kPhaseCount + kDetailRowCount);

        // Every activity done by analysts or programmers is assigned to them.
        int assigned = 0;
        // TaskUID minus 100 gives the Sl. NO, which indexes p.activities at Sl. NO minus 1. This
        // relies on the activities being stored in Sl. NO order from 1.
        for (const Node* a : project.all("Assignments")[0]->all("Assignment")) {
            const int slNo = a->child("TaskUID").toInt() - 100;
            const DetailRow& r = p.activities.at(slNo - 1);
            // Rows whose resources start with "Analysts" go to resource 1; all others go to
            // resource 2.
            QCOMPARE(a->child("ResourceUID"), r.resources.startsWith("Analysts")
                                                  ? QStringLiteral("1")
                                                  : QStringLiteral("2"));
            ++assigned;
        }
        // Exactly two activities have no assignment.
        QCOMPARE(assigned, kDetailRowCount - 2);
    }
};

// Builds main() with no GUI. The moc include is needed for the Q_OBJECT class declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestPlanExport)
#include "test_plan_export.moc"

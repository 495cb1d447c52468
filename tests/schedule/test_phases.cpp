// The phase plan: default split, durations and placing over working days.

#include "schedule/phases.h"

#include <QtTest>
#include <limits>

using namespace tervox;

namespace {

// Each ISO string is parsed and added. Text that is not an ISO date gives an invalid QDate, which
// is still passed to add.
HolidaySet holidaysOf(const QStringList& isoDates)
{
    HolidaySet set;
    for (const QString& d : isoDates)
        set.add(QDate::fromString(d, Qt::ISODate));
    return set;
}

// Turns ISO date text into the SerialDay that place_phase works on.
SerialDay day(const char* iso)
{
    return serialOf(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

// The array is value-initialised, so any phase past the end of the list stays 0. Every call here
// passes one value for each of the eight phases.
PhaseEfforts efforts(std::initializer_list<float> list)
{
    PhaseEfforts e{};
    std::copy(list.begin(), list.end(), e.begin());
    return e;
}

} // namespace

// Registers PhaseEfforts so a QTest data column can carry it.
Q_DECLARE_METATYPE(PhaseEfforts)

class TestPhases : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultSplit_data()
    {
        QTest::addColumn<double>("effort");
        QTest::addColumn<PhaseEfforts>("expected");
        QTest::addColumn<qint64>("total");
        // clang-format off
        QTest::newRow("10 person days round halves to even") << 10.0 << efforts({3, 2, 2, 4, 2, 0, 5, 5}) << qint64(23);
        QTest::newRow("30 person days") << 30.0 << efforts({3, 4, 8, 10, 6, 2, 5, 5}) << qint64(43);
        // With no estimate, only kick-off (3) and the two 5-day phases are left: 3+5+5 = 13.
        QTest::newRow("no estimate keeps the fixed phases") << 0.0 << efforts({3, 0, 0, 0, 0, 0, 5, 5}) << qint64(13);
        // The phase values stay floats, while the total is capped at the largest qint64 instead of
        // wrapping.
        QTest::newRow("an effort beyond 64 bits is split, not wrapped to a negative one") << 1e20 << efforts({3, 1.5e19f, 2.5e19f, 3.5e19f, 2e19f, 5e18f, 5, 5}) << std::numeric_limits<qint64>::max();
        // clang-format on
    }
    void defaultSplit()
    {
        QFETCH(double, effort);
        QFETCH(PhaseEfforts, expected);
        QFETCH(qint64, total);
        const PhaseEfforts split = default_efforts(effort);
        QCOMPARE(split, expected);
        QCOMPARE(total_scheduled_pd(split), total);
    }

    void aPlanFitsTheCalendarOnlyUpToItsLastDay_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<bool>("fits");
        // Every row uses the default plan for 10 person days with one analyst and two programmers.
        // That plan runs from Friday 2 to Friday 30 January 2026, so a start in mid-November 9999
        // still ends within the year. A start on 24 December 9999 would run past 31 December 9999
        // and does not fit.
        QTest::newRow("a plan in 2026") << QDate(2026, 1, 2) << true;
        QTest::newRow("a plan ending in December 9999") << QDate(9999, 11, 12) << true;
        QTest::newRow("a plan from the last week of 9999") << QDate(9999, 12, 24) << false;
    }
    void aPlanFitsTheCalendarOnlyUpToItsLastDay()
    {
        QFETCH(QDate, start);
        QFETCH(bool, fits);
        QCOMPARE(planFitsCalendar(schedule_phases(default_efforts(10), 1, 2, start, {})), fits);
    }

    void durations_data()
    {
        QTest::addColumn<double>("analysts");
        QTest::addColumn<double>("programmers");
        QTest::addColumn<PhaseEfforts>("expected");
        // clang-format off
        QTest::newRow("one analyst and two programmers") << 1.0 << 2.0 << efforts({3, 2, 2, 2, 1, 0, 5, 5});
        QTest::newRow("no analysts leaves the analysts' phases at their effort") << 0.0 << 2.0 << efforts({3, 2, 2, 2, 1, 0, 5, 5});
        // Four analysts give 2/4 = 0.5 for requirements and design, which rounds to 0. With no
        // programmers, construction and testing keep 4 and 2.
        QTest::newRow("no programmers leaves the programmers' phases at their effort") << 4.0 << 0.0 << efforts({3, 0, 0, 4, 2, 0, 5, 5});
        // Eight programmers give 4/8 = 0.5 and 2/8 = 0.25, and both round to 0.
        QTest::newRow("quotients round half to even") << 4.0 << 8.0 << efforts({3, 0, 0, 0, 0, 0, 5, 5});
        // clang-format on
    }
    void durations()
    {
        QFETCH(double, analysts);
        QFETCH(double, programmers);
        QFETCH(PhaseEfforts, expected);
        QCOMPARE(phase_durations(efforts({3, 2, 2, 4, 2, 0, 5, 5}), analysts, programmers),
                 expected);
    }

    // E = 10, one analyst, two programmers, start Friday 2 January 2026.
    void workedExample_data()
    {
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QStringList none;
        const QStringList tuesday{QStringLiteral("2026-01-13")};
        // Without holidays: the Friday start pushes kick-off to Monday 5, and its 3 days end
        // Wednesday 7. Requirements run 8–9. Design would start on Saturday 10 and so runs 12–13.
        // Construction runs 14–15 and testing 16. Training runs 19–23 and close-out 26–30. A
        // holiday on Tuesday 13 stretches design to 14 and moves every later phase one working day
        // on. Training 20–24 then crosses a weekend and ends on 26.
        const struct {
            const char* name;
            QStringList holidays;
            int phase;
            const char* start;
            const char* end;
        } rows[] = {
            {"kick-off starts on the Monday after a Friday start", none, KickOff, "2026-01-05",
             "2026-01-07"},
            {"requirements follow the kick-off", none, Requirements, "2026-01-08", "2026-01-09"},
            {"design skips the weekend", none, Design, "2026-01-12", "2026-01-13"},
            {"construction", none, Construction, "2026-01-14", "2026-01-15"},
            {"testing", none, Testing, "2026-01-16", "2026-01-16"},
            {"documentation of 0 days ends before it starts", none, Documentation, "2026-01-16",
             "2026-01-15"},
            {"training follows testing", none, Training, "2026-01-19", "2026-01-23"},
            {"close out", none, CloseOut, "2026-01-26", "2026-01-30"},
            {"kick-off with the holiday", tuesday, KickOff, "2026-01-05", "2026-01-07"},
            {"requirements with the holiday", tuesday, Requirements, "2026-01-08", "2026-01-09"},
            {"design spans the holiday", tuesday, Design, "2026-01-12", "2026-01-14"},
            {"construction after the holiday", tuesday, Construction, "2026-01-15", "2026-01-16"},
            {"testing after the holiday", tuesday, Testing, "2026-01-19", "2026-01-19"},
            {"documentation after the holiday", tuesday, Documentation, "2026-01-19", "2026-01-18"},
            {"training after the holiday", tuesday, Training, "2026-01-20", "2026-01-26"},
            {"close out after the holiday", tuesday, CloseOut, "2026-01-27", "2026-02-02"},
        };
        // clang-format off
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.holidays << r.phase << QString::fromLatin1(r.start) << QString::fromLatin1(r.end);
        // clang-format on
    }
    void workedExample()
    {
        QFETCH(QStringList, holidays);
        QFETCH(int, phase);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // Every row rebuilds the whole plan and then checks one phase, both its name and its
        // dates.
        const PhasePlan plan =
            schedule_phases(default_efforts(10), 1, 2, QDate(2026, 1, 2), holidaysOf(holidays));
        QCOMPARE(plan[phase].name, kPhaseNames[phase]);
        // Start and end are compared as one string, so a failure shows both of them.
        QCOMPARE(isoText(plan[phase].start) + u' ' + isoText(plan[phase].end), start + u' ' + end);
    }

    void placing_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<float>("duration");
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // clang-format off
        QTest::newRow("a Saturday candidate starts on Monday") << "2026-01-03" << 3.0f << QStringList() << "2026-01-05" << "2026-01-07";
        // A holiday candidate moves only to the next day, here Saturday 10, without a weekend
        // check. The span 10–11 holds the weekend, so two days are added and it ends on 13.
        QTest::newRow("a Friday holiday candidate starts on the Saturday after it") << "2026-01-09" << 2.0f << QStringList{"2026-01-09"} << "2026-01-10" << "2026-01-13";
        QTest::newRow("a holiday run is skipped day by day") << "2026-01-12" << 1.0f << QStringList{"2026-01-12", "2026-01-13"} << "2026-01-14" << "2026-01-14";
        QTest::newRow("duration 0 ends the day before the start") << "2026-01-12" << 0.0f << QStringList() << "2026-01-12" << "2026-01-11";
        // From Thursday 15, 3 days would end on Saturday 17. The weekend inside the span adds two
        // days, giving 19.
        QTest::newRow("a span over a weekend is stretched by two days") << "2026-01-15" << 3.0f << QStringList() << "2026-01-15" << "2026-01-19";
        // Saturday 17 adds one day as a weekend day and one more as a holiday, so the span ends on
        // 20.
        QTest::newRow("a holiday on a Saturday in the span counts twice") << "2026-01-15" << 3.0f << QStringList{"2026-01-17"} << "2026-01-15" << "2026-01-20";
        // From Wednesday 14, 3 days end on 16, and the holiday on 15 adds one more day. That lands
        // on Saturday 17, which is not stretched again.
        QTest::newRow("a day added for a holiday is not checked for the weekend") << "2026-01-14" << 3.0f << QStringList{"2026-01-15"} << "2026-01-14" << "2026-01-17";
        // From Monday 12, 2.5 days end at noon on 13.
        QTest::newRow("a fractional duration ends at a time of day") << "2026-01-12" << 2.5f << QStringList() << "2026-01-12" << "2026-01-13T12:00:00";
        // clang-format on
    }
    void placing()
    {
        QFETCH(QString, candidate);
        QFETCH(float, duration);
        QFETCH(QStringList, holidays);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const PhaseSpan span =
            place_phase(day(candidate.toLatin1().constData()), duration, holidaysOf(holidays));
        QCOMPARE(isoText(span.start) + u' ' + isoText(span.end), start + u' ' + end);
    }

    void aFractionalKickOffCarriesItsTimeOfDayPastHolidays()
    {
        // 2.5 days of kick-off end at noon; every later date is at noon and
        // so never equals the holiday on 8 January.
        PhaseEfforts e = default_efforts(10);
        e[KickOff] = 2.5f;
        const PhasePlan plan =
            schedule_phases(e, 1, 2, QDate(2026, 1, 2), holidaysOf({QStringLiteral("2026-01-08")}));
        QCOMPARE(isoText(plan[KickOff].end), QStringLiteral("2026-01-06T12:00:00"));
        // Requirements start one day after kick-off's noon end and keep that time of day.
        QCOMPARE(isoText(plan[Requirements].start), QStringLiteral("2026-01-07T12:00:00"));
        QCOMPARE(isoText(plan[Requirements].end), QStringLiteral("2026-01-08T12:00:00"));
        // Close-out ends half a day before the 30 January of the plan without the fraction.
        QCOMPARE(isoText(plan[CloseOut].end), QStringLiteral("2026-01-29T12:00:00"));
    }

    void longDocumentationNeverHoldsUpTraining()
    {
        PhaseEfforts e = default_efforts(10);
        e[Documentation] = 10;
        const PhasePlan plan = schedule_phases(e, 1, 2, QDate(2026, 1, 2), {});
        // A 5-day span from Friday 16, stretched over the weekend, ends on 22. Training still
        // starts Monday 19 and close-out still ends on 30, as in the plain plan, so training
        // follows testing, not documentation.
        QCOMPARE(isoText(plan[Documentation].end), QStringLiteral("2026-01-22"));
        QCOMPARE(isoText(plan[Training].start), QStringLiteral("2026-01-19"));
        QCOMPARE(isoText(plan[CloseOut].end), QStringLiteral("2026-01-30"));
    }

    void anAbsurdEffortStillEnds()
    {
        PhaseEfforts e = default_efforts(10);
        e[Construction] = 1e7f; // some 27,000 years
        // With no programmers, construction keeps its whole effort as its duration. The check only
        // asks that scheduling returns and that close-out ends after construction starts.
        const PhasePlan plan = schedule_phases(e, 1, 0, QDate(2026, 1, 2), {});
        QVERIFY(plan[CloseOut].end > plan[Construction].start);
    }
};

QTEST_GUILESS_MAIN(TestPhases)
#include "test_phases.moc"

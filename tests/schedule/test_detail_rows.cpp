// The detailed schedule over a small fixed template and a fixed phase plan.

#include "schedule/detail_rows.h"

#include <QtTest>

using namespace tervox;

namespace {

// Text that is not an ISO date gives an invalid QDate.
QDate iso(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}

// Every activity lasts 10 % of the requirements duration (1 day of 10),
// except: row 2 30 % (3 days), row 3 0 %, row 4 "20 days" (its leading
// number, 2 days), row 52 20 % and row 53 30 %.
QList<TemplateRow> fixedTemplate()
{
    // Entry k-1 holds row k, so rows[1] below is row 2 and rows[51] is row 52.
    QList<TemplateRow> rows;
    for (int k = 1; k <= kDetailRowCount; ++k)
        rows.append({QStringLiteral("Activity %1").arg(k), QStringLiteral("10")});
    rows[1].percentage = QStringLiteral("30");
    rows[2].percentage = QStringLiteral("0");
    rows[3].percentage = QStringLiteral("20 days");
    rows[51].percentage = QStringLiteral("20");
    rows[52].percentage = QStringLiteral("30");
    return rows;
}

// Kick-off Mon 5 - Wed 7 January 2026, requirements from Friday 9 January
// for 10 days, design from Monday 2 February, close-out 5 days.
PhasePlan fixedPlan()
{
    // Value-initialising the plan leaves the phases not set below with zeroed fields.
    PhasePlan plan{};
    // Only the kick-off has both dates fixed; the other phases leave their end, and close-out its
    // start, as 0.
    plan[KickOff] = {kPhaseNames[KickOff], 3, 3, serialOf(iso("2026-01-05")),
                     serialOf(iso("2026-01-07"))};
    plan[Requirements] = {kPhaseNames[Requirements], 10, 10, serialOf(iso("2026-01-09")), 0};
    plan[Design] = {kPhaseNames[Design], 10, 10, serialOf(iso("2026-02-02")), 0};
    plan[CloseOut] = {kPhaseNames[CloseOut], 5, 5, 0, 0};
    return plan;
}

} // namespace

class TestDetailRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row picks one holiday, the analysts field and one serial number, and checks that row's
    // five fields.
    void rows_data()
    {
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QString>("analysts");
        QTest::addColumn<int>("slNo");
        QTest::addColumn<QString>("expected"); // duration start end predecessor resources
        // clang-format off
        QTest::newRow("row 1 is the kick-off phase") << "" << "2" << 1 << "3 2026-01-05 2026-01-07  ";
        // Friday 9 January 2026 plus three working days skips the weekend: Friday, Monday 12,
        // Tuesday 13.
        QTest::newRow("a Friday start with 3 days runs Friday to Tuesday") << "" << "2" << 2 << "3 2026-01-09 2026-01-13 1 Analysts -2";
        QTest::newRow("a 0-day activity ends the day before it starts") << "" << "2" << 3 << "0 2026-01-14 2026-01-13 2 Analysts -2";
        QTest::newRow("the next activity starts on that same day") << "" << "2" << 4 << "2 2026-01-14 2026-01-15 3 Analysts -2";
        // With Wednesday 14 a holiday the start stays on the 14th, and the two working days are
        // the 15th and 16th.
        QTest::newRow("a weekday holiday stays the start and extends the end") << "2026-01-14" << "2" << 4 << "2 2026-01-14 2026-01-16 3 Analysts -2";
        QTest::newRow("the analysts field is trimmed") << "" << " 3 " << 5 << "1 2026-01-16 2026-01-16 4 Analysts -3";
        QTest::newRow("empty resource fields leave the dash alone") << "" << "" << 28 << "1 2026-02-18 2026-02-18 27 Analysts -";
        // Row 29 restarts at the design phase's start, Monday 2 February, rather than following
        // row 28's dates.
        QTest::newRow("the programmers start again at system design") << "" << "2" << 29 << "1 2026-02-02 2026-02-02 28 Programmers -";
        QTest::newRow("the programmers' chain ends on row 50") << "" << "2" << 50 << "1 2026-03-03 2026-03-03 49 Programmers -";
        QTest::newRow("row 51 starts after row 50") << "" << "2" << 51 << "1 2026-03-04 2026-03-04 46 Analysts -2";
        QTest::newRow("row 52 starts alongside") << "" << "2" << 52 << "2 2026-03-04 2026-03-05 47 Analysts -2";
        QTest::newRow("row 53 starts alongside") << "" << "2" << 53 << "3 2026-03-04 2026-03-06 48 Analysts -2";
        // Row 53 ends on Friday 6 March, so the close-out starts on Monday 9 March; five working
        // days end on Friday 13 March.
        QTest::newRow("the close-out follows rows 50 and 53 off the weekend") << "" << "2" << 54 << "5 2026-03-09 2026-03-13 50, 53 ";
        // clang-format on
    }
    void rows()
    {
        QFETCH(QString, holiday);
        QFETCH(QString, analysts);
        QFETCH(int, slNo);
        QFETCH(QString, expected);
        HolidaySet holidays;
        if (!holiday.isEmpty()) holidays.add(iso(holiday));
        QString error;
        // The second text field is left empty in every row, which is why the Programmers rows show
        // a bare dash.
        const QList<DetailRow> rows = build_detail_rows(
            fixedTemplate(), {fixedPlan(), analysts, QString(), holidays}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), kDetailRowCount);
        // Rows are indexed from 0 while serial numbers start at 1.
        const DetailRow& r = rows.at(slNo - 1);
        QCOMPARE(r.slNo, slNo);
        QCOMPARE(r.activity, QStringLiteral("Activity %1").arg(slNo));
        // The five fields are joined with single spaces, so an empty field leaves two adjacent
        // spaces in the expected text.
        QCOMPARE(QStringList({QString::number(r.duration), isoText(r.start), isoText(r.end),
                              r.predecessor, r.resources})
                     .join(u' '),
                 expected);
    }

    void aShortTemplateIsRefusedWithAMessage()
    {
        QString error;
        // The template is cut to 53 rows, one fewer than the detailed schedule needs.
        const QList<DetailRow> rows =
            build_detail_rows(fixedTemplate().mid(0, 53), {fixedPlan(), {}, {}, {}}, &error);
        // A short template yields no rows at all, only the message in error.
        QVERIFY(rows.isEmpty());
        QCOMPARE(
            error,
            QStringLiteral("The activity template holds 53 rows; the detailed schedule needs 54."));
    }
};

// The schedule is built from plain values, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestDetailRows)
#include "test_detail_rows.moc"

// tervox-cli schedule: the eight-phase plan (and the detailed schedule) for
// given figures, without touching any stored project.

#include "cli_command.h"
#include "plan_arguments.h"

#include "common/numbers.h"
#include "schedule/detail_rows.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

// Builds the activity rows from the stored activity template, the phase plan, the resource texts
// and the calendar. build_detail_rows reports a problem only through error, which is turned into a
// usage error.
QList<DetailRow> detailRows(QSqlDatabase db, const PhasePlan& plan, const QString& analysts,
                            const QString& programmers, const HolidaySet& holidays)
{
    const QList<TemplateRow> activities = checked(loadActivityTemplate(db));
    QString error;
    QList<DetailRow> rows =
        build_detail_rows(activities, {plan, analysts, programmers, holidays}, &error);
    if (!error.isEmpty()) throw UsageError(error);
    return rows;
}

int runSchedule(Context& ctx)
{
    const double effort =
        effortArgument(ctx.value(QStringLiteral("effort")), QStringLiteral("--effort"));
    const QString analysts = resourceCount(ctx, QStringLiteral("analysts"));
    const QString programmers = resourceCount(ctx, QStringLiteral("programmers"));
    const QDate start = dateArgument(ctx.value(QStringLiteral("start")), QStringLiteral("--start"));
    QList<QDate> given;
    for (const QString& h : ctx.values(QStringLiteral("holiday")))
        given << dateArgument(h, QStringLiteral("--holiday"));
    // --efforts replaces the default split of --effort, but --effort is still read and checked
    // above either way.
    const PhaseEfforts efforts = ctx.isSet(QStringLiteral("efforts"))
                                     ? effortList(ctx.value(QStringLiteral("efforts")))
                                     : default_efforts(effort);
    const bool detail = ctx.isSet(QStringLiteral("detail"));
    const bool storedHolidays = !ctx.isSet(QStringLiteral("no-stored-holidays"));

    // The calendar the schedule window would use: the stored holidays, with
    // the ones given added (a date given and stored counts once).
    std::shared_ptr<ConClass> con;
    // The database is opened only when stored holidays or the activity template are needed. With
    // --no-stored-holidays and no --detail, con stays empty, and each later use of it sits under
    // the same condition.
    if (storedHolidays || detail) con = openDatabase(ctx);
    QList<QDate> calendar;
    if (storedHolidays) {
        for (const StoredHoliday& h : checked(listHolidays(con->cn())))
            calendar << h.date;
    }
    // A given date already in the calendar is skipped, as is one given twice, so each holiday
    // counts once: stored days D1 and D2, with D2 and D3 given, make a calendar of three days.
    for (const QDate& d : given)
        if (!calendar.contains(d)) calendar << d;
    const HolidaySet holidays(calendar);

    const PhasePlan plan =
        schedule_phases(efforts, valueOf(analysts), valueOf(programmers), start, holidays);
    // A plan running past the calendar is refused with the message planBeyondCalendar gives; an
    // empty message means the plan fits.
    const QString beyond = planBeyondCalendar(plan);
    if (!beyond.isEmpty()) throw UsageError(beyond);
    // The total is summed from the eight phase efforts, not read from the plan.
    const QString total = textOf(total_scheduled_pd(efforts));
    const QList<DetailRow> rows =
        detail ? detailRows(con->cn(), plan, analysts, programmers, holidays) : QList<DetailRow>();
    // The detailed rows get their own calendar check, made only when they were built.
    const QString detailBeyond = detail ? detailBeyondCalendar(rows) : QString();
    if (!detailBeyond.isEmpty()) throw UsageError(detailBeyond);

    // JSON carries the phases and total, plus the activity rows under detail only with --detail;
    // text prints the plan and then the rows after a blank line.
    if (ctx.json) {
        QJsonObject out{{QStringLiteral("phases"), phasesJson(plan)},
                        {QStringLiteral("total"), total}};
        if (detail) out.insert(QStringLiteral("detail"), detailJson(rows));
        ctx.printJson(out);
        return 0;
    }
    ctx.out << planText(plan, total);
    if (detail) ctx.out << "\n" << detailText(rows);
    return 0;
}

} // namespace

// --effort, --analysts, --programmers and --start are marked required; --holiday, read with
// ctx.values, can be given once per date.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("schedule"),
    .summary = QStringLiteral("the phase plan (and detailed schedule) for given figures"),
    .options =
        {
            {QStringLiteral("effort"), QStringLiteral("E"),
             QStringLiteral("the effort in person days"), true},
            {QStringLiteral("analysts"), QStringLiteral("A"), QStringLiteral("number of analysts"),
             true},
            {QStringLiteral("programmers"), QStringLiteral("P"),
             QStringLiteral("number of programmers"), true},
            {QStringLiteral("start"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the first day of the project"), true},
            {QStringLiteral("holiday"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("a holiday to skip besides the stored ones"), false, true},
            {QStringLiteral("no-stored-holidays"),
             {},
             QStringLiteral("leave out the holidays stored in the database")},
            {QStringLiteral("efforts"), QStringLiteral("E1,...,E8"),
             QStringLiteral("the eight phase efforts instead of the default split of --effort")},
            {QStringLiteral("detail"),
             {},
             QStringLiteral("also the 54-activity detailed schedule")},
        },
    .run = runSchedule,
});

} // namespace tervox::cli

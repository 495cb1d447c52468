// tervox-cli holidays import and holidays export: the holiday calendar from
// and to an iCalendar (.ics) file.

#include "cli_command.h"
#include "file_refusal.h"
#include "interchange/holiday_import.h"
#include "interchange/output_file.h"
#include "interchange/plan_source.h"
#include "store/con_class.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>

#include <limits>

namespace tervox::cli {
namespace {

// An option that is not given yields the fallback untouched. A given value must parse wholly as an
// integer and lie within kFirstYear to kLastYear, both ends included, so "20x6" is refused.
int yearOption(Context& ctx, const QString& option, int fallback)
{
    if (!ctx.isSet(option)) return fallback;
    bool ok = false;
    const int year = ctx.value(option).toInt(&ok);
    if (!ok || year < ics::kFirstYear || year > ics::kLastYear)
        throw UsageError(QStringLiteral("--%1 must be a year from %2 to %3")
                             .arg(option)
                             .arg(ics::kFirstYear)
                             .arg(ics::kLastYear));
    return year;
}

int runHolidaysImport(Context& ctx)
{
    const QString file = ctx.positional(0);
    // The default years are worked out from today's date, so the same command can read different
    // years on different days.
    const ics::YearRange fallback = ics::defaultYears(QDate::currentDate());
    const ics::YearRange years{yearOption(ctx, QStringLiteral("from"), fallback.from),
                               yearOption(ctx, QStringLiteral("to"), fallback.to)};
    // Once each year has passed its own range check, checkYears tests the two years together.
    if (const QString bad = ics::checkYears(years); !bad.isEmpty()) throw UsageError(bad);

    // The whole file is read and checked before the database is opened, so a read error or refusal
    // leaves it untouched.
    interchange::HolidayImport import = interchange::readHolidayFile(file, years);
    if (!import.error.isEmpty()) throw UsageError(file + QStringLiteral(": ") + import.error);
    // A single refused date stops the import. The int maximum passed to refusals lets every
    // refusal be listed.
    if (import.refused() > 0)
        return refuseFile(
            ctx, file,
            QStringLiteral("%1 dates refused; nothing was imported").arg(import.refused()),
            import.refusals(std::numeric_limits<int>::max()));
    const auto con = openDatabase(ctx);
    // markHeldHolidays gets the import by pointer, to mark the dates the calendar already holds
    // before storeHolidays writes.
    checkDatabase(interchange::markHeldHolidays(con->cn(), &import));
    const int added = checked(interchange::storeHolidays(con->cn(), import));
    // Every row that was not added counts as already held: 12 rows with 9 added report 3 held.
    // Dates outside the years are counted separately in import.outside.
    const int held = static_cast<int>(import.rows.size()) - added;
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("file"), file},
                                  {QStringLiteral("from"), years.from},
                                  {QStringLiteral("to"), years.to},
                                  {QStringLiteral("added"), added},
                                  {QStringLiteral("already_held"), held},
                                  {QStringLiteral("outside_years"), import.outside}});
    else
        ctx.out << QStringLiteral("%1 holidays added, %2 already held (%3 to %4)")
                       .arg(added)
                       .arg(held)
                       .arg(years.from)
                       .arg(years.to)
                << "\n";
    return kExitOk;
}

int runHolidaysExport(Context& ctx)
{
    // The path is made absolute before writing, as in export-plan, and that is the path printed.
    const QString file = QFileInfo(ctx.positional(0)).absoluteFilePath();
    const auto con = openDatabase(ctx);
    const QList<interchange::PlanHoliday> holidays = checked(interchange::planHolidays(con->cn()));
    const QString error = interchange::writeOutputFile(
        file, ctx.databasePath, ics::writeCalendar(holidays, QDateTime::currentDateTimeUtc()));
    if (!error.isEmpty()) throw UsageError(error);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("file"), file},
                                  {QStringLiteral("exported"), holidays.size()}});
    else
        ctx.out << file << "\n";
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("holidays import"),
    .summary = QStringLiteral("add the holidays of an iCalendar (.ics) file"),
    .options = {{QStringLiteral("from"), QStringLiteral("YEAR"),
                 QStringLiteral("first year to take dates from (default: this year)")},
                {QStringLiteral("to"), QStringLiteral("YEAR"),
                 QStringLiteral("last year to take dates from (default: two years on)")}},
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the .ics file")}},
    .run = runHolidaysImport,
    .details = QStringLiteral(
        "All-day events give every day up to the day before their end, timed events the day "
        "they start on; yearly rules (FREQ=YEARLY with BYMONTH and BYMONTHDAY, or BYDAY with a "
        "position such as 4TH or -1MO; COUNT or UNTIL; EXDATE) are expanded over the years. A "
        "date already held is kept once. A file with anything that cannot be read imports "
        "nothing; the message names the line. Years from 1900 to 2200, at most 100 at once."),
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("holidays export"),
    .summary = QStringLiteral("write the holiday calendar to an iCalendar (.ics) file"),
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the .ics file to write")}},
    .run = runHolidaysExport,
});

} // namespace tervox::cli

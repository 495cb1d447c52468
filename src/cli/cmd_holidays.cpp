// tervox-cli holidays add | delete | list: the holiday calendar every
// schedule skips, kept as "Maintain Holidays" keeps it.

#include "cli_command.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Shared by holidays add and holidays delete.
const PositionalSpec kDate{QStringLiteral("YYYY-MM-DD"), QStringLiteral("the holiday")};

// The verb serves as the JSON key and follows the date in text: {"added":"2026-05-01"} or
// "2026-05-01 added".
void printDone(const Context& ctx, const QDate& date, const QString& what)
{
    const QString day = date.toString(Qt::ISODate);
    if (ctx.json)
        ctx.printJson(QJsonObject{{what, day}});
    else
        ctx.out << day << u' ' << what << "\n";
}

int runAdd(Context& ctx)
{
    // The date is parsed before the database is opened, so a bad date never touches it.
    const QDate date = dateArgument(ctx.positional(0), QStringLiteral("the holiday"));
    const auto con = openDatabase(ctx);
    // addHoliday answering false means the date is already in the calendar.
    if (!checked(addHoliday(con->cn(), date)))
        throw UsageError(QStringLiteral("Already a holiday"));
    printDone(ctx, date, QStringLiteral("added"));
    return 0;
}

int runDelete(Context& ctx)
{
    const QDate date = dateArgument(ctx.positional(0), QStringLiteral("the holiday"));
    const auto con = openDatabase(ctx);
    // The count of deleted rows tells the cases apart: zero means no holiday was held on that
    // date.
    const int deleted = checked(deleteHolidaysOn(con->cn(), date));
    if (deleted == 0) throw UsageError(QStringLiteral("Non-existent Holiday!!"));
    printDone(ctx, date, QStringLiteral("deleted"));
    return 0;
}

// JSON gives a plain array of ISO dates. Text numbers the rows from 1 in the order listHolidays
// returns them.
int runList(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const QList<StoredHoliday> holidays = checked(listHolidays(con->cn()));
    if (ctx.json) {
        QJsonArray array;
        for (const StoredHoliday& h : holidays)
            array.append(h.date.toString(Qt::ISODate));
        ctx.printJson(array);
        return 0;
    }
    QList<QStringList> lines{{QStringLiteral("Sl. NO"), QStringLiteral("Holiday")}};
    int number = 0;
    for (const StoredHoliday& h : holidays)
        lines.append({QString::number(++number), h.date.toString(Qt::ISODate)});
    ctx.out << textTable(lines);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("holidays add"),
    .summary = QStringLiteral("add a holiday to the calendar every schedule skips"),
    .positionals = {kDate},
    .run = runAdd,
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("holidays delete"),
    .summary = QStringLiteral("delete a holiday from the calendar"),
    .positionals = {kDate},
    .run = runDelete,
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("holidays list"),
    .summary = QStringLiteral("the holidays by date"),
    .run = runList,
});

} // namespace tervox::cli

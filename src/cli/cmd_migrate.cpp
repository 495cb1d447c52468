// tervox-cli migrate --from A --to B: copies a whole database between
// engines or places (a file onto a team's server, a server into a new file),
// counted table by table on both sides.

#include "cli_command.h"
#include "maintenance/backup_restore.h"
#include "store/database.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// A location given on the command line; a bad one is bad input.
DatabaseLocation locationOf(const QString& text)
{
    // A location that parseLocation rejects ends the run as bad input, carrying its message.
    const Result<DatabaseLocation> l = parseLocation(text);
    if (!l) throw UsageError(l.error());
    return *l;
}

// Both ends are parsed and their Database objects built before migrateDatabase runs;
// ctx.databasePath is passed along with them.
int runMigrate(Context& ctx)
{
    Database from(locationOf(ctx.value(QStringLiteral("from"))));
    Database to(locationOf(ctx.value(QStringLiteral("to"))));
    const Result<QList<TableRows>> copied = migrateDatabase(from, to, ctx.databasePath);
    // The damaged case is tested before the plain failure, so a damaged result ends as a database
    // error with recovery advice instead of bad input. The advice names the source's file path, or
    // the word FILE when the source is on a server.
    if (copied.damaged())
        throw DatabaseError(QStringLiteral("migrate refused: ") + copied.error() + u' ' +
                            recoveryAdvice(from.onServer() ? QStringLiteral("FILE")
                                                           : from.filePath()));
    if (!copied) throw UsageError(QStringLiteral("migrate refused: ") + copied.error());
    // JSON mode prints one object holding both ends and a list of tables; text mode prints aligned
    // pairs.
    if (ctx.json) {
        QJsonArray tables;
        for (const TableRows& t : *copied)
            tables.append(
                QJsonObject{{QStringLiteral("table"), t.table}, {QStringLiteral("rows"), t.rows}});
        ctx.printJson(QJsonObject{{QStringLiteral("from"), from.shown()},
                                  {QStringLiteral("to"), to.shown()},
                                  {QStringLiteral("tables"), tables}});
        return 0;
    }
    QList<QPair<QString, QString>> rows{{QStringLiteral("from"), from.shown()},
                                        {QStringLiteral("to"), to.shown()}};
    // Each table copied adds its name and row count after the from and to rows.
    for (const TableRows& t : *copied)
        rows.append({t.table, QString::number(t.rows)});
    ctx.out << aligned(rows);
    return 0;
}

} // namespace

// runMigrate builds its two Database objects itself rather than calling openDatabase, and
// ownConnections is set for this command.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("migrate"),
    .summary = QStringLiteral("copy a whole database between a file and a team's server, counted "
                              "table by table"),
    .options = {{QStringLiteral("from"), QStringLiteral("FILE|URL"),
                 QStringLiteral("the database to copy: a Tervox file or a postgresql:// URL"),
                 true},
                {QStringLiteral("to"), QStringLiteral("FILE|URL"),
                 QStringLiteral("a new file, or a server database that is empty or new"), true}},
    .run = runMigrate,
    .details = QStringLiteral("A file is checked and upgraded as a restore does; a server "
                              "database receives the rows in one transaction. Every table's rows "
                              "are counted on both sides."),
    .ownConnections = true,
});

} // namespace tervox::cli

// tervox-cli backup FILE: writes a consistent copy of the database to FILE,
// replacing it only with a complete copy.

#include "cli_command.h"
#include "maintenance/backup_restore.h"
#include "store/database.h"

#include <QFileInfo>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runBackup(Context& ctx)
{
    const QString target = QFileInfo(ctx.positional(0)).absoluteFilePath();
    Database& database = ctx.database();
    // A server's database must be one of Tervox's before it is read.
    if (database.onServer()) ensureDatabase(ctx);
    requireDatabase(ctx);
    const Result<> done = backupDatabase(database, target);
    if (done.damaged())
        throw DatabaseError(QStringLiteral("backup refused: ") + done.error() + u' ' +
                            recoveryAdvice(ctx.databasePath));
    if (!done) throw UsageError(QStringLiteral("backup refused: ") + done.error());
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("database"), database.shown()},
                                  {QStringLiteral("backup"), target}});
    else
        ctx.out << aligned(
            {{QStringLiteral("database"), database.shown()}, {QStringLiteral("backup"), target}});
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("backup"),
    .summary = QStringLiteral("copy the database to FILE (a consistent snapshot)"),
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the backup file to write")}},
    .run = runBackup,
    .ownConnections = true,
});

} // namespace tervox::cli

// tervox-cli backup FILE: writes a consistent copy of the database to FILE,
// replacing it only with a complete copy.

#include "cli_command.h"
#include "maintenance/backup_restore.h"

#include <QFileInfo>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runBackup(Context& ctx)
{
    const QString target = QFileInfo(ctx.positional(0)).absoluteFilePath();
    const QString error = backupDatabase(ctx.databasePath, target);
    if (!error.isEmpty()) throw UsageError(QStringLiteral("backup refused: ") + error);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("database"), ctx.databasePath},
                                  {QStringLiteral("backup"), target}});
    else
        ctx.out << aligned(
            {{QStringLiteral("database"), ctx.databasePath}, {QStringLiteral("backup"), target}});
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("backup"),
    .summary = QStringLiteral("copy the database to FILE (a consistent snapshot)"),
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("the backup file to write")}},
    .run = runBackup,
});

} // namespace tervox::cli

// tervox-cli backup FILE: writes a consistent copy of the database to FILE,
// replacing it only with a complete copy.

#include "cli_command.h"
#include "maintenance/backup_restore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runBackup(Context& ctx)
{
    QStringList args = ctx.args;
    if (args.isEmpty() || args.first().startsWith(QStringLiteral("--")))
        throw UsageError(QStringLiteral("backup: name the file to write the backup to"));
    const QString target = QFileInfo(args.takeFirst()).absoluteFilePath();
    requireNoMore(args);
    const QString error = backupDatabase(ctx.databasePath, target);
    if (!error.isEmpty()) throw UsageError(QStringLiteral("backup refused: ") + error);
    if (ctx.json)
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("database"), ctx.databasePath},
                                             {QStringLiteral("backup"), target}})
                       .toJson(QJsonDocument::Compact)
                << "\n";
    else
        ctx.out << aligned(
            {{QStringLiteral("database"), ctx.databasePath}, {QStringLiteral("backup"), target}});
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND(QStringLiteral("backup"),
                   QStringLiteral("backup FILE               copy the database to FILE"),
                   runBackup);

} // namespace tervox::cli

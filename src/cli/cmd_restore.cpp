// tervox-cli restore FILE: replaces the database by the Tervox database FILE,
// keeping the replaced one as Tervox.mdb.before-restore.

#include "cli_command.h"
#include "maintenance/backup_restore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runRestore(Context& ctx)
{
    QStringList args = ctx.args;
    if (args.isEmpty() || args.first().startsWith(QStringLiteral("--")))
        throw UsageError(QStringLiteral("restore: name the backup file to restore"));
    const QString source = QFileInfo(args.takeFirst()).absoluteFilePath();
    requireNoMore(args);
    const bool hadDatabase = QFileInfo(ctx.databasePath).isFile();
    const QString error = restoreDatabase(ctx.databasePath, source);
    if (!error.isEmpty()) throw UsageError(QStringLiteral("restore refused: ") + error);
    const QString safety = hadDatabase ? safetyCopyPath(ctx.databasePath) : QString();
    if (ctx.json)
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("database"), ctx.databasePath},
                                             {QStringLiteral("restored"), source},
                                             {QStringLiteral("safety_copy"), safety}})
                       .toJson(QJsonDocument::Compact)
                << "\n";
    else
        ctx.out << aligned(
            {{QStringLiteral("database"), ctx.databasePath},
             {QStringLiteral("restored"), source},
             {QStringLiteral("safety copy"), hadDatabase ? safety : QStringLiteral("(none)")}});
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND(
    QStringLiteral("restore"),
    QStringLiteral("restore FILE              replace the database by the backup FILE"),
    runRestore);

} // namespace tervox::cli

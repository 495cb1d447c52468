// tervox-cli restore FILE: replaces the database by the Tervox database FILE,
// keeping the replaced one as Tervox.mdb.before-restore.

#include "cli_command.h"
#include "maintenance/backup_restore.h"
#include "store/database.h"

#include <QFileInfo>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runRestore(Context& ctx)
{
    const QString source = QFileInfo(ctx.positional(0)).absoluteFilePath();
    Database& database = ctx.database();
    // A server's database is restored into only when it is one of Tervox's.
    if (database.onServer()) ensureDatabase(ctx);
    const bool hadDatabase = database.onServer() || QFileInfo(ctx.databasePath).isFile();
    const Result<> done = restoreDatabase(database, source, ctx.dataDir);
    if (!done) throw UsageError(QStringLiteral("restore refused: ") + done.error());
    const QString safety = hadDatabase ? restoreSafetyCopyPath(database, ctx.dataDir) : QString();
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("database"), database.shown()},
                                  {QStringLiteral("restored"), source},
                                  {QStringLiteral("safety_copy"), safety}});
    else
        ctx.out << aligned(
            {{QStringLiteral("database"), database.shown()},
             {QStringLiteral("restored"), source},
             {QStringLiteral("safety copy"), hadDatabase ? safety : QStringLiteral("(none)")}});
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("restore"),
    .summary = QStringLiteral("replace the database by the backup FILE, keeping the replaced one "
                              "as Tervox.mdb.before-restore"),
    .positionals = {{QStringLiteral("FILE"), QStringLiteral("a Tervox database file")}},
    .run = runRestore,
    .details = QStringLiteral("On a server the replaced database is kept as a backup file in the "
                              "data folder (server-NAME.mdb.before-restore) and the backup's rows "
                              "are written in one transaction; every user's windows show them."),
    .ownConnections = true,
});

} // namespace tervox::cli

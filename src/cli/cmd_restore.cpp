// tervox-cli restore FILE: replaces the database by the Tervox database FILE,
// keeping the replaced one as Tervox.mdb.before-restore.

#include "cli_command.h"
#include "maintenance/backup_restore.h"

#include <QFileInfo>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runRestore(Context& ctx)
{
    const QString source = QFileInfo(ctx.positional(0)).absoluteFilePath();
    const bool hadDatabase = QFileInfo(ctx.databasePath).isFile();
    const QString error = restoreDatabase(ctx.databasePath, source);
    if (!error.isEmpty()) throw UsageError(QStringLiteral("restore refused: ") + error);
    const QString safety = hadDatabase ? safetyCopyPath(ctx.databasePath) : QString();
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("database"), ctx.databasePath},
                                  {QStringLiteral("restored"), source},
                                  {QStringLiteral("safety_copy"), safety}});
    else
        ctx.out << aligned(
            {{QStringLiteral("database"), ctx.databasePath},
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
});

} // namespace tervox::cli

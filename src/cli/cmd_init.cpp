// tervox-cli init: creates or upgrades the database and prints its path.

#include "cli_command.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

int runInit(Context& ctx)
{
    ensureDatabase(ctx);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("database"), ctx.databasePath}});
    else
        ctx.out << ctx.databasePath << "\n";
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("init"),
    .summary = QStringLiteral("create or upgrade the database and print its path"),
    .run = runInit,
});

} // namespace tervox::cli

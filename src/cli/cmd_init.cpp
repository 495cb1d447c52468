// tervox-cli init: creates or upgrades the database and prints its path.

#include "cli_command.h"
#include "store/database.h"

#include <QJsonObject>

namespace tervox::cli {
namespace {

int runInit(Context& ctx)
{
    ensureDatabase(ctx);
    const QString shown = ctx.database().shown();
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("database"), shown}});
    else
        ctx.out << shown << "\n";
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("init"),
    .summary = QStringLiteral("create or upgrade the database and print its path"),
    .run = runInit,
    .createsDatabase = true,
});

} // namespace tervox::cli

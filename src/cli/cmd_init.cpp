// tervox-cli init: creates or upgrades the database and prints its path.

#include "cli_command.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runInit(Context& ctx)
{
    requireNoMore(ctx.args);
    ensureDatabase(ctx);
    if (ctx.json)
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("database"), ctx.databasePath}})
                       .toJson(QJsonDocument::Compact)
                << "\n";
    else
        ctx.out << ctx.databasePath << "\n";
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND(
    QStringLiteral("init"),
    QStringLiteral("init                      create or upgrade the database and print its path"),
    runInit);

} // namespace tervox::cli

#include "startup.h"

#include "maintenance/snapshots.h"
#include "store/database.h"

#include <QDir>

namespace tervox {

bool openDatabaseAtStart(const AppContext& context)
{
    const QString path = QDir::toNativeSeparators(context.databasePath);
    const QString error = createOrUpgradeDatabase(context.databasePath);
    if (error.contains(QStringLiteral("damaged"))) {
        context.prompter->plain(
            kAppTitle,
            error + QStringLiteral("\n\n") + path +
                QStringLiteral("\n\nRestore a backup or one of the daily snapshots with Tools > "
                               "Backup & Restore, or salvage what can still be read with "
                               "\"tervox-cli recover\"."));
        return false;
    }
    if (!error.isEmpty()) {
        context.prompter->plain(kAppTitle, error + QStringLiteral("\n\n") + path);
        return false;
    }
    if (!isReadOnlyDatabase(context.databasePath)) return true;
    context.prompter->plain(
        kAppTitle, QStringLiteral("The database can only be read here: its file or folder is "
                                  "read-only. Tervox shows your data but cannot store any "
                                  "change.\n\n") +
                       path);
    return false;
}

void takeSnapshotAtStart(const AppContext& context)
{
    const QString error = takeDailySnapshot(context.databasePath, context.clock->today());
    if (!error.isEmpty())
        context.prompter->plain(
            kAppTitle,
            QStringLiteral("The daily snapshot of the database could not be taken: ") + error);
}

} // namespace tervox

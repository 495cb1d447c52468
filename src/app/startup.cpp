#include "startup.h"

#include "damage_banner.h"
#include "estimator.h"
#include "maintenance/snapshots.h"
#include "store/database.h"

#include <QDir>
#include <QLabel>
#include <optional>

namespace tervox {

namespace {

// Tells the user what is wrong with the database as it was opened, if
// anything; true when it is sound and can be written. Damage is not told
// here: the main window shows it (followFileCheck).
bool reportStart(const AppContext& context, const Database& database, const Result<>& prepared)
{
    const QString path =
        database.onServer() ? database.shown() : QDir::toNativeSeparators(context.databasePath);
    const QString error = prepared.error();
    if (prepared.damaged()) return false;
    if (!error.isEmpty()) {
        context.prompter->plain(kAppTitle, error + QStringLiteral("\n\n") + path);
        return false;
    }
    if (!database.isReadOnly()) return true;
    context.prompter->plain(
        kAppTitle, QStringLiteral("The database can only be read here: its file or folder is "
                                  "read-only. Tervox shows your data but cannot store any "
                                  "change.\n\n") +
                       path);
    return false;
}

} // namespace

bool openDatabaseAtStart(const AppContext& context)
{
    // A context without the program's service names the file alone.
    std::optional<Database> own;
    if (!context.database) own.emplace(fileLocation(context.databasePath));
    Database& database = context.database ? *context.database : *own;
    return reportStart(context, database, database.prepare());
}

bool openDatabaseCheckingBeside(const AppContext& context)
{
    return reportStart(context, *context.database, context.database->prepareCheckingBeside());
}

void followFileCheck(Estimator& window, const AppContext& context,
                     const std::function<void()>& whenSound)
{
    Database& database = *context.database;
    QLabel* line = fileStatusLine(window);
    const auto conclude = [&window, context, whenSound, line](const QString& damage) {
        line->clear();
        line->hide();
        if (!damage.isEmpty()) {
            showDamage(window, context, damage);
            return;
        }
        if (whenSound) whenSound();
    };
    if (const QString notice = database.takeFileNotice(); !notice.isEmpty())
        showFileNotice(window, context, notice);
    if (database.fileCheckEnded()) {
        conclude(database.fileCheck().error());
        return;
    }
    line->setText(QStringLiteral("Checking the database file..."));
    line->show();
    QObject::connect(&database.events(), &DatabaseEvents::fileChecked, &window, conclude,
                     Qt::SingleShotConnection);
}

void takeSnapshotAtStart(const AppContext& context)
{
    // A server keeps its own backups (see the README); snapshots are files.
    if (context.database && context.database->onServer()) return;
    const Result<bool> taken = takeDailySnapshot(context.databasePath, context.clock->today());
    if (!taken)
        context.prompter->plain(
            kAppTitle, QStringLiteral("The daily snapshot of the database could not be taken: ") +
                           taken.error());
}

} // namespace tervox

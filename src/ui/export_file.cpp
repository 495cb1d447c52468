/*
 * Keeps the last export folder in the settings and offers it as the starting place of each save
 * dialog, storing the chosen file's folder afterwards.
 */
#include "export_file.h"

#include "store/settings.h"

#include <QDir>
#include <QFileInfo>

namespace tervox {

QString lastExportFolder(const QSqlDatabase& db)
{
    const QString folder = settingValue(db, kSettingExportFolder, QString()).valueOr(QString());
    // A stored folder that was deleted, or is no longer a directory, falls back to the home
    // folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void rememberExportFolder(const QSqlDatabase& db, const QString& folder)
{
    // Skips the write when the folder equals the stored one, so repeated exports to one place cost
    // no settings write.
    if (folder.isEmpty() || folder == settingValue(db, kSettingExportFolder, QString()).valueOr({}))
        return;
    (void)setSetting(db, kSettingExportFolder, QDir::cleanPath(folder));
}

QString chooseExportFile(Prompter* prompter, const QSqlDatabase& db, const QString& caption,
                         const QString& fileName, const QString& filter)
{
    if (!prompter) return {};
    const QString path =
        prompter->chooseSaveFile(caption, QDir(lastExportFolder(db)).filePath(fileName), filter);
    if (!path.isEmpty()) rememberExportFolder(db, QFileInfo(path).absolutePath());
    return path;
}

} // namespace tervox

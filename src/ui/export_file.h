#pragma once
// The one file chooser of every export (use cases, holidays, plans, reports,
// the detailed schedule): it starts in the folder the last export went to,
// kept in the settings so that every window and every later start of the
// program offers it again, else in the home folder.

#include "common/prompter.h"

#include <QSqlDatabase>
#include <QString>

namespace tervox {

// The folder the last export went to while it still exists, else the home folder.
QString lastExportFolder(const QSqlDatabase& db);
// Keeps `folder` as the one the next export starts in. A failure to keep it
// is not told: the export itself went through.
void rememberExportFolder(const QSqlDatabase& db, const QString& folder);

// Asks for the file to write, offering `fileName` in the last export folder;
// the chosen file's folder becomes the last one. Empty when the user cancels.
QString chooseExportFile(Prompter* prompter, const QSqlDatabase& db, const QString& caption,
                         const QString& fileName, const QString& filter);

} // namespace tervox

#pragma once
// How the main window tells that its database file is damaged: a banner above
// the windows with what is wrong and two ways out, "Restore..." (the backup
// window, with its backups and daily snapshots) and "Recover..." (what can
// still be read, salvaged into a new file that is then offered for restore),
// and a line in the status bar. Never a message box: a start that nobody
// answers (a script, a remote session) goes on, and every store is held back
// with the reason until the file is replaced.

#include "common/app_context.h"

#include <QString>

class QLabel;

namespace tervox {

class Estimator;

// Shows the banner with `damage` (the check's message), or takes it away
// when `damage` is empty. A restore takes it away by itself.
void showDamage(Estimator& window, const AppContext& context, const QString& damage);

// Shows the banner with `notice`, something the user must know about the
// database file that still lets work go on (commits a leftover log held that
// could not be used): its Restore action stays at hand.
void showFileNotice(Estimator& window, const AppContext& context, const QString& notice);

// The status bar's line about the database file (`sbFileCheck`): that it is
// being checked, or damaged.
QLabel* fileStatusLine(Estimator& window);

} // namespace tervox

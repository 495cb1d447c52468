#pragma once
// What the application does with its database as it starts: creates or
// upgrades it and says plainly when it is damaged, unusable or can only be
// read here; then keeps the day's snapshot.

#include "common/app_context.h"

#include <functional>

namespace tervox {

class Estimator;

// Creates or upgrades the database; tells the user through the prompter what
// is wrong with it (another program's file, a newer Tervox's, one that can
// only be read here), if anything. Damage is not told by a message box: the
// main window shows it (followFileCheck). Start-up goes on in every case, so
// that a damaged database can still be replaced from the backup window. True
// when the database is sound and can be written.
bool openDatabaseAtStart(const AppContext& context);

// The same for the program's own database service, with the check of the
// whole file left running beside the start-up (unless it passed on the file
// as it is before).
bool openDatabaseCheckingBeside(const AppContext& context);
// Shows in the main window how that check ends, now or when it ends, without
// waiting for it: a line in the status bar while it runs, damage as the
// banner of damage_banner.h. `whenSound` runs once the file is known sound.
void followFileCheck(Estimator& window, const AppContext& context,
                     const std::function<void()>& whenSound);

// Takes the day's snapshot on the first start of the day; a failure is told
// and stops nothing.
void takeSnapshotAtStart(const AppContext& context);

} // namespace tervox

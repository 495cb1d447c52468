#pragma once
// What the application does with its database as it starts: creates or
// upgrades it and says plainly when it is damaged, unusable or can only be
// read here; then keeps the day's snapshot.

#include "common/app_context.h"

namespace tervox {

// Creates or upgrades the database; tells the user through the prompter what
// is wrong with it, if anything. Start-up goes on in every case, so that a
// damaged database can still be replaced from the backup window. True when
// the database is sound and can be written.
bool openDatabaseAtStart(const AppContext& context);

// The same for the program's own database service, with the check of the
// whole file left running beside the start-up (the splash window's time):
// awaitFileCheckAtStart waits for it and tells the user when the file is
// damaged; true when it is sound.
bool openDatabaseCheckingBeside(const AppContext& context);
bool awaitFileCheckAtStart(const AppContext& context);

// Takes the day's snapshot on the first start of the day; a failure is told
// and stops nothing.
void takeSnapshotAtStart(const AppContext& context);

} // namespace tervox

#pragma once
// What every window is given when it is created: the seams it talks to the
// user through, "today", and where the database lives. Windows keep a copy;
// nothing here is global.

#include "clock.h"
#include "prompter.h"

#include <QPoint>
#include <QString>
#include <functional>

namespace tervox {

class Database;       // src/store/database.h
class DatabaseEvents; // src/store/database_events.h

struct AppContext {
    Prompter* prompter = nullptr;
    const Clock* clock = nullptr;
    QString dataDir;      // folder of the database file and user files
    QString databasePath; // dataDir + "/Tervox.mdb"; empty for a server
    // The program's database service; every window's ConClass is a handle
    // onto it.
    Database* database = nullptr;
    // Sets the main window's change-menu owner to `owner` and pops its hidden
    // "&Change" menu up at `globalPos`. Empty outside the main window.
    std::function<void(const QString& owner, const QPoint& globalPos)> popupChangeMenu;
    // Shows a short note that something was done ("Costing of 'Alpha' saved.")
    // in the main window's status bar for a few seconds. Empty outside it.
    std::function<void(const QString& text)> showStatus;
    // News about the database file as a whole (it was replaced by a restore);
    // owned by the main window, null outside it. Windows that list projects
    // may connect to it to refill their lists.
    DatabaseEvents* databaseEvents = nullptr;
};

} // namespace tervox

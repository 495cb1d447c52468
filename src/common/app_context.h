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

struct AppContext {
    Prompter* prompter = nullptr;
    const Clock* clock = nullptr;
    QString dataDir;      // folder of the database file and user files
    QString databasePath; // dataDir + "/Tervox.mdb"
    // Sets the main window's change-menu owner to `owner` and pops its hidden
    // "&Change" menu up at `globalPos`. Empty outside the main window.
    std::function<void(const QString& owner, const QPoint& globalPos)> popupChangeMenu;
};

} // namespace tervox

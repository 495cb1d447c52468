#pragma once
// A child window that raises the main window's hidden "&Change" menu and
// carries out its Edit and Delete commands.

#include <QPoint>
#include <QString>
#include <functional>

namespace tervox {

class ChangeMenuTarget {
public:
    virtual ~ChangeMenuTarget() = default;
    // The tag the window sets as the menu's owner before it pops the menu up.
    virtual QString changeMenuTag() const = 0;
    virtual void mnuEdit_Click() = 0;
    virtual void mnuDelete_Click() = 0;
};

} // namespace tervox

#pragma once
// The task windows the main window can open, by their window name. Each
// subsystem adds its windows in window_catalog.cpp; a menu entry whose window
// is not in the catalogue stays disabled.

#include "common/app_context.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace tervox {

struct WindowEntry {
    std::function<QWidget*(const AppContext&)> create;
    bool maximised = true;
};

class WindowCatalog {
public:
    void add(const QString& name, WindowEntry entry) { entries_.insert(name, std::move(entry)); }
    const WindowEntry* find(const QString& name) const
    {
        auto it = entries_.constFind(name);
        return it == entries_.constEnd() ? nullptr : &it.value();
    }

private:
    QHash<QString, WindowEntry> entries_;
};

// Every task window of the application.
WindowCatalog taskWindows();

} // namespace tervox

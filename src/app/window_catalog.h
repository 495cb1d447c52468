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

struct WindowSpec {
    std::function<QWidget*(const AppContext&)> create;
    bool maximised = true;
};

class WindowCatalog {
public:
    void add(const QString& name, WindowSpec spec) { specs_.insert(name, std::move(spec)); }
    const WindowSpec* find(const QString& name) const
    {
        auto it = specs_.constFind(name);
        return it == specs_.constEnd() ? nullptr : &it.value();
    }

private:
    QHash<QString, WindowSpec> specs_;
};

// Every task window of the application.
WindowCatalog taskWindows();

} // namespace tervox

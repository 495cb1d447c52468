#pragma once

#include "ui/task_window.h"

#include <QString>

namespace tervox {

// "Version 1.0.0": the project's version as set in the build.
QString version_text();

class Frm_About : public TaskWindow {
    Q_OBJECT
public:
    explicit Frm_About(QWidget* parent = nullptr);
};

} // namespace tervox

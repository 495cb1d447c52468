#pragma once

#include <QString>
#include <QWidget>

namespace tervox {

// "Version 1.0.0": the project's version as set in the build.
QString version_text();

class Frm_About : public QWidget {
    Q_OBJECT
public:
    explicit Frm_About(QWidget* parent = nullptr);
};

} // namespace tervox

#pragma once

#include "ui/task_window.h"

class QTextBrowser;

namespace tervox {

// The user guide, shown from its contents.
class Frm_Help : public TaskWindow {
    Q_OBJECT
public:
    explicit Frm_Help(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace tervox

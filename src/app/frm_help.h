#pragma once

#include <QWidget>

class QTextBrowser;

namespace tervox {

// The user guide, shown from its contents.
class Frm_Help : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Help(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace tervox

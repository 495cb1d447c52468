#include "frm_help.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tervox {

Frm_Help::Frm_Help(QWidget* parent) : TaskWindow(AppContext{}, parent)
{
    setWindowTitle(QStringLiteral("Tervox User Guide"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("guide"));
    browser_->setOpenExternalLinks(false);
    QFile file(QStringLiteral(":/guide/user-guide.md"));
    if (file.open(QIODevice::ReadOnly))
        browser_->setMarkdown(QString::fromUtf8(file.readAll()));
    else
        browser_->setPlainText(QStringLiteral("The user guide could not be read."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

} // namespace tervox

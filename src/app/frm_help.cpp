#include "frm_help.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tervox {

namespace {

// Every heading gets the anchor name a Markdown link to it uses ("## 7.
// Scheduling a project" is "#7-scheduling-a-project": lower case, blanks as
// hyphens, other punctuation dropped), so the Contents lead to their sections
// here as they do where the guide is read as a file.
void nameHeadings(QTextDocument* document)
{
    static const QRegularExpression punctuation(QStringLiteral("[^\\w\\- ]"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) continue;
        QString name = block.text().trimmed().toLower();
        name.remove(punctuation);
        name.replace(u' ', u'-');
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({name});
        cursor.mergeCharFormat(format);
    }
}

} // namespace

Frm_Help::Frm_Help(QWidget* parent) : TaskWindow(AppContext{}, parent)
{
    setWindowTitle(QStringLiteral("Tervox User Guide"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("guide"));
    browser_->setOpenExternalLinks(false);
    // The guide's pictures stand beside it among the resources.
    browser_->setSearchPaths({QStringLiteral(":/guide")});
    QFile file(QStringLiteral(":/guide/user-guide.md"));
    if (file.open(QIODevice::ReadOnly)) {
        browser_->setMarkdown(QString::fromUtf8(file.readAll()));
        nameHeadings(browser_->document());
    } else
        browser_->setPlainText(QStringLiteral("The user guide could not be read."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

} // namespace tervox

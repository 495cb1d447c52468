/*
 * Declares WidgetPrompter, the Prompter that shows real modal Qt message boxes and file dialogs;
 * TaskWindow calls it through the prompter pointer in AppContext and skips each question when that
 * pointer is null.
 */
#pragma once
// The application's Prompter: real message boxes and file dialogs.

#include "common/prompter.h"

namespace tervox {

class WidgetPrompter : public Prompter {
public:
    void information(const QString& title, const QString& text) override;
    void plain(const QString& title, const QString& text) override;
    bool okCancel(const QString& title, const QString& text) override;
    bool yesNo(const QString& title, const QString& text) override;
    // Unlike yesNo, No is preselected here.
    bool confirmDelete(const QString& title, const QString& text) override;
    UnsavedChoice saveDiscardCancel(const QString& title, const QString& text) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    QString chooseOpenFile(const QString& title, const QString& startDir,
                           const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& startPath,
                           const QString& filter) override;
};

} // namespace tervox

#pragma once
// The one way windows tell the user something or ask a question. The
// application provides a Prompter that shows real message boxes and file
// dialogs; tests install a recording one that answers from a script.

#include <QString>

namespace tervox {

// The application's name: the title of messages that have none of their own.
inline const QString kAppTitle = QStringLiteral("Tervox");

// What to do with typed changes a window has not stored yet, before it closes.
enum class UnsavedChoice { Save, Discard, Cancel };

class Prompter {
public:
    virtual ~Prompter() = default;

    // Information icon, OK button.
    virtual void information(const QString& title, const QString& text) = 0;
    // No icon, OK button.
    virtual void plain(const QString& title, const QString& text) = 0;
    // No icon, OK and Cancel; true for OK.
    virtual bool okCancel(const QString& title, const QString& text) = 0;
    // No icon, Yes and No; true for Yes.
    virtual bool yesNo(const QString& title, const QString& text) = 0;
    // No icon, Yes and No with No the default, so a hasty Enter keeps what
    // would be deleted; true for Yes.
    virtual bool confirmDelete(const QString& title, const QString& text) = 0;
    // Warning icon, Save, Discard and Cancel with Save the default.
    virtual UnsavedChoice saveDiscardCancel(const QString& title, const QString& text) = 0;
    // Empty when the user cancels.
    virtual QString chooseFolder(const QString& title, const QString& startDir) = 0;
    virtual QString chooseOpenFile(const QString& title, const QString& startDir,
                                   const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& title, const QString& startPath,
                                   const QString& filter) = 0;
};

} // namespace tervox

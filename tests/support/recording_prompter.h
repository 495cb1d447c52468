#pragma once
// A Prompter for tests: records every message and answers questions from a
// script, so a test can assert the exact title, text, icon and buttons.

#include "common/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tervox::test {

struct Prompt {
    enum Kind { Information, Plain, OkCancel, YesNo, Delete, Unsaved, Folder, OpenFile, SaveFile };
    Kind kind;
    QString title;
    QString text;
    QString start; // where a file or folder choice started
};

class RecordingPrompter : public Prompter {
public:
    // Answers for the next questions, in order; when none is queued a
    // question is answered with `defaultAnswer`.
    void answer(bool yesOrOk) { answers_.append(yesOrOk); }
    bool defaultAnswer = true;
    // Answers for the next Save / Discard / Cancel questions, in order; when
    // none is queued the answer is `defaultUnsaved`: Discard, closing as a
    // window did before it asked.
    void answerUnsaved(UnsavedChoice choice) { unsaved_.append(choice); }
    UnsavedChoice defaultUnsaved = UnsavedChoice::Discard;
    // Paths handed back by the file and folder choices, in order.
    void choosePath(const QString& path) { paths_.append(path); }

    QList<Prompt> prompts;
    // Texts of every prompt so far.
    QStringList texts() const;
    // Text of the last prompt, or empty.
    QString lastText() const;
    void clear() { prompts.clear(); }

    void information(const QString& title, const QString& text) override;
    void plain(const QString& title, const QString& text) override;
    bool okCancel(const QString& title, const QString& text) override;
    bool yesNo(const QString& title, const QString& text) override;
    bool confirmDelete(const QString& title, const QString& text) override;
    UnsavedChoice saveDiscardCancel(const QString& title, const QString& text) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    QString chooseOpenFile(const QString& title, const QString& startDir,
                           const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& startPath,
                           const QString& filter) override;

private:
    bool next();
    QString nextPath();
    QList<bool> answers_;
    QList<UnsavedChoice> unsaved_;
    QStringList paths_;
};

} // namespace tervox::test

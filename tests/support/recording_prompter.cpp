/*
 * Each Prompter call appends a Prompt with its kind, its title, and its text or the start folder
 * of a file or folder choice. Questions then take their answers from queues the test filled
 * beforehand. Yes/no, OK/Cancel and delete questions share one queue, the Save/Discard/Cancel
 * question has its own, and the three path choices share a third. An empty queue gives the default
 * answer, or an empty path.
 */
#include "recording_prompter.h"

namespace tervox::test {

QStringList RecordingPrompter::texts() const
{
    QStringList list;
    for (const Prompt& p : prompts)
        list << p.text;
    return list;
}

QString RecordingPrompter::lastText() const
{
    return prompts.isEmpty() ? QString() : prompts.last().text;
}

bool RecordingPrompter::next()
{
    // takeFirst consumes each answer, so answers go out in the order questions are asked:
    // answer(false) then answer(true) makes the first yesNo false and a following okCancel true.
    return answers_.isEmpty() ? defaultAnswer : answers_.takeFirst();
}

QString RecordingPrompter::nextPath()
{
    return paths_.isEmpty() ? QString() : paths_.takeFirst();
}

void RecordingPrompter::information(const QString& title, const QString& text)
{
    prompts.append({Prompt::Information, title, text, QString()});
}

void RecordingPrompter::plain(const QString& title, const QString& text)
{
    prompts.append({Prompt::Plain, title, text, QString()});
}

bool RecordingPrompter::okCancel(const QString& title, const QString& text)
{
    prompts.append({Prompt::OkCancel, title, text, QString()});
    return next();
}

bool RecordingPrompter::yesNo(const QString& title, const QString& text)
{
    prompts.append({Prompt::YesNo, title, text, QString()});
    return next();
}

bool RecordingPrompter::confirmDelete(const QString& title, const QString& text)
{
    prompts.append({Prompt::Delete, title, text, QString()});
    return next();
}

UnsavedChoice RecordingPrompter::saveDiscardCancel(const QString& title, const QString& text)
{
    prompts.append({Prompt::Unsaved, title, text, QString()});
    return unsaved_.isEmpty() ? defaultUnsaved : unsaved_.takeFirst();
}

QString RecordingPrompter::chooseFolder(const QString& title, const QString& startDir)
{
    prompts.append({Prompt::Folder, title, QString(), startDir});
    return nextPath();
}

QString RecordingPrompter::chooseOpenFile(const QString& title, const QString& startDir,
                                          const QString&)
{
    prompts.append({Prompt::OpenFile, title, QString(), startDir});
    return nextPath();
}

QString RecordingPrompter::chooseSaveFile(const QString& title, const QString& startPath,
                                          const QString&)
{
    prompts.append({Prompt::SaveFile, title, QString(), startPath});
    return nextPath();
}

} // namespace tervox::test

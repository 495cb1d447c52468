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
    return answers_.isEmpty() ? defaultAnswer : answers_.takeFirst();
}

QString RecordingPrompter::nextPath()
{
    return paths_.isEmpty() ? QString() : paths_.takeFirst();
}

void RecordingPrompter::information(const QString& title, const QString& text)
{
    prompts.append({Prompt::Information, title, text});
}

void RecordingPrompter::plain(const QString& title, const QString& text)
{
    prompts.append({Prompt::Plain, title, text});
}

bool RecordingPrompter::okCancel(const QString& title, const QString& text)
{
    prompts.append({Prompt::OkCancel, title, text});
    return next();
}

bool RecordingPrompter::yesNo(const QString& title, const QString& text)
{
    prompts.append({Prompt::YesNo, title, text});
    return next();
}

QString RecordingPrompter::chooseFolder(const QString& title, const QString&)
{
    prompts.append({Prompt::Folder, title, QString()});
    return nextPath();
}

QString RecordingPrompter::chooseOpenFile(const QString& title, const QString&, const QString&)
{
    prompts.append({Prompt::OpenFile, title, QString()});
    return nextPath();
}

QString RecordingPrompter::chooseSaveFile(const QString& title, const QString&, const QString&)
{
    prompts.append({Prompt::SaveFile, title, QString()});
    return nextPath();
}

} // namespace tervox::test

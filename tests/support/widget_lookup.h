#pragma once
// Finding a window's controls by their names, and pictures of windows for
// reviewers.

#include <QDir>
#include <QObject>
#include <QString>
#include <QWidget>

namespace tervox::test {

// The control named `name` of type T. The test stops when there is none:
// every later step would reach through it.
template <typename T> T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// Where pictures go: $TERVOX_TEST_OUTPUT (the build's test-output folder
// under CTest), else the temporary folder.
inline QString screenshotPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("TERVOX_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// A picture of `w` as `name` (with its extension); true when written.
inline bool saveScreenshot(QWidget* w, const QString& name)
{
    return w->grab().save(screenshotPath(name));
}

} // namespace tervox::test

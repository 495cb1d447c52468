#pragma once
// Finding a window's controls by their names, and pictures of windows for
// reviewers.

#include <QDir>
#include <QObject>
#include <QString>
#include <QTest>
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

// Waits until the window's rebuild of the estimation summary, which runs
// beside it (its bar "pgb_summary" shown meanwhile), is done; true then.
inline bool summaryRebuilt(QWidget* window)
{
    auto* bar = window->findChild<QWidget*>(QStringLiteral("pgb_summary"));
    return !bar || QTest::qWaitFor([bar] { return bar->isHidden(); }, 30000);
}

// A picture of `w` as `name` (with its extension); true when written.
inline bool saveScreenshot(QWidget* w, const QString& name)
{
    return w->grab().save(screenshotPath(name));
}

} // namespace tervox::test

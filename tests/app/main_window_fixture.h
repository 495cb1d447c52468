#pragma once
// The main window with every task window, on a fresh test database, shown
// and made active; and typing into a window's fields as a user does.

#include "app/estimator.h"
#include "app/window_catalog.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace tervox::test {

struct MainWindow {
    TestEnv env;
    std::unique_ptr<Estimator> e;

    // Shown at `geometry`, or at 1200x800 when none is given.
    explicit MainWindow(const QRect& geometry = QRect())
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        env.addProject("P1", "Alpha");
        e = std::make_unique<Estimator>(env.context(), taskWindows());
        if (geometry.isValid())
            e->setGeometry(geometry);
        else
            e->resize(1200, 800);
        e->show();
        if (!QTest::qWaitForWindowExposed(e.get())) qFatal("the main window is not shown");
        // Without a window manager (Xvfb) the window may never be made active.
        e->activateWindow();
        (void)QTest::qWaitForWindowActive(e.get(), 2000);
    }

    // The window shown, on its tab `tab` when it has tabs and one is given.
    QWidget* open(const QString& window, int tab = -1)
    {
        QWidget* w = e->showWindow(window);
        if (!w) qFatal("no window %s", qPrintable(window));
        if (tab >= 0) w->findChild<QTabWidget*>()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        return w;
    }

    // The windows open, those closed a moment ago gone.
    int windows() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(e->mdiArea()->subWindowList().size());
    }
};

// Types into the window's fields, each step "name=text", a field being a box
// or an editable list; the text typed replaces what the field held.
inline void typeInto(QWidget* window, const QStringList& typing)
{
    for (const QString& step : typing) {
        const QString name = step.section(u'=', 0, 0);
        QWidget* field = window->findChild<QWidget*>(name);
        if (!field) qFatal("no field %s", qPrintable(name));
        if (auto* list = qobject_cast<QComboBox*>(field)) field = list->lineEdit();
        field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->selectAll();
        QTest::keyClicks(field, step.section(u'=', 1));
    }
}

} // namespace tervox::test

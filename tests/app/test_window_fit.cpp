// On a real X screen of the size the test runs on (1280x720 and 900x600):
// the main window never grows past the screen, tiling keeps every window in
// the work area, each task window's buttons can be scrolled to above the
// status bar, and its figures are read whole. The offscreen platform has no
// screen to outgrow, so these run under Xvfb.

#include "estimation/estimate.h"
#include "main_window_fixture.h"
#include "support/widget_lookup.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// Every window the menus open.
const char* const kWindows[] = {
    "Frm_Use_Case",  "Schedule",           "frm_cost_estimation", "holidays",   "matls",
    "frm_ucwts",     "Frm_CompanyDetails", "Frm_AddNew_Project",  "Frm_Report", "frm_backup",
    "frm_calibrate", "frm_actual_effort",  "Frm_About",           "Frm_Help"};

// Project P1's figures made wide: AUCP above 100.
void addWideFigures(TestEnv& env)
{
    for (int i = 0; i < 12; ++i) {
        estimation::UseCaseFields uc;
        uc.module = QStringLiteral("CORE");
        uc.description = QStringLiteral("Use case %1").arg(i);
        uc.complexity = QStringLiteral("Complex");
        uc.actorsComplex = 1;
        must(estimation::storeUseCase(env.db(), QStringLiteral("P1"), uc, QStringLiteral("1"),
                                      estimation::Factors{1.0, 1.0f}));
    }
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Why `window` does not fit: a button that cannot be scrolled into the
// visible part of the work area, or a figure cut short.
QStringList misfits(Estimator& e, QWidget* window)
{
    QStringList found;
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("taskScrollArea"));
    const QRect work(e.mdiArea()->viewport()->mapTo(&e, QPoint(0, 0)),
                     e.mdiArea()->viewport()->size());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->objectName().isEmpty()) continue;
        if (scroll) scroll->ensureWidgetVisible(b, 0, 0);
        QCoreApplication::processEvents();
        const QRect at(b->mapTo(&e, QPoint(0, 0)), b->size());
        if (!work.contains(at))
            found << QStringLiteral("button %1 at %2,%3 %4x%5 outside the work area")
                         .arg(b->objectName())
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height());
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isVisibleTo(window) || !box->isReadOnly() || box->text().isEmpty()) continue;
        const int needed = box->fontMetrics().horizontalAdvance(box->text());
        if (needed > box->contentsRect().width() - 4)
            found << QStringLiteral("figure %1 \"%2\" cut: %3 of %4 pixels")
                         .arg(box->objectName(), box->text())
                         .arg(box->contentsRect().width() - 4)
                         .arg(needed);
    }
    return found;
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "runs on a real X server (xvfb-run)");
    }

    void everyTaskWindowFitsTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : kWindows)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyTaskWindowFitsTheScreen()
    {
        QFETCH(QString, window);
        MainWindow m(screenArea());
        addWideFigures(m.env);
        Estimator& e = *m.e;
        QWidget* w = m.open(window);
        QCoreApplication::processEvents();
        QStringList found;
        // Every tab of the window, as the user may show it.
        const QList<QTabWidget*> tabs = w->findChildren<QTabWidget*>();
        QTabWidget* tab = tabs.isEmpty() ? nullptr : tabs.first();
        for (int i = 0; i < (tab ? tab->count() : 1); ++i) {
            if (tab) tab->setCurrentIndex(i);
            QCoreApplication::processEvents();
            found << misfits(e, w);
        }
        saveScreenshot(&e, QStringLiteral("fit-%1-%2.png")
                               .arg(qEnvironmentVariable("TERVOX_TEST_SCREEN"), window));
        QVERIFY2(screenArea().contains(e.geometry()), "the main window grew past the screen");
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Tiling every window there is keeps the main window's size and every
    // window in the work area; the fixed-size ones keep their sizes.
    void tilingEveryWindowStaysInTheWorkArea()
    {
        MainWindow m(screenArea());
        addWideFigures(m.env);
        Estimator& e = *m.e;
        const QSize before = e.size();
        QMap<QMdiSubWindow*, QSize> fixedSizes;
        for (const char* name : kWindows) {
            QWidget* w = m.open(QString::fromLatin1(name));
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            if (w->minimumSize() == w->maximumSize()) fixedSizes.insert(sub, sub->size());
        }
        QCoreApplication::processEvents();
        e.tileWindows();
        QCoreApplication::processEvents();
        QCOMPARE(e.size(), before);
        QVERIFY(screenArea().contains(e.geometry()));
        const QRect work = e.mdiArea()->viewport()->rect();
        for (QMdiSubWindow* sub : e.mdiArea()->subWindowList()) {
            QVERIFY2(work.contains(sub->geometry().topLeft()), qPrintable(sub->windowTitle()));
            if (fixedSizes.contains(sub)) QCOMPARE(sub->size(), fixedSizes.value(sub));
        }
        saveScreenshot(
            &e, QStringLiteral("fit-%1-tiled.png").arg(qEnvironmentVariable("TERVOX_TEST_SCREEN")));
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"

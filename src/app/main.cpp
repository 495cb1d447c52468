// Tervox: splash, then the main window with the estimation sheet.

#include "estimator.h"
#include "frm_splash.h"
#include "logo.h"
#include "store/database.h"
#include "ui/widget_prompter.h"
#include "window_catalog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

using namespace tervox;

namespace {

// Peak resident memory of this process in kilobytes (Linux), or -1.
long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    // --startup-check: start as usual, then print how long it took to show the
    // estimation sheet (the splash's two seconds left out) and the peak
    // memory, and quit. Used by the benchmarks and as a smoke test.
    const bool startupCheck = QApplication::arguments().contains(QStringLiteral("--startup-check"));
    QApplication::setApplicationName(QStringLiteral("Tervox"));
    QApplication::setOrganizationName(QStringLiteral("Tervox"));
    QApplication::setApplicationVersion(QStringLiteral(TERVOX_VERSION_TEXT));
    QApplication::setWindowIcon(tervoxIcon());
    // Desktops match the windows to the installed entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tervox.Tervox"));

    WidgetPrompter prompter;
    SystemClock clock;
    AppContext context;
    context.prompter = &prompter;
    context.clock = &clock;
    context.dataDir = resolveDataDir(QApplication::arguments());
    context.databasePath = QDir(context.dataDir).filePath(kDatabaseFileName);

    // The database is created with every table on first start; a file that
    // cannot be used is reported and left as it is.
    const QString setupError = createOrUpgradeDatabase(context.databasePath);
    if (!setupError.isEmpty())
        prompter.plain(kAppTitle, setupError + QStringLiteral("\n\n") + context.databasePath);

    Estimator estimator(context, taskWindows());
    auto* splash = new frmSplash(context);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 splashTimerStarted = sinceStart.elapsed();
    QObject::connect(splash, &frmSplash::handOver, &estimator, [&] {
        const qint64 splashWait = sinceStart.elapsed() - splashTimerStarted;
        estimator.showMaximized();
        QWidget* sheet = estimator.showWindow(QStringLiteral("Frm_Use_Case"));
        if (!startupCheck) return;
        QTimer::singleShot(0, &estimator, [&, sheet, splashWait] {
            QTextStream(stdout) << "sheet_shown_ms " << (sinceStart.elapsed() - splashWait)
                                << "\npeak_memory_kb " << peakMemoryKb() << "\nsheet "
                                << (sheet && sheet->isVisible() ? "visible" : "missing") << "\n";
            QCoreApplication::exit(sheet && sheet->isVisible() ? 0 : 1);
        });
    });
    splash->show();
    return QApplication::exec();
}

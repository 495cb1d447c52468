// Tervox: splash, then the main window with the estimation sheet.

#include "estimator.h"
#include "frm_splash.h"
#include "logo.h"
#include "startup.h"
#include "store/database.h"
#include "ui/widget_prompter.h"
#include "window_catalog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <memory>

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

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tervox"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tervox"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TERVOX_VERSION_TEXT));
}

// Opens the task window `name` and prints how long it took to show it, then
// watches the event loop for three seconds (the window's work beside it
// included) and prints the longest time it did not answer; then quits.
void measureOpening(Estimator& estimator, const QString& name)
{
    QElapsedTimer clock;
    clock.start();
    QWidget* window = estimator.showWindow(name);
    QTimer::singleShot(0, &estimator, [&estimator, window, clock]() mutable {
        const qint64 shown = clock.elapsed();
        auto* beat = new QTimer(&estimator);
        auto last = std::make_shared<qint64>(clock.elapsed());
        auto longest = std::make_shared<qint64>(0);
        QObject::connect(beat, &QTimer::timeout, &estimator, [=]() mutable {
            const qint64 now = clock.elapsed();
            *longest = std::max(*longest, now - *last);
            *last = now;
            if (now - shown < 3000) return;
            beat->stop();
            QTextStream(stdout) << "window_shown_ms " << shown << "\nlongest_stall_ms " << *longest
                                << "\nwindow "
                                << (window && window->isVisible() ? "visible" : "missing") << "\n";
            QCoreApplication::exit(window && window->isVisible() ? 0 : 1);
        });
        beat->start(10);
    });
}

struct Options {
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption startupCheck{
        QStringLiteral("startup-check"),
        QStringLiteral("Start as usual, print how long showing the estimation sheet took "
                       "(the splash screen's wait left out) and the peak memory, and quit.")};
    QCommandLineOption openWindow{
        QStringLiteral("open-window"),
        QStringLiteral("With --startup-check: then open the task window NAME (such as "
                       "frm_cost_estimation or Schedule) and print how long showing it took "
                       "and the longest time the window did not answer in the next seconds."),
        QStringLiteral("NAME")};
    QCommandLineOption dataDir{
        QStringLiteral("data-dir"),
        QStringLiteral("Folder holding the database file Tervox.mdb (default: $TERVOX_DATA_DIR, "
                       "else the application data folder)."),
        QStringLiteral("DIR")};
    QCommandLineOption database{
        QStringLiteral("database"),
        QStringLiteral("The database: a team's postgresql:// URL or the path of a database file "
                       "(default: $TERVOX_DATABASE, else Tervox.mdb in the data folder)."),
        QStringLiteral("URL")};

    explicit Options(QCommandLineParser& parser)
        : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(
            QStringLiteral("Estimates software projects by use case points, and plans and "
                           "prices them on that estimate."));
        parser.addOption(startupCheck);
        parser.addOption(openWindow);
        parser.addOption(dataDir);
        parser.addOption(database);
    }
};

// --help and --version answer before any window system is needed, so they
// work in a terminal without a display. Returns only when neither was asked for.
void answerHelpOrVersion(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const Options options(parser);
    parser.parse(args); // unknown options are reported once the application exists
    if (!parser.isSet(options.help) && !parser.isSet(options.version)) return;
    QCoreApplication core(argc, argv);
    nameApplication();
    if (parser.isSet(options.version)) parser.showVersion();
    parser.showHelp(0);
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    answerHelpOrVersion(argc, argv);
    QApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    const Options options(parser);
    parser.process(app); // an unknown option is reported and ends the program
    const bool startupCheck = parser.isSet(options.startupCheck);
    const QString windowToOpen = parser.value(options.openWindow);
    QApplication::setWindowIcon(tervoxIcon());
    // Desktops match the windows to the installed entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tervox.Tervox"));

    WidgetPrompter prompter;
    SystemClock clock;
    AppContext context;
    context.prompter = &prompter;
    context.clock = &clock;
    context.dataDir = resolveDataDir(QApplication::arguments());
    // A location that cannot be used is refused as a bad option is.
    const Result<DatabaseLocation> location =
        resolveLocation(QApplication::arguments(), context.dataDir);
    if (!location) {
        std::fprintf(stderr, "tervox: %s\n", qPrintable(location.error()));
        return 1;
    }
    context.databasePath = location->onServer() ? QString() : location->filePath;
    Database database(*location);
    context.database = &database;
    context.databaseEvents = &database.events();

    // The database is created with every table on first start; a file that
    // cannot be used is reported and left as it is. The whole file is checked
    // while the splash window is shown.
    const bool writable = openDatabaseCheckingBeside(context);

    // Other users' and other programs' changes reach the open windows.
    if (writable) {
        if (const Result<> heard = database.listen(); !heard)
            prompter.plain(kAppTitle, heard.error());
    }

    Estimator estimator(context, taskWindows());
    // Which database is open, for as long as the window is.
    auto* shownDatabase = new QLabel(database.shown());
    shownDatabase->setObjectName(QStringLiteral("lbl_database"));
    estimator.statusBar()->addPermanentWidget(shownDatabase);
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
            if (!sheet || !sheet->isVisible()) return QCoreApplication::exit(1);
            if (windowToOpen.isEmpty()) return QCoreApplication::exit(0);
            QTimer::singleShot(0, &estimator, [&] { measureOpening(estimator, windowToOpen); });
        });
    });
    splash->show();
    // The main window tells how the check of the whole file ends (a damaged
    // file in a banner, never a box that waits for an answer); the day's
    // snapshot is taken once the file is known sound.
    QTimer::singleShot(0, &estimator, [&estimator, &context, writable] {
        followFileCheck(estimator, context, [&context, writable] {
            if (writable) takeSnapshotAtStart(context);
        });
    });
    return QApplication::exec();
}

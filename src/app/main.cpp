// Tervox: splash, then the main window with the estimation sheet.

#include "estimator.h"
#include "frm_splash.h"
#include "store/database.h"
#include "ui/widget_prompter.h"
#include "window_catalog.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

using namespace tervox;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tervox"));
    QApplication::setOrganizationName(QStringLiteral("Tervox"));
    QApplication::setApplicationVersion(QStringLiteral(TERVOX_VERSION_TEXT));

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
    QObject::connect(splash, &frmSplash::handOver, &estimator, [&estimator] {
        estimator.showMaximized();
        estimator.showWindow(QStringLiteral("Frm_Use_Case"));
    });
    splash->show();
    return QApplication::exec();
}

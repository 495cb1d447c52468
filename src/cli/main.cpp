// tervox-cli: the operations of Tervox without windows, for scripting.
// Exit status 0 on success, 2 on bad input, 3 when the database failed, with
// one line on stderr (one JSON object with --json).

#include "cli_command.h"
#include "cli_parser.h"
#include "gated_output.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <cstdio>
#include <memory>

using namespace tervox::cli;

namespace {

// Drawing a report measures text with fonts, which needs the graphical
// application object; it runs without a display. A batch may hold reports.
bool drawsReports(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "report") == 0 || qstrcmp(argv[i], "batch") == 0) return true;
    return false;
}

// The graphical application's own notices (no runtime folder, and the like)
// say nothing about the command; stderr keeps to the command's one line.
void quietNotices(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (drawsReports(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietNotices);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tervox"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tervox"));
    GatedOutput gated;
    QTextStream out(&gated);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const Failure failure = runReportingFailure([&] { return dispatch(args, out, err); });
    out.flush();
    if (!failure.message.isEmpty()) {
        // Under --json a script reads the failure as JSON as well.
        if (args.contains(QStringLiteral("--json")))
            err << QJsonDocument(failure.json()).toJson(QJsonDocument::Compact) << "\n";
        else
            err << "tervox-cli: " << failure.message << "\n";
    }
    err.flush();
    return failure.status;
}

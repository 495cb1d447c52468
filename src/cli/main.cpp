// tervox-cli: the operations of Tervox without windows, for scripting.
// Exit status 0 on success, 2 on bad input, 3 when the database failed, with
// one line on stderr.

#include "cli_command.h"
#include "cli_parser.h"
#include "gated_output.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

using namespace tervox::cli;

namespace {

// Drawing a report measures text with fonts, which needs the graphical
// application object; it runs without a display.
bool drawsReports(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "report") == 0) return true;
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
    int status = kExitOk;
    auto fail = [&](const char* what, int code) {
        out.flush();
        // One line, the message's own blanks kept (the sheet's "less than  or
        // equal" has two).
        QString text = QString::fromStdString(what).trimmed();
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        err << "tervox-cli: " << text << "\n";
        status = code;
    };
    try {
        status = dispatch(QCoreApplication::arguments().mid(1), out, err);
    } catch (const UsageError& e) {
        fail(e.what(), kExitBadInput);
    } catch (const DatabaseError& e) {
        fail(e.what(), kExitDatabase);
    }
    out.flush();
    err.flush();
    return status;
}

// tervox-cli: the operations of Tervox without windows, for scripting.
// Exit status 0 on success, 2 on bad input with one line on stderr.

#include "cli_command.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tervox::cli;

namespace {

QString usage()
{
    QString text = QStringLiteral("usage: tervox-cli [--data-dir DIR] [--json] COMMAND [options]\n"
                                  "       tervox-cli --version | --help\n\ncommands:\n");
    // Each usage line is "synopsis  description": the synopsis on its own
    // line, the description indented below it, commands by name.
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    for (const Command& c : sorted) {
        const QRegularExpressionMatch m = gap.match(c.usage);
        if (!m.hasMatch()) {
            text += QStringLiteral("  ") + c.usage + u'\n';
            continue;
        }
        text += QStringLiteral("  ") + c.usage.left(m.capturedStart()) + u'\n';
        text += QStringLiteral("      ") + c.usage.mid(m.capturedEnd()) + u'\n';
    }
    return text;
}

int dispatch(QStringList args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty()) throw UsageError(QStringLiteral("no command given; see --help"));
    if (args.contains(QStringLiteral("--help")) || args.first() == QStringLiteral("help")) {
        out << usage();
        return 0;
    }
    if (args.first() == QStringLiteral("--version")) {
        out << "tervox-cli " << TERVOX_VERSION_TEXT << "\n";
        return 0;
    }
    const QString dataDir = tervox::resolveDataDir(args);
    const int at = args.indexOf(QStringLiteral("--data-dir"));
    if (at >= 0) {
        if (at + 1 >= args.size()) throw UsageError(QStringLiteral("--data-dir needs a value"));
        args.remove(at, 2);
    }
    args.erase(std::remove_if(
                   args.begin(), args.end(),
                   [](const QString& a) { return a.startsWith(QStringLiteral("--data-dir=")); }),
               args.end());
    const bool json = takeFlag(args, QStringLiteral("--json"));
    if (args.isEmpty()) throw UsageError(QStringLiteral("no command given; see --help"));
    const QString name = args.takeFirst();
    for (const Command& c : commands()) {
        if (c.name != name) continue;
        Context ctx{args, dataDir, QDir(dataDir).filePath(tervox::kDatabaseFileName),
                    json, out,     err};
        return c.run(ctx);
    }
    throw UsageError(QStringLiteral("unknown command: ") + name);
}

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
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = 0;
    try {
        status = dispatch(QCoreApplication::arguments().mid(1), out, err);
    } catch (const UsageError& e) {
        out.flush();
        err << "tervox-cli: " << QString::fromStdString(e.what()).simplified() << "\n";
        status = 2;
    }
    out.flush();
    err.flush();
    return status;
}

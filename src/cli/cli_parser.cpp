#include "cli_parser.h"

#include "cli_command.h"
#include "store/database.h"

#include <QCommandLineParser>
#include <QDir>
#include <algorithm>

namespace tervox::cli {

namespace {

const QString kDataDir = QStringLiteral("data-dir");
const QString kDatabase = kDatabaseOption;
const QString kJson = QStringLiteral("json");
const QString kHelp = QStringLiteral("help");

// Options every command takes, wherever they stand.
const QList<CommandOption>& globalOptions()
{
    static const QList<CommandOption> options = {
        {kDataDir, QStringLiteral("DIR"),
         QStringLiteral("folder of Tervox.mdb (else $TERVOX_DATA_DIR, else the platform's "
                        "application data folder)")},
        {kDatabase, QStringLiteral("URL"),
         QStringLiteral("the database: a team's postgresql:// URL or a file (else "
                        "$TERVOX_DATABASE, else Tervox.mdb in the data folder)")},
        {kJson, {}, QStringLiteral("print JSON instead of aligned text")},
        {kHelp, {}, QStringLiteral("show this help")},
    };
    return options;
}

QString optionText(const CommandOption& o)
{
    QString text = QStringLiteral("--") + o.name;
    if (o.name == kHelp) text.prepend(QStringLiteral("-h, "));
    if (!o.value.isEmpty()) text += u' ' + o.value;
    return text;
}

QString synopsis(const Command& c)
{
    QStringList parts{c.name};
    for (const CommandArgument& p : c.positionals)
        parts << (p.optional ? u'[' + p.name + u']' : p.name);
    for (const CommandOption& o : c.options) {
        QString text = o.required ? optionText(o) : u'[' + optionText(o) + u']';
        if (o.repeatable) text += QStringLiteral("...");
        parts << text;
    }
    return parts.join(u' ');
}

QList<Command> sortedCommands(const QString& group = {})
{
    QList<Command> list;
    for (const Command& c : commands())
        if (group.isEmpty() || c.name.startsWith(group + u' ')) list << c;
    std::sort(list.begin(), list.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return list;
}

QString exitStatusText()
{
    return QStringLiteral("exit status: 0 success; 2 bad input; 3 the database failed (busy, "
                          "damaged or not writable). Errors are one line on stderr.\n");
}

QString commandList(const QList<Command>& list)
{
    QString text;
    for (const Command& c : list)
        text += QStringLiteral("  ") + synopsis(c) + QStringLiteral("\n      ") + c.summary + u'\n';
    return text;
}

QString overallHelp()
{
    return QStringLiteral(
               "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] COMMAND [options]\n"
               "       tervox-cli COMMAND --help\n"
               "       tervox-cli --version | --help\n\ncommands:\n") +
           commandList(sortedCommands()) + u'\n' + exitStatusText();
}

QString groupHelp(const QString& group)
{
    return QStringLiteral("usage: tervox-cli [--data-dir DIR] [--database URL] [--json] %1 COMMAND "
                          "[options]\n\n"
                          "commands:\n")
               .arg(group) +
           commandList(sortedCommands(group)) + u'\n' + exitStatusText();
}

QString optionRows(const QList<CommandOption>& options)
{
    qsizetype width = 0;
    for (const CommandOption& o : options)
        width = std::max(width, optionText(o).size());
    QString text;
    for (const CommandOption& o : options) {
        QString row = QStringLiteral("  ") + optionText(o).leftJustified(width + 2) + o.help;
        if (o.repeatable) row += QStringLiteral(" (may be repeated)");
        text += row + u'\n';
    }
    return text;
}

QString commandHelp(const Command& c)
{
    QString text = QStringLiteral("usage: tervox-cli [--data-dir DIR] [--database URL] [--json] ") +
                   synopsis(c) + QStringLiteral("\n\n") + c.summary + u'\n';
    if (!c.details.isEmpty()) text += u'\n' + c.details.trimmed() + u'\n';
    if (!c.positionals.isEmpty()) {
        text += QStringLiteral("\narguments:\n");
        QList<CommandOption> rows;
        for (const CommandArgument& p : c.positionals)
            rows << CommandOption{p.name, {}, p.help};
        for (const CommandOption& r : rows)
            text += QStringLiteral("  ") + r.name + QStringLiteral("\n      ") + r.help + u'\n';
    }
    if (!c.options.isEmpty()) text += QStringLiteral("\noptions:\n") + optionRows(c.options);
    text += QStringLiteral("\ncommon options:\n") + optionRows(globalOptions()) + u'\n' +
            exitStatusText();
    return text;
}

bool isGroup(const QString& word)
{
    for (const Command& c : commands())
        if (c.name.startsWith(word + u' ')) return true;
    return false;
}

const Command* findCommand(const QString& name)
{
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

// Takes the command's words out of `args`: the first bare word, and for a
// group the next one. Options of every command (and the values of
// --data-dir and --database) may stand before them.
QString takeCommandName(QStringList& args)
{
    QString name;
    for (int i = 0; i < args.size();) {
        const QString& a = args.at(i);
        if (a == QStringLiteral("--") + kDataDir || a == QStringLiteral("--") + kDatabase) {
            i += 2;
            continue;
        }
        if (a.startsWith(u'-')) {
            ++i;
            continue;
        }
        if (name.isEmpty()) {
            name = a;
            args.removeAt(i);
            if (!isGroup(name)) return name;
            continue;
        }
        name += u' ' + args.takeAt(i);
        return name;
    }
    return name;
}

QCommandLineOption toQtOption(const CommandOption& o)
{
    QStringList names{o.name};
    if (o.name == kHelp) names << QStringLiteral("h");
    return o.value.isEmpty() ? QCommandLineOption(names, o.help)
                             : QCommandLineOption(names, o.help, o.value);
}

} // namespace

int dispatch(QStringList args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty()) throw UsageError(QStringLiteral("no command given; see --help"));
    if (args.first() == QStringLiteral("--version")) {
        out << "tervox-cli " << TERVOX_VERSION_TEXT << "\n";
        return kExitOk;
    }
    const bool helpAsked =
        args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    QString name = takeCommandName(args);
    if (name == QStringLiteral("help")) {
        name = takeCommandName(args);
        if (name.isEmpty()) {
            out << overallHelp();
            return kExitOk;
        }
        args << QStringLiteral("--help");
    }
    if (name.isEmpty()) {
        if (helpAsked) {
            out << overallHelp();
            return kExitOk;
        }
        throw UsageError(QStringLiteral("no command given; see --help"));
    }
    const Command* command = findCommand(name);
    if (!command) {
        const QString group = name.section(u' ', 0, 0);
        if (isGroup(group)) {
            if (name == group && helpAsked) {
                out << groupHelp(group);
                return kExitOk;
            }
            QStringList words;
            for (const Command& c : sortedCommands(group))
                words << c.name.section(u' ', 1);
            throw UsageError(group + QStringLiteral(" needs one of: ") +
                             words.join(QStringLiteral(", ")));
        }
        throw UsageError(QStringLiteral("unknown command: ") + name +
                         QStringLiteral("; see --help"));
    }

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<CommandOption> all = command->options + globalOptions();
    for (const CommandOption& o : all)
        parser.addOption(toQtOption(o));
    if (!parser.parse(QStringList{QStringLiteral("tervox-cli")} + args))
        throw UsageError(parser.errorText());
    if (parser.isSet(kHelp)) {
        out << commandHelp(*command);
        return kExitOk;
    }

    const QString dataDir =
        resolveDataDir(parser.isSet(kDataDir)
                           ? QStringList{QStringLiteral("--") + kDataDir, parser.value(kDataDir)}
                           : QStringList());
    const Result<DatabaseLocation> location =
        resolveLocation(parser.isSet(kDatabase)
                            ? QStringList{QStringLiteral("--") + kDatabase, parser.value(kDatabase)}
                            : QStringList(),
                        dataDir);
    Context ctx{*command,
                dataDir,
                location && !location->onServer() ? location->filePath : QString(),
                parser.isSet(kJson),
                out,
                err,
                parser.positionalArguments(),
                {},
                location};
    for (const CommandOption& o : command->options) {
        if (!parser.isSet(o.name)) {
            if (o.required)
                throw UsageError(command->name + QStringLiteral(" needs ") + optionText(o));
            continue;
        }
        const QStringList values = o.value.isEmpty() ? QStringList() : parser.values(o.name);
        if (!o.repeatable && values.size() > 1)
            throw UsageError(QStringLiteral("--") + o.name + QStringLiteral(" is given twice"));
        ctx.optionValues.append({o.name, values});
    }
    const auto& declared = command->positionals;
    if (ctx.positionals.size() > declared.size())
        throw UsageError(QStringLiteral("unexpected argument: ") +
                         ctx.positionals.at(declared.size()));
    for (qsizetype i = ctx.positionals.size(); i < declared.size(); ++i) {
        if (declared.at(i).optional) continue;
        const QString& missing = declared.at(i).name;
        // A positional of listed words ("summary|cost") names them.
        throw UsageError(
            command->name + QStringLiteral(" needs ") +
            (missing.contains(u'|')
                 ? QStringLiteral("one of: ") + missing.split(u'|').join(QStringLiteral(", "))
                 : missing));
    }
    // A damaged file is what the command reports, whatever else went wrong
    // while the file was being checked; what it printed passes the check
    // while the database is still there to hold it back.
    const auto finish = [&ctx] {
        ctx.out.flush();
        awaitDatabaseCheck(ctx);
    };
    int status = kExitOk;
    try {
        status = command->run(ctx);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return status;
}

} // namespace tervox::cli

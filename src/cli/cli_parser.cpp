#include "cli_parser.h"

#include "cli_command.h"
#include "cli_help.h"
#include "common/control_characters.h"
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

} // namespace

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

namespace {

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
// --data-dir and --database) may stand before them. A word that is a command
// and a group ("schedule", "schedule show") takes the next word only when
// that names one of the group's commands.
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
        if (findCommand(name) && !findCommand(name + u' ' + a)) return name;
        name += u' ' + args.takeAt(i);
        return name;
    }
    return name;
}

// The arguments as the option parser is to read them: the options with their
// values first, then "--" and every other argument in its order. A number
// below 0 is an argument ("productivity -1" gives the productivity's range),
// never an option named "1".
QStringList withNumbersAsValues(const QStringList& args, const QList<CommandOption>& options)
{
    const auto takesValue = [&](const QString& word) {
        if (word.contains(u'=')) return false;
        QString name = word;
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        for (const CommandOption& o : options)
            if (o.name == name) return !o.value.isEmpty();
        return false;
    };
    QStringList optionWords;
    QStringList others;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QStringLiteral("--")) {
            others << args.mid(i + 1);
            break;
        }
        if (a.size() < 2 || !a.startsWith(u'-') || isNegativeNumber(a)) {
            others << a;
            continue;
        }
        optionWords << a;
        if (!takesValue(a)) continue;
        // Said here: the "--" put before the other words would be its value.
        if (i + 1 == args.size())
            throw UsageError(QStringLiteral("Missing value after '") + a + QStringLiteral("'."));
        optionWords << args.at(++i);
    }
    return optionWords + QStringList{QStringLiteral("--")} + others;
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
    return dispatchIn(nullptr, std::move(args), out, err);
}

int dispatchIn(std::shared_ptr<Session> session, QStringList args, QTextStream& out,
               QTextStream& err)
{
    if (args.isEmpty()) throw UsageError(QStringLiteral("no command given; see --help"));
    // --version and --help are answered wherever they stand.
    if (args.contains(QStringLiteral("--version"))) {
        out << "tervox-cli " << TERVOX_VERSION_TEXT << "\n";
        return kExitOk;
    }
    if (args == QStringList{QStringLiteral("--manual")}) {
        out << manualPage();
        return kExitOk;
    }
    bool helpAsked = args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    QString name = takeCommandName(args);
    if (name == QStringLiteral("help")) {
        // help, help COMMAND and help GROUP answer as --help does.
        helpAsked = true;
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

    if (session && session->inTransaction && command->ownConnections)
        throw UsageError(command->name + QStringLiteral(" works through connections of its own, "
                                                        "so it cannot run in a --transaction "
                                                        "batch"));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<CommandOption> all = command->options + globalOptions();
    for (const CommandOption& o : all)
        parser.addOption(toQtOption(o));
    if (!parser.parse(QStringList{QStringLiteral("tervox-cli")} + withNumbersAsValues(args, all)))
        throw UsageError(parser.errorText());
    if (parser.isSet(kHelp)) {
        out << commandHelp(*command);
        return kExitOk;
    }

    if (!session) {
        session = std::make_shared<Session>();
        // An empty folder or database names none; it never falls back to
        // the default one.
        for (const QString& option : {kDataDir, kDatabase})
            if (parser.isSet(option) && parser.value(option).trimmed().isEmpty())
                throw UsageError(QStringLiteral("--") + option +
                                 QStringLiteral(" needs a value; an empty one names nothing"));
        session->dataDir =
            resolveDataDir(parser.isSet(kDataDir) ? QStringList{QStringLiteral("--") + kDataDir,
                                                                parser.value(kDataDir)}
                                                  : QStringList());
        session->location =
            resolveLocation(parser.isSet(kDatabase) ? QStringList{QStringLiteral("--") + kDatabase,
                                                                  parser.value(kDatabase)}
                                                    : QStringList(),
                            session->dataDir);
    } else if (parser.isSet(kDataDir) || parser.isSet(kDatabase)) {
        // The commands of one session work over its one connection.
        throw UsageError(QStringLiteral("--data-dir and --database go with the batch, not with "
                                        "one of its commands"));
    }
    const Result<DatabaseLocation>& location = session->location;
    Context ctx{*command,
                session->dataDir,
                location && !location->onServer() ? location->filePath : QString(),
                parser.isSet(kJson),
                out,
                err,
                parser.positionalArguments(),
                {},
                location,
                session};
    for (const CommandOption& o : command->options) {
        if (!parser.isSet(o.name)) {
            if (o.required)
                throw UsageError(command->name + QStringLiteral(" needs ") + optionText(o));
            continue;
        }
        const QStringList values = o.value.isEmpty() ? QStringList() : parser.values(o.name);
        if (!o.repeatable && values.size() > 1)
            throw UsageError(QStringLiteral("--") + o.name + QStringLiteral(" is given twice"));
        for (const QString& v : values)
            if (o.entered != Entered::Any && hasControlCharacter(v, o.entered == Entered::Lines))
                throw UsageError(QStringLiteral("--") + o.name +
                                 QStringLiteral(" holds a control character (a tab, a line "
                                                "break or the like), which names never do"));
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

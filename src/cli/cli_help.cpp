/*
 * Builds every help text of tervox-cli from the registered Command declarations: the list of all
 * commands, the list of one group, the help of one command, and a roff manual page. optionText and
 * synopsis render an option and a command's usage line, and sortedCommands puts the registry in
 * name order. The plain help and the manual page walk the same fields (summary, details,
 * arguments, options, example) in the same order. Text that goes into the manual page passes
 * through roff() so backslashes, hyphens and leading dots show as written.
 */
#include "cli_help.h"

#include <algorithm>

namespace tervox::cli {

// {name "effort", value "E"} gives "--effort E"; only an option named "help" gains the short form,
// as "-h, --help"; a flag has no value part.
QString optionText(const CommandOption& o)
{
    QString text = QStringLiteral("--") + o.name;
    if (o.name == QStringLiteral("help")) text.prepend(QStringLiteral("-h, "));
    if (!o.value.isEmpty()) text += u' ' + o.value;
    return text;
}

// Arguments come before options. "holidays add" with an optional argument FILE and an optional,
// repeatable "--x V" gives "holidays add [FILE] [--x V]...", with the dots outside the brackets.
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

QList<Command> sortedCommands(const QString& group)
{
    QList<Command> list;
    for (const Command& c : commands())
        if (group.isEmpty() || c.name.startsWith(group + u' ')) list << c;
    // QString's < compares UTF-16 code units, so capital letters sort before small ones.
    std::sort(list.begin(), list.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return list;
}

namespace {

QString exitStatusText()
{
    return QStringLiteral("exit status: 0 success; 2 bad input; 3 no database where one is "
                          "named, or it failed (busy, damaged or not writable). Errors are one "
                          "line on stderr.\n");
}

QString commandList(const QList<Command>& list)
{
    QString text;
    // Each command takes two lines: its synopsis indented two spaces, its summary six.
    for (const Command& c : list)
        text += QStringLiteral("  ") + synopsis(c) + QStringLiteral("\n      ") + c.summary + u'\n';
    return text;
}

} // namespace

QString overallHelp()
{
    return QStringLiteral(
               "usage: tervox-cli [--data-dir DIR] [--database URL] [--json] COMMAND [options]\n"
               "       tervox-cli COMMAND --help\n"
               "       tervox-cli --version | --help | --manual\n\ncommands:\n") +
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

namespace {

QString optionRows(const QList<CommandOption>& options)
{
    // The widest option text sets the column. With "--id ID" (7) and "--effort E" (10), each is
    // padded to 12, so every help text starts in the same column at least two spaces on.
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

} // namespace

QString commandHelp(const Command& c)
{
    QString text = QStringLiteral("usage: tervox-cli [--data-dir DIR] [--database URL] [--json] ") +
                   synopsis(c) + QStringLiteral("\n\n") + c.summary + u'\n';
    // details is trimmed so its own leading or trailing blank lines add no extra space.
    if (!c.details.isEmpty()) text += u'\n' + c.details.trimmed() + u'\n';
    if (!c.positionals.isEmpty()) {
        text += QStringLiteral("\narguments:\n");
        QList<CommandOption> rows;
        // Arguments go into CommandOption rows only for name and help; unlike options, each prints
        // its name on one line and its help under it, indented six.
        for (const CommandArgument& p : c.positionals)
            rows << CommandOption{p.name, {}, p.help};
        for (const CommandOption& r : rows)
            text += QStringLiteral("  ") + r.name + QStringLiteral("\n      ") + r.help + u'\n';
    }
    if (!c.options.isEmpty()) text += QStringLiteral("\noptions:\n") + optionRows(c.options);
    if (!c.example.isEmpty()) {
        text += QStringLiteral("\nexample:\n");
        for (const QString& line : c.example.split(u'\n'))
            text += QStringLiteral("  ") + line + u'\n';
    }
    // The common options close every command's help, aligned among themselves rather than with the
    // command's own options.
    text += QStringLiteral("\ncommon options:\n") + optionRows(globalOptions()) + u'\n' +
            exitStatusText();
    return text;
}


namespace {

// Text as roff shows it: backslashes and hyphens kept, no line read as a
// request.
QString roff(QString text)
{
    // Backslashes must be escaped first; done after the hyphens, the backslash of each "\-" would
    // be doubled too. In roff "\e" prints a backslash, "\-" a hyphen that is not turned into a
    // dash, and "\&" is zero-width and stops a leading "." or "'" from being read as a request.
    text.replace(u'\\', QStringLiteral("\\e"));
    text.replace(u'-', QStringLiteral("\\-"));
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.startsWith(u'.') || line.startsWith(u'\'')) line.prepend(QStringLiteral("\\&"));
    return lines.join(u'\n');
}

QString optionItems(const QList<CommandOption>& options)
{
    QString text;
    for (const CommandOption& o : options) {
        // Each option is a tagged paragraph: the option in bold, its help indented under it.
        text += QStringLiteral(".TP\n.B ") + roff(optionText(o)) + u'\n' + roff(o.help);
        if (o.repeatable) text += QStringLiteral(" (may be repeated)");
        text += u'\n';
    }
    return text;
}

QString exampleLines(const QString& example)
{
    // .nf turns filling off, so example lines keep their breaks, and .RS/.RE indent them.
    return QStringLiteral(".PP\n.nf\n.RS\n") + roff(example) + QStringLiteral("\n.RE\n.fi\n");
}

} // namespace

QString manualPage()
{
    // The release date and version macros are joined to the literals at compile time, so both must
    // expand to string literals.
    QString page = QStringLiteral(
        ".TH TERVOX\\-CLI 1 \"" TERVOX_RELEASE_DATE_TEXT "\" \"tervox\\-cli " TERVOX_VERSION_TEXT
        "\" \"User Commands\"\n"
        ".SH NAME\ntervox\\-cli \\- estimate, schedule and report software projects from the "
        "command line\n"
        ".SH SYNOPSIS\n"
        ".B tervox\\-cli\n[\\-\\-data\\-dir DIR] [\\-\\-database URL] [\\-\\-json] "
        "\\fICOMMAND\\fR [\\fIoptions\\fR]\n.br\n"
        ".B tervox\\-cli\n\\fICOMMAND\\fR \\-\\-help\n.br\n"
        ".B tervox\\-cli\n\\-\\-version | \\-\\-help | \\-\\-manual\n"
        ".SH DESCRIPTION\n"
        "tervox\\-cli does without windows what the Tervox application does: it registers, "
        "estimates, schedules and costs projects by the Use Case Points method with the same "
        "checks, messages and stored figures, and prints figures, plans, reports and backups. "
        "Output is aligned text, or one line of JSON with \\-\\-json. "
        "\\fBbatch\\fR runs many commands in one process over one connection.\n"
        ".SH COMMANDS\n");
    // One subsection per command in name order, with the same parts as its own --help.
    for (const Command& c : sortedCommands()) {
        page += QStringLiteral(".SS \"") + roff(c.name) + QStringLiteral("\"\n.B tervox\\-cli ") +
                roff(synopsis(c)) + QStringLiteral("\n.PP\n") + roff(c.summary) + u'\n';
        if (!c.details.isEmpty())
            page += QStringLiteral(".PP\n") + roff(c.details.trimmed()) + u'\n';
        for (const CommandArgument& p : c.positionals)
            page += QStringLiteral(".TP\n.I ") + roff(p.name) + u'\n' + roff(p.help) + u'\n';
        page += optionItems(c.options);
        if (!c.example.isEmpty()) page += exampleLines(c.example);
    }
    page += QStringLiteral(".SH OPTIONS\nThese options go with every command, before or after "
                           "its name.\n") +
            optionItems(globalOptions());
    // The C++ "\\n" leaves "\n" in the text; roff() turns it into "\en", so the page shows
    // printf's "\n" as typed.
    page += QStringLiteral(".SH EXAMPLES\nThe sample project, its figures as JSON, and a "
                           "script of commands run as one batch:\n") +
            exampleLines(QStringLiteral(
                "export TERVOX_DATA_DIR=$(mktemp -d)\n"
                "tervox-cli demo\n"
                "tervox-cli --json estimate --project \"Billing System\"\n"
                "tervox-cli summary --columns name,effort,cost,end\n"
                "printf 'project add --id P2 --name Portal --start 2026-02-02 --end 2026-02-27\\n"
                "use-case add --project Portal --module Web --name \"Sign in\" --complexity Simple "
                "--actors 1,0,0\\n' | tervox-cli --json batch --stop-on-error -"));
    page += QStringLiteral("Each command's own example is under COMMANDS.\n");
    // This part is written in roff directly and does not go through roff(), so its hyphens are
    // escaped by hand.
    page += QStringLiteral(
        ".SH \"EXIT STATUS\"\n"
        ".TP\n.B 0\nsuccess.\n"
        ".TP\n.B 2\nbad input: an unknown option or command, a value outside its range, an "
        "unknown project, a check of the windows that failed (with the window's own message).\n"
        ".TP\n.B 3\nno Tervox database where one is named (run init), or the database failed: "
        "busy, damaged, not writable, or a server that does not answer.\n"
        ".PP\nA failure is one line on the standard error; with \\-\\-json also one JSON object "
        "{\"error\":{\"kind\":...,\"message\":...}} there. batch ends with the status of its first "
        "failed command.\n"
        ".SH ENVIRONMENT\n"
        ".TP\n.B TERVOX_DATA_DIR\nThe data folder holding the database Tervox.mdb, when "
        "\\-\\-data\\-dir is not given. Without either, the platform's application data folder "
        "(~/.local/share/Tervox/Tervox).\n"
        ".TP\n.B TERVOX_DATABASE\nThe database when \\-\\-database is not given: a team's "
        "postgresql:// URL or a database file. Passwords come from PGPASSWORD, ~/.pgpass or a "
        "service file, never from Tervox.\n"
        ".SH FILES\n"
        ".TP\n.I Tervox.mdb\nThe SQLite database in the data folder, shared with the Tervox "
        "application; init or demo makes it.\n"
        ".TP\n.I /usr/share/tervox/Export.xlsx\nThe default workbook template of the schedule "
        "export; an Export.xlsx in the data folder takes its place.\n"
        ".SH \"SEE ALSO\"\n"
        ".BR tervox (1);\nthe Tervox user guide, in the application's Help menu and in "
        "/usr/share/doc/tervox/user\\-guide.md.\n");
    return page;
}

} // namespace tervox::cli

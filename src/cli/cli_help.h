#pragma once
// The help texts of tervox-cli, all made from the commands' declarations:
// `--help`, a group's and a command's help, and the manual page.

#include "cli_command.h"

namespace tervox::cli {

// Options every command takes, wherever they stand (cli_parser.cpp).
const QList<CommandOption>& globalOptions();

// "--name VALUE" ("-h, --help" for help).
QString optionText(const CommandOption& option);
// The command's words, arguments and options: "holidays add YYYY-MM-DD".
QString synopsis(const Command& command);
// Every command, or those of a group, by name.
QList<Command> sortedCommands(const QString& group = {});

QString overallHelp();
QString groupHelp(const QString& group);
QString commandHelp(const Command& command);

// The manual page tervox-cli(1) in roff: a synopsis, every command with its
// options and examples, the common options, the examples, the exit statuses,
// the environment and the files.
QString manualPage();

} // namespace tervox::cli

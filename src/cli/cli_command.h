#pragma once
// Sub-commands of tervox-cli. Each lives in its own cmd_<name>.cpp next to
// main.cpp and registers itself with TERVOX_CLI_COMMAND; main() dispatches on
// the first word.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <stdexcept>

namespace tervox::cli {

// Bad input: main() prints the message as one line on stderr and exits 2.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct Context {
    QStringList args; // the command's own arguments (after its name)
    QString dataDir;  // --data-dir, $TERVOX_DATA_DIR or the platform location
    QString databasePath;
    bool json = false; // --json given anywhere
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    QString name;
    QString usage; // one line: "ucp [--use-case ...] [--json]"
    std::function<int(Context&)> run;
};

void registerCommand(Command command);
const QList<Command>& commands();

struct Registrar {
    explicit Registrar(Command command) { registerCommand(std::move(command)); }
};

// Option helpers over Context::args. Each consumes what it reads; whatever is
// left at the end is refused by requireNoMore().
QString takeValue(QStringList& args, const QString& option, bool* present = nullptr);
QStringList takeValues(QStringList& args, const QString& option);
bool takeFlag(QStringList& args, const QString& option);
void requireNoMore(const QStringList& args);
// Opens the database of the context (created or upgraded), else UsageError.
void ensureDatabase(const Context& ctx);

// Aligned two-column text for the plain output.
QString aligned(const QList<QPair<QString, QString>>& rows);

} // namespace tervox::cli

#define TERVOX_CLI_CONCAT2(a, b) a##b
#define TERVOX_CLI_CONCAT(a, b) TERVOX_CLI_CONCAT2(a, b)
#define TERVOX_CLI_COMMAND(...)                                                                    \
    static const ::tervox::cli::Registrar TERVOX_CLI_CONCAT(tervoxCliRegistrar_, __LINE__)(        \
        ::tervox::cli::Command{__VA_ARGS__})

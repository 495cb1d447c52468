#pragma once
// Sub-commands of tervox-cli. Each lives in its own cmd_<name>.cpp next to
// main.cpp and declares itself once with TERVOX_CLI_COMMAND: its name (one
// word, or a group and a word such as "holidays add"), what it does, its
// options and its positional arguments. The parser, `--help` and
// `COMMAND --help` all come from that declaration.

#include "text_table.h"
#include <QDate>
#include <QSqlDatabase>
#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "store/location.h"
#include "store/result.h"

namespace tervox {
class ConClass;
class Database;
} // namespace tervox

namespace tervox::cli {

// Exit statuses, as `--help` and the README list them.
enum ExitStatus { kExitOk = 0, kExitBadInput = 2, kExitDatabase = 3 };

// Bad input (an unknown option, a value out of range, an unknown project, a
// file that is not a Tervox database): one line on stderr, exit status 2.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The database failed while the command worked (busy, damaged, a disk error):
// one line on stderr, exit status 3.
struct DatabaseError : std::runtime_error {
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct CommandOption {
    QString name = {};  // long name without dashes: "effort"
    QString value = {}; // the value's name in help texts ("E"); empty for a flag
    QString help = {};  // one line
    bool required = false;
    bool repeatable = false; // may be given several times
};

struct CommandArgument {
    QString name = {}; // "FILE", or the accepted words "summary|cost"
    QString help = {};
    bool optional = false;
};

struct Context;

struct Command {
    QString name = {};    // "schedule", "holidays add"
    QString summary = {}; // one line for the list of commands
    QList<CommandOption> options = {};
    QList<CommandArgument> positionals = {};
    std::function<int(Context&)> run = {};
    QString details = {}; // more lines for `COMMAND --help`, optional
};

// What a command runs with: its parsed options and arguments and the
// database it works on.
struct Context {
    const Command& command;
    QString dataDir; // --data-dir, $TERVOX_DATA_DIR or the platform location
    // The database file, kept out of every output; empty for a server.
    QString databasePath;
    bool json = false; // --json given anywhere
    QTextStream& out;
    QTextStream& err;
    QStringList positionals;

    bool isSet(const QString& option) const;
    // The option's value, empty when it is not given.
    QString value(const QString& option) const;
    QStringList values(const QString& option) const;
    // The positional argument at `index`, empty when it was not given.
    QString positional(int index) const;

    // Prints a JSON object or array compactly on one line.
    void printJson(const QJsonValue& value) const;

    // Every declared option given, with its values (filled by the parser).
    QList<QPair<QString, QStringList>> optionValues;

    // Where the database is (--database, $TERVOX_DATABASE or the data
    // directory's file), or why that location cannot be used.
    Result<DatabaseLocation> location = DatabaseLocation{};
    // The program's database service, made on first use: a location that
    // cannot be used is bad input then, not before (commands that only
    // compute never need it).
    Database& database() const;
    // The options that give another command the same data folder and
    // database.
    QStringList databaseArguments() const;
    // Made by database(); not for commands.
    mutable std::shared_ptr<Database> service = {};
};

void registerCommand(Command command);
const QList<Command>& commands();

struct Registrar {
    explicit Registrar(Command command) { registerCommand(std::move(command)); }
};

// Creates or upgrades the database of the context; a file that is not a
// usable Tervox database is bad input, a damaged one (or one that cannot be
// created or upgraded in a read-only folder) a DatabaseError that says how to
// get the data back.
// The check of the whole file runs beside the command (see Database::
// prepareCheckingBeside); awaitDatabaseCheck waits for it and throws the same
// error ensureDatabase would have when it failed.
void ensureDatabase(const Context& ctx);
void awaitDatabaseCheck(const Context& ctx);
// ensureDatabase, then a connection to it; an engine failure is a
// DatabaseError. A database that can only be read here is opened read-only:
// reading works, a write fails with a message that says so.
std::unique_ptr<ConClass> openDatabase(const Context& ctx);
// The same for commands that store figures only as a step of working them out
// (the summary rebuild, the recount): on a database that can only be read
// here they work on a private copy, say so on stderr, and store nothing.
std::unique_ptr<ConClass> openDatabaseForReading(const Context& ctx);
// What to do about a damaged database file: restore or recover it.
QString recoveryAdvice(const QString& databasePath);
// Throws a DatabaseError with `error` unless it is empty, or with the
// failure of `r`; returns the value of `r`.
void checkDatabase(const QString& error);
void checkDatabase(const Result<>& r);
template <typename T> T checked(Result<T> r)
{
    if (!r) throw DatabaseError(r.error());
    return std::move(r).value();
}

// The identifier of the first project of exactly this name, none for an
// unknown name; a database failure is a DatabaseError.
std::optional<QString> projectIdOf(const QSqlDatabase& db, const QString& name);

// Aligned two-column text for the plain output.
QString aligned(const QList<QPair<QString, QString>>& rows);

// A date given as YYYY-MM-DD, from 1900-01-01 to 9999-12-31; `what` names the
// option or argument in the message of bad input.
QDate dateArgument(const QString& text, const QString& what);

} // namespace tervox::cli

#define TERVOX_CLI_CONCAT2(a, b) a##b
#define TERVOX_CLI_CONCAT(a, b) TERVOX_CLI_CONCAT2(a, b)
#define TERVOX_CLI_COMMAND(...)                                                                    \
    static const ::tervox::cli::Registrar TERVOX_CLI_CONCAT(tervoxCliRegistrar_, __LINE__)(        \
        ::tervox::cli::Command __VA_ARGS__)

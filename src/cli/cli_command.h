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

#include <QJsonObject>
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

// The database failed while the command worked (busy, damaged, a disk error),
// or there is none where it was named: one line on stderr, exit status 3.
struct DatabaseError : std::runtime_error {
    explicit DatabaseError(const QString& message, bool missing = false)
        : std::runtime_error(message.toStdString()), noDatabase(missing)
    {
    }
    bool noDatabase = false; // no Tervox database where the command looked
};

// What an option's value is when a user enters it as text: anything (a file,
// a number, a project to find), or a name, note or description that holds no
// control character (a postal address may hold line breaks).
enum class Entered { Any, Name, Lines };

// A failure as the program reports it: its exit status, its kind for
// scripts (a fixed small set: "bad_input" for status 2; "no_database" and
// "database" for status 3) and its message on one line.
struct Failure {
    int status = kExitOk;
    QString kind;
    QString message;
    // {"error":{"kind":...,"message":...}}, what --json prints on stderr.
    QJsonObject json() const;
};
// Runs `work` and gives its status, or the failure it threw (UsageError,
// DatabaseError) with status and kind; `message` is empty on success.
Failure runReportingFailure(const std::function<int()>& work);

struct CommandOption {
    QString name = {};  // long name without dashes: "effort"
    QString value = {}; // the value's name in help texts ("E"); empty for a flag
    QString help = {};  // one line
    bool required = false;
    bool repeatable = false; // may be given several times
    Entered entered = Entered::Any;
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
    // Command lines showing its use, one a line, for `COMMAND --help` and the
    // manual page ("tervox-cli project show --project \"Billing System\"").
    QString example = {};
    // Makes the database where there is none (init, demo); every other
    // command needs one made before.
    bool createsDatabase = false;
    // Works on the database through connections of its own (a backup, a
    // restore): not inside a batch's transaction, whose writes it would not
    // see or would wait for.
    bool ownConnections = false;
};

// What the commands one process runs share: where the database is, the
// database service and the one connection every command works over (a batch
// runs all of its commands on them, and the file is checked once).
struct Session {
    QString dataDir; // --data-dir, $TERVOX_DATA_DIR or the platform location
    // Where the database is (--database, $TERVOX_DATABASE or the data
    // directory's file), or why that location cannot be used.
    Result<DatabaseLocation> location = DatabaseLocation{};
    // Made on first use, in this order; the connection goes first.
    std::shared_ptr<Database> service = {};
    std::shared_ptr<ConClass> connection = {};
    bool prepared = false; // the database was made, upgraded and its check started
    bool inBatch = false;  // a batch runs its commands in this session
    bool inTransaction = false; // ... all in one transaction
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

    // Where the database is, or why that location cannot be used (the
    // session's).
    Result<DatabaseLocation> location = DatabaseLocation{};
    // The program's database service, made on first use: a location that
    // cannot be used is bad input then, not before (commands that only
    // compute never need it).
    Database& database() const;
    // The process's session; commands reach it through the functions below.
    std::shared_ptr<Session> session = std::make_shared<Session>();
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
// The first step of ensureDatabase alone: a DatabaseError (exit status 3) when
// the command needs a database file and there is none where it looks.
void requireDatabase(const Context& ctx);
void awaitDatabaseCheck(const Context& ctx);
// ensureDatabase, then the session's connection to it, opened on first use
// and kept for the next command; an engine failure is a DatabaseError. A
// database that can only be read here is opened read-only: reading works, a
// write fails with a message that says so.
std::shared_ptr<ConClass> openDatabase(const Context& ctx);
// The same for commands that store figures only as a step of working them out
// (the summary rebuild, the recount): on a database that can only be read
// here they work on a private copy, say so on stderr, and store nothing.
std::shared_ptr<ConClass> openDatabaseForReading(const Context& ctx);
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

// The project the option (--project, or project copy's --from) names, as
// registered: the project of exactly that name, else the first registered
// whose name is the same letter case aside, as the names' uniqueness rule
// compares them. The name given when no project has it (the command then
// says so in its own words).
QString projectName(const Context& ctx, const QSqlDatabase& db,
                    const QString& option = QStringLiteral("project"));

// The identifier of the first project of exactly this name, none for an
// unknown name; a database failure is a DatabaseError.
std::optional<QString> projectIdOf(const QSqlDatabase& db, const QString& name);

// Aligned two-column text for the plain output.
QString aligned(const QList<QPair<QString, QString>>& rows);

// A date given as YYYY-MM-DD (four, two and two digits with hyphens, nothing
// else), from 1900-01-01 to 9999-12-31; `what` names the option or argument
// in the message of bad input. Every date a command takes is read by it.
QDate dateArgument(const QString& text, const QString& what);

// Whether the text is a number below 0 ("-1", "-0.5", "-.5"): every number a
// command takes refuses it with the number's range, and the parser takes it
// as a value, never as an option.
bool isNegativeNumber(const QString& text);
// Bad input for a number below its least value: "WHAT must be RANGE, not
// "TEXT"" (RANGE such as "above 0" or "0 or above").
[[noreturn]] void refuseBelowRange(const QString& what, const QString& range,
                                   const QString& text);

} // namespace tervox::cli

#define TERVOX_CLI_CONCAT2(a, b) a##b
#define TERVOX_CLI_CONCAT(a, b) TERVOX_CLI_CONCAT2(a, b)
#define TERVOX_CLI_COMMAND(...)                                                                    \
    static const ::tervox::cli::Registrar TERVOX_CLI_CONCAT(tervoxCliRegistrar_, __LINE__)(        \
        ::tervox::cli::Command __VA_ARGS__)

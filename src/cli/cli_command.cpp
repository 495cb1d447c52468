/*
 * Holds the machinery every tervox-cli sub-command shares. Static Registrar objects fill a
 * process-wide command list. Thrown UsageError and DatabaseError are turned into an exit status, a
 * kind and a one-line message, and a Context answers option and argument lookups. The database is
 * reached in stages kept in the shared Session: requireDatabase, then ensureDatabase (prepared
 * once per session), then openEnsured, which keeps one connection for every later command of a
 * batch. Store errors become DatabaseError or UsageError by the wording of their text. Helpers
 * read dates and spot negative numbers the same way for every command.
 */
#include "cli_command.h"

#include "common/input_ranges.h"
#include "maintenance/backup_restore.h"
#include "store/con_class.h"
#include "store/database.h"
#include "store/project_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tervox::cli {

namespace {
// A function-local static is built on first call, so Registrar objects in other translation units
// can register during static initialisation without depending on which file is initialised first.
// The list keeps registration order, which is unspecified across files; help sorts it by name.
QList<Command>& registry()
{
    static QList<Command> list;
    return list;
}
} // namespace

QJsonObject Failure::json() const
{
    return QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("kind"), kind},
                                                             {QStringLiteral("message"), message}}}};
}

namespace {

// One line, the message's own blanks kept (the sheet's "less than  or equal"
// has two).
QString oneLine(const char* what)
{
    // The exception text was stored as UTF-8 by toStdString, so it is decoded the same way. Only
    // leading and trailing blanks go; "a\r\nb" becomes "a  b", two spaces.
    QString text = QString::fromStdString(what).trimmed();
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

} // namespace

Failure runReportingFailure(const std::function<int()>& work)
{
    // Only these two exception types are caught; any other passes to the caller. On success kind
    // and message stay empty and the status is whatever work returned.
    try {
        return Failure{work(), {}, {}};
    } catch (const UsageError& e) {
        return Failure{kExitBadInput, QStringLiteral("bad_input"), oneLine(e.what())};
    } catch (const DatabaseError& e) {
        // noDatabase is set only when requireDatabase finds no file, which gives scripts the kind
        // "no_database"; every other database failure is "database".
        return Failure{kExitDatabase,
                       e.noDatabase ? QStringLiteral("no_database") : QStringLiteral("database"),
                       oneLine(e.what())};
    }
}

void registerCommand(Command command)
{
    registry().append(std::move(command));
}

const QList<Command>& commands()
{
    return registry();
}

bool Context::isSet(const QString& option) const
{
    // A flag given without a value still appears with an empty list, so presence alone counts.
    for (const auto& [name, values] : optionValues)
        if (name == option) return true;
    return false;
}

QString Context::value(const QString& option) const
{
    const QStringList all = values(option);
    // With a repeated option the last value wins: "--x a --x b" gives "b".
    return all.isEmpty() ? QString() : all.last();
}

QStringList Context::values(const QString& option) const
{
    for (const auto& [name, values] : optionValues)
        if (name == option) return values;
    return {};
}

QString Context::positional(int index) const
{
    return index < positionals.size() ? positionals.at(index) : QString();
}

void Context::printJson(const QJsonValue& value) const
{
    // Anything that is not an array is printed through toObject, so the caller is expected to pass
    // an object or an array.
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out << doc.toJson(QJsonDocument::Compact) << "\n";
}

Database& Context::database() const
{
    // A refused location converts to false, and its error text becomes the bad-input message.
    if (!location) throw UsageError(location.error());
    // The service is stored in the session, so every command sharing it, as in a batch, uses the
    // same Database.
    if (!session->service) session->service = std::make_shared<Database>(*location);
    return *session->service;
}

namespace {

// Why the database of the context cannot be used, as the error to throw.
[[noreturn]] void refuseDatabase(const Context& ctx, const Result<>& refusal)
{
    const QString& error = refusal.error();
    const Database& database = ctx.database();
    // The location is put in front of the error only when the error does not name it already, so
    // it appears once.
    const QString where =
        error.contains(database.shown()) ? error : database.shown() + QStringLiteral(": ") + error;
    if (refusal.damaged()) throw DatabaseError(where + u' ' + recoveryAdvice(ctx.databasePath));
    // A server that does not answer or a file that cannot be written may do
    // so later; anything else is the location given.
    if (error.contains(QStringLiteral("read-only")) ||
        error.contains(QStringLiteral("no PostgreSQL server answers")) ||
        error.contains(QStringLiteral("busy")))
        throw DatabaseError(where);
    // Refusals are classed by their wording: "read-only", a server that does not answer, or "busy"
    // may pass later and exit with 3; a damaged file also exits with 3 and says how to recover;
    // anything else means the location itself is wrong and exits with 2.
    throw UsageError(where);
}

} // namespace

void requireDatabase(const Context& ctx)
{
    // Only init and demo make a database: any other command given a folder
    // without one (a mistyped --data-dir) says so instead of working on a new,
    // empty database there.
    if (!ctx.command.createsDatabase && ctx.location && !ctx.location->onServer() &&
        !QFileInfo(ctx.databasePath).isFile()) {
        // The message says "in DIR" when the path is the usual file of the data folder and "at
        // PATH" otherwise; the second argument true marks it as a missing database.
        const QFileInfo file(ctx.databasePath);
        const bool inDataDir = file.fileName() == kDatabaseFileName &&
                               QDir(file.absolutePath()) == QDir(ctx.dataDir);
        throw DatabaseError(QStringLiteral("no Tervox database ") +
                                (inDataDir ? QStringLiteral("in ") + ctx.dataDir
                                           : QStringLiteral("at ") + ctx.databasePath) +
                                QStringLiteral("; run init"),
                            true);
    }
}

void ensureDatabase(const Context& ctx)
{
    requireDatabase(ctx);
    // The flag makes the preparation run once per session; requireDatabase above still runs for
    // each command, since each may have its own location.
    if (ctx.session->prepared) return;
    // The whole file is checked while the command works; nothing it makes
    // leaves the program before the check has passed.
    const Result<> prepared = ctx.database().prepareCheckingBeside();
    // The notice is printed before any refusal, so it reaches stderr whether or not preparation
    // succeeded.
    if (const QString notice = ctx.database().takeFileNotice(); !notice.isEmpty())
        ctx.err << "tervox-cli: " << notice << "\n";
    if (!prepared) refuseDatabase(ctx, prepared);
    // Set only after success, so a failed preparation is tried again by the next command of the
    // session.
    ctx.session->prepared = true;
}

void awaitDatabaseCheck(const Context& ctx)
{
    // Without a service no database was prepared in this session, so there is no check to wait
    // for.
    if (!ctx.session->service) return;
    const Result<> sound = ctx.session->service->fileCheck();
    if (!sound) refuseDatabase(ctx, sound);
}

namespace {

// The session's connection to a database already checked by ensureDatabase.
std::shared_ptr<ConClass> openEnsured(const Context& ctx)
{
    // The cached connection is returned as is; it was opened against the session's service.
    if (ctx.session->connection) return ctx.session->connection;
    // ConClass gets a raw pointer to the session's Database; Session declares connection after
    // service, so the connection is destroyed first and never outlives it.
    auto con = std::make_shared<ConClass>(&ctx.database());
    const Result<> opened = con->conopen(nullptr);
    if (!opened) {
        const QString& error = opened.error();
        const QString& shown = ctx.database().shown();
        throw DatabaseError(error.contains(shown) ? error : shown + QStringLiteral(": ") + error);
    }
    // Stored only after a successful open, so a failed open is not cached.
    ctx.session->connection = con;
    return con;
}

} // namespace

std::shared_ptr<ConClass> openDatabase(const Context& ctx)
{
    ensureDatabase(ctx);
    return openEnsured(ctx);
}

std::shared_ptr<ConClass> openDatabaseForReading(const Context& ctx)
{
    // The whole file is checked once per command, not once per opening.
    ensureDatabase(ctx);
    // A writable database shares the session's connection like openDatabase.
    if (!ctx.database().isReadOnly()) return openEnsured(ctx);
    // The private copy and its service live as long as the command.
    static QTemporaryDir scratch;
    static std::unique_ptr<Database> copied;
    if (!scratch.isValid()) throw DatabaseError(QStringLiteral("no temporary folder can be made"));
    const QString copy = scratch.filePath(kDatabaseFileName);
    // Removes any copy an earlier call of this process left, before the database is copied again.
    QFile::remove(copy);
    checkDatabase(copyDatabaseInto(ctx.databasePath, copy));
    ctx.err << "tervox-cli: the database can only be read here (its file or folder is "
               "read-only); the figures were worked out on a private copy and nothing was "
               "stored\n";
    copied = std::make_unique<Database>(fileLocation(copy));
    auto con = std::make_shared<ConClass>(copied.get());
    checkDatabase(con->conopen(nullptr));
    return con;
}

QString recoveryAdvice(const QString& databasePath)
{
    return QStringLiteral("Restore a backup or a daily snapshot with \"tervox-cli restore FILE\", "
                          "or salvage what can be read with \"tervox-cli recover ") +
           databasePath + QStringLiteral("\".");
}

void checkDatabase(const QString& error)
{
    if (!error.isEmpty()) throw DatabaseError(error);
}

void checkDatabase(const Result<>& r)
{
    if (!r) throw DatabaseError(r.error());
}

QString projectName(const Context& ctx, const QSqlDatabase& db, const QString& option)
{
    const QString given = ctx.value(option);
    // An exact name wins. Otherwise the case-insensitive match gives its stored spelling: "billing
    // system" becomes "Billing System". An unknown name is returned as given.
    if (checked(projects::byName(db, given))) return given;
    const std::optional<projects::Project> p = checked(projects::byNameIgnoringCase(db, given));
    return p ? p->name : given;
}

std::optional<QString> projectIdOf(const QSqlDatabase& db, const QString& name)
{
    const std::optional<projects::Project> p = checked(projects::byName(db, name));
    return p ? std::optional<QString>(p->id) : std::nullopt;
}

QString aligned(const QList<QPair<QString, QString>>& rows)
{
    QList<QStringList> table;
    // Each pair becomes a two-cell row, so textTable pads the first column to its widest name.
    for (const auto& [name, value] : rows)
        table.append({name, value});
    return textTable(table);
}

QDate dateArgument(const QString& text, const QString& what)
{
    // Qt's ISO reading also takes other separators (2026/01/05); a script's
    // dates are held to the one form every command prints.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    // The pattern rejects "2026/01/05" before Qt sees it. fromString then rejects impossible days
    // such as 2026-02-30 as an invalid date, which gets the same message.
    const QDate date = form.match(text).hasMatch()
                           ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                           : QDate();
    if (!date.isValid())
        throw UsageError(what + QStringLiteral(" needs a date YYYY-MM-DD, not \"") + text + u'"');
    // Any text dateProblem gives is thrown as the message itself.
    const QString problem = dateProblem(date, what);
    if (!problem.isEmpty()) throw UsageError(problem);
    return date;
}

bool isNegativeNumber(const QString& text)
{
    // Matches "-1", " - 2." and "-.5", but not "-" alone, "-1e3" or "--name", so option names are
    // never taken for numbers.
    static const QRegularExpression negative(
        QStringLiteral("^\\s*-\\s*([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    return negative.match(text).hasMatch();
}

void refuseBelowRange(const QString& what, const QString& range, const QString& text)
{
    // refuseBelowRange("--effort", "above 0", "-2") throws: --effort must be above 0, not "-2".
    throw UsageError(what + QStringLiteral(" must be ") + range + QStringLiteral(", not \"") +
                     text + u'"');
}

} // namespace tervox::cli

#include "cli_command.h"

#include "common/input_ranges.h"
#include "maintenance/backup_restore.h"
#include "store/con_class.h"
#include "store/database.h"
#include "store/project_directory.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace tervox::cli {

namespace {
QList<Command>& registry()
{
    static QList<Command> list;
    return list;
}
} // namespace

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
    for (const auto& [name, values] : optionValues)
        if (name == option) return true;
    return false;
}

QString Context::value(const QString& option) const
{
    const QStringList all = values(option);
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
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out << doc.toJson(QJsonDocument::Compact) << "\n";
}

Database& Context::database() const
{
    if (!location) throw UsageError(location.error());
    if (!service) service = std::make_shared<Database>(*location);
    return *service;
}

QStringList Context::databaseArguments() const
{
    QStringList args{QStringLiteral("--data-dir"), dataDir};
    if (location && location->onServer())
        args << QStringLiteral("--") + kDatabaseOption << location->text();
    return args;
}

namespace {

// Why the database of the context cannot be used, as the error to throw.
[[noreturn]] void refuseDatabase(const Context& ctx, const Result<>& refusal)
{
    const QString& error = refusal.error();
    const Database& database = ctx.database();
    const QString where =
        error.contains(database.shown()) ? error : database.shown() + QStringLiteral(": ") + error;
    if (refusal.damaged()) throw DatabaseError(where + u' ' + recoveryAdvice(ctx.databasePath));
    // A server that does not answer or a file that cannot be written may do
    // so later; anything else is the location given.
    if (error.contains(QStringLiteral("read-only")) ||
        error.contains(QStringLiteral("no PostgreSQL server answers")) ||
        error.contains(QStringLiteral("busy")))
        throw DatabaseError(where);
    throw UsageError(where);
}

} // namespace

void ensureDatabase(const Context& ctx)
{
    // The whole file is checked while the command works; nothing it makes
    // leaves the program before the check has passed.
    const Result<> prepared = ctx.database().prepareCheckingBeside();
    if (const QString notice = ctx.database().takeFileNotice(); !notice.isEmpty())
        ctx.err << "tervox-cli: " << notice << "\n";
    if (!prepared) refuseDatabase(ctx, prepared);
}

void awaitDatabaseCheck(const Context& ctx)
{
    if (!ctx.service) return;
    const Result<> sound = ctx.service->fileCheck();
    if (!sound) refuseDatabase(ctx, sound);
}

namespace {

// A connection to a database already checked by ensureDatabase.
std::unique_ptr<ConClass> openEnsured(const Context& ctx)
{
    auto con = std::make_unique<ConClass>(&ctx.database());
    const Result<> opened = con->conopen(nullptr);
    if (!opened) {
        const QString& error = opened.error();
        const QString& shown = ctx.database().shown();
        throw DatabaseError(error.contains(shown) ? error : shown + QStringLiteral(": ") + error);
    }
    return con;
}

} // namespace

std::unique_ptr<ConClass> openDatabase(const Context& ctx)
{
    ensureDatabase(ctx);
    return openEnsured(ctx);
}

std::unique_ptr<ConClass> openDatabaseForReading(const Context& ctx)
{
    // The whole file is checked once per command, not once per opening.
    ensureDatabase(ctx);
    if (!ctx.database().isReadOnly()) return openEnsured(ctx);
    // The private copy and its service live as long as the command.
    static QTemporaryDir scratch;
    static std::unique_ptr<Database> copied;
    if (!scratch.isValid()) throw DatabaseError(QStringLiteral("no temporary folder can be made"));
    const QString copy = scratch.filePath(kDatabaseFileName);
    QFile::remove(copy);
    checkDatabase(copyDatabaseInto(ctx.databasePath, copy));
    ctx.err << "tervox-cli: the database can only be read here (its file or folder is "
               "read-only); the figures were worked out on a private copy and nothing was "
               "stored\n";
    copied = std::make_unique<Database>(fileLocation(copy));
    auto con = std::make_unique<ConClass>(copied.get());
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

std::optional<QString> projectIdOf(const QSqlDatabase& db, const QString& name)
{
    const std::optional<projects::Project> p = checked(projects::byName(db, name));
    return p ? std::optional<QString>(p->id) : std::nullopt;
}

QString aligned(const QList<QPair<QString, QString>>& rows)
{
    QList<QStringList> table;
    for (const auto& [name, value] : rows)
        table.append({name, value});
    return textTable(table);
}

QDate dateArgument(const QString& text, const QString& what)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        throw UsageError(what + QStringLiteral(" needs a date YYYY-MM-DD, not \"") + text + u'"');
    const QString problem = dateProblem(date, what);
    if (!problem.isEmpty()) throw UsageError(problem);
    return date;
}

} // namespace tervox::cli

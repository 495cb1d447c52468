#include "cli_command.h"

#include "common/input_ranges.h"
#include "maintenance/backup_restore.h"
#include "store/con_class.h"
#include "store/database.h"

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

void ensureDatabase(const Context& ctx)
{
    const QString error = createOrUpgradeDatabase(ctx.databasePath);
    if (error.isEmpty()) return;
    const QString where = ctx.databasePath + QStringLiteral(": ") + error;
    if (error.contains(QStringLiteral("damaged")))
        throw DatabaseError(where +
                            QStringLiteral(" Restore a backup or a daily snapshot with "
                                           "\"tervox-cli restore FILE\", or salvage what "
                                           "can be read with \"tervox-cli recover ") +
                            ctx.databasePath + QStringLiteral("\"."));
    if (error.contains(QStringLiteral("read-only"))) throw DatabaseError(where);
    throw UsageError(where);
}

std::unique_ptr<ConClass> openDatabase(const Context& ctx)
{
    ensureDatabase(ctx);
    auto con = std::make_unique<ConClass>(ctx.databasePath);
    const QString error = con->conopen(nullptr);
    if (!error.isEmpty()) throw DatabaseError(ctx.databasePath + QStringLiteral(": ") + error);
    return con;
}

std::unique_ptr<ConClass> openDatabaseForReading(const Context& ctx)
{
    ensureDatabase(ctx);
    if (!isReadOnlyDatabase(ctx.databasePath)) return openDatabase(ctx);
    // The private copy lives as long as the command.
    static QTemporaryDir scratch;
    if (!scratch.isValid()) throw DatabaseError(QStringLiteral("no temporary folder can be made"));
    const QString copy = scratch.filePath(kDatabaseFileName);
    QFile::remove(copy);
    checkDatabase(copyDatabaseInto(ctx.databasePath, copy));
    ctx.err << "tervox-cli: the database can only be read here (its file or folder is "
               "read-only); the figures were worked out on a private copy and nothing was "
               "stored\n";
    auto con = std::make_unique<ConClass>(copy);
    checkDatabase(con->conopen(nullptr));
    return con;
}

void checkDatabase(const QString& error)
{
    if (!error.isEmpty()) throw DatabaseError(error);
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

#include "cli_command.h"

#include "store/database.h"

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

QString takeValue(QStringList& args, const QString& option, bool* present)
{
    if (present) *present = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == option) {
            if (i + 1 >= args.size()) throw UsageError(option + QStringLiteral(" needs a value"));
            const QString value = args.at(i + 1);
            args.remove(i, 2);
            if (present) *present = true;
            return value;
        }
        if (args.at(i).startsWith(option + u'=')) {
            const QString value = args.at(i).mid(option.size() + 1);
            args.removeAt(i);
            if (present) *present = true;
            return value;
        }
    }
    return {};
}

QStringList takeValues(QStringList& args, const QString& option)
{
    QStringList values;
    bool present = true;
    while (true) {
        const QString v = takeValue(args, option, &present);
        if (!present) break;
        values << v;
    }
    return values;
}

bool takeFlag(QStringList& args, const QString& option)
{
    return args.removeAll(option) > 0;
}

void requireNoMore(const QStringList& args)
{
    if (!args.isEmpty()) throw UsageError(QStringLiteral("unexpected argument: ") + args.first());
}

void ensureDatabase(const Context& ctx)
{
    const QString error = createOrUpgradeDatabase(ctx.databasePath);
    if (!error.isEmpty()) throw UsageError(ctx.databasePath + QStringLiteral(": ") + error);
}

QString aligned(const QList<QPair<QString, QString>>& rows)
{
    qsizetype width = 0;
    for (const auto& r : rows)
        width = std::max(width, r.first.size());
    QString text;
    for (const auto& r : rows)
        text += r.first.leftJustified(width + 2) + r.second + u'\n';
    return text;
}

} // namespace tervox::cli

// tervox-cli project add | copy | list: registering a project, or one as a
// copy of an existing project's estimate, with the new-project window's
// checks and messages, and the list of registered projects.

#include "cli_command.h"
#include "project/project_register.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// A name or identifier as the window's boxes take it.
QString boxText(const Context& ctx, const QString& option)
{
    const QString text = ctx.value(option);
    if (!fits_project_box(text))
        throw UsageError(QStringLiteral("--") + option +
                         QStringLiteral(" may hold letters A-Z and a-z, digits, blanks and "
                                        "- . / _ only, at most %1 characters")
                             .arg(kProjectTextLength));
    return text;
}

// The window's outcome: its message on stdout when saved, else as bad input
// (a check failed) or a database failure.
int finish(const Context& ctx, const SaveOutcome& outcome)
{
    if (outcome.databaseFailed) throw DatabaseError(outcome.message);
    if (!outcome.saved) throw UsageError(outcome.message);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("message"), outcome.message}});
    else
        ctx.out << outcome.message << "\n";
    return 0;
}

int runAdd(Context& ctx)
{
    const QString type = ctx.isSet(QStringLiteral("type")) ? ctx.value(QStringLiteral("type"))
                                                           : projectTypes().first();
    if (!projectTypes().contains(type))
        throw UsageError(QStringLiteral("--type needs one of: ") +
                         projectTypes().join(QStringLiteral(", ")));
    const NewProject entry{
        boxText(ctx, QStringLiteral("name")),
        boxText(ctx, QStringLiteral("id")),
        type,
        kUseCasePoints,
        dateArgument(ctx.value(QStringLiteral("start")), QStringLiteral("--start")),
        dateArgument(ctx.value(QStringLiteral("end")), QStringLiteral("--end"))};
    const auto con = openDatabase(ctx);
    return finish(ctx, create_project(con->cn(), entry));
}

int runCopy(Context& ctx)
{
    const QString from = ctx.value(QStringLiteral("from"));
    const QString name = boxText(ctx, QStringLiteral("name"));
    const QString id = boxText(ctx, QStringLiteral("id"));
    const auto con = openDatabase(ctx);
    QString error;
    const SourceProject source = show_source_project(con->cn(), from, &error);
    checkDatabase(error);
    if (!source.found) throw UsageError(QStringLiteral("no project named \"") + from + u'"');
    // Without dates the copy keeps the source's estimation days.
    const QDate start =
        ctx.isSet(QStringLiteral("start"))
            ? dateArgument(ctx.value(QStringLiteral("start")), QStringLiteral("--start"))
            : source.start;
    const QDate end = ctx.isSet(QStringLiteral("end"))
                          ? dateArgument(ctx.value(QStringLiteral("end")), QStringLiteral("--end"))
                          : source.end;
    if (!start.isValid() || !end.isValid())
        throw UsageError(
            QStringLiteral("\"") + from +
            QStringLiteral("\" has no estimation days to keep; give --start and --end"));
    const ProjectCopy entry{name, id, start, end, source.id, source.type, source.technique};
    return finish(ctx, copy_project(con->cn(), entry));
}

int runList(Context& ctx)
{
    const auto con = openDatabase(ctx);
    QString error;
    const QList<RegisteredProject> projects = registered_projects(con->cn(), &error);
    checkDatabase(error);
    const auto date = [](const QDate& d) { return d.toString(Qt::ISODate); };
    if (ctx.json) {
        QJsonArray array;
        for (const RegisteredProject& p : projects)
            array.append(QJsonObject{{QStringLiteral("id"), p.id},
                                     {QStringLiteral("name"), p.name},
                                     {QStringLiteral("type"), p.type},
                                     {QStringLiteral("technique"), p.technique},
                                     {QStringLiteral("start"), date(p.start)},
                                     {QStringLiteral("end"), date(p.end)}});
        ctx.printJson(array);
        return 0;
    }
    QList<QStringList> lines{{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Type"),
                              QStringLiteral("Technique"), QStringLiteral("Start"),
                              QStringLiteral("End")}};
    for (const RegisteredProject& p : projects)
        lines.append({p.id, p.name, p.type, p.technique, date(p.start), date(p.end)});
    ctx.out << textTable(lines);
    return 0;
}

const QString kNameHelp =
    QStringLiteral("letters, digits, blanks and - . / _, at most 50 characters");

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project add"),
    .summary = QStringLiteral("register a project, checked as the new-project window checks it"),
    .options =
        {
            {QStringLiteral("id"), QStringLiteral("ID"),
             QStringLiteral("the project's identifier: ") + kNameHelp, true},
            {QStringLiteral("name"), QStringLiteral("NAME"),
             QStringLiteral("the project's name: ") + kNameHelp, true},
            {QStringLiteral("type"), QStringLiteral("TYPE"),
             QStringLiteral("Development (the default), \"Testing & QA\", Maintenance, "
                            "Conversion, Reengineering or Implementation")},
            {QStringLiteral("start"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the day the estimation starts"), true},
            {QStringLiteral("end"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the day it ends, after the start"), true},
        },
    .run = runAdd,
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project copy"),
    .summary = QStringLiteral("register a project as a copy of another's use cases and ratings"),
    .options =
        {
            {QStringLiteral("from"), QStringLiteral("NAME"), QStringLiteral("the project to copy"),
             true},
            {QStringLiteral("id"), QStringLiteral("ID"),
             QStringLiteral("the new project's identifier: ") + kNameHelp, true},
            {QStringLiteral("name"), QStringLiteral("NAME"),
             QStringLiteral("the new project's name: ") + kNameHelp, true},
            {QStringLiteral("start"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the day the estimation starts (default: the copied project's)")},
            {QStringLiteral("end"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the day it ends (default: the copied project's)")},
        },
    .run = runCopy,
    .details = QStringLiteral(
        "The new project takes the type and technique of the project copied and a copy of its\n"
        "use cases and factor ratings; its estimate summary, schedule and costing are not\n"
        "copied. Everything is written together or not at all."),
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project list"),
    .summary = QStringLiteral("the registered projects in the order they were registered"),
    .run = runList,
});

} // namespace tervox::cli

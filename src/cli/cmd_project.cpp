// tervox-cli project add | copy | list | set | delete: registering a project,
// or one as a copy of an existing project's estimate, with the new-project
// window's checks and messages, the list of registered projects, and changing
// and deleting one.

#include "cli_command.h"
#include "project/project_changes.h"
#include "project/project_register.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace tervox::cli {
namespace {

// A name or identifier as the window's boxes take it.
QString boxText(const Context& ctx, const QString& option)
{
    // fits_project_box decides. The message names the option and quotes kProjectTextLength, so it
    // tells whether --name or --id failed.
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
    // databaseFailed is tested before saved, so a failed write ends as a database error rather
    // than bad input. A successful save shows the window's own message on stdout, or as
    // {"message": ...} in JSON.
    if (outcome.databaseFailed) throw DatabaseError(outcome.message);
    if (!outcome.saved) throw UsageError(outcome.message);
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("message"), outcome.message}});
    else
        ctx.out << outcome.message << "\n";
    return 0;
}

QString typeArgument(const Context& ctx, const QString& fallback)
{
    // Without --type the caller's fallback is kept. A given type must match an entry of
    // projectTypes exactly, since QStringList::contains compares case-sensitively by default.
    if (!ctx.isSet(QStringLiteral("type"))) return fallback;
    const QString type = ctx.value(QStringLiteral("type"));
    if (!projectTypes().contains(type))
        throw UsageError(QStringLiteral("--type needs one of: ") +
                         projectTypes().join(QStringLiteral(", ")));
    return type;
}

int runAdd(Context& ctx)
{
    // Every argument is checked before the database is opened. The type defaults to the first
    // entry of projectTypes, and the technique is always kUseCasePoints.
    const QString type = typeArgument(ctx, projectTypes().first());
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
    // Name and id are checked before the database is opened. The source is found through
    // projectName reading the "from" option, and the copy takes its type and technique.
    const QString name = boxText(ctx, QStringLiteral("name"));
    const QString id = boxText(ctx, QStringLiteral("id"));
    const auto con = openDatabase(ctx);
    const QString from = projectName(ctx, con->cn(), QStringLiteral("from"));
    const SourceProject source = checked(show_source_project(con->cn(), from));
    // A lookup that succeeds without finding the project is bad input naming it.
    if (!source.found) throw UsageError(QStringLiteral("no project named \"") + from + u'"');
    // Without dates the copy keeps the source's estimation days.
    const QDate start =
        ctx.isSet(QStringLiteral("start"))
            ? dateArgument(ctx.value(QStringLiteral("start")), QStringLiteral("--start"))
            : source.start;
    const QDate end = ctx.isSet(QStringLiteral("end"))
                          ? dateArgument(ctx.value(QStringLiteral("end")), QStringLiteral("--end"))
                          : source.end;
    // A date that is neither given nor held by the source stays invalid, and either one missing
    // refuses the copy.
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
    const QList<projects::Project> registered = checked(projects::all(con->cn()));
    // Dates print in ISO form; an invalid date prints as an empty string, as QDate::toString gives
    // for it.
    const auto date = [](const QDate& d) { return d.toString(Qt::ISODate); };
    // JSON prints one array of objects; text mode prints a table under a header row.
    if (ctx.json) {
        QJsonArray array;
        for (const projects::Project& p : registered)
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
    for (const projects::Project& p : registered)
        lines.append({p.id, p.name, p.type, p.technique, date(p.start), date(p.end)});
    ctx.out << textTable(lines);
    return 0;
}

// The project --project names; bad input when there is none.
projects::Project namedProject(const Context& ctx, const QSqlDatabase& db)
{
    // Looks up the --project name through projects::byName; an empty optional is bad input naming
    // the project.
    const QString name = projectName(ctx, db);
    const std::optional<projects::Project> p = checked(projects::byName(db, name));
    if (!p) throw UsageError(QStringLiteral("no project named \"") + name + u'"');
    return *p;
}

int runSet(Context& ctx)
{
    const QStringList changes{QStringLiteral("name"), QStringLiteral("type"),
                              QStringLiteral("start"), QStringLiteral("end")};
    // At least one of the four changes must be given, and this is checked before the database is
    // opened.
    if (std::none_of(changes.cbegin(), changes.cend(),
                     [&](const QString& o) { return ctx.isSet(o); }))
        throw UsageError(QStringLiteral("project set needs --name, --type, --start or --end"));
    // The new name goes through boxText only when --name is given.
    const std::optional<QString> newName =
        ctx.isSet(QStringLiteral("name"))
            ? std::optional<QString>(boxText(ctx, QStringLiteral("name")))
            : std::nullopt;
    // An invalid QDate stands for a date that was not given. A given date goes through
    // dateArgument with its option name for the message.
    const auto date = [&](const QString& option) {
        return ctx.isSet(option) ? dateArgument(ctx.value(option), QStringLiteral("--") + option)
                                 : QDate();
    };
    const QDate start = date(QStringLiteral("start"));
    const QDate end = date(QStringLiteral("end"));
    const auto con = openDatabase(ctx);
    const projects::Project p = namedProject(ctx, con->cn());
    // What is not given stays as registered.
    const ProjectChange change{p, newName.value_or(p.name), typeArgument(ctx, p.type),
                               start.isValid() ? start : p.start, end.isValid() ? end : p.end};
    // change_project receives the full change, and finish turns its outcome into output or an
    // error.
    return finish(ctx, change_project(con->cn(), change));
}

int runDelete(Context& ctx)
{
    // --yes is required before the database is opened, so a run without it deletes nothing.
    if (!ctx.isSet(QStringLiteral("yes")))
        throw UsageError(QStringLiteral("project delete removes the project with its use cases, "
                                        "ratings, schedule and costing; give --yes to do so"));
    const auto con = openDatabase(ctx);
    const projects::Project p = namedProject(ctx, con->cn());
    const DeletedProject deleted = checked(delete_project(con->cn(), p));
    // A refusal text from delete_project ends the command as bad input.
    if (!deleted.refusal.isEmpty()) throw UsageError(deleted.refusal);
    if (ctx.json) {
        QJsonObject rows;
        // JSON holds one key per table with its deleted count. Text mode lists the project first,
        // then "N rows" for each table.
        for (const auto& [table, count] : deleted.rows)
            rows.insert(table, count);
        ctx.printJson(QJsonObject{{QStringLiteral("id"), p.id},
                                  {QStringLiteral("name"), p.name},
                                  {QStringLiteral("deleted"), rows}});
        return 0;
    }
    QList<QPair<QString, QString>> lines{{QStringLiteral("deleted"), p.name + QStringLiteral(" (") +
                                                                         p.id + u')'}};
    for (const auto& [table, count] : deleted.rows)
        lines.append({table, QString::number(count) + QStringLiteral(" rows")});
    ctx.out << aligned(lines);
    return 0;
}

// Shared by the help of add and copy for --id and --name, and of set for --name.
const QString kNameHelp =
    QStringLiteral("letters, digits, blanks and - . / _, at most 50 characters");

} // namespace

// project add runs runAdd; when --type is left out, runAdd falls back to the first project type.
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

// project copy runs runCopy; when --start or --end is left out, runCopy takes the copied project's
// day.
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

// project set runs runSet, which needs at least one of --name, --type, --start and --end.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project set"),
    .summary = QStringLiteral("change a project's name, type or dates, checked as the new-project "
                              "window checks them"),
    .options =
        {
            {QStringLiteral("project"), QStringLiteral("NAME"),
             QStringLiteral("the project to change (letter case aside)"), true},
            {QStringLiteral("name"), QStringLiteral("NAME"),
             QStringLiteral("its new name: ") + kNameHelp},
            {QStringLiteral("type"), QStringLiteral("TYPE"),
             QStringLiteral("its new type: Development, \"Testing & QA\", Maintenance, "
                            "Conversion, Reengineering or Implementation")},
            {QStringLiteral("start"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the day its estimation starts")},
            {QStringLiteral("end"), QStringLiteral("YYYY-MM-DD"),
             QStringLiteral("the day it ends, after the start")},
        },
    .run = runSet,
    .details = QStringLiteral("What is not given stays as registered; the identifier never "
                              "changes. A name another\nproject has, letter case aside, is "
                              "refused."),
    .example = QStringLiteral("tervox-cli project set --project \"Invoice Portal\" --name "
                              "\"Customer Portal\" --end 2026-03-31"),
});

// project delete runs runDelete, which refuses without --yes.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project delete"),
    .summary = QStringLiteral("delete a project with its use cases, ratings, estimate, schedule, "
                              "costing and actual effort"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project to delete (letter case aside)"), true},
                {QStringLiteral("yes"), {}, QStringLiteral("delete it: nothing is asked")}},
    .run = runDelete,
    .details = QStringLiteral(
        "Every row of the project goes in one transaction, or none does; the rows deleted are\n"
        "counted per table. Projects of the other estimation techniques are left to the\n"
        "programs that made them."),
    .example = QStringLiteral("tervox-cli project delete --project \"Customer Portal\" --yes"),
});

// project list takes no options and prints through runList.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project list"),
    .summary = QStringLiteral("the registered projects in the order they were registered"),
    .run = runList,
});

} // namespace tervox::cli

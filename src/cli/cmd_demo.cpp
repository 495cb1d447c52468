// tervox-cli demo: fills an empty data folder with a sample organisation and
// project, "Billing System", estimated, scheduled and costed, by running the
// commands themselves, so the sample holds exactly what the commands (and
// through them the windows' checks and writes) store.

#include "cli_command.h"
#include "cli_parser.h"
#include "store/project_directory.h"

#include "costing/cost_items.h"
#include "project/project_register.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"
#include "store/organisation.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// The same name is passed to every command that needs a project and appears in the printed
// summary.
const QString kProject = QStringLiteral("Billing System");

// Every command of the sample, in order.
QList<QStringList> sampleCommands()
{
    const QString p = kProject;
    // The address holds a backslash followed by the letter n, passed to organisation set as those
    // two characters.
    QList<QStringList> commands{
        {"organisation", "set", "--name", "Riverside Software Ltd", "--address",
         "12 Mill Lane\\nRiverside RS1 2AB"},
        {"project", "add", "--id", "BILL-01", "--name", p, "--type", "Development", "--start",
         "2026-01-05", "--end", "2026-01-30"},
    };
    // Module, name, complexity and simple, average and complex actors.
    const QList<QStringList> useCases{
        {"Billing", "Create invoice", "Average", "1,1,0"},
        {"Billing", "Correct invoice", "Simple", "1,0,0"},
        {"Billing", "Print invoice", "Simple", "0,1,0"},
        {"Billing", "Cancel invoice", "Average", "1,0,0"},
        {"Customers", "Register customer", "Average", "1,0,0"},
        {"Customers", "Change customer", "Simple", "1,0,0"},
        {"Payments", "Record payment", "Complex", "1,0,1"},
        {"Payments", "Send reminder", "Average", "0,0,1"},
    };
    // Every use case becomes one use-case add, with its actor counts passed as the single
    // "simple,average,complex" text.
    for (const QStringList& u : useCases)
        commands.append({"use-case", "add", "--project", p, "--module", u.at(0), "--name", u.at(1),
                         "--complexity", u.at(2), "--actors", u.at(3)});
    // Thirteen technical and eight environmental ratings, given as one comma-separated list each.
    commands.append(
        {"rate", "--project", p, "--tf", "3,2,4,3,2,1,4,2,3,2,4,1,2", "--ef", "3,2,4,3,4,3,1,2"});
    commands.append({"productivity", "--project", p, "2"});
    // The holidays are added before project schedule runs, so the schedule is built with them
    // already in the calendar.
    for (const char* day : {"2026-01-01", "2026-04-03", "2026-04-06", "2026-05-01", "2026-12-25"})
        commands.append({"holidays", "add", QString::fromLatin1(day)});
    commands.append({"project", "schedule", "--project", p, "--analysts", "1", "--programmers", "2",
                     "--start", "2026-03-02"});
    // The three items must exist before costing set, because addItem refuses any description not
    // in the catalogue.
    commands.append({"cost-item", "add", "--description", "Travel", "--rate", "150"});
    commands.append({"cost-item", "add", "--description", "Server licence", "--rate", "1200"});
    commands.append({"cost-item", "add", "--description", "Training room", "--rate", "300"});
    // Only quantities are given, so every row takes the catalogue rate added just above.
    commands.append({"costing", "set", "--project", p, "--cost-per-day", "400", "--item",
                     "Server licence,1", "--item", "Travel,4", "--item", "Training room,2"});
    return commands;
}

// Runs one command on the context's database, over its connection, and
// returns its JSON answer. A command that fails ends the sample with its own
// message.
QJsonObject jsonOf(const Context& ctx, const QStringList& args)
{
    QString text;
    QTextStream out(&text);
    QString errors;
    QTextStream err(&errors);
    // The --json prefix makes every command answer in JSON. dispatchIn runs the command on the
    // demo's own session.
    dispatchIn(ctx.session, QStringList{QStringLiteral("--json")} + args, out, err);
    out.flush();
    // An answer that is not a JSON object, such as an array or unparsable text, gives an empty
    // object, and its figures then print as empty strings.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Anything an estimator entered: the sample only goes into a folder without.
QString whatIsThere(QSqlDatabase db)
{
    // The returned list is empty when nothing is found, which is how runDemo tells an empty
    // folder.
    QStringList found;
    if (!checked(projects::all(db)).isEmpty()) found << QStringLiteral("projects");
    if (!checked(listHolidays(db)).isEmpty()) found << QStringLiteral("holidays");
    if (!checked(costItems(db)).isEmpty()) found << QStringLiteral("cost items");
    // The organisation counts only when loadOrganisation reports one as stored.
    if (checked(loadOrganisation(db)).stored) found << QStringLiteral("an organisation");
    return found.join(QStringLiteral(", "));
}

int runDemo(Context& ctx)
{
    {
        // The inner block ends this connection's lifetime before any sample command runs.
        const auto con = openDatabase(ctx);
        const QString there = whatIsThere(con->cn());
        if (!there.isEmpty())
            throw UsageError(QStringLiteral("demo fills an empty data folder, and ") + ctx.dataDir +
                             QStringLiteral(" already holds ") + there +
                             QStringLiteral("; give --data-dir a new folder"));
    }
    // Each command's JSON answer, by its name (the last one of a name kept).
    QHash<QString, QJsonObject> answers;
    for (const QStringList& command : sampleCommands()) {
        // rate and productivity have no subcommand, so the first word alone is their key; all the
        // rest use their first two words. The eight use-case add answers share one key, and only
        // the last is kept.
        const QString name = command.at(0) == QStringLiteral("rate") ||
                                     command.at(0) == QStringLiteral("productivity")
                                 ? command.at(0)
                                 : command.at(0) + u' ' + command.at(1);
        answers.insert(name, jsonOf(ctx, command));
    }
    const QJsonObject estimate = answers.value(QStringLiteral("productivity"));
    // The schedule's span runs from the start of the first phase in the answer to the end of the
    // last.
    const QJsonArray phases =
        answers.value(QStringLiteral("project schedule")).value(QStringLiteral("phases")).toArray();
    const QJsonObject costing = answers.value(QStringLiteral("costing set"));
    // The counts of use cases, holidays and cost items are fixed text matching sampleCommands. The
    // AUCP, effort, schedule and project cost are taken from the commands' answers.
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("organisation"), QStringLiteral("Riverside Software Ltd")},
        {QStringLiteral("project"), kProject + QStringLiteral(" (BILL-01)")},
        {QStringLiteral("use cases"), QStringLiteral("8 in 3 modules")},
        {QStringLiteral("aucp"), estimate.value(QStringLiteral("aucp")).toString()},
        {QStringLiteral("effort"),
         estimate.value(QStringLiteral("effort")).toString() + QStringLiteral(" person days")},
        {QStringLiteral("schedule"),
         phases.first().toObject().value(QStringLiteral("start")).toString() +
             QStringLiteral(" to ") +
             phases.last().toObject().value(QStringLiteral("end")).toString()},
        {QStringLiteral("holidays"), QStringLiteral("5")},
        {QStringLiteral("cost items"), QStringLiteral("3")},
        {QStringLiteral("project cost"), costing.value(QStringLiteral("project_cost")).toString()},
    };
    if (ctx.json) {
        QJsonObject object;
        // Each summary row becomes one key of the JSON object, keeping the labels used in the text
        // output.
        for (const auto& [name, value] : rows)
            object.insert(name, value);
        ctx.printJson(object);
    } else {
        ctx.out << aligned(rows);
    }
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("demo"),
    .summary = QStringLiteral("fill an empty data folder with a sample project, \"Billing "
                              "System\", estimated, scheduled and costed"),
    .run = runDemo,
    .details = QStringLiteral(
        "Writes an organisation, the project with eight use cases, its factor ratings and\n"
        "productivity, five holidays, its schedule, three cost items and its costing, each\n"
        "through the command that enters it. Refuses a data folder that holds projects,\n"
        "holidays, cost items or an organisation already."),
    .createsDatabase = true,
});

} // namespace tervox::cli

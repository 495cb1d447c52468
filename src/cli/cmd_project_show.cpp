// tervox-cli project show: everything stored for one project, as a script
// reads back what it wrote: the registration, the productivity, the 21
// factor ratings, the cost per person day and the saved schedule's figures.

#include "cli_command.h"
#include "common/numbers.h"
#include "costing/costing_store.h"
#include "estimation/factor_store.h"
#include "estimation/usecase_store.h"
#include "schedule/schedule_store.h"
#include "store/con_class.h"
#include "store/project_directory.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Reads back every stored part of one project without writing anything. The project is looked up
// by name, and a missing project is a usage error. Then the productivity, both factor rating
// lists, the costing and the saved schedule are loaded, and each of them may be absent. Three
// small helpers carry that absence into the output: a null text becomes JSON null, an invalid date
// becomes a null text, and a missing list becomes null. With --json everything is one object, with
// the schedule nested or null. Otherwise the values are aligned rows, where absent values are
// empty and the schedule rows collapse to "none saved".
QJsonValue textOrNull(const QString& text)
{
    // Only a null QString maps to JSON null; an empty but non-null string stays "" in the output.
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString dateText(const QDate& d)
{
    // An invalid date gives a null QString, which textOrNull then turns into JSON null.
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QJsonValue listOrNull(const std::optional<QStringList>& list)
{
    // The list is copied into a JSON array of strings; a missing list, as opposed to an empty one,
    // gives null.
    return list ? QJsonValue(QJsonArray::fromStringList(*list)) : QJsonValue(QJsonValue::Null);
}

int runShow(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const QSqlDatabase db = con->cn();
    const QString name = projectName(ctx, db);
    const std::optional<projects::Project> found = checked(projects::byName(db, name));
    if (!found) throw UsageError(QStringLiteral("no project named \"") + name + u'"');
    const projects::Project& p = *found;

    // The productivity of the estimation sheet; none while it is 0.
    const std::optional<double> product = checked(estimation::summaryProduct(db, p.id));
    // A stored productivity of 0 counts as absent: it becomes a null text, so JSON shows null and
    // the text row is empty.
    const QString productivity = product && *product != 0 ? textOf(*product) : QString();
    // Both rating kinds are read for the same project id through the same call; checked() turns a
    // read failure into an error.
    const auto ratings = [&](estimation::FactorKind kind) {
        return checked(estimation::readRatings(db, kind, p.id));
    };
    const std::optional<QStringList> tf = ratings(estimation::FactorKind::Technical);
    const std::optional<QStringList> ef = ratings(estimation::FactorKind::Environmental);
    // The cost per person day as stored; none for a project never costed.
    const std::optional<StoredCosting> costing = checked(loadStoredCosting(db, p.name));
    // A costing counts only if its value is neither null nor empty text; then it is converted to a
    // double and formatted with textOf.
    const QString costPerDay =
        costing && !costing->costPerDay.isNull() && !costing->costPerDay.toString().isEmpty()
            ? textOf(costing->costPerDay.toDouble())
            : QString();
    const std::optional<StoredSchedule> schedule = checked(loadSchedule(db, p.id));
    QStringList efforts;
    // The phase efforts are formatted once here and shared by the JSON array and the text row.
    if (schedule)
        for (float e : schedule->efforts)
            efforts << textOf(e);

    if (ctx.json) {
        // Stays null when no schedule is saved, so the "schedule" key is always present.
        QJsonValue plan = QJsonValue::Null;
        if (schedule)
            plan = QJsonObject{{QStringLiteral("start"), textOrNull(dateText(schedule->startDate))},
                               {QStringLiteral("analysts"), textOf(schedule->analysts)},
                               {QStringLiteral("programmers"), textOf(schedule->programmers)},
                               {QStringLiteral("efforts"), QJsonArray::fromStringList(efforts)}};
        ctx.printJson(QJsonObject{{QStringLiteral("id"), p.id},
                                  {QStringLiteral("name"), p.name},
                                  {QStringLiteral("type"), p.type},
                                  {QStringLiteral("technique"), p.technique},
                                  {QStringLiteral("start"), textOrNull(dateText(p.start))},
                                  {QStringLiteral("end"), textOrNull(dateText(p.end))},
                                  {QStringLiteral("productivity"), textOrNull(productivity)},
                                  {QStringLiteral("tf"), listOrNull(tf)},
                                  {QStringLiteral("ef"), listOrNull(ef)},
                                  {QStringLiteral("cost_per_pd"), textOrNull(costPerDay)},
                                  {QStringLiteral("schedule"), plan}});
        return 0;
    }
    // Missing lists show as an empty cell; present ones show as comma-separated ratings.
    const auto joined = [](const std::optional<QStringList>& list) {
        return list ? list->join(u',') : QString();
    };
    QList<QPair<QString, QString>> rows{
        {QStringLiteral("Id"), p.id},
        {QStringLiteral("Name"), p.name},
        {QStringLiteral("Type"), p.type},
        {QStringLiteral("Technique"), p.technique},
        {QStringLiteral("Start"), dateText(p.start)},
        {QStringLiteral("End"), dateText(p.end)},
        {QStringLiteral("Productivity"), productivity},
        {QStringLiteral("TF (T1-T13)"), joined(tf)},
        {QStringLiteral("EF (E1-E8)"), joined(ef)},
        {QStringLiteral("Cost per PD"), costPerDay},
    };
    // A saved schedule adds four rows; without one, a single row says so.
    if (schedule)
        rows << qMakePair(QStringLiteral("Schedule start"), dateText(schedule->startDate))
             << qMakePair(QStringLiteral("Analysts"), textOf(schedule->analysts))
             << qMakePair(QStringLiteral("Programmers"), textOf(schedule->programmers))
             << qMakePair(QStringLiteral("Phase efforts"), efforts.join(u','));
    else
        rows << qMakePair(QStringLiteral("Schedule"), QStringLiteral("none saved"));
    ctx.out << aligned(rows);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("project show"),
    .summary = QStringLiteral("everything stored for a project: registration, productivity, "
                              "ratings, cost per person day and saved schedule"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name (letter case aside)"), true}},
    .run = runShow,
    .details = QStringLiteral(
        "What is not stored is empty (null with --json): the productivity before one is saved,\n"
        "the ratings before they are rated, the cost per person day before the project is\n"
        "costed, the schedule before one is saved."),
    .example = QStringLiteral("tervox-cli --json project show --project \"Billing System\""),
});

} // namespace tervox::cli

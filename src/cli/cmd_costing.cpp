// tervox-cli costing set | show: a project's price, its effort at a cost per
// person day plus up to ten cost items from the catalogue, entered and saved
// as "Project Cost Estimation" does.

#include "cli_command.h"
#include "common/numbers.h"
#include "costing/cost_items.h"
#include "costing/costing_entry.h"
#include "costing/costing_store.h"
#include "reports/estimation_summary.h"
#include "store/con_class.h"
#include "store/project_directory.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Shared by costing set and costing show.
const CommandOption kProject{QStringLiteral("project"), QStringLiteral("NAME"),
                             QStringLiteral("the project's name"), true};

// The stored costing of the project; bad input when there is no such project.
StoredCosting storedCosting(QSqlDatabase db, const QString& project)
{
    // Only an empty optional counts as a missing project here.
    const std::optional<StoredCosting> stored = checked(loadStoredCosting(db, project));
    if (!stored) throw UsageError(QStringLiteral("Wrong Project Name"));
    return *stored;
}

// One --item DESC,QTY[,RATE]: a catalogue item, as the window's item list
// offers it, with its quantity and, unless given, the catalogue's rate.
void addItem(QSqlDatabase db, CostRows& rows, const QString& value)
{
    // Splitting on every comma leaves no way to put a comma inside a description. "Travel,4" gives
    // two parts and "Travel,4,150" gives three, while "Server, licence,1,2" gives four and is
    // refused.
    const QStringList parts = value.split(u',');
    if (parts.size() < 2 || parts.size() > 3)
        throw UsageError(QStringLiteral("--item needs DESCRIPTION,QUANTITY[,RATE]: ") + value);
    QString description = parts.at(0);
    const QString quantity = parts.at(1);
    QString rate = parts.size() == 3 ? parts.at(2) : QString();
    QString catalogueRate;
    bool listed = false;
    // The catalogue is read on every --item and scanned with letter case ignored. The first match
    // wins, and its stored spelling replaces the one typed, so "travel,4" becomes the row
    // "Travel".
    for (const CostItem& item : checked(costItems(db)))
        if (projects::sameIgnoringCase(item.description, description)) {
            description = item.description;
            catalogueRate = item.rate;
            listed = true;
            break;
        }
    // An empty description skips the catalogue requirement and goes on to costitem_add as it is.
    if (!description.isEmpty() && !listed)
        throw UsageError(QStringLiteral("no cost item \"") + description +
                         QStringLiteral("\" in the catalogue; add it with cost-item add"));
    // The catalogue's rate is used only when no third part was given. "Travel,4," has three parts,
    // so its rate stays empty instead of taking the catalogue's.
    if (parts.size() < 3) rate = catalogueRate;
    // Both signs are checked before either shape, so "Travel,-1" is refused as below range instead
    // of as a malformed number.
    if (isNegativeNumber(quantity))
        refuseBelowRange(QStringLiteral("--item: the quantity"), QStringLiteral("0 or above"),
                         value);
    if (isNegativeNumber(rate))
        refuseBelowRange(QStringLiteral("--item: the rate"), QStringLiteral("0 or above"), value);
    // The quantity uses its own width, kQuantityLength, while the rate shares kCostItemRateLength
    // with cost-item add.
    if (!fits_number_box(quantity, kQuantityLength))
        throw UsageError(QStringLiteral("--item: the quantity takes digits and one point, at "
                                        "most %1 characters: ")
                             .arg(kQuantityLength) +
                         value);
    if (!fits_number_box(rate, kCostItemRateLength))
        throw UsageError(QStringLiteral("--item: the rate takes digits and one point, at most %1 "
                                        "characters: ")
                             .arg(kCostItemRateLength) +
                         value);
    // The row is placed by costitem_add, and its refusal message is passed on to the user
    // unchanged.
    const CostCheck check = costitem_add(rows, description, quantity, rate);
    if (!check.passed()) throw UsageError(check.message);
}

// The costing as the window shows it for the project: effort, cost per
// person day, cost of effort, project cost and the rows that hold an item.
void printCosting(const Context& ctx, QSqlDatabase db, const QString& project)
{
    // The window rebuilds the summary on opening, so the effort is current.
    checkDatabase(estimationdata(db));
    // The effort is checked first, so a project without a summary effort fails with the same
    // message as storedCosting uses.
    const std::optional<QString> effort = checked(summaryEffortText(db, project));
    if (!effort) throw UsageError(QStringLiteral("Wrong Project Name"));
    const LoadedCosting loaded = loadedCosting(storedCosting(db, project));
    // The cost of effort comes from the cost per day and the effort text; the project cost then
    // builds on that result and the loaded rows.
    const QString costOfEffort = costOfEffortText(loaded.costPerDay, *effort);
    const QString projectCost = projectCostText(costOfEffort, loaded.rows);
    if (ctx.json) {
        QJsonArray items;
        // Free rows are skipped, but sl_no stays the row index plus one. Items in rows 1 and 3 are
        // numbered 1 and 3, not 1 and 2.
        for (int k = 0; k < kCostRows; ++k) {
            const CostRow& r = loaded.rows[k];
            if (r.isFree()) continue;
            items.append(QJsonObject{{QStringLiteral("sl_no"), k + 1},
                                     {QStringLiteral("description"), r.description},
                                     {QStringLiteral("quantity"), r.quantity},
                                     {QStringLiteral("rate"), rateText(r)},
                                     {QStringLiteral("amount"), loaded.amounts[k]}});
        }
        // The id falls back to an empty string when projectIdOf has none. The project's name is
        // written under both the "name" and the "project" keys.
        ctx.printJson(QJsonObject{{QStringLiteral("id"), projectIdOf(db, project).value_or(QString())},
                                  {QStringLiteral("name"), project},
                                  {QStringLiteral("project"), project}, // the key before "name"
                                  {QStringLiteral("effort"), *effort},
                                  {QStringLiteral("cost_per_pd"), loaded.costPerDay},
                                  {QStringLiteral("cost_of_effort"), costOfEffort},
                                  {QStringLiteral("project_cost"), projectCost},
                                  {QStringLiteral("items"), items}});
        return;
    }
    ctx.out << aligned({{QStringLiteral("Project"), project},
                        {QStringLiteral("Effort in PD"), *effort},
                        {QStringLiteral("Cost per PD"), loaded.costPerDay},
                        {QStringLiteral("Cost of Effort"), costOfEffort},
                        {QStringLiteral("Project Cost"), projectCost}});
    // Text output puts the same non-free rows, with the same numbering, in a table below the
    // aligned figures.
    QList<QStringList> lines;
    for (int k = 0; k < kCostRows; ++k) {
        const CostRow& r = loaded.rows[k];
        if (!r.isFree())
            lines.append({QString::number(k + 1), r.description, r.quantity, rateText(r),
                          loaded.amounts[k]});
    }
    // With no items, only the aligned block of figures is printed and no header row appears.
    if (lines.isEmpty()) return;
    lines.prepend({QStringLiteral("Sl. NO"), QStringLiteral("Cost item Description"),
                   QStringLiteral("Quantity"), QStringLiteral("Unit Rate"),
                   QStringLiteral("Amount")});
    // Column indexes 2, 3 and 4 (quantity, rate and amount) are passed as textTable's second
    // argument.
    ctx.out << "\n" << textTable(lines, {2, 3, 4});
}

// The cost per day is checked before the database is opened, and the project is resolved before
// any row is built.
int runSet(Context& ctx)
{
    const QString costPerDay = ctx.value(QStringLiteral("cost-per-day"));
    const CostCheck check = check_cost_per_day(costPerDay);
    if (!check.passed()) throw UsageError(check.message);
    if (!fits_number_box(costPerDay, kCostPerDayLength))
        throw UsageError(QStringLiteral("--cost-per-day takes digits and one point, at most %1 "
                                        "characters")
                             .arg(kCostPerDayLength));
    const auto con = openDatabase(ctx);
    QSqlDatabase db = con->cn();
    const QString project = projectName(ctx, db);
    // The rows start empty, or as stored with --keep-items; each item is then
    // added as the window's add button does.
    CostRows rows{};
    // The stored costing is loaded even without --keep-items, so a project with no costing row is
    // refused before any item is parsed.
    const StoredCosting stored = storedCosting(db, project);
    if (ctx.isSet(QStringLiteral("keep-items"))) rows = loadedCosting(stored).rows;
    // Items are applied one by one in the order given, so a bad --item stops the command before
    // anything is saved.
    for (const QString& item : ctx.values(QStringLiteral("item")))
        addItem(db, rows, item);
    if (!checked(saveCosting(db, project, costPerDay, rows)))
        throw UsageError(QStringLiteral("Wrong project Name"));
    // The output comes from printCosting, which reads the project back, so it shows what was saved
    // and not the rows held in memory.
    printCosting(ctx, db, project);
    return 0;
}

int runShow(Context& ctx)
{
    const auto con = openDatabase(ctx);
    // The project name is resolved on the same connection that printCosting then uses.
    printCosting(ctx, con->cn(), projectName(ctx, con->cn()));
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("costing set"),
    .summary = QStringLiteral("save a project's costing: its cost per person day and cost items"),
    .options =
        {
            kProject,
            {QStringLiteral("cost-per-day"), QStringLiteral("C"),
             QStringLiteral("the cost of one person day: digits and one point, at most 8 "
                            "characters"),
             true},
            {QStringLiteral("item"), QStringLiteral("DESC,QTY[,RATE]"),
             QStringLiteral("a catalogue item with its quantity (at most 3 characters) and unit "
                            "rate (default: the catalogue's)"),
             false, true, Entered::Name},
            {QStringLiteral("keep-items"),
             {},
             QStringLiteral("start from the items saved before instead of none")},
        },
    .run = runSet,
    .details = QStringLiteral(
        "Items go into the ten rows in the order given; an item given again replaces its\n"
        "quantity and rate. Prints the costing as saved, as costing show does."),
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("costing show"),
    .summary =
        QStringLiteral("a project's costing: effort, cost of effort, items and project cost"),
    .options = {kProject},
    .run = runShow,
});

} // namespace tervox::cli

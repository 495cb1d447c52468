// tervox-cli cost-item add | delete | list: the catalogue of things besides
// effort a project pays for, kept as "Maintain Cost Items" keeps it.

#include "cli_command.h"
#include "costing/cost_items.h"
#include "costing/costing_entry.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

// Shared by cost-item add and cost-item delete, so both take the description the same way. The 50
// in its help text is written out here, while runAdd checks the length against
// kCostItemDescriptionLength.
const CommandOption kDescription{QStringLiteral("description"), QStringLiteral("TEXT"),
                                 QStringLiteral("the item's description, at most 50 characters"),
                                 true, false, Entered::Name};

// Every check on the two values runs before openDatabase is called. The first failing check
// decides the message, and input that fails any check never reaches the database.
int runAdd(Context& ctx)
{
    const QString description = ctx.value(QStringLiteral("description"));
    const QString rate = ctx.value(QStringLiteral("rate"));
    // The sign of the rate is tested before check_catalogue_item sees it, so a rate such as -5
    // gets the below-range message.
    if (isNegativeNumber(rate))
        refuseBelowRange(QStringLiteral("--rate"), QStringLiteral("0 or above"), rate);
    const CostCheck check = check_catalogue_item(description, rate);
    if (!check.passed()) throw UsageError(check.message);
    // QString::size counts UTF-16 code units, so the limit applies to those: one character over
    // kCostItemDescriptionLength is refused.
    if (description.size() > kCostItemDescriptionLength)
        throw UsageError(QStringLiteral("--description takes at most %1 characters")
                             .arg(kCostItemDescriptionLength));
    // The rate's shape is checked last, after its sign, with kCostItemRateLength as the box width.
    if (!fits_number_box(rate, kCostItemRateLength))
        throw UsageError(QStringLiteral("--rate takes digits and one point, at most %1 characters")
                             .arg(kCostItemRateLength));
    const auto con = openDatabase(ctx);
    checkDatabase(storeCostItem(con->cn(), description, rate));
    // The answer repeats the description and rate as entered on the command line; nothing is read
    // back from the database.
    if (ctx.json)
        ctx.printJson(
            QJsonObject{{QStringLiteral("saved"), description}, {QStringLiteral("rate"), rate}});
    else
        ctx.out << aligned(
            {{QStringLiteral("saved"), description}, {QStringLiteral("rate"), rate}});
    return 0;
}

// The item's rate is looked up first so that an unknown description is reported as bad input
// instead of passing to removeCostItem.
int runDelete(Context& ctx)
{
    const QString description = ctx.value(QStringLiteral("description"));
    const auto con = openDatabase(ctx);
    // An empty optional from costItemRate is what marks the description as unknown.
    const bool known = checked(costItemRate(con->cn(), description)).has_value();
    if (!known) throw UsageError(QStringLiteral("no cost item \"") + description + u'"');
    checkDatabase(removeCostItem(con->cn(), description));
    if (ctx.json)
        ctx.printJson(QJsonObject{{QStringLiteral("deleted"), description}});
    else
        ctx.out << aligned({{QStringLiteral("deleted"), description}});
    return 0;
}

// JSON gets one object per item. Text gets a table under the window's column headings, with rows
// numbered from 1.
int runList(Context& ctx)
{
    const auto con = openDatabase(ctx);
    const QList<CostItem> items = checked(costItems(con->cn()));
    if (ctx.json) {
        QJsonArray array;
        for (const CostItem& item : items)
            array.append(QJsonObject{{QStringLiteral("description"), item.description},
                                     {QStringLiteral("rate"), item.rate}});
        ctx.printJson(array);
        return 0;
    }
    QList<QStringList> lines{{QStringLiteral("Sl. NO"), QStringLiteral("Material Description"),
                              QStringLiteral("Unit Cost of Material")}};
    int number = 0;
    // The pre-increment numbers the first item 1, so three items are numbered 1, 2 and 3.
    for (const CostItem& item : items)
        lines.append({QString::number(++number), item.description, item.rate});
    // Column index 2, the unit cost, is passed as textTable's second argument.
    ctx.out << textTable(lines, {2});
    return 0;
}

} // namespace

// The rate option has no shared constant, because only add takes it.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("cost-item add"),
    .summary = QStringLiteral("add an item to the cost item catalogue, or change its unit rate"),
    .options = {kDescription,
                {QStringLiteral("rate"), QStringLiteral("R"),
                 QStringLiteral("the cost of one unit: digits and one point, at most 8 characters"),
                 true}},
    .run = runAdd,
    .details = QStringLiteral("An item whose description is already in the catalogue, in any "
                              "letter case, gets the new rate."),
});

// Delete takes only the description; the rate plays no part in finding the item.
TERVOX_CLI_COMMAND({
    .name = QStringLiteral("cost-item delete"),
    .summary = QStringLiteral("delete an item from the catalogue (costings keep it)"),
    .options = {kDescription},
    .run = runDelete,
});

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("cost-item list"),
    .summary = QStringLiteral("the cost item catalogue"),
    .run = runList,
});

} // namespace tervox::cli

/*
 * Holds the checks behind the catalogue and costing windows, plus the adding of an item to a row.
 * Each check returns the first failing message together with the field to send focus to. The order
 * of the tests fixes which message is shown, so a blank description is reported before a blank
 * quantity.
 */
#include "costing_entry.h"

#include "common/numbers.h"

namespace tervox {

CostCheck check_catalogue_item(const QString& description, const QString& rate)
{
    if (description.isEmpty())
        return {QStringLiteral("Cost item Description is blank"), CostField::Description};
    if (rate.isEmpty()) return {QStringLiteral("Unit Rate is blank"), CostField::Rate};
    return {};
}

// In this function only a blank quantity names a field; the other failures leave focus where it
// is. A row is looked for only after all three texts are given, and the item overwrites that row
// in place.
CostCheck costitem_add(CostRows& rows, const QString& description, const QString& quantity,
                       const QString& rate)
{
    if (description.isEmpty())
        return {QStringLiteral("Cost item Description is blank"), CostField::None};
    if (quantity.isEmpty()) return {QStringLiteral("Quantity is blank"), CostField::Quantity};
    if (rate.isEmpty()) return {QStringLiteral("Unit cost is blank"), CostField::None};
    const int target = costRowFor(rows, description);
    if (target < 0)
        return {QStringLiteral("You can enter maximum of only ten materials per Category Item"),
                CostField::None};
    rows[target] = {description, quantity, rate};
    return {};
}

CostCheck check_cost_per_day(const QString& text)
{
    if (text.isEmpty())
        return {QStringLiteral("Cost Per PD Canot Be Blank...!"), CostField::CostPerDay};
    // The sign test uses the trimmed text, so a sign that follows leading spaces is refused as
    // well.
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'-') || trimmed.startsWith(u'+'))
        return {QStringLiteral("Cost per PD can not have a sign: enter digits and one point "
                               "only"),
                CostField::CostPerDay};
    // A stored 0 would price the effort at nothing while the window, finding
    // no price, offers the default one: one project would show two costs.
    if (valueOf(text) == 0)
        return {QStringLiteral("Cost Per PD can not be zero: enter the cost of one person day"),
                CostField::CostPerDay};
    return {};
}

bool fits_number_box(const QString& text, int maxLength)
{
    // Example: with a limit of 8, "12.5" passes, "1.2.3" fails on its second point and "1e3" fails
    // on the letter. An empty text passes.
    if (text.size() > maxLength || text.count(u'.') > 1) return false;
    for (QChar c : text)
        if (c != u'.' && !(c >= u'0' && c <= u'9')) return false;
    return true;
}

} // namespace tervox

#pragma once
// The checks and entries of the cost item catalogue and the costing window,
// without widgets: the windows and the command line run the same checks in
// the same order and get the same messages.

#include "cost_rows.h"

#include <QString>

namespace tervox {

// Box limits: what the windows let a user type.
inline constexpr int kCostItemDescriptionLength = 50;
inline constexpr int kCostItemRateLength = 8;
inline constexpr int kQuantityLength = 3;
inline constexpr int kCostPerDayLength = 8;

// The field a failed check sends the user back to.
enum class CostField { None, Description, Rate, Quantity, CostPerDay };

struct CostCheck {
    QString message; // empty when the check passed
    CostField field = CostField::None;
    bool passed() const { return message.isEmpty(); }
};

// Saving an item of the catalogue: a description and a unit rate are needed
// (taken as typed, blanks included).
CostCheck check_catalogue_item(const QString& description, const QString& rate);

// Adding an item to the ten rows of a costing: description, quantity and
// unit rate must be given, and a row must be free for it (or hold it
// already). On success the item is in its row.
CostCheck costitem_add(CostRows& rows, const QString& description, const QString& quantity,
                       const QString& rate);

// Saving a costing: the cost per person day must be given, without a sign
// ("-12ab" would price every day below nothing) and not 0; otherwise it is
// read by its leading number, so 12ab is 12 (and "ab", which is 0, refused).
CostCheck check_cost_per_day(const QString& text);

// Digits with at most one point, no longer than `maxLength`: what the
// quantity and unit rate boxes let through. For text that did not come
// through those boxes (the command line).
bool fits_number_box(const QString& text, int maxLength);

} // namespace tervox

#pragma once
// The cost item catalogue: things other than effort a project may pay for,
// each with a cost per unit. Descriptions are the key and compare without
// regard to letter case; the rate is kept as the text typed.

#include "store/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tervox {

struct CostItem {
    QString description;
    QString rate;
};

// Every item in insertion order.
Result<QList<CostItem>> costItems(const QSqlDatabase& db);

// Rate of the first item with this description (any letter case), if there is one.
Result<std::optional<QString>> costItemRate(const QSqlDatabase& db, const QString& description);

// Changes the rate of the item with this description (any letter case), or
// adds the item when there is none.
Result<> storeCostItem(const QSqlDatabase& db, const QString& description, const QString& rate);

// Deletes every item with this description (any letter case).
Result<> removeCostItem(const QSqlDatabase& db, const QString& description);

} // namespace tervox

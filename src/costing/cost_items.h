#pragma once
// The cost item catalogue: things other than effort a project may pay for,
// each with a cost per unit. Descriptions are the key and compare without
// regard to letter case; the rate is kept as the text typed.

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
QList<CostItem> costItems(QSqlDatabase db, QString* error);

// Rate of the first item with this description, if there is one.
std::optional<QString> costItemRate(QSqlDatabase db, const QString& description, QString* error);

// Changes the rate of the item with this description (any letter case), or
// adds the item when there is none. Empty text on success, else the reason.
QString storeCostItem(QSqlDatabase db, const QString& description, const QString& rate);

// Deletes every item with this description (any letter case).
QString removeCostItem(QSqlDatabase db, const QString& description);

} // namespace tervox

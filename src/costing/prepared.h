#pragma once
// Preparing a statement of the costing tables, the engine's text on failure.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace tervox {

inline bool prepared(QSqlQuery& q, const QString& sql, QString* error)
{
    if (q.prepare(sql)) return true;
    if (error) *error = q.lastError().databaseText();
    return false;
}

} // namespace tervox

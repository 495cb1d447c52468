#pragma once
// Runs one prepared statement of this subsystem with its values bound in
// order; every failure comes back as the engine's text.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace tervox::estimation {

// Prepares `sql` on `db`, binds `values` in order and runs it. On failure
// `error` holds the engine's text and false is returned.
bool execBound(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error);

// A text for a text column: an empty text is stored as "" rather than NULL.
QVariant textValue(const QString& text);

} // namespace tervox::estimation

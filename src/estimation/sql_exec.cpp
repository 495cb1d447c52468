#include "sql_exec.h"

#include <QSqlError>

namespace tervox::estimation {

namespace {
void setError(const QSqlQuery& query, QString* error)
{
    if (!error) return;
    const QSqlError e = query.lastError();
    *error = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
}
} // namespace

bool execBound(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error)
{
    if (!query.prepare(sql)) {
        setError(query, error);
        return false;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (query.exec()) return true;
    setError(query, error);
    return false;
}

QVariant textValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace tervox::estimation

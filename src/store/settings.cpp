/*
 * Reads and writes key/value rows of tmcqv_settings. A write replaces a key by deleting every row
 * for it and inserting one, all inside transact, and then announces Settings news keyed by the
 * setting.
 */
#include "settings.h"

#include "news.h"
#include "sql.h"
#include "transaction.h"

#include <QVariant>

namespace tervox {

namespace {
const QString kSelect =
    QStringLiteral("SELECT fmc_qv_value FROM tmcqv_settings WHERE fmc_qv_key = ?");
const QString kDelete = QStringLiteral("DELETE FROM tmcqv_settings WHERE fmc_qv_key = ?");
const QString kInsert =
    QStringLiteral("INSERT INTO tmcqv_settings (fmc_qv_key, fmc_qv_value) VALUES (?, ?)");
} // namespace

Result<QString> settingValue(const QSqlDatabase& db, const QString& key, const QString& fallback)
{
    Result<QSqlQuery> q = runSql(db, kSelect, {key});
    if (!q) return q.failure();
    // A found row whose value is null gives empty text, not the fallback; only a missing row gives
    // the fallback.
    return q->next() ? q->value(0).toString() : fallback;
}

Result<> setSetting(const QSqlDatabase& db, const QString& key, const QString& value)
{
    return transact(db, [&]() -> Result<> {
        Result<QSqlQuery> q = runSql(db, kDelete, {key});
        // The insert runs only after a successful delete, and either failure skips the
        // announcement.
        if (q) q = runSql(db, kInsert, {key, value});
        if (!q) return q.failure();
        return announce(db, DataTopic::Settings, key);
    });
}

} // namespace tervox

#include "settings.h"

#include "database.h"

#include <QSqlQuery>
#include <QVariant>

namespace tervox {

namespace {
const QString kSelect =
    QStringLiteral("SELECT fmc_qv_value FROM tmcqv_settings WHERE fmc_qv_key = ?");
const QString kDelete = QStringLiteral("DELETE FROM tmcqv_settings WHERE fmc_qv_key = ?");
const QString kInsert =
    QStringLiteral("INSERT INTO tmcqv_settings (fmc_qv_key, fmc_qv_value) VALUES (?, ?)");
} // namespace

QString settingValue(QSqlDatabase db, const QString& key, const QString& fallback, QString* error)
{
    QSqlQuery q(db);
    if (!runBound(q, kSelect, {key}, error)) return fallback;
    return q.next() ? q.value(0).toString() : fallback;
}

QString setSetting(QSqlDatabase db, const QString& key, const QString& value)
{
    QString error;
    ScopedTransaction tx(db);
    if (!tx.begin(&error)) return error;
    QSqlQuery del(db);
    if (!runBound(del, kDelete, {key}, &error)) return error;
    QSqlQuery ins(db);
    if (!runBound(ins, kInsert, {key, value}, &error)) return error;
    tx.commit(&error);
    return error;
}

} // namespace tervox

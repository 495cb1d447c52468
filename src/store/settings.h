#pragma once
// Application settings kept in the database as key/value rows
// (tmcqv_settings), so that every program and window sees the same values.

#include <QSqlDatabase>
#include <QString>

namespace tervox {

inline const QString kSettingHoursPerDay = QStringLiteral("hours_per_day");
inline const QString kSettingSnapshotsKept = QStringLiteral("snapshots_kept");

// The stored text of `key`, or `fallback` when there is no such row.
// `error` is set when the query fails.
QString settingValue(QSqlDatabase db, const QString& key, const QString& fallback, QString* error);

// Stores `value` under `key`, replacing an earlier value, in one transaction.
// Returns the engine's text on failure.
QString setSetting(QSqlDatabase db, const QString& key, const QString& value);

} // namespace tervox

#pragma once
// Application settings kept in the database as key/value rows
// (tmcqv_settings), so that every program and window sees the same values.

#include "result.h"

#include <QSqlDatabase>
#include <QString>

namespace tervox {

inline const QString kSettingHoursPerDay = QStringLiteral("hours_per_day");
inline const QString kSettingSnapshotsKept = QStringLiteral("snapshots_kept");
// The folder the last export of a window went to, where the next one starts.
inline const QString kSettingExportFolder = QStringLiteral("last_export_folder");

// The stored text of `key`, or `fallback` when there is no such row.
Result<QString> settingValue(const QSqlDatabase& db, const QString& key, const QString& fallback);

// Stores `value` under `key`, replacing an earlier value, in one transaction.
Result<> setSetting(const QSqlDatabase& db, const QString& key, const QString& value);

} // namespace tervox

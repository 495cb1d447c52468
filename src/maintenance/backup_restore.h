#pragma once
// Backing the database file up to a file the user names, and restoring it
// from one. Both write a complete file beside the target first and rename it
// over the target, so the target is only ever replaced by a whole database.

#include <QString>

namespace tervox {

// Name proposed for backup files in a chosen folder.
inline const QString kBackupFileName = QStringLiteral("tervox.mdb");
// Added to the database file's name for the copy kept before a restore.
inline const QString kSafetyCopySuffix = QStringLiteral(".before-restore");

// The file "<folder>/tervox.mdb", without a doubled separator at a root.
QString proposedBackupPath(const QString& folder);

// Where a restore keeps the database it replaces: "Tervox.mdb.before-restore"
// beside it.
QString safetyCopyPath(const QString& databasePath);

// Writes a consistent snapshot of the database at `databasePath` to
// `target`, even while connections of this process write to it, replacing an
// existing file only with a complete copy. Empty text, or the cause; on
// failure both files are as they were.
QString backupDatabase(const QString& databasePath, const QString& target);

// Replaces the database at `databasePath` by the Tervox database `source`.
// Refuses a file that is not a Tervox database this program can read or
// upgrade, and the database itself. Keeps the replaced database as its safety
// copy; closes every connection of this process to the file, swaps the file
// in one rename and reopens them. Empty text, or the cause; on failure the
// database is as it was.
QString restoreDatabase(const QString& databasePath, const QString& source);

} // namespace tervox

#pragma once
// Backing the database file up to a file the user names, and restoring it
// from one. A backup is the engine's consistent copy, written through the one
// safe-write path. A restore trusts the file for its rows only: it builds a
// fresh database with Tervox's own schema, copies the rows of the known
// tables into it, checks it, and only then puts it in place of the database.

#include "common/safe_write.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace tervox {

// Name proposed for backup files in a chosen folder.
inline const QString kBackupFileName = QStringLiteral("tervox.mdb");

// The file "<folder>/tervox.mdb", without a doubled separator at a root.
QString proposedBackupPath(const QString& folder);

// Writes a consistent snapshot of the database at `databasePath` to
// `target`, even while connections of this process write to it, replacing an
// existing file only with a complete copy. The database's own files are
// refused as targets. Empty text, or the cause; on failure both files are as
// they were.
QString backupDatabase(const QString& databasePath, const QString& target);

// The engine's consistent copy of the database at `databasePath` into the
// empty file `emptyFile`, whatever other connections do meanwhile. Empty
// text, or the cause.
QString copyDatabaseInto(const QString& databasePath, const QString& emptyFile);

// Replaces the database at `databasePath` by the rows of the Tervox database
// `source`, upgraded to this program's schema on the way in. Refuses a file
// that is not such a database: unknown, negative or newer versions, missing
// tables or columns, a failed integrity check. Nothing of the source but the
// rows of known tables and columns enters (no trigger, view or index of its
// own). Keeps the replaced database as its safety copy (a plain copy of the
// bytes when it is damaged); closes every connection of this process to the
// file, swaps the file in one rename and reopens them. Empty text, or the
// cause; on failure the database is as it was.
QString restoreDatabase(const QString& databasePath, const QString& source);

// Builds at `target` (an empty or missing file) a fresh database of this
// program's schema holding the rows of `source`, as a restore does. Empty
// text, or why the source is refused. `rowsCopied`, when given, gets the rows
// per table.
QString copyIntoFreshDatabase(const QString& source, const QString& target,
                              QList<QPair<QString, qint64>>* rowsCopied = nullptr);

// Strict: every table and column of the schema version must be in the source.
// Salvage: what the source lacks stays empty (or as the schema seeds it).
enum class Salvage { Strict, Lenient };
// The step underneath: a fresh database of schema `version` at `target`, the
// rows of the known tables and columns copied from the open `source`, then
// upgraded to this program's schema and checked whole.
QString buildFreshDatabase(QSqlDatabase source, int version, const QString& target, Salvage salvage,
                           QList<QPair<QString, qint64>>* rowsCopied = nullptr);

} // namespace tervox

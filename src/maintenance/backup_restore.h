#pragma once
// Backing the database up to a file the user names, and restoring it from
// one. A backup is always an SQLite Tervox.mdb file, whatever the database's
// engine, so a team's snapshot opens in a single-user Tervox. A restore trusts
// the file for its rows only: it builds a fresh database with Tervox's own
// schema, copies the rows of the known tables into it, checks it, and only
// then puts it in place of the database (a file) or copies its rows into the
// database in one transaction (a server).

#include "common/safe_write.h"
#include "store/result.h"
#include "table_copy.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tervox {

class Database;

// Name proposed for backup files in a chosen folder.
inline const QString kBackupFileName = QStringLiteral("tervox.mdb");

// The file "<folder>/tervox.mdb", without a doubled separator at a root.
QString proposedBackupPath(const QString& folder);

// Writes a consistent copy of the whole database to the file `target`, even
// while others write to it, replacing an existing file only with a complete
// copy: of a file, the engine's own copy; of a server, every Tervox table
// copied into a new file of this program's schema, counted on both sides. The
// database's own files are refused as targets. On failure both are as they
// were.
Result<> backupDatabase(Database& database, const QString& target);

// The engine's consistent copy of the database file at `databasePath` into
// the empty file `emptyFile`, whatever other connections do meanwhile.
Result<> copyDatabaseInto(const QString& databasePath, const QString& emptyFile);

// Where a restore keeps the database it replaces: beside a database file
// ("Tervox.mdb.before-restore"), or for a server a backup file in the data
// directory named after the server's database.
QString restoreSafetyCopyPath(const Database& database, const QString& dataDir);

// Replaces the database by the rows of the Tervox database file `source`,
// upgraded to this program's schema on the way in. Refuses a file that is not
// such a database: unknown, negative or newer versions, missing tables or
// columns, a failed integrity check. Nothing of the source but the rows of
// known tables and columns enters (no trigger, view or index of its own).
// The replaced database is kept first at restoreSafetyCopyPath(); a file is
// then swapped in one rename with every connection of this program paused,
// a server's tables are rewritten in one transaction. Every window (and on a
// server every other user's) is told. On failure the database is as it was.
Result<> restoreDatabase(Database& database, const QString& source, const QString& dataDir);

// Builds at `target` (an empty or missing file) a fresh database of this
// program's schema holding the rows of `source`, as a restore does; the rows
// per table.
Result<QList<TableRows>> copyIntoFreshDatabase(const QString& source, const QString& target);

// The step underneath: a fresh database of schema `version` at `target`, the
// rows of the known tables and columns copied from the open `source`, then
// upgraded to this program's schema and checked whole.
Result<QList<TableRows>> buildFreshDatabase(const QSqlDatabase& source, int version,
                                            const QString& target, Salvage salvage);

// Copies a whole database between engines or places: `from` (a Tervox
// database file, checked and upgraded as a restore does, or a server's
// database at this program's schema) into `to`, a new file or a server
// database that is empty or holds nothing but what a new Tervox database
// holds. Counted table by table on both sides; the rows per table.
Result<QList<TableRows>> migrateDatabase(Database& from, Database& to);

} // namespace tervox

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

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tervox {

class Database;

// Name proposed for backup files in a chosen folder.
inline const QString kBackupFileName = QStringLiteral("tervox.mdb");

// The file "<folder>/tervox.mdb", without a doubled separator at a root.
QString proposedBackupPath(const QString& folder);

// Writes a consistent copy of the whole database to the file `target`, even
// while others write to it, replacing an existing file only with a complete
// copy: of a file, the engine's own copy; of a server, every Tervox table
// copied into a new file of this program's schema, counted on both sides. A
// damaged database file is refused (marked as damage) before anything is
// written, and the copy is checked whole before it takes the target's place.
// The database's own files are refused as targets. On failure both are as
// they were.
Result<> backupDatabase(Database& database, const QString& target);

// Checks the database as the source of a copy: the program's own check when
// one runs beside its work, then the whole file (once per change of the
// file). Nothing for a server, which checks its own storage.
Result<> checkSourceDatabase(Database& database);

// Checks a copy just made, whole, through a read-only connection.
Result<> checkCopy(const QString& file);

// The engine's consistent copy of the database file at `databasePath` into
// the empty file `emptyFile`, whatever other connections do meanwhile.
Result<> copyDatabaseInto(const QString& databasePath, const QString& emptyFile);

// A restore made ready: the source read from a private copy, found usable
// and built into a fresh database of this program's schema (restore_source.h
// says what is checked), not yet put in place. Asking the user comes between
// planRestore() and carryOutRestore(); dropping the plan changes nothing.
struct RestorePlan {
    QString source;               // the file given, absolute
    QDateTime saved;              // when it was last written
    qint64 backupProjects = 0;    // in the fresh database
    qint64 databaseProjects = -1; // in the database it replaces; -1 when unreadable
    QStringList leftOut;          // rows left out as odd, one line per kind
    // Where the fresh database waits: beside the database file, or in a
    // private folder for a server.
    std::unique_ptr<PendingFile> incoming;
    std::unique_ptr<QTemporaryDir> work;
    QString fresh;
};

// Makes a restore of the Tervox database file `source` ready. Refuses a file
// that is not such a database (missing or not a regular file, unknown,
// negative or newer versions, missing tables or columns, a failed integrity
// check (marked as damage), more rows than Tervox works with, values the
// windows would refuse). Nothing of the source but the rows of known tables
// and columns enters (no trigger, view or index of its own).
Result<RestorePlan> planRestore(Database& database, const QString& source);

// "Replace all data in DATABASE (N projects) with BACKUP (M projects, saved
// DATE)?"
QString restoreQuestion(const Database& database, const RestorePlan& plan);

// Puts the plan's database in place. The replaced one is kept first as a
// dated safety copy, the newest five kept: beside a database file
// ("Tervox.mdb.before-restore-YYYY-MM-DD-HHMMSS"), for a server a backup file
// in `dataDir` named after the server's database. A file is then swapped in
// one rename with every connection of this program paused, a server's tables
// are rewritten in one transaction. Every window (and on a server every
// other user's) is told. The safety copy's path, empty when there was no
// database; on failure the database is as it was.
Result<QString> carryOutRestore(Database& database, RestorePlan& plan, const QString& dataDir,
                                const QDateTime& now);

// planRestore and carryOutRestore without a question between.
Result<QString> restoreDatabase(Database& database, const QString& source, const QString& dataDir,
                                const QDateTime& now = QDateTime::currentDateTime());

// What copyIntoFreshDatabase built: the rows per table, and the odd rows it
// left out.
struct FreshCopy {
    QList<TableRows> tables;
    QStringList leftOut;
};

// Builds at `target` (an empty or missing file) a fresh database of this
// program's schema holding the rows of the Tervox database file `source`,
// read where it lies, checked as a restore checks it.
Result<FreshCopy> copyIntoFreshDatabase(const QString& source, const QString& target);

// The step underneath: a fresh database of schema `version` at `target`, the
// rows of the known tables and columns copied from the open `source`, then
// upgraded to this program's schema and checked whole.
Result<QList<TableRows>> buildFreshDatabase(const QSqlDatabase& source, int version,
                                            const QString& target, Salvage salvage);

// Copies a whole database between engines or places: `from` (a Tervox
// database file, checked and upgraded as a restore does, or a server's
// database at this program's schema) into `to`, a new file or a server
// database that is empty or holds nothing but what a new Tervox database
// holds. Counted table by table on both sides; the rows per table. A damaged
// source file is refused, marked as damage. A target file is refused as every
// output is when it is one of the files of `databasePath` (the program's
// database) or of `from`.
Result<QList<TableRows>> migrateDatabase(Database& from, Database& to,
                                         const QString& databasePath);

} // namespace tervox

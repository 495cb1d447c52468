#pragma once
// Opening a connection to a database file or a server, set up the same way
// everywhere. This is the one place that knows each engine's own settings.

#include "location.h"
#include "result.h"

#include <QSqlDatabase>
#include <functional>

namespace tervox {

// How a file is opened: created when missing, read and written, or only
// read. A server's database is always read and written.
enum class Access { Create, ReadWrite, ReadOnly };

// Opens the connection `name` to `location`. Every SQLite connection
// distrusts functions named by a file's schema and waits up to ten seconds
// for another writer; a server connection waits as long for the writer lock
// and keeps the server's notices off the terminal. The failure names its
// cause in plain words (no such file, server not answering, password
// refused, no such database).
Result<QSqlDatabase> openConnection(const QString& name, const DatabaseLocation& location,
                                    Access access);

// Closes and forgets the connection `name`, if there is one.
void closeConnection(const QString& name);

// Hands a connection of its own to `work` and closes it afterwards.
Result<> withConnection(const DatabaseLocation& location, Access access,
                        const std::function<Result<>(QSqlDatabase)>& work);
// The same for a database file.
Result<> withDatabase(const QString& path, Access access,
                      const std::function<Result<>(QSqlDatabase)>& work);

// Why a commit on `db` may not leave yet (common/outlet_gate.h), or empty:
// only the gated database file's commits wait at the gate.
QString commitHeldBack(const QSqlDatabase& db);

// Closing `db` as the file's last connection leaves its write-ahead log as
// it is instead of folding it into the file (a file found damaged).
void keepLogAtClose(const QSqlDatabase& db);

// The database file exists but cannot be written here: its file or folder is
// read-only. Connections to it are opened read-only.
bool isReadOnlyDatabase(const QString& path);

// Quick: the engine's quick check of the whole file. Full: its integrity
// check, which also compares every index with its table. A server checks its
// own storage; nothing is asked of it here.
enum class Check { Quick, Full };
// Fails with "The database file is damaged (first problem found)."
Result<> checkIntegrity(const QSqlDatabase& db, Check check);

} // namespace tervox

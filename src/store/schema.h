#pragma once
// The schema: numbered migrations (resources :/schema/NNN_name.sql), the same
// for both engines, and the version a database is at. A server reads the
// migrations' column types the way SQLite stores them (see schema.cpp).

#include "result.h"

#include <QSqlDatabase>
#include <QStringList>

namespace tervox {

// The table that records the schema version on both engines. SQLite files
// keep it in PRAGMA user_version as well, which is what they are read by.
inline const QString kSchemaVersionTable = QStringLiteral("tmcqv_schema_version");

// Highest schema version this program can read and write.
int currentSchemaVersion();

// Every table of the database (of the current schema on a server), as the
// engine spells their names, without the engine's own.
Result<QStringList> tableNames(const QSqlDatabase& db);

// The database's schema version when this program can read or upgrade it (0
// for an empty database), else the reason.
Result<int> inspectSchema(const QSqlDatabase& db);

// Brings the schema up to `target` (at most the current version), one step
// per transaction, each recording its version. A database that is not
// Tervox's or is newer is refused and left alone.
Result<> migrate(const QSqlDatabase& db, int target);

// On a server, sets each table's row key counter past its highest key, after
// rows came in with keys of their own (seeds, copies). Nothing on SQLite.
Result<> syncRowKeys(const QSqlDatabase& db, const QStringList& tables);

} // namespace tervox

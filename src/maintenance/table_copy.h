#pragma once
// Copying a whole Tervox database's rows from one connection to another, of
// either engine: what a backup of a server, a restore onto one and a
// migration between engines have in common. Only the rows of this program's
// tables and columns travel; every table is counted on both sides.

#include "store/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tervox {

struct TableRows {
    QString table;
    qint64 rows = 0;
};

// Strict: every table and column of the target's schema must be in the
// source. Lenient (a salvage): what the source lacks stays empty, or as the
// schema seeds it.
enum class Salvage { Strict, Lenient };

// Replaces the rows of every table of `to` (of this program's schema) by the
// rows of the table of the same name, letter case aside, in `from`, column by
// column, row keys included. Runs inside a transaction of `to` (its own when
// none is open). Fails when a count after the copy differs from the source's.
Result<QList<TableRows>> copyTables(const QSqlDatabase& from, const QSqlDatabase& to,
                                    Salvage salvage);

// The tables of a database with their row counts, Tervox's bookkeeping left
// out, by name.
Result<QList<TableRows>> countTables(const QSqlDatabase& db);

} // namespace tervox

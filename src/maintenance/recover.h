#pragma once
// Salvaging a damaged database: what the sqlite3 program can still read of it
// goes into a new Tervox database, table by table, and the user is told what
// was lost. The damaged file is only read.

#include "store/result.h"

#include <QList>
#include <QString>

namespace tervox {

struct RecoveredTable {
    QString table;
    qint64 before = -1; // rows in the damaged file; -1 when they cannot be counted
    qint64 recovered = 0;
};

struct Recovery {
    QString method;               // the sqlite3 program's command that read the file
    QList<RecoveredTable> tables; // every table of Tervox's schema
};

// Reads what can be read of `source` with the sqlite3 program `program`: its
// .recover where the program can run it, else its .dump, which reads each
// table as far as its pages allow. Only the rows of Tervox's tables and
// columns enter the new database `target`, written through the safe-write
// path (never over `databasePath` or one of its own files) and checked whole.
// The rows the damaged file held are counted through its indexes when its
// tables cannot be read whole.
// Fails, with nothing recovered, saying why.
Result<Recovery> recoverDatabase(const QString& source, const QString& target,
                                 const QString& databasePath,
                                 const QString& program = QStringLiteral("sqlite3"));

} // namespace tervox

#pragma once
// What a database file from outside must be before its rows replace
// Tervox's: the one validation of every restore (the backup window, its
// snapshot list, the command line) and of a migration from a file.
//
// - A restore source is a regular file, and it is read from a private copy
//   made with the journal files beside it: nothing is ever written beside
//   the source, and commits its write-ahead log still holds are read.
// - It holds no more rows than Tervox works with (common/input_ranges.h).
// - Every row of the database built from it holds values the windows and
//   the imports would store. The first rows that do not are named and the
//   source is refused; rows that are merely odd (a use case of a project that
//   does not exist, a holiday held twice) are left out, and named.

#include "store/result.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tervox {

// A source file copied for reading.
struct SourceCopy {
    std::unique_ptr<QTemporaryDir> folder;
    QString path;    // the copy, brought to one file (its journals applied)
    QDateTime saved; // when the source was last written
};

// Copies the restore source `source` with its -wal and -journal files into a
// private folder and applies them there. Refuses what does not exist or is
// not a regular file (a folder, a pipe, a socket, a device), saying which;
// a file that cannot be opened "cannot be restored".
Result<SourceCopy> copySource(const QString& source);

// Fails, naming the first table beyond its limit, when the database holds
// more rows than Tervox works with.
Result<> checkSourceSizes(const QSqlDatabase& source);

// Checks every row of `fresh`, a database just built from a source at this
// program's schema: fails naming the first bad rows (table, row key, column,
// value cut to 60 characters, and the rule), or deletes the odd rows and
// tells which, one line per kind.
Result<QStringList> checkSourceRows(const QSqlDatabase& fresh);

} // namespace tervox

#pragma once
// The check of a whole database file, paid once per change of the file.
//
// The engine's integrity check reads every page and compares every index with
// its table: on a large file it takes as long as the work of a command. Its
// last pass is remembered in a record outside the database (in the user's
// cache folder), naming the file as it was then: its device and inode, size,
// times of last change to the nanosecond and the first bytes of its header
// (the engine's change counter among them), the same of its write-ahead log,
// and the kind of check. The record is written only after a check passed on a
// file that did not change while it ran and had been left alone for a while
// before (a write within the file system's time step could otherwise leave
// the times as they were), and it is void once anything of that differs. A
// damaged file cannot make itself pass: nothing in it is believed, and its
// change time moves with every write whatever else is put back.

#include "connection.h"
#include "result.h"

#include <QString>
#include <optional>

namespace tervox {

// What the record compares: the file and its write-ahead log as they are on
// disk. A log that is missing and one without frames are the same.
struct FileState {
    QString file; // device, inode, size, times and header of the file
    QString log;  // the same of its log; empty when it holds no frames
    // When the file or its log last changed (nanoseconds since the epoch).
    qint64 lastChange = 0;
    bool operator==(const FileState&) const = default;
};

// The state of the database file at `path` now; none when it cannot be read.
std::optional<FileState> fileStateOf(const QString& path);

// A check of `check`'s kind (or a fuller one) passed on the file as it is now.
bool checkedBefore(const QString& path, Check check);

// Checks the whole file at `path` through a read-only connection of its own,
// unless the record says that it passed unchanged before; remembers a pass.
// Damage fails with "The database file is damaged (first problem found).",
// marked as damage.
Result<> checkFile(const QString& path, Check check = Check::Full);

} // namespace tervox

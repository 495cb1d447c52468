#pragma once
// A write-ahead log left beside a database file that no program has open:
// the last program that wrote did not close the file (it was killed, or the
// machine stopped). The engine replays the log's frames up to the first one
// whose checksum fails and drops the rest; it cannot tell a frame damaged in
// the middle of the log (after which later commits are lost) from a write
// torn at its end, and the first program that opens the file then folds the
// log in and deletes it. Tervox keeps the evidence first: the log is copied
// into the snapshot folder ("backups/wal-YYYY-MM-DD-HHMMSS", the newest three
// kept), and when committed frames lie beyond a frame that failed, the
// program says so.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tervox {

// What the engine will make of a log's bytes.
struct LogReading {
    int frames = 0;        // whole frames in the file
    int used = 0;          // frames up to the last commit before the first failed frame
    int beyondFailure = 0; // frames of this log after a frame that failed
    int commitsBeyond = 0; // commits among them: work that will be lost
};

// Reads the log's header and frames, checking salts and checksums as the
// engine does.
LogReading readLog(const QByteArray& log);

// When `databasePath` has a log with frames and no program has the file
// open, copies the log aside before anything opens the file. Returns what
// the user must be told (commits that will be lost, where the log was kept),
// or an empty text.
QString keepLeftoverLog(const QString& databasePath, const QDateTime& now);

} // namespace tervox

#pragma once
// The one way Tervox writes a file: into a hidden temporary file beside the
// target, every write and the close checked, flushed to disk, then renamed
// over the target in one step. A failure leaves the previous file exactly as
// it was and removes the temporary file. The database's own files (the file
// itself, its -wal, -shm and -journal companions, its safety copies and its
// snapshots), folders, devices, pipes and sockets are never a target.
//
//   const QString error = safeWrite(path, context.databasePath, [&](QIODevice& out) {
//       return out.write(bytes) == bytes.size() ? QString() : out.errorString();
//   });

#include <QString>
#include <functional>
#include <memory>

class QIODevice;

namespace tervox {

// Added to the database file's name, with the time, for the copies a restore
// keeps of the database it replaced ("Tervox.mdb.before-restore-2026-01-02-
// 093000").
inline const QString kSafetyCopySuffix = QStringLiteral(".before-restore");
// The folder beside the database that holds its daily snapshots.
inline const QString kSnapshotFolderName = QStringLiteral("backups");
// "backups" beside the database.
QString snapshotFolder(const QString& databasePath);

// Why `target` cannot be written as an output, or an empty text. The
// database at `databasePath` and its own files are refused, as are folders,
// devices, pipes, sockets, links to nothing and a folder that does not exist.
QString refusedTarget(const QString& target, const QString& databasePath);

// Writes the content. Returns an empty text, or why it failed; the device's
// own errors (a full disk) are found by the caller of the writer as well.
using DeviceWriter = std::function<QString(QIODevice& out)>;
// Fills the empty file at `temporaryPath` by its name (the database engine's
// copy). Returns an empty text, or why it failed.
using NameWriter = std::function<QString(const QString& temporaryPath)>;

// Writes `target` whole or not at all through `writer`, refusing what
// refusedTarget() refuses. Empty text, or the cause.
QString safeWrite(const QString& target, const QString& databasePath, const DeviceWriter& writer);
QString safeWriteByName(const QString& target, const QString& databasePath,
                        const NameWriter& writer);

// The pattern underneath, for writes that must do more between filling the
// file and putting it in place (a restore closes the connections first).
// The file is created beside the target at once; commit() puts it in place;
// without a commit the destructor removes it.
class PendingFile {
public:
    // `databasePath` is protected as refusedTarget() says. `ownFile`: the
    // target is one of the database's own files (the database on a restore,
    // its safety copy, a snapshot), written by Tervox under a name of its own.
    PendingFile(const QString& target, const QString& databasePath, bool ownFile = false);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Why the file could not be started, or empty.
    const QString& error() const;
    const QString& target() const;
    // The hidden ".NAME.partial-XXXXXX" file beside the target.
    const QString& temporaryPath() const;
    // Runs `writer` on the temporary file; empty text, or the cause.
    QString write(const DeviceWriter& writer);
    // Flushes the file to disk and renames it over the target. Empty text,
    // or the cause; after a failure the target is as it was.
    QString commit();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Removes what interrupted writes left in `folder`: hidden
// ".NAME.partial-XXXXXX" files that no running write holds. Every write
// above does this in its own folder first. Returns how many were removed.
int removeLeftovers(const QString& folder);

} // namespace tervox

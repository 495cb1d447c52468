#include "safe_write.h"

#include "outlet_gate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervox {

namespace {

const QString kPartialMarker = QStringLiteral(".partial-");
// Files the database engine keeps beside a database it writes.
const QStringList kCompanions = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                 QStringLiteral("-journal")};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Temporary files of the writes under way in this process: the clean-up
// leaves them alone without touching them.
QSet<QString>& activeTemporaries()
{
    static QSet<QString> set;
    return set;
}

// The path with its folder's links resolved, whether the file exists or not.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

// Why a target of this kind cannot be written, or empty. `path` is absolute.
QString refusedKind(const QString& path)
{
    const QFileInfo info(path);
    if (info.fileName().isEmpty()) return QStringLiteral("No file was named.");
    struct stat own {};
    if (::lstat(encoded(path).constData(), &own) != 0) {
        if (!QFileInfo(info.absolutePath()).isDir())
            return QStringLiteral("The folder %1 does not exist.").arg(native(info.absolutePath()));
        return {};
    }
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0)
        return QStringLiteral("%1 cannot be written: it is a link to a file that does not exist.")
            .arg(native(path));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("%1 cannot be written: it is a folder; name a file in it.")
            .arg(native(path));
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("%1 cannot be written: it is a device, not a file.")
            .arg(native(path));
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("%1 cannot be written: it is a pipe, not a file.").arg(native(path));
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("%1 cannot be written: it is a socket, not a file.")
            .arg(native(path));
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 cannot be written: it is not a plain file.").arg(native(path));
    return {};
}

bool sameInode(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(encoded(a).constData(), &sa) == 0 && ::stat(encoded(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The database's own files: writing any of them would destroy data.
bool isDatabaseFile(const QString& target, const QString& databasePath)
{
    if (databasePath.isEmpty()) return false;
    const QString db = resolvedPath(databasePath);
    const QStringList own = {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"),
                             db + QStringLiteral("-journal")};
    const QString resolved = resolvedPath(target);
    for (const QString& file : own)
        if (resolved == file || sameInode(target, file)) return true;
    // Its safety copies (and their companions), whatever their time.
    const QString folder = QFileInfo(resolved).absolutePath();
    if (folder == QFileInfo(db).absolutePath() &&
        QFileInfo(resolved).fileName().startsWith(QFileInfo(db).fileName() + kSafetyCopySuffix))
        return true;
    const QString snapshots = resolvedPath(snapshotFolder(db));
    return folder == snapshots || folder.startsWith(snapshots + u'/');
}

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QChar::fromLatin1(letters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// Makes the rename itself durable; some file systems cannot, which loses
// nothing but the guarantee.
void syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString snapshotFolder(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(kSnapshotFolderName);
}

QString refusedTarget(const QString& target, const QString& databasePath)
{
    if (target.isEmpty()) return QStringLiteral("No file was named.");
    const QString path = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    if (isDatabaseFile(path, databasePath))
        return QStringLiteral("%1 cannot be written: it is the database itself or one of its own "
                              "files (its journal, safety copy or snapshots); choose another file.")
            .arg(native(path));
    return refusedKind(path);
}

struct PendingFile::State {
    QString target;
    QString temporary;
    QString error;
    int fd = -1;
    bool committed = false;

    QString failure(const QString& cause) const
    {
        return QStringLiteral("%1 cannot be written: %2").arg(native(target), cause);
    }
};

PendingFile::PendingFile(const QString& target, const QString& databasePath, bool ownFile)
    : d(std::make_unique<State>())
{
    const QString path = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    d->error = ownFile ? refusedKind(path) : refusedTarget(path, databasePath);
    if (!d->error.isEmpty()) return;
    // A link to a file is followed: the file it names is replaced, the link stays.
    d->target = QFileInfo(path).isSymLink() ? QFileInfo(path).canonicalFilePath() : path;
    const QFileInfo info(d->target);
    const QString folder = info.absolutePath();
    removeLeftovers(folder);

    struct stat existing {};
    const bool replacing = ::stat(encoded(d->target).constData(), &existing) == 0;
    for (int attempt = 0; attempt < 100 && d->fd < 0; ++attempt) {
        const QString name = QDir(folder).filePath(QStringLiteral(".") + info.fileName() +
                                                   kPartialMarker + randomSuffix());
        const int fd =
            ::open(encoded(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            d->error = QStringLiteral("The folder %1 cannot be written to (%2).")
                           .arg(native(folder), systemText(errno));
            return;
        }
        // The lock tells other writers' clean-up that the file is in use; a
        // clean-up that came between the creation and the lock is noticed.
        struct stat mine {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &mine) != 0 ||
            ::stat(encoded(name).constData(), &named) != 0 || mine.st_ino != named.st_ino ||
            mine.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        d->fd = fd;
        d->temporary = name;
        activeTemporaries().insert(name);
    }
    if (d->fd < 0) {
        d->error =
            QStringLiteral("No temporary file could be made in the folder %1.").arg(native(folder));
        return;
    }
    // The new file keeps the permissions of the one it replaces.
    if (replacing) ::fchmod(d->fd, existing.st_mode & 07777);
}

PendingFile::~PendingFile()
{
    if (!d->temporary.isEmpty()) {
        if (!d->committed) ::unlink(encoded(d->temporary).constData());
        // What the engine may have left beside a database built here.
        for (const QString& companion : kCompanions)
            ::unlink(encoded(d->temporary + companion).constData());
        activeTemporaries().remove(d->temporary);
    }
    if (d->fd >= 0) ::close(d->fd);
}

const QString& PendingFile::error() const
{
    return d->error;
}

const QString& PendingFile::target() const
{
    return d->target;
}

const QString& PendingFile::temporaryPath() const
{
    return d->temporary;
}

QString PendingFile::write(const DeviceWriter& writer)
{
    if (!d->error.isEmpty()) return d->error;
    QFile file;
    if (!file.open(d->fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        d->error = d->failure(file.errorString());
        return d->error;
    }
    QString cause = writer(file);
    if (cause.isEmpty() && (!file.flush() || file.error() != QFileDevice::NoError))
        cause = file.errorString();
    file.close();
    if (!cause.isEmpty()) d->error = d->failure(cause);
    return d->error;
}

QString PendingFile::commit()
{
    if (!d->error.isEmpty()) return d->error;
    if (d->committed) return {};
    // A file made from a database still being checked is not let out before
    // the check passed.
    if (const QString held = passOutletGate(); !held.isEmpty()) {
        d->error = d->failure(held);
        return d->error;
    }
    if (::fsync(d->fd) != 0) {
        d->error = d->failure(systemText(errno));
        return d->error;
    }
    if (::rename(encoded(d->temporary).constData(), encoded(d->target).constData()) != 0) {
        d->error = d->failure(systemText(errno));
        return d->error;
    }
    d->committed = true;
    syncFolder(QFileInfo(d->target).absolutePath());
    // Closed at once: a descriptor left open on what may now be the database
    // would drop the engine's locks on it when it is closed later.
    ::close(d->fd);
    d->fd = -1;
    return {};
}

QString safeWrite(const QString& target, const QString& databasePath, const DeviceWriter& writer)
{
    PendingFile file(target, databasePath);
    const QString error = file.write(writer);
    return error.isEmpty() ? file.commit() : error;
}

QString safeWriteByName(const QString& target, const QString& databasePath,
                        const NameWriter& writer)
{
    PendingFile file(target, databasePath);
    if (!file.error().isEmpty()) return file.error();
    const QString cause = writer(file.temporaryPath());
    if (!cause.isEmpty())
        return QStringLiteral("%1 cannot be written: %2").arg(native(file.target()), cause);
    return file.commit();
}

int removeLeftovers(const QString& folder)
{
    static const QRegularExpression leftover(
        QStringLiteral("^\\..+\\.partial-[A-Za-z0-9]{6}(-wal|-shm|-journal)?$"));
    const QDir dir(folder);
    int removed = 0;
    QStringList companions;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (!match.hasMatch()) continue;
        if (match.capturedLength(1) > 0) {
            companions << name;
            continue;
        }
        const QString path = dir.filePath(name);
        if (activeTemporaries().contains(path)) continue;
        const int fd =
            ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        // A file whose lock can be taken belongs to no running write.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) && ::stat(encoded(path).constData(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev &&
            ::unlink(encoded(path).constData()) == 0)
            ++removed;
        ::close(fd);
    }
    // A companion goes with its database file; one whose file is still
    // there belongs to a write under way.
    for (const QString& name : std::as_const(companions)) {
        const QString path = dir.filePath(name);
        const QString owner = path.left(path.lastIndexOf(u'-'));
        if (activeTemporaries().contains(owner) || QFileInfo::exists(owner)) continue;
        if (QFile::remove(path)) ++removed;
    }
    return removed;
}

} // namespace tervox

#include "file_check.h"

#include "sql.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace tervox {

namespace {

// How long a file must have been left alone before a pass is remembered: far
// more than any file system's step between two times it records.
constexpr qint64 kSettledNs = 2'000'000'000;

// The engine's log header; a log no longer than it holds no frames.
constexpr qint64 kLogHeaderBytes = 32;
// The part of the file's header that names its format, sizes, change
// counter, schema cookie and version.
constexpr qint64 kFileHeaderBytes = 100;

qint64 nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 now()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// Device, inode, size, times and the first `headerBytes` bytes of a file.
std::optional<QString> describe(const QString& path, const struct stat& st, qint64 headerBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(quint64(st.st_dev))
        .arg(quint64(st.st_ino))
        .arg(qint64(st.st_size))
        .arg(nanoseconds(st.st_mtim))
        .arg(nanoseconds(st.st_ctim))
        .arg(QString::fromLatin1(file.read(headerBytes).toHex()));
}

QString kindName(Check check)
{
    return check == Check::Full ? QStringLiteral("integrity_check")
                                : QStringLiteral("quick_check");
}

QString recordFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("tervox/file-checks"));
}

// One record per file, named after its full path.
QString recordPath(const QString& canonicalPath)
{
    const QString folder = recordFolder();
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(QString::fromLatin1(
        QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

QByteArray recordText(const QString& canonicalPath, const FileState& state, Check check)
{
    return QStringLiteral("tervox file check 1\npath %1\ncheck %2\nfile %3\nlog %4\n")
        .arg(canonicalPath, kindName(check), state.file, state.log)
        .toUtf8();
}

bool recorded(const QString& path, const FileState& state, Check check)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString record = recordPath(canonical);
    if (canonical.isEmpty() || record.isEmpty()) return false;
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = file.read(64 * 1024);
    // A fuller check stands for a quicker one.
    return text == recordText(canonical, state, Check::Full) ||
           (check == Check::Quick && text == recordText(canonical, state, Check::Quick));
}

// Written whole or not at all; a cache that cannot be written only costs the
// next check. Not an output of the program: the outlet gate does not hold it
// (it waits for the very check that writes it).
void remember(const QString& path, const FileState& state, Check check)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString record = recordPath(canonical);
    if (canonical.isEmpty() || record.isEmpty() || !QDir().mkpath(recordFolder())) return;
    QSaveFile file(record);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(recordText(canonical, state, check));
    (void)file.commit();
}

} // namespace

std::optional<FileState> fileStateOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const std::optional<QString> file = describe(path, st, kFileHeaderBytes);
    if (!file) return std::nullopt;
    FileState state;
    state.file = *file;
    state.lastChange = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    const QString logPath = path + QStringLiteral("-wal");
    struct stat log {};
    if (::stat(QFile::encodeName(logPath).constData(), &log) == 0 &&
        log.st_size > kLogHeaderBytes) {
        const std::optional<QString> described = describe(logPath, log, kLogHeaderBytes);
        // A log that cannot be read cannot be vouched for.
        if (!described) return std::nullopt;
        state.log = *described;
        state.lastChange = std::max(
            {state.lastChange, nanoseconds(log.st_mtim), nanoseconds(log.st_ctim)});
    }
    return state;
}

bool checkedBefore(const QString& path, Check check)
{
    const std::optional<FileState> state = fileStateOf(path);
    return state && recorded(path, *state, check);
}

Result<> checkFile(const QString& path, Check check)
{
    const qint64 started = now();
    const std::optional<FileState> before = fileStateOf(path);
    if (before && recorded(path, *before, check)) return {};
    // A connection that may write, told to write nothing: closed as the
    // file's last one it tidies the write-ahead log away as every other
    // does, unless the file was found damaged. One that can only read would
    // leave the log behind, to be taken for one that no program closed.
    const bool readOnly = isReadOnlyDatabase(path);
    const Result<> sound = withDatabase(
        path, readOnly ? Access::ReadOnly : Access::ReadWrite, [check, readOnly](QSqlDatabase db) {
            if (!readOnly) {
                const Result<QSqlQuery> quiet = runSql(db, QStringLiteral("PRAGMA query_only = ON"));
                if (!quiet) return Result<>(quiet.failure());
            }
            const Result<> checked = checkIntegrity(db, check);
            if (!checked) keepLogAtClose(db);
            return checked;
        });
    if (!sound) return sound;
    // Remembered only for the file as it was before the check began, when it
    // was still so afterwards and had been left alone long enough that a
    // change since would show in its times.
    if (before && before->lastChange < started - kSettledNs && fileStateOf(path) == before)
        remember(path, *before, check);
    return {};
}

} // namespace tervox

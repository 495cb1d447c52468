#include "leftover_log.h"

#include "common/safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

namespace tervox {

namespace {

constexpr int kHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;
constexpr quint32 kMagicLittle = 0x377f0682;
constexpr quint32 kMagicBig = 0x377f0683;
constexpr int kLogsKept = 3;
// In the log's index (-shm), the byte every connection holds a shared lock on
// for as long as it has the file open.
constexpr off_t kOpenConnectionsByte = 128;

quint32 bigEndian(const char* p)
{
    return qFromBigEndian<quint32>(p);
}

// The engine's running checksum over `bytes` (a multiple of 8), in the
// byte order the log's magic number names.
void addChecksum(const char* bytes, int size, bool big, quint32& s0, quint32& s1)
{
    for (int i = 0; i + 8 <= size; i += 8) {
        const quint32 x0 = big ? qFromBigEndian<quint32>(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
        const quint32 x1 = big ? qFromBigEndian<quint32>(bytes + i + 4)
                               : qFromLittleEndian<quint32>(bytes + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Whether another program has the database open: it holds a shared lock on
// the log index's connection byte.
bool openElsewhere(const QString& databasePath)
{
    const int fd = ::open(QFile::encodeName(databasePath + QStringLiteral("-shm")).constData(),
                          O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kOpenConnectionsByte;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Keeps the newest logs kept before, by the time in their names.
void keepNewestLogs(const QString& folder)
{
    QDir dir(folder);
    QStringList kept =
        dir.entryList({QStringLiteral("wal-\?\?\?\?-\?\?-\?\?-\?\?\?\?\?\?*")}, QDir::Files, QDir::Name);
    while (kept.size() > kLogsKept)
        QFile::remove(dir.filePath(kept.takeFirst()));
}

} // namespace

LogReading readLog(const QByteArray& log)
{
    LogReading r;
    if (log.size() < kHeaderBytes) return r;
    const char* h = log.constData();
    const quint32 magic = bigEndian(h);
    const quint32 pageSize = bigEndian(h + 8);
    if ((magic != kMagicLittle && magic != kMagicBig) || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return r;
    const bool big = magic == kMagicBig;
    quint32 s0 = 0;
    quint32 s1 = 0;
    addChecksum(h, 24, big, s0, s1);
    if (s0 != bigEndian(h + 24) || s1 != bigEndian(h + 28)) return r; // the log is not used at all
    const quint32 salt1 = bigEndian(h + 16);
    const quint32 salt2 = bigEndian(h + 20);
    const qsizetype frameBytes = kFrameHeaderBytes + qsizetype(pageSize);
    r.frames = int((log.size() - kHeaderBytes) / frameBytes);
    bool failed = false;
    for (int i = 0; i < r.frames; ++i) {
        const char* f = h + kHeaderBytes + qsizetype(i) * frameBytes;
        const bool ours = bigEndian(f + 8) == salt1 && bigEndian(f + 12) == salt2;
        const bool commit = bigEndian(f + 4) != 0;
        if (!failed) {
            addChecksum(f, 8, big, s0, s1);
            addChecksum(f + kFrameHeaderBytes, int(pageSize), big, s0, s1);
            if (ours && s0 == bigEndian(f + 16) && s1 == bigEndian(f + 20)) {
                if (commit) r.used = i + 1;
                continue;
            }
            failed = true;
            continue; // the failed frame itself
        }
        if (!ours) continue; // left from an earlier round of the log
        ++r.beyondFailure;
        if (commit) ++r.commitsBeyond;
    }
    return r;
}

QString keepLeftoverLog(const QString& databasePath, const QDateTime& now)
{
    const QString logPath = databasePath + QStringLiteral("-wal");
    if (QFileInfo(logPath).size() <= kHeaderBytes || openElsewhere(databasePath)) return {};
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray log = file.readAll();
    file.close();
    const QString folder = snapshotFolder(databasePath);
    const QString kept =
        QDir(folder).filePath(QStringLiteral("wal-") +
                              now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    if (!QFileInfo::exists(kept) && QDir().mkpath(folder)) {
        PendingFile copy(kept, databasePath, true);
        if (copy.write([&log](QIODevice& out) {
                return out.write(log) == log.size() ? QString() : out.errorString();
            }).isEmpty())
            (void)copy.commit();
        keepNewestLogs(folder);
    }
    const LogReading reading = readLog(log);
    if (reading.commitsBeyond == 0) return {};
    return QStringLiteral("The database's write-ahead log held %1 commits after a damaged frame; "
                          "the database engine cannot use them, so the work they held is lost. "
                          "The log was kept as %2.")
        .arg(reading.commitsBeyond)
        .arg(QDir::toNativeSeparators(kept));
}

} // namespace tervox

#include "snapshots.h"

#include "backup_restore.h"
#include "common/safe_write.h"
#include "store/database.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tervox {

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QString snapshotPrefix(const QString& databasePath)
{
    return QFileInfo(databasePath).completeBaseName() + u'-';
}

// The snapshots_kept setting; the default when it is missing or no count.
Result<int> snapshotsKept(const QString& databasePath)
{
    int kept = kDefaultSnapshotsKept;
    const Result<> read =
        withDatabase(databasePath, Access::ReadOnly, [&kept](QSqlDatabase db) -> Result<> {
            const Result<QString> value =
                settingValue(db, kSettingSnapshotsKept, QString::number(kDefaultSnapshotsKept));
            if (!value) return value.failure();
            bool whole = false;
            const int n = value->trimmed().toInt(&whole);
            if (whole && n >= 0) kept = n;
            return {};
        });
    if (!read) return read.failure();
    return kept;
}

} // namespace

qint64 projectCountOf(const QString& file)
{
    qint64 projects = -1;
    (void)withDatabase(file, Access::ReadOnly, [&projects](QSqlDatabase db) -> Result<> {
        const Result<QVariant> n = scalar(db, QStringLiteral("SELECT count(*) FROM project"));
        if (n) projects = n->toLongLong();
        return {};
    });
    return projects;
}

QString snapshotPath(const QString& databasePath, const QDate& day)
{
    return QDir(snapshotFolder(databasePath))
        .filePath(snapshotPrefix(databasePath) + day.toString(kDayFormat) + QStringLiteral(".mdb"));
}

QList<Snapshot> listSnapshots(const QString& databasePath)
{
    // A server has no file here, and so no snapshots beside it.
    if (databasePath.isEmpty()) return {};
    const QRegularExpression name(
        QStringLiteral("^%1(\\d{4}-\\d{2}-\\d{2})\\.mdb$")
            .arg(QRegularExpression::escape(snapshotPrefix(databasePath))));
    QList<Snapshot> snapshots;
    const QDir folder(snapshotFolder(databasePath));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::Reversed)) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        if (!match.hasMatch()) continue;
        const QDate day = QDate::fromString(match.captured(1), kDayFormat);
        if (day.isValid()) snapshots.append({file.absoluteFilePath(), day, file.size()});
    }
    return snapshots;
}

Result<bool> takeDailySnapshot(const QString& databasePath, const QDate& today)
{
    if (!QFileInfo(databasePath).isFile() || isReadOnlyDatabase(databasePath)) return false;
    const Result<int> kept = snapshotsKept(databasePath);
    if (!kept) return kept.failure();
    if (*kept == 0) return false;

    bool taken = false;
    const QString target = snapshotPath(databasePath, today);
    if (!QFileInfo::exists(target)) {
        // A damaged database is not kept as if it were a good day's copy,
        // and a copy is kept only once it was found whole.
        const Result<> sound = checkDatabaseFile(databasePath, Check::Full);
        if (!sound) return sound.failure();
        if (!QDir().mkpath(snapshotFolder(databasePath)))
            return Failure{QStringLiteral("The folder %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(snapshotFolder(databasePath)))};
        PendingFile file(target, databasePath, true);
        QString error = file.error();
        if (error.isEmpty()) error = copyDatabaseInto(databasePath, file.temporaryPath()).error();
        if (error.isEmpty()) error = checkCopy(file.temporaryPath()).error();
        if (error.isEmpty()) error = file.commit();
        if (!error.isEmpty()) return Failure{error};
        taken = true;
    }
    // The newest by their own day up to today are kept, today's always; a
    // snapshot dated after today (a clock that was once wrong) is neither
    // counted nor removed.
    qsizetype past = 0;
    for (const Snapshot& s : listSnapshots(databasePath)) {
        if (s.day > today) continue;
        if (++past > *kept && s.day != today) QFile::remove(s.path);
    }
    return taken;
}

} // namespace tervox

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
        if (!QDir().mkpath(snapshotFolder(databasePath)))
            return Failure{QStringLiteral("The folder %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(snapshotFolder(databasePath)))};
        PendingFile file(target, databasePath, true);
        QString error = file.error();
        if (error.isEmpty()) error = copyDatabaseInto(databasePath, file.temporaryPath()).error();
        if (error.isEmpty()) error = file.commit();
        if (!error.isEmpty()) return Failure{error};
        taken = true;
    }
    const QList<Snapshot> snapshots = listSnapshots(databasePath);
    for (qsizetype i = *kept; i < snapshots.size(); ++i)
        QFile::remove(snapshots.at(i).path);
    return taken;
}

} // namespace tervox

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
int snapshotsKept(const QString& databasePath, QString* error)
{
    int kept = kDefaultSnapshotsKept;
    *error = withDatabase(databasePath, Access::ReadOnly, [&kept](QSqlDatabase db) {
        QString failure;
        bool whole = false;
        const int value = settingValue(db, kSettingSnapshotsKept,
                                       QString::number(kDefaultSnapshotsKept), &failure)
                              .trimmed()
                              .toInt(&whole);
        if (whole && value >= 0) kept = value;
        return failure;
    });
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

QString takeDailySnapshot(const QString& databasePath, const QDate& today, bool* taken)
{
    if (taken) *taken = false;
    if (!QFileInfo(databasePath).isFile() || isReadOnlyDatabase(databasePath)) return {};
    QString error;
    const int kept = snapshotsKept(databasePath, &error);
    if (!error.isEmpty() || kept == 0) return error;

    const QString target = snapshotPath(databasePath, today);
    if (!QFileInfo::exists(target)) {
        if (!QDir().mkpath(snapshotFolder(databasePath)))
            return QStringLiteral("The folder %1 cannot be created.")
                .arg(QDir::toNativeSeparators(snapshotFolder(databasePath)));
        PendingFile file(target, databasePath, true);
        error = file.error();
        if (error.isEmpty()) error = copyDatabaseInto(databasePath, file.temporaryPath());
        if (error.isEmpty()) error = file.commit();
        if (!error.isEmpty()) return error;
        if (taken) *taken = true;
    }
    const QList<Snapshot> snapshots = listSnapshots(databasePath);
    for (qsizetype i = kept; i < snapshots.size(); ++i)
        QFile::remove(snapshots.at(i).path);
    return {};
}

} // namespace tervox

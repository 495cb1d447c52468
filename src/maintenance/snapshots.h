#pragma once
// Daily snapshots: on the first start of each day the application keeps a
// consistent copy of the database in the folder "backups" beside it, and the
// newest few of them (setting snapshots_kept). The backup window lists them
// for restore. Nothing else may write into that folder.

#include "store/result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tervox {

struct Snapshot {
    QString path;
    QDate day;
    qint64 bytes = 0;
};

// How many snapshots are kept when the setting is missing or unreadable.
constexpr int kDefaultSnapshotsKept = 7;

// "backups/Tervox-2026-01-02.mdb" beside the database.
QString snapshotPath(const QString& databasePath, const QDate& day);

// The snapshots of the database, newest first.
QList<Snapshot> listSnapshots(const QString& databasePath);

// Takes today's snapshot unless there is one already (of a database found
// whole, and checked whole itself), then removes all but the newest
// `snapshots_kept` of those dated up to today; today's is always kept, and
// snapshots dated after today (a clock that was once wrong) are left alone.
// Nothing is taken when that setting is 0 or the database can only be read
// here. True when a snapshot was written.
Result<bool> takeDailySnapshot(const QString& databasePath, const QDate& today);

// How many projects a database file (a snapshot, a backup) holds, read
// without writing anything beside it; -1 when it cannot be read.
qint64 projectCountOf(const QString& file);

} // namespace tervox

#include "backup_restore.h"

#include "store/con_class.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tervox {

namespace {

// The engine writes a consistent copy of everything committed, whatever other
// connections are doing, into a file that must be new or empty.
const QString kSnapshotSql = QStringLiteral("VACUUM INTO ?");

// Switching the journal mode needs the file to itself.
const QString kPlainJournalSql = QStringLiteral("PRAGMA journal_mode=DELETE");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Copies the database `from` into the empty file `to`. The application's own
// database is opened for writing when it can be, so that the last connection
// to close folds the write-ahead log back in.
QString snapshot(const QString& from, Access access, const QString& to)
{
    return withDatabase(from, access, [&to](QSqlDatabase db) {
        QSqlQuery q(db);
        QString error;
        runBound(q, kSnapshotSql, {QFileInfo(to).absoluteFilePath()}, &error);
        return error;
    });
}

Access ownAccess(const QString& databasePath)
{
    return isReadOnlyDatabase(databasePath) ? Access::ReadOnly : Access::ReadWrite;
}

// With no other connection to the file, folds its write-ahead log into it and
// leaves it in the plain journal mode, so the file alone is the whole
// database. Fails at once when another connection holds it.
QString takeSoleHold(const QString& path)
{
    return withDatabase(path, Access::ReadWrite, [](QSqlDatabase db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 0")) || !q.exec(kPlainJournalSql) ||
            !q.next() ||
            q.value(0).toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("The database is open in another program; close it and "
                                  "restore again.");
        return QString();
    });
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Copies the bytes of `from` into `file`: the safety copy of a database the
// engine can no longer read whole.
QString copyBytes(const QString& from, PendingFile& file)
{
    return file.write([&from](QIODevice& out) {
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly)) return in.errorString();
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return in.errorString();
            if (out.write(chunk) != chunk.size()) return out.errorString();
        }
        return QString();
    });
}

// Keeps the database about to be replaced as its safety copy: the engine's
// consistent copy of a sound file, the bytes of a damaged one (with its
// write-ahead log, which may hold the last good pages).
QString keepSafetyCopy(const QString& databasePath, bool damaged)
{
    const QString safety = safetyCopyPath(databasePath);
    if (!damaged) {
        PendingFile copy(safety, databasePath, true);
        QString error = copy.error();
        if (error.isEmpty())
            error = snapshot(databasePath, Access::ReadWrite, copy.temporaryPath());
        return error.isEmpty() ? copy.commit() : error;
    }
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (QFileInfo(databasePath + suffix).size() == 0) {
            QFile::remove(safety + suffix);
            continue;
        }
        PendingFile copy(safety + suffix, databasePath, true);
        QString error = copy.error();
        if (error.isEmpty()) error = copyBytes(databasePath + suffix, copy);
        if (error.isEmpty()) error = copy.commit();
        if (!error.isEmpty()) return error;
    }
    return {};
}

QString quoted(QSqlDatabase db, const QString& name)
{
    return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

// The name in `names` equal to `name` without regard to case, or empty.
QString findName(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

qint64 rowCount(QSqlDatabase db, const QString& table, QString* error)
{
    QSqlQuery q(db);
    if (!prepareQuery(q, QStringLiteral("SELECT count(*) FROM ") + quoted(db, table), error) ||
        !run(q, error) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Copies the rows of every table of `fresh` from the same table of `source`,
// column by column; the rows a migration seeded are replaced by the source's.
// A salvage copies what there is: a missing table keeps what the schema
// seeded, a missing column stays empty.
QString copyRows(QSqlDatabase source, QSqlDatabase fresh, Salvage salvage,
                 QList<QPair<QString, qint64>>* copied)
{
    const bool strict = salvage == Salvage::Strict;
    const QStringList sourceTables = source.tables(QSql::Tables);
    QStringList tables = fresh.tables(QSql::Tables);
    tables.sort(Qt::CaseInsensitive);
    tables.removeIf([](const QString& t) {
        return t.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
    });
    QStringList missingTables;
    for (const QString& table : std::as_const(tables))
        if (findName(sourceTables, table).isEmpty()) missingTables << table;
    if (!strict) tables.removeIf([&](const QString& t) { return missingTables.contains(t); });
    if (!strict) missingTables.clear();
    if (missingTables.size() == 1)
        return QStringLiteral("the table %1 is missing.").arg(missingTables.first());
    if (!missingTables.isEmpty())
        return QStringLiteral("the tables %1 are missing.")
            .arg(missingTables.join(QStringLiteral(", ")));

    QString error;
    ScopedTransaction tx(fresh);
    if (!tx.begin(&error)) return error;
    for (const QString& table : std::as_const(tables)) {
        const QString from = findName(sourceTables, table);
        const QSqlRecord wanted = fresh.record(table);
        const QSqlRecord offered = source.record(from);
        QStringList columns;
        QStringList sourceColumns;
        QStringList missing;
        for (int i = 0; i < wanted.count(); ++i) {
            const QString column = wanted.fieldName(i);
            const int at = offered.indexOf(column);
            if (at < 0) {
                missing << column;
                continue;
            }
            columns << quoted(fresh, column);
            sourceColumns << quoted(source, offered.fieldName(at));
        }
        if (strict && !missing.isEmpty())
            return QStringLiteral("the table %1 lacks the column(s) %2.")
                .arg(table, missing.join(QStringLiteral(", ")));

        if (!run(fresh, QStringLiteral("DELETE FROM ") + quoted(fresh, table), &error))
            return error;
        QSqlQuery read(source);
        read.setForwardOnly(true);
        if (!prepareQuery(read,
                          QStringLiteral("SELECT %1 FROM %2")
                              .arg(sourceColumns.join(u','), quoted(source, from)),
                          &error) ||
            !run(read, &error))
            return error;
        QSqlQuery write(fresh);
        if (!prepareQuery(write,
                          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(fresh, table), columns.join(u','),
                                   QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                          &error))
            return error;
        qint64 rows = 0;
        while (read.next()) {
            for (int i = 0; i < columns.size(); ++i)
                write.bindValue(i, read.value(i));
            if (!run(write, &error)) return error;
            ++rows;
        }
        if (read.lastError().isValid()) return read.lastError().text();
        const qint64 offeredRows = rowCount(source, from, &error);
        const qint64 storedRows = rowCount(fresh, table, &error);
        if (!error.isEmpty()) return error;
        if (offeredRows != rows || storedRows != rows)
            return QStringLiteral("the table %1 holds %2 rows, but %3 were copied.")
                .arg(table)
                .arg(offeredRows)
                .arg(storedRows);
        if (copied) copied->append({table, rows});
    }
    tx.commit(&error);
    return error;
}

} // namespace

QString proposedBackupPath(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(kBackupFileName));
}

QString copyDatabaseInto(const QString& databasePath, const QString& emptyFile)
{
    return snapshot(databasePath, ownAccess(databasePath), emptyFile);
}

QString backupDatabase(const QString& databasePath, const QString& target)
{
    if (!QFileInfo(databasePath).isFile())
        return QStringLiteral("The database file %1 does not exist.")
            .arg(QDir::toNativeSeparators(databasePath));
    return safeWriteByName(target, databasePath, [&](const QString& temporary) {
        return copyDatabaseInto(databasePath, temporary);
    });
}

QString buildFreshDatabase(QSqlDatabase source, int version, const QString& target, Salvage salvage,
                           QList<QPair<QString, qint64>>* rowsCopied)
{
    QString reason = createDatabaseAtVersion(target, version);
    if (reason.isEmpty())
        reason = withDatabase(target, Access::ReadWrite, [&](QSqlDatabase fresh) {
            return copyRows(source, fresh, salvage, rowsCopied);
        });
    // Upgraded by the same steps as any older database, then checked whole;
    // left in the plain journal mode, so the file alone is the database.
    if (reason.isEmpty()) reason = createOrUpgradeDatabase(target);
    if (reason.isEmpty())
        reason = withDatabase(target, Access::ReadWrite, [](QSqlDatabase db) {
            QString error;
            if (!run(db, kPlainJournalSql, &error)) return error;
            return checkIntegrity(db, Check::Full);
        });
    return reason;
}

QString copyIntoFreshDatabase(const QString& source, const QString& target,
                              QList<QPair<QString, qint64>>* rowsCopied)
{
    if (!QFileInfo(source).isFile())
        return QStringLiteral("The file %1 does not exist.").arg(native(source));
    return withDatabase(source, Access::ReadOnly, [&](QSqlDatabase src) {
        int version = 0;
        QString why = inspectDatabase(src, &version);
        if (why.isEmpty() && version == 0)
            why = QStringLiteral("The file is not a Tervox database.");
        if (why.isEmpty()) why = checkIntegrity(src, Check::Full);
        if (why.isEmpty())
            why = buildFreshDatabase(src, version, target, Salvage::Strict, rowsCopied);
        return why;
    });
}

QString restoreDatabase(const QString& databasePath, const QString& source)
{
    if (sameFile(source, databasePath))
        return QStringLiteral("%1 is the database in use; choose a backup file to restore.")
            .arg(native(source));
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 cannot be created.").arg(native(folder));
    if (isReadOnlyDatabase(databasePath))
        return QStringLiteral("The database can only be read here (its file or folder is "
                              "read-only); it cannot be replaced.");

    // The fresh database is built beside the database, complete and checked,
    // before anything of the database is touched.
    PendingFile incoming(databasePath, databasePath, true);
    if (!incoming.error().isEmpty()) return incoming.error();
    QString error = copyIntoFreshDatabase(source, incoming.temporaryPath());
    if (!error.isEmpty())
        return QStringLiteral("%1 cannot be restored: %2").arg(native(source), error);

    // Every connection of ours is closed while the file is swapped; the
    // pause reopens them however this ends.
    ConnectionPause pause(databasePath);
    if (QFileInfo(databasePath).isFile()) {
        const bool damaged = !checkDatabaseFile(databasePath).isEmpty();
        if (!damaged) {
            error = takeSoleHold(databasePath);
            if (!error.isEmpty()) return error;
        }
        error = keepSafetyCopy(databasePath, damaged);
        if (!error.isEmpty())
            return QStringLiteral("The safety copy of the database could not be made: ") + error;
    }
    // A write-ahead log left beside the file belongs to the database being
    // replaced; the new one must never read it.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(databasePath + suffix);
    error = incoming.commit();
    if (!error.isEmpty()) return error;
    error = pause.resume();
    if (!error.isEmpty())
        return QStringLiteral("The database was restored, but it could not be opened again: ") +
               error;
    return {};
}

} // namespace tervox

#include "backup_restore.h"

#include "store/con_class.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
Result<> snapshot(const QString& from, Access access, const QString& to)
{
    return withDatabase(from, access, [&to](QSqlDatabase db) -> Result<> {
        const Result<QSqlQuery> q = runSql(db, kSnapshotSql, {QFileInfo(to).absoluteFilePath()});
        if (!q) return q.failure();
        return {};
    });
}

Access ownAccess(const QString& databasePath)
{
    return isReadOnlyDatabase(databasePath) ? Access::ReadOnly : Access::ReadWrite;
}

// With no other connection to the file, folds its write-ahead log into it and
// leaves it in the plain journal mode, so the file alone is the whole
// database. Fails at once when another connection holds it.
Result<> takeSoleHold(const QString& path)
{
    return withDatabase(path, Access::ReadWrite, [](QSqlDatabase db) -> Result<> {
        const Result<QSqlQuery> noWait = runSql(db, QStringLiteral("PRAGMA busy_timeout = 0"));
        const Result<QVariant> mode =
            noWait ? scalar(db, kPlainJournalSql) : Result<QVariant>(noWait.failure());
        if (!mode || mode->toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
            return Failure{QStringLiteral("The database is open in another program; close it "
                                          "and restore again.")};
        return {};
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
            error = snapshot(databasePath, Access::ReadWrite, copy.temporaryPath()).error();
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

// Leaves a database file in the plain journal mode, so the file alone is the
// whole database, and checks it whole.
Result<> settleFile(const QString& path)
{
    return withDatabase(path, Access::ReadWrite, [](QSqlDatabase db) -> Result<> {
        const Result<QSqlQuery> plain = runSql(db, kPlainJournalSql);
        if (!plain) return plain.failure();
        return checkIntegrity(db, Check::Full);
    });
}

// A server's database is copied only at this program's schema: an older one
// is upgraded by opening it with this program first, a newer one is not read.
Result<> atCurrentSchema(const QSqlDatabase& db)
{
    const Result<int> version = inspectSchema(db);
    if (!version) return version.failure();
    if (*version != currentSchemaVersion())
        return Failure{QStringLiteral("the database is at schema version %1, not %2; open it "
                                      "with this version of Tervox first (tervox-cli init).")
                           .arg(*version)
                           .arg(currentSchemaVersion())};
    return {};
}

// Copies the rows of `from` into the new file `emptyFile`, built with this
// program's schema: a server's consistent copy as a single user's file.
Result<QList<TableRows>> exportInto(Database& from, const QString& emptyFile)
{
    Result<> made = createOrUpgradeDatabase(emptyFile);
    if (!made) return made.failure();
    QList<TableRows> copied;
    made = from.withConnection([&](QSqlDatabase source) -> Result<> {
        const Result<> current = atCurrentSchema(source);
        if (!current) return current;
        return readConsistently(source, [&]() -> Result<> {
            return withDatabase(emptyFile, Access::ReadWrite, [&](QSqlDatabase fresh) -> Result<> {
                const Result<QList<TableRows>> rows = copyTables(source, fresh, Salvage::Strict);
                if (!rows) return rows.failure();
                copied = *rows;
                return {};
            });
        });
    });
    if (made) made = settleFile(emptyFile);
    if (!made) return made.failure();
    return copied;
}

// The tables a new Tervox database fills by itself; the others must be empty
// for a server to count as holding nothing yet.
const QStringList kSeededTables = {QStringLiteral("tmcqv_ucwts"),
                                   QStringLiteral("tmcqv_sched_master"),
                                   QStringLiteral("tmcqv_settings")};

Result<> holdsNothingYet(const QSqlDatabase& db, const QString& shown)
{
    const Result<QList<TableRows>> counts = countTables(db);
    if (!counts) return counts.failure();
    QStringList filled;
    for (const TableRows& t : *counts)
        if (t.rows > 0 && !kSeededTables.contains(t.table, Qt::CaseInsensitive)) filled << t.table;
    if (filled.isEmpty()) return {};
    return Failure{QStringLiteral("%1 holds data already (in %2); name an empty database, or "
                                  "restore a backup into it instead.")
                       .arg(shown, filled.join(QStringLiteral(", ")))};
}

// Copies the rows of the Tervox database file `file` (this program's schema,
// checked) into the server's database in one transaction.
Result<QList<TableRows>> importInto(Database& to, const QString& file, bool mustBeEmpty)
{
    QList<TableRows> copied;
    const Result<> done = to.withConnection([&](QSqlDatabase server) -> Result<> {
        const Result<> current = atCurrentSchema(server);
        if (!current) return current;
        return withDatabase(file, Access::ReadOnly, [&](QSqlDatabase source) -> Result<> {
            return transact(server, [&]() -> Result<> {
                if (mustBeEmpty) {
                    const Result<> empty = holdsNothingYet(server, to.shown());
                    if (!empty) return empty;
                }
                const Result<QList<TableRows>> rows = copyTables(source, server, Salvage::Strict);
                if (!rows) return rows.failure();
                copied = *rows;
                return {};
            });
        });
    });
    if (!done) return done.failure();
    return copied;
}

QString serverFileName(const Database& database)
{
    QString name = database.location().database;
    if (name.isEmpty()) name = database.location().user;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_')) c = u'_';
    return QStringLiteral("server-%1.mdb").arg(name.isEmpty() ? QStringLiteral("tervox") : name);
}

Result<> restoreFile(Database& database, const QString& source)
{
    const QString databasePath = database.filePath();
    if (sameFile(source, databasePath))
        return Failure{QStringLiteral("%1 is the database in use; choose a backup file to restore.")
                           .arg(native(source))};
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (!QDir().mkpath(folder))
        return Failure{QStringLiteral("The folder %1 cannot be created.").arg(native(folder))};
    if (isReadOnlyDatabase(databasePath))
        return Failure{QStringLiteral("The database can only be read here (its file or folder is "
                                      "read-only); it cannot be replaced.")};

    // A check of the live file still running (or failed) no longer holds
    // anything back: the file is to be replaced.
    database.endFileCheck();
    // The fresh database is built beside the database, complete and checked,
    // before anything of the database is touched.
    PendingFile incoming(databasePath, databasePath, true);
    if (!incoming.error().isEmpty()) return Failure{incoming.error()};
    const Result<QList<TableRows>> built = copyIntoFreshDatabase(source, incoming.temporaryPath());
    if (!built)
        return Failure{
            QStringLiteral("%1 cannot be restored: %2").arg(native(source), built.error())};

    // Every connection of ours is closed while the file is swapped; the
    // pause reopens them however this ends.
    ConnectionPause pause(database);
    if (QFileInfo(databasePath).isFile()) {
        const bool damaged = !checkDatabaseFile(databasePath).ok();
        if (!damaged) {
            const Result<> sole = takeSoleHold(databasePath);
            if (!sole) return sole;
        }
        const QString error = keepSafetyCopy(databasePath, damaged);
        if (!error.isEmpty())
            return Failure{QStringLiteral("The safety copy of the database could not be made: ") +
                           error};
    }
    // A write-ahead log left beside the file belongs to the database being
    // replaced; the new one must never read it.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(databasePath + suffix);
    const QString error = incoming.commit();
    if (!error.isEmpty()) return Failure{error};
    const Result<> reopened = pause.resume();
    if (!reopened)
        return Failure{QStringLiteral("The database was restored, but it could not be opened "
                                      "again: ") +
                       reopened.error()};
    return {};
}

Result<> restoreServer(Database& database, const QString& source, const QString& dataDir)
{
    QTemporaryDir work;
    if (!work.isValid()) return Failure{QStringLiteral("No temporary folder can be made.")};
    const QString checked = work.filePath(kDatabaseFileName);
    const Result<QList<TableRows>> built = copyIntoFreshDatabase(source, checked);
    if (!built)
        return Failure{
            QStringLiteral("%1 cannot be restored: %2").arg(native(source), built.error())};
    const QString safety = restoreSafetyCopyPath(database, dataDir);
    if (!QDir().mkpath(QFileInfo(safety).absolutePath()))
        return Failure{QStringLiteral("The folder %1 cannot be created.")
                           .arg(native(QFileInfo(safety).absolutePath()))};
    const Result<> kept = backupDatabase(database, safety);
    if (!kept)
        return Failure{QStringLiteral("The safety copy of the database could not be made: ") +
                       kept.error()};
    const Result<QList<TableRows>> copied = importInto(database, checked, false);
    if (!copied) return copied.failure();
    return {};
}

} // namespace

QString proposedBackupPath(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(kBackupFileName));
}

Result<> copyDatabaseInto(const QString& databasePath, const QString& emptyFile)
{
    return snapshot(databasePath, ownAccess(databasePath), emptyFile);
}

Result<> backupDatabase(Database& database, const QString& target)
{
    if (database.onServer())
        return Result<>::fromText(safeWriteByName(target, QString(), [&](const QString& temporary) {
            return exportInto(database, temporary).error();
        }));
    const QString databasePath = database.filePath();
    if (!QFileInfo(databasePath).isFile())
        return Failure{QStringLiteral("The database file %1 does not exist.")
                           .arg(QDir::toNativeSeparators(databasePath))};
    return Result<>::fromText(safeWriteByName(target, databasePath, [&](const QString& temporary) {
        return copyDatabaseInto(databasePath, temporary).error();
    }));
}

QString restoreSafetyCopyPath(const Database& database, const QString& dataDir)
{
    if (!database.onServer()) return safetyCopyPath(database.filePath());
    return QDir(dataDir).filePath(serverFileName(database) + kSafetyCopySuffix);
}

Result<QList<TableRows>> buildFreshDatabase(const QSqlDatabase& source, int version,
                                            const QString& target, Salvage salvage)
{
    Result<> made = createDatabaseAtVersion(target, version);
    if (!made) return made.failure();
    QList<TableRows> copied;
    made = withDatabase(target, Access::ReadWrite, [&](QSqlDatabase fresh) -> Result<> {
        const Result<QList<TableRows>> rows = copyTables(source, fresh, salvage);
        if (!rows) return rows.failure();
        copied = *rows;
        return {};
    });
    // Upgraded by the same steps as any older database, then checked whole;
    // left in the plain journal mode, so the file alone is the database.
    if (made) made = createOrUpgradeDatabase(target);
    if (made) made = settleFile(target);
    if (!made) return made.failure();
    return copied;
}

Result<QList<TableRows>> copyIntoFreshDatabase(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return Failure{QStringLiteral("The file %1 does not exist.").arg(native(source))};
    QList<TableRows> copied;
    const Result<> done = withDatabase(source, Access::ReadOnly, [&](QSqlDatabase src) -> Result<> {
        const Result<int> version = inspectSchema(src);
        if (!version) return version.failure();
        if (*version == 0) return Failure{QStringLiteral("The file is not a Tervox database.")};
        const Result<> sound = checkIntegrity(src, Check::Full);
        if (!sound) return sound;
        const Result<QList<TableRows>> rows =
            buildFreshDatabase(src, *version, target, Salvage::Strict);
        if (!rows) return rows.failure();
        copied = *rows;
        return {};
    });
    if (!done) return done.failure();
    return copied;
}

Result<> restoreDatabase(Database& database, const QString& source, const QString& dataDir)
{
    const Result<> restored = database.onServer() ? restoreServer(database, source, dataDir)
                                                  : restoreFile(database, source);
    if (restored) database.announceReplaced();
    return restored;
}

Result<QList<TableRows>> migrateDatabase(Database& from, Database& to)
{
    if (!from.onServer() && !to.onServer() && sameFile(from.filePath(), to.filePath()))
        return Failure{QStringLiteral("The source and the target are the same file.")};
    // The rows to copy, as a file of this program's schema: a file is checked
    // and upgraded as a restore does it, a server's database is exported.
    auto copyInto = [&from](const QString& file) {
        return from.onServer() ? exportInto(from, file)
                               : copyIntoFreshDatabase(from.filePath(), file);
    };
    QList<TableRows> copied;
    if (!to.onServer()) {
        if (QFileInfo::exists(to.filePath()))
            return Failure{QStringLiteral("%1 exists already; name a new file to copy the "
                                          "database into.")
                               .arg(native(to.filePath()))};
        const QString error =
            safeWriteByName(to.filePath(), QString(), [&](const QString& temporary) {
                const Result<QList<TableRows>> rows = copyInto(temporary);
                if (rows) copied = *rows;
                return rows.error();
            });
        if (!error.isEmpty()) return Failure{error};
        return copied;
    }
    QTemporaryDir work;
    if (!work.isValid()) return Failure{QStringLiteral("No temporary folder can be made.")};
    const QString checked = work.filePath(kDatabaseFileName);
    const Result<QList<TableRows>> source = copyInto(checked);
    if (!source)
        return Failure{QStringLiteral("%1 cannot be copied: %2").arg(from.shown(), source.error())};
    const Result<> prepared = to.prepare();
    if (!prepared) return prepared.failure();
    return importInto(to, checked, true);
}

} // namespace tervox

#include "backup_restore.h"

#include "store/con_class.h"
#include "store/database.h"
#include "store/file_check.h"

#include "restore_source.h"
#include "snapshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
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

// Keeps the database about to be replaced as its safety copy `safety`: the
// engine's consistent copy of a sound file, the bytes of a damaged one (with
// its write-ahead log, which may hold the last good pages).
QString keepSafetyCopy(const QString& databasePath, const QString& safety, bool damaged)
{
    if (!damaged) {
        PendingFile copy(safety, databasePath, true);
        QString error = copy.error();
        if (error.isEmpty())
            error = snapshot(databasePath, Access::ReadWrite, copy.temporaryPath()).error();
        return error.isEmpty() ? copy.commit() : error;
    }
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (QFileInfo(databasePath + suffix).size() == 0) continue;
        PendingFile copy(safety + suffix, databasePath, true);
        QString error = copy.error();
        if (error.isEmpty()) error = copyBytes(databasePath + suffix, copy);
        if (error.isEmpty()) error = copy.commit();
        if (!error.isEmpty()) return error;
    }
    return {};
}

// The safety copies a restore keeps: the newest few, by the time in their
// names; a damaged database's log goes with its copy.
constexpr int kSafetyCopiesKept = 5;

void keepNewestSafetyCopies(const QString& firstPath)
{
    const QFileInfo first(firstPath);
    const QString prefix = first.fileName().left(first.fileName().indexOf(kSafetyCopySuffix) +
                                                 kSafetyCopySuffix.size() + 1);
    const QRegularExpression name(QStringLiteral("^%1\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?$")
                                      .arg(QRegularExpression::escape(prefix)));
    QStringList copies = first.absoluteDir().entryList(QDir::Files);
    copies.removeIf([&name](const QString& n) { return !name.match(n).hasMatch(); });
    copies.sort();
    const QDir folder = first.absoluteDir();
    for (qsizetype i = 0; i + kSafetyCopiesKept < copies.size(); ++i) {
        QFile::remove(folder.filePath(copies.at(i)));
        QFile::remove(folder.filePath(copies.at(i) + QStringLiteral("-wal")));
    }
}

// A name for the safety copy of now that no earlier copy has.
QString newSafetyCopyPath(const QString& base, const QDateTime& now)
{
    const QString path = base + u'-' + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (!QFileInfo::exists(path)) return path;
    for (int n = 2;; ++n)
        if (!QFileInfo::exists(path + u'-' + QString::number(n)))
            return path + u'-' + QString::number(n);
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

// The database file is replaced by the fresh one of the plan; the one it
// replaces is kept first. Every connection of ours is closed meanwhile.
Result<QString> replaceFile(Database& database, RestorePlan& plan, const QDateTime& now)
{
    const QString databasePath = database.filePath();
    // A check of the live file still running (or failed) no longer holds
    // anything back: the file is to be replaced.
    database.endFileCheck();
    // The pause reopens the connections however this ends.
    ConnectionPause pause(database);
    QString safety;
    if (QFileInfo(databasePath).isFile()) {
        const bool damaged = !checkDatabaseFile(databasePath).ok();
        if (!damaged) {
            const Result<> sole = takeSoleHold(databasePath);
            if (!sole) return sole.failure();
        }
        safety = newSafetyCopyPath(databasePath + kSafetyCopySuffix, now);
        const QString error = keepSafetyCopy(databasePath, safety, damaged);
        if (!error.isEmpty())
            return Failure{QStringLiteral("The safety copy of the database could not be made: ") +
                           error};
        keepNewestSafetyCopies(safety);
    }
    // A write-ahead log left beside the file belongs to the database being
    // replaced; the new one must never read it.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(databasePath + suffix);
    const QString error = plan.incoming->commit();
    if (!error.isEmpty()) return Failure{error};
    database.fileReplaced();
    const Result<> reopened = pause.resume();
    if (!reopened)
        return Failure{QStringLiteral("The database was restored, but it could not be opened "
                                      "again: ") +
                       reopened.error()};
    return safety;
}

Result<QString> replaceServer(Database& database, RestorePlan& plan, const QString& dataDir,
                              const QDateTime& now)
{
    const QString safety =
        newSafetyCopyPath(QDir(dataDir).filePath(serverFileName(database) + kSafetyCopySuffix), now);
    if (!QDir().mkpath(QFileInfo(safety).absolutePath()))
        return Failure{QStringLiteral("The folder %1 cannot be created.")
                           .arg(native(QFileInfo(safety).absolutePath()))};
    const Result<> kept = backupDatabase(database, safety);
    if (!kept)
        return Failure{QStringLiteral("The safety copy of the database could not be made: ") +
                       kept.error()};
    keepNewestSafetyCopies(safety);
    const Result<QList<TableRows>> copied = importInto(database, plan.fresh, false);
    if (!copied) return copied.failure();
    return safety;
}

// Projects in the database about to be replaced; -1 when it cannot be read
// (damaged), 0 when there is none yet.
qint64 projectsInDatabase(Database& database)
{
    if (!database.onServer() && !QFileInfo::exists(database.filePath())) return 0;
    qint64 projects = -1;
    (void)database.withConnection([&projects](QSqlDatabase db) -> Result<> {
        const Result<QVariant> n = scalar(db, QStringLiteral("SELECT count(*) FROM project"));
        if (n) projects = n->toLongLong();
        return {};
    });
    return projects;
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

Result<> checkCopy(const QString& file)
{
    return withDatabase(file, Access::ReadOnly,
                        [](QSqlDatabase db) { return checkIntegrity(db, Check::Full); });
}

Result<> checkSourceDatabase(Database& database)
{
    if (database.onServer()) return {};
    // A check the program runs beside its work already is waited for first.
    const Result<> running = database.fileCheck();
    if (!running) return running;
    return checkDatabaseFile(database.filePath(), Check::Full);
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
    // A damaged database is never copied as if it were a backup, and a copy
    // is a backup only once it was found whole.
    const Result<> sound = checkSourceDatabase(database);
    if (!sound) return sound;
    return Result<>::fromText(safeWriteByName(target, databasePath, [&](const QString& temporary) {
        Result<> copied = copyDatabaseInto(databasePath, temporary);
        if (copied) copied = checkCopy(temporary);
        return copied.error();
    }));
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
    if (made) made = upgradeCheckedDatabase(target);
    if (made) made = settleFile(target);
    if (!made) return made.failure();
    return copied;
}

Result<FreshCopy> copyIntoFreshDatabase(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return Failure{QStringLiteral("The file %1 does not exist.").arg(native(source))};
    FreshCopy copied;
    Result<> done = withDatabase(source, Access::ReadOnly, [&](QSqlDatabase src) -> Result<> {
        const Result<int> version = inspectSchema(src);
        if (!version) return version.failure();
        if (*version == 0) return Failure{QStringLiteral("The file is not a Tervox database.")};
        const Result<> sound = checkFile(source, Check::Full);
        if (!sound) return sound;
        const Result<> sizes = checkSourceSizes(src);
        if (!sizes) return sizes;
        const Result<QList<TableRows>> rows =
            buildFreshDatabase(src, *version, target, Salvage::Strict);
        if (!rows) return rows.failure();
        copied.tables = *rows;
        return {};
    });
    if (done)
        done = withDatabase(target, Access::ReadWrite, [&](QSqlDatabase fresh) -> Result<> {
            const Result<QStringList> leftOut = checkSourceRows(fresh);
            if (!leftOut) return leftOut.failure();
            copied.leftOut = *leftOut;
            return {};
        });
    if (!done) return done.failure();
    return copied;
}

Result<RestorePlan> planRestore(Database& database, const QString& source)
{
    RestorePlan plan;
    plan.source = QFileInfo(source).absoluteFilePath();
    const QString databasePath = database.filePath();
    if (!database.onServer()) {
        if (sameFile(source, databasePath))
            return Failure{
                QStringLiteral("%1 is the database in use; choose a backup file to restore.")
                    .arg(native(source))};
        const QString folder = QFileInfo(databasePath).absolutePath();
        if (!QDir().mkpath(folder))
            return Failure{QStringLiteral("The folder %1 cannot be created.").arg(native(folder))};
        if (isReadOnlyDatabase(databasePath))
            return Failure{QStringLiteral("The database can only be read here (its file or "
                                          "folder is read-only); it cannot be replaced.")};
    }
    // Read from a private copy: nothing is written beside the source.
    Result<SourceCopy> copy = copySource(source);
    if (!copy) return copy.failure();
    plan.saved = copy->saved;
    if (database.onServer()) {
        plan.work = std::make_unique<QTemporaryDir>();
        if (!plan.work->isValid()) return Failure{QStringLiteral("No temporary folder can be made.")};
        plan.fresh = plan.work->filePath(kDatabaseFileName);
    } else {
        // Built beside the database, complete and checked, before anything
        // of the database is touched.
        plan.incoming = std::make_unique<PendingFile>(databasePath, databasePath, true);
        if (!plan.incoming->error().isEmpty()) return Failure{plan.incoming->error()};
        plan.fresh = plan.incoming->temporaryPath();
    }
    const Result<FreshCopy> built = copyIntoFreshDatabase(copy->path, plan.fresh);
    if (!built)
        return Failure{QStringLiteral("%1 cannot be restored: %2").arg(native(source), built.error()),
                       false, built.damaged()};
    plan.leftOut = built->leftOut;
    plan.backupProjects = std::max<qint64>(0, projectCountOf(plan.fresh));
    plan.databaseProjects = projectsInDatabase(database);
    return plan;
}

QString restoreQuestion(const Database& database, const RestorePlan& plan)
{
    const QLocale locale;
    return QStringLiteral("Replace all data in %1 (%2 projects) with %3 (%4 projects, saved %5)?")
        .arg(database.shown(),
             plan.databaseProjects < 0 ? QStringLiteral("?")
                                       : locale.toString(plan.databaseProjects),
             native(plan.source), locale.toString(plan.backupProjects),
             plan.saved.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

Result<QString> carryOutRestore(Database& database, RestorePlan& plan, const QString& dataDir,
                                const QDateTime& now)
{
    const Result<QString> restored = database.onServer()
                                         ? replaceServer(database, plan, dataDir, now)
                                         : replaceFile(database, plan, now);
    if (restored) database.announceReplaced();
    return restored;
}

Result<QString> restoreDatabase(Database& database, const QString& source, const QString& dataDir,
                                const QDateTime& now)
{
    Result<RestorePlan> plan = planRestore(database, source);
    if (!plan) return plan.failure();
    return carryOutRestore(database, *plan, dataDir, now);
}

Result<QList<TableRows>> migrateDatabase(Database& from, Database& to, const QString& databasePath)
{
    if (!from.onServer() && !to.onServer() && sameFile(from.filePath(), to.filePath()))
        return Failure{QStringLiteral("The source and the target are the same file.")};
    // Neither the program's database nor the source gives up one of its own
    // files as the target.
    if (!to.onServer()) {
        for (const QString& own : {databasePath, from.filePath()}) {
            const QString refused = refusedTarget(to.filePath(), own);
            if (!refused.isEmpty()) return Failure{refused};
        }
    }
    // The rows to copy, as a file of this program's schema: a file is checked
    // and upgraded as a restore does it, a server's database is exported.
    auto copyInto = [&from](const QString& file) -> Result<QList<TableRows>> {
        if (from.onServer()) return exportInto(from, file);
        const Result<FreshCopy> copied = copyIntoFreshDatabase(from.filePath(), file);
        if (!copied) return copied.failure();
        return copied->tables;
    };
    QList<TableRows> copied;
    if (!to.onServer()) {
        if (QFileInfo::exists(to.filePath()))
            return Failure{QStringLiteral("%1 exists already; name a new file to copy the "
                                          "database into.")
                               .arg(native(to.filePath()))};
        bool damaged = false;
        const QString error =
            safeWriteByName(to.filePath(), databasePath, [&](const QString& temporary) {
                const Result<QList<TableRows>> rows = copyInto(temporary);
                if (rows) copied = *rows;
                damaged = rows.damaged();
                return rows.error();
            });
        if (!error.isEmpty()) return Failure{error, false, damaged};
        return copied;
    }
    QTemporaryDir work;
    if (!work.isValid()) return Failure{QStringLiteral("No temporary folder can be made.")};
    const QString checked = work.filePath(kDatabaseFileName);
    const Result<QList<TableRows>> source = copyInto(checked);
    if (!source)
        return Failure{QStringLiteral("%1 cannot be copied: %2").arg(from.shown(), source.error()),
                       false, source.damaged()};
    const Result<> prepared = to.prepare();
    if (!prepared) return prepared.failure();
    return importInto(to, checked, true);
}

} // namespace tervox

/*
 * Salvages a damaged database by running the sqlite3 program over it and rebuilding a Tervox
 * database from what it reads. recoverDatabase takes the steps in order: dump the file as SQL with
 * .recover, or else .dump, into a temporary folder; patch the dump's closing rollback; load the
 * SQL into a scratch database; build the new schema from the scratch rows into a pending file;
 * count the damaged file's rows per table; and commit the pending file. runProgram,
 * keepWhatWasRead and rowsIn are the helpers for those steps. The temporary folder and its files
 * go when the function returns.
 */
#include "recover.h"

#include "backup_restore.h"
#include "common/safe_write.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace tervox {

namespace {

// The outcome of one program run. ok holds only for a normal exit with code 0, and errors holds
// the trimmed standard error text or the start-failure message.
struct ProgramRun {
    bool ok = false;
    QString errors;
};

// Runs the sqlite3 program with `args`, its output into `outputFile` and its
// input from `inputFile` when given.
ProgramRun runProgram(const QString& program, const QStringList& args, const QString& outputFile,
                      const QString& inputFile = QString())
{
    QProcess p;
    p.setStandardOutputFile(outputFile);
    if (!inputFile.isEmpty()) p.setStandardInputFile(inputFile);
    p.start(program, args);
    // The start-failure message contains "cannot be started", and recoverDatabase looks for those
    // words to stop early.
    if (!p.waitForStarted())
        return {false, QStringLiteral("the program %1 cannot be started (Debian package sqlite3)")
                           .arg(program)};
    // This waits with no time limit, so a program that never ends blocks the caller.
    p.waitForFinished(-1);
    const QString errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, errors};
}

// The program's dump of a damaged file ends by undoing everything it wrote;
// what it could read is what is wanted.
bool keepWhatWasRead(const QString& sqlFile)
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadWrite)) return false;
    const qint64 size = file.size();
    // Only the last 4096 bytes are searched, or the whole file when it is shorter, so the marker
    // is found only near the end.
    const qint64 tail = std::min<qint64>(size, 4096);
    file.seek(size - tail);
    QByteArray end = file.read(tail);
    const QByteArray undo = "ROLLBACK; -- due to errors";
    // The last occurrence is taken, the one that closes the dump.
    const qsizetype at = end.lastIndexOf(undo);
    // No marker means the dump ended without errors. There is nothing to change, and that counts
    // as success.
    if (at < 0) return true;
    // COMMIT; is padded with spaces to the marker's length, so the patch overwrites the same bytes
    // in place and the file keeps its size. For example, the 26-byte marker becomes COMMIT;
    // followed by 19 spaces.
    end.replace(at, undo.size(), QByteArray("COMMIT;").leftJustified(undo.size(), ' '));
    file.seek(size - tail);
    return file.write(end) == end.size();
}

// The rows of `table` in the damaged file: counted from the table, else
// through one of its indexes, whose pages may have survived.
qint64 rowsIn(const QSqlDatabase& db, const QString& table)
{
    const Result<QVariant> counted =
        scalar(db, QStringLiteral("SELECT count(*) FROM ") + quotedName(db, table));
    // A full count succeeds only when the table itself can be read to its end.
    if (counted) return counted->toLongLong();
    Result<QSqlQuery> indexes =
        runSql(db,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                              "upper(tbl_name) = upper(?)"),
               {table});
    if (!indexes) return -1;
    // Each index is tried in turn, and the first one that can be scanned to its end gives the
    // count.
    while (indexes->next()) {
        const Result<QVariant> n = scalar(
            db, QStringLiteral("SELECT sum(1) FROM %1 INDEXED BY %2")
                    .arg(quotedName(db, table), quotedName(db, indexes->value(0).toString())));
        if (n) return n->toLongLong();
    }
    // -1 means neither the table nor any of its indexes could be counted, as
    // RecoveredTable::before expects.
    return -1;
}

} // namespace

Result<Recovery> recoverDatabase(const QString& source, const QString& target,
                                 const QString& databasePath, const QString& program)
{
    Recovery result;
    if (!QFileInfo(source).isFile())
        return Failure{QStringLiteral("The file %1 does not exist.")
                           .arg(QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()))};
    // New rows are written to the pending file and reach the target only at commit. An error from
    // setting it up ends the run before anything is read.
    PendingFile out(target, databasePath);
    if (!out.error().isEmpty()) return Failure{out.error()};
    QTemporaryDir work;
    if (!work.isValid()) return Failure{QStringLiteral("No temporary folder can be made.")};

    // What the program can read, as SQL, then loaded into a scratch database.
    const QString sql = work.filePath(QStringLiteral("read.sql"));
    const QString file = QFileInfo(source).absoluteFilePath();
    result.method = QStringLiteral(".recover");
    ProgramRun read =
        runProgram(program, {QStringLiteral("-readonly"), file, QStringLiteral(".recover")}, sql);
    if (!read.ok) {
        // A program built without the page reader cannot run .recover.
        result.method = QStringLiteral(".dump");
        read =
            runProgram(program, {QStringLiteral("-readonly"), file, QStringLiteral(".dump")}, sql);
    }
    // Only a program that cannot start is fatal here. A failed .dump still goes on, because its
    // partial output may load.
    if (read.errors.contains(QStringLiteral("cannot be started"))) return Failure{read.errors};
    // This turns the dump's final ROLLBACK into COMMIT, so the rows loaded before an error stay in
    // the scratch database.
    keepWhatWasRead(sql);
    const QString scratch = work.filePath(QStringLiteral("read.db"));
    // The SQL is fed to the program on its standard input to make the scratch database. The
    // outcome of this run is not tested; the table check below decides.
    runProgram(program, {scratch}, work.filePath(QStringLiteral("load.out")), sql);

    // The file's own schema version, when its first page can still be read.
    int version = currentSchemaVersion();
    (void)withDatabase(file, Access::ReadOnly, [&version](QSqlDatabase db) -> Result<> {
        const Result<QVariant> v = scalar(db, QStringLiteral("PRAGMA user_version"));
        // The lower of the file's version and the current one is used, and a zero or unreadable
        // version leaves the current one. For example, a file at 3 with a current version of 5
        // builds schema 3.
        if (v && v->toInt() > 0) version = std::min(version, v->toInt());
        return {};
    });
    QList<TableRows> copied;
    const Result<> built =
        withDatabase(scratch, Access::ReadOnly, [&](QSqlDatabase db) -> Result<> {
            // A scratch database with no tables means nothing was read, and the message then
            // carries the program's errors.
            if (db.tables(QSql::Tables).isEmpty())
                return Failure{
                    QStringLiteral("Nothing could be read from %1 (%2).")
                        .arg(QDir::toNativeSeparators(file),
                             read.errors.isEmpty() ? QStringLiteral("no table") : read.errors)};
            const Result<QList<TableRows>> rows =
                buildFreshDatabase(db, version, out.temporaryPath(), Salvage::Lenient);
            if (!rows) return rows.failure();
            copied = *rows;
            return {};
        });
    if (!built) return built.failure();
    // Every table of the schema, with what the damaged file held and what came.
    QStringList tables;
    (void)withDatabase(out.temporaryPath(), Access::ReadOnly,
                       [&tables](QSqlDatabase db) -> Result<> {
                           const Result<QStringList> names = tableNames(db);
                           if (names) tables = *names;
                           tables.removeIf([](const QString& t) {
                               return t.compare(kSchemaVersionTable, Qt::CaseInsensitive) == 0;
                           });
                           tables.sort(Qt::CaseInsensitive);
                           return {};
                       });
    // Every table of the new schema gets a line, even one that nothing came into (recovered stays
    // 0). before starts at -1 and is filled in below.
    for (const QString& table : std::as_const(tables)) {
        qint64 rows = 0;
        for (const TableRows& c : std::as_const(copied))
            if (c.table == table) rows = c.rows;
        result.tables.append({table, -1, rows});
    }
    (void)withDatabase(file, Access::ReadOnly, [&result](QSqlDatabase db) -> Result<> {
        for (RecoveredTable& t : result.tables)
            t.before = rowsIn(db, t.table);
        return {};
    });
    // The pending file is committed last, after all counting, and any message from the commit
    // fails the whole run.
    const QString committed = out.commit();
    if (!committed.isEmpty()) return Failure{committed};
    return result;
}

} // namespace tervox

#include "recover.h"

#include "backup_restore.h"
#include "common/safe_write.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace tervox {

namespace {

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
    if (!p.waitForStarted())
        return {false, QStringLiteral("the program %1 cannot be started (Debian package sqlite3)")
                           .arg(program)};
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
    const qint64 tail = std::min<qint64>(size, 4096);
    file.seek(size - tail);
    QByteArray end = file.read(tail);
    const QByteArray undo = "ROLLBACK; -- due to errors";
    const qsizetype at = end.lastIndexOf(undo);
    if (at < 0) return true;
    end.replace(at, undo.size(), QByteArray("COMMIT;").leftJustified(undo.size(), ' '));
    file.seek(size - tail);
    return file.write(end) == end.size();
}

QString quoted(QSqlDatabase db, const QString& name)
{
    return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

// The rows of `table` in the damaged file: counted from the table, else
// through one of its indexes, whose pages may have survived.
qint64 rowsIn(QSqlDatabase db, const QString& table)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT count(*) FROM ") + quoted(db, table)) && q.next())
        return q.value(0).toLongLong();
    QSqlQuery indexes(db);
    QString error;
    if (!runBound(indexes,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "upper(tbl_name) = upper(?)"),
                  {table}, &error))
        return -1;
    while (indexes.next()) {
        QSqlQuery count(db);
        if (count.exec(QStringLiteral("SELECT sum(1) FROM %1 INDEXED BY %2")
                           .arg(quoted(db, table), quoted(db, indexes.value(0).toString()))) &&
            count.next())
            return count.value(0).toLongLong();
    }
    return -1;
}

} // namespace

Recovery recoverDatabase(const QString& source, const QString& target, const QString& databasePath,
                         const QString& program)
{
    Recovery result;
    if (!QFileInfo(source).isFile()) {
        result.error = QStringLiteral("The file %1 does not exist.")
                           .arg(QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()));
        return result;
    }
    PendingFile out(target, databasePath);
    if (!out.error().isEmpty()) {
        result.error = out.error();
        return result;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        result.error = QStringLiteral("No temporary folder can be made.");
        return result;
    }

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
    if (read.errors.contains(QStringLiteral("cannot be started"))) {
        result.error = read.errors;
        return result;
    }
    keepWhatWasRead(sql);
    const QString scratch = work.filePath(QStringLiteral("read.db"));
    runProgram(program, {scratch}, work.filePath(QStringLiteral("load.out")), sql);

    // The file's own schema version, when its first page can still be read.
    int version = currentSchemaVersion();
    withDatabase(file, Access::ReadOnly, [&version](QSqlDatabase db) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next() && q.value(0).toInt() > 0)
            version = std::min(version, q.value(0).toInt());
        return QString();
    });
    QList<QPair<QString, qint64>> copied;
    QString error = withDatabase(scratch, Access::ReadOnly, [&](QSqlDatabase db) {
        if (db.tables(QSql::Tables).isEmpty())
            return QStringLiteral("Nothing could be read from %1 (%2).")
                .arg(QDir::toNativeSeparators(file),
                     read.errors.isEmpty() ? QStringLiteral("no table") : read.errors);
        return buildFreshDatabase(db, version, out.temporaryPath(), Salvage::Lenient, &copied);
    });
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }
    // Every table of the schema, with what the damaged file held and what came.
    QStringList tables;
    withDatabase(out.temporaryPath(), Access::ReadOnly, [&tables](QSqlDatabase db) {
        tables = db.tables(QSql::Tables);
        tables.sort(Qt::CaseInsensitive);
        return QString();
    });
    for (const QString& table : std::as_const(tables)) {
        if (table.startsWith(QStringLiteral("sqlite_"))) continue;
        qint64 rows = 0;
        for (const auto& [name, count] : std::as_const(copied))
            if (name == table) rows = count;
        result.tables.append({table, -1, rows});
    }
    withDatabase(file, Access::ReadOnly, [&result](QSqlDatabase db) {
        for (RecoveredTable& t : result.tables)
            t.before = rowsIn(db, t.table);
        return QString();
    });
    if (error.isEmpty()) error = out.commit();
    result.error = error;
    return result;
}

} // namespace tervox

/*
 * Helpers for files in tests: whole-file reads and writes, folder listings, the restore safety
 * copies beside a database file, and SQL run through the sqlite3 command line program found on
 * PATH.
 */
#include "test_files.h"

#include "process_run.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace tervox::test {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    // A marker instead of an error, so a comparison with expected contents simply fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList safetyCopiesOf(const QString& databasePath)
{
    const QFileInfo db(databasePath);
    QStringList copies;
    // Names come sorted by name; files ending in -wal also match the pattern and are left out.
    for (const QString& name : db.absoluteDir().entryList(
             {db.fileName() + QStringLiteral(".before-restore-*")}, QDir::Files, QDir::Name))
        if (!name.endsWith(QStringLiteral("-wal"))) copies << db.absoluteDir().filePath(name);
    return copies;
}

QString sqliteTool()
{
    return requiredProgram(QStringLiteral("sqlite3"), QStringLiteral("sqlite3"));
}

QString sqlite(const QString& file, const QString& sql)
{
    // -bail makes sqlite3 stop at the first failing statement and exit nonzero.
    const ProcessRun r = runProcess(sqliteTool(), {QStringLiteral("-bail"), file, sql});
    if (r.status != 0) qFatal("sqlite3 %s: %s", qPrintable(sql), qPrintable(r.err));
    return r.out.trimmed();
}

} // namespace tervox::test

#include "backup_restore.h"

#include "store/con_class.h"
#include "store/database.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

namespace tervox {

namespace {

// The engine writes a consistent copy of everything committed, whatever other
// connections are doing, into a file that must be new or empty.
const QString kSnapshotSql = QStringLiteral("VACUUM INTO ?");

// Switching the journal mode needs the file to itself.
const QString kPlainJournalSql = QStringLiteral("PRAGMA journal_mode=DELETE");

QAtomicInteger<quint64> connectionCounter;

QString engineText(const QSqlError& e)
{
    const QString text = e.databaseText().trimmed();
    return text.isEmpty() ? e.text().trimmed() : text;
}

// Hands a connection of its own to `work`, then closes it. A file of the
// user's is opened read-only; the application's own database read-write, so
// that the last connection to close can fold the write-ahead log back in.
enum class Access { ReadOnly, OwnDatabase };
QString withConnection(const QString& path, Access access, int busyMs,
                       const std::function<QString(QSqlDatabase)>& work)
{
    const QString name =
        QStringLiteral("tervox-maintenance-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    const bool readOnly = access == Access::ReadOnly;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1%2")
                .arg(busyMs)
                .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        error = db.open() ? work(db) : engineText(db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// Copies the database `from` into the empty file `to`.
QString snapshot(const QString& from, Access access, const QString& to)
{
    return withConnection(from, access, 10000, [&to](QSqlDatabase db) {
        QSqlQuery q(db);
        q.prepare(kSnapshotSql);
        q.addBindValue(QFileInfo(to).absoluteFilePath());
        QString error;
        run(q, &error);
        return error;
    });
}

// With no other connection to the file, folds its write-ahead log into it and
// leaves it in the plain journal mode, so the file alone is the whole
// database. Fails at once when another connection holds it.
QString takeSoleHold(const QString& path)
{
    return withConnection(path, Access::OwnDatabase, 0, [](QSqlDatabase db) {
        QSqlQuery q(db);
        q.prepare(kPlainJournalSql);
        if (!q.exec() || !q.next() ||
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

// An empty file beside `target`, removed again unless kept.
std::unique_ptr<QTemporaryFile> tempFileBeside(const QString& target, QString* error)
{
    const QFileInfo info(target);
    auto temp = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(
        QStringLiteral(".") + info.fileName() + QStringLiteral(".partial-XXXXXX")));
    if (!temp->open()) {
        *error = QStringLiteral("The folder %1 cannot be written to (%2).")
                     .arg(QDir::toNativeSeparators(info.absolutePath()), temp->errorString());
        return nullptr;
    }
    temp->close();
    return temp;
}

// Puts the complete file `temp` in place of `target` in one step, with the
// permissions of `like` when given (a temporary file is private to its
// owner).
QString replaceWith(QTemporaryFile& temp, const QString& target, const QString& like)
{
    temp.setPermissions(like.isEmpty() ? QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther
                                       : QFileInfo(like).permissions());
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failure);
    if (failure)
        return QStringLiteral("%1 could not be replaced (%2).")
            .arg(QDir::toNativeSeparators(target), QString::fromStdString(failure.message()));
    temp.setAutoRemove(false);
    return {};
}

} // namespace

QString proposedBackupPath(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(kBackupFileName));
}

QString safetyCopyPath(const QString& databasePath)
{
    return databasePath + kSafetyCopySuffix;
}

QString backupDatabase(const QString& databasePath, const QString& target)
{
    if (!QFileInfo(databasePath).isFile())
        return QStringLiteral("The database file %1 does not exist.")
            .arg(QDir::toNativeSeparators(databasePath));
    const QFileInfo to(target);
    if (to.isDir())
        return QStringLiteral("%1 is a folder; name the backup file in it.")
            .arg(QDir::toNativeSeparators(to.absoluteFilePath()));
    if (!to.absoluteDir().exists())
        return QStringLiteral("The folder %1 does not exist.")
            .arg(QDir::toNativeSeparators(to.absolutePath()));
    if (sameFile(databasePath, target))
        return QStringLiteral("A backup cannot be written over the database itself.");

    QString error;
    std::unique_ptr<QTemporaryFile> temp = tempFileBeside(to.absoluteFilePath(), &error);
    if (!temp) return error;
    error = snapshot(databasePath, Access::OwnDatabase, temp->fileName());
    if (!error.isEmpty()) return error;
    return replaceWith(*temp, to.absoluteFilePath(), databasePath);
}

QString restoreDatabase(const QString& databasePath, const QString& source)
{
    if (sameFile(source, databasePath))
        return QStringLiteral("%1 is the database in use; choose a backup file to restore.")
            .arg(QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()));
    const QString reason = checkDatabaseFile(source);
    if (!reason.isEmpty())
        return QStringLiteral("%1 cannot be restored: %2")
            .arg(QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()), reason);
    if (!QDir().mkpath(QFileInfo(databasePath).absolutePath()))
        return QStringLiteral("The folder %1 cannot be created.")
            .arg(QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath()));

    // The source's committed content, complete, beside the database.
    QString error;
    std::unique_ptr<QTemporaryFile> incoming = tempFileBeside(databasePath, &error);
    if (!incoming) return error;
    error = snapshot(source, Access::ReadOnly, incoming->fileName());
    if (error.isEmpty()) error = checkDatabaseFile(incoming->fileName());
    if (!error.isEmpty()) return QStringLiteral("The copy of the file failed: ") + error;

    // Every connection of ours is closed while the file is swapped; the
    // pause reopens them however this ends.
    const bool replacing = QFileInfo(databasePath).isFile();
    ConnectionPause pause(databasePath);
    if (replacing) {
        error = takeSoleHold(databasePath);
        if (!error.isEmpty()) return error;
        error = backupDatabase(databasePath, safetyCopyPath(databasePath));
        if (!error.isEmpty())
            return QStringLiteral("The safety copy of the database could not be made: ") + error;
    }
    error = replaceWith(*incoming, databasePath, replacing ? databasePath : QString());
    if (!error.isEmpty()) return error;
    error = pause.resume();
    if (!error.isEmpty())
        return QStringLiteral("The database was restored, but it could not be opened again: ") +
               error;
    return {};
}

} // namespace tervox

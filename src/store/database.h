#pragma once
// The database a program works on, as one service: each program creates one
// for the location it was given (an SQLite file or a team's PostgreSQL
// database). It knows the engine and the location, creates or upgrades the
// schema, hands out named connections (each window's ConClass is its handle
// onto it), pauses and resumes them around a restore, and passes on the news
// of stored changes and of the database being replaced. It never shows a
// message: it returns the reason, and the window tells the user.

#include "connection.h"
#include "database_events.h"
#include "location.h"
#include "news.h"
#include "result.h"
#include "schema.h"
#include "sql.h"
#include "transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace tervox {

class ConClass;
class FileNewsWatcher;

class Database final : public NewsReceiver {
public:
    explicit Database(DatabaseLocation location);
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const DatabaseLocation& location() const { return location_; }
    bool onServer() const { return location_.onServer(); }
    // The database file; empty for a server, which has no file on this
    // machine to copy or to keep outputs away from.
    QString filePath() const { return location_.filePath; }
    // The file or the URL without password, for messages and the status bar.
    QString shown() const { return location_.shown(); }

    // Creates the file (and its folder) when missing, or brings an older
    // schema up to date, then checks it. A file or server database that is
    // not Tervox's or is newer is never changed; a file that can only be read
    // here is checked without being changed.
    Result<> prepare() const;
    // The same, but the check of the whole file runs on a thread of its own
    // while the caller works: until it has passed, the program's outlet gate
    // holds back every commit, file and printed text (common/outlet_gate.h),
    // and fileCheck() tells how it ended.
    Result<> prepareCheckingBeside();
    // Waits for the check prepareCheckingBeside() started; passes when none
    // was started.
    Result<> fileCheck() const;
    // Waits for that check to end and lifts what it holds back: the file is
    // about to be replaced by one built and checked whole (a restore).
    void endFileCheck();
    // The database file cannot be written here (never so for a server).
    bool isReadOnly() const;

    // Opens the connection `name`, at the current schema.
    Result<QSqlDatabase> open(const QString& name);
    // A connection of its own for `work`, closed afterwards.
    Result<> withConnection(const std::function<Result<>(QSqlDatabase)>& work);

    // News of stored changes and of the database being replaced.
    DatabaseEvents& events() { return *events_; }
    // Starts hearing other users' and programs' changes (call once, from a
    // program with an event loop): a server's notifications, or for a file
    // what other programs on it leave in its news table (file_news.h). The
    // windows of this program hear each other without.
    Result<> listen();
    // After a restore: every window refreshes, here and, on a server, at
    // every other user's.
    void announceReplaced();

    // Kept by each ConClass while it lives, so that a restore can close and
    // reopen every connection of the program.
    void attach(ConClass* handle) { handles_.append(handle); }
    void detach(ConClass* handle) { handles_.removeOne(handle); }
    const QList<ConClass*>& handles() const { return handles_; }

    void receive(const DataNews& news) override;

private:
    class FileCheck;

    DatabaseLocation location_;
    std::unique_ptr<FileCheck> fileCheck_;
    std::unique_ptr<DatabaseEvents> events_;
    QList<ConClass*> handles_;
    QString listener_;
    std::unique_ptr<FileNewsWatcher> fileNews_;
};

// Closes every open connection of the database's handles, so a file can be
// replaced underneath, and reopens them afterwards: each window keeps its
// ConClass and finds it open again. All of it runs on the user-interface
// thread.
class ConnectionPause {
public:
    explicit ConnectionPause(Database& database);
    // Reopens whatever is still paused.
    ~ConnectionPause();
    ConnectionPause(const ConnectionPause&) = delete;
    ConnectionPause& operator=(const ConnectionPause&) = delete;

    // Reopens the paused connections now; the reasons of those that failed.
    Result<> resume();
    int pausedCount() const { return int(paused_.size()); }

private:
    Database& database_;
    QList<ConClass*> paused_;
};

// ---- database files (SQLite): backups, snapshots, restores ----

// Creates the database file and its folder when missing and brings its
// schema up to `version` (at most the current one), then looks for damage.
// A file that is not a Tervox database or is of a newer schema is never
// modified; a read-only one is checked without being changed.
Result<> createDatabaseAtVersion(const QString& path, int version);
Result<> createOrUpgradeDatabase(const QString& path);

// Checks a file without changing it: an undamaged Tervox database whose
// schema this program can read or upgrade, or the reason it is not.
Result<> checkDatabaseFile(const QString& path, Check check = Check::Quick);

} // namespace tervox

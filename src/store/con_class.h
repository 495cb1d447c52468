#pragma once
// One window's connection to the database file. Each window owns one, opened
// when it loads and closed when it closes; several connections of the process
// read and write the file at once (WAL journal, busy timeout), and a committed
// write is seen by every other connection's next query.

#include "common/prompter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tervox {

class ConClass {
public:
    explicit ConClass(QString databasePath);
    ~ConClass();
    ConClass(const ConClass&) = delete;
    ConClass& operator=(const ConClass&) = delete;

    // Opens the connection, closing an open one first. On failure the
    // engine's text is shown in a plain message titled "Tervox" (when a
    // prompter is given) and returned; the connection is left closed.
    QString conopen(Prompter* prompter);
    void conclose();

    // The connection every query of the owning window runs on.
    QSqlDatabase cn() const;
    bool isOpen() const;
    const QString& databasePath() const { return path_; }

private:
    QString path_;
    QString name_;
};

// Closes every open ConClass connection of the process to one database file
// and reopens them afterwards, so the file can be replaced underneath (a
// restore) without any window taking part: each window keeps its ConClass
// and finds it open again. Every ConClass is known to a process-wide list for
// this; all of it runs on the user-interface thread.
class ConnectionPause {
public:
    explicit ConnectionPause(const QString& databasePath);
    // Reopens whatever is still paused.
    ~ConnectionPause();
    ConnectionPause(const ConnectionPause&) = delete;
    ConnectionPause& operator=(const ConnectionPause&) = delete;

    // Reopens the paused connections now: empty text, else the engine's text
    // of each that failed. A ConClass destroyed meanwhile is skipped.
    QString resume();

private:
    QList<ConClass*> paused_;
};

} // namespace tervox

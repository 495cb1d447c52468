#pragma once
// One window's connection, its handle onto the program's Database. Each
// window owns one, opened when it loads and closed when it closes; several
// connections read and write at once, and a committed write is seen by every
// other connection's next query.

#include "common/prompter.h"
#include "result.h"

#include <QSqlDatabase>
#include <QString>

namespace tervox {

class Database;

class ConClass {
public:
    explicit ConClass(Database* database);
    ~ConClass();
    ConClass(const ConClass&) = delete;
    ConClass& operator=(const ConClass&) = delete;

    // Opens the connection, closing an open one first. On failure the
    // reason is shown in a plain message titled "Tervox" (when a prompter is
    // given) and returned; the connection is left closed.
    Result<> conopen(Prompter* prompter);
    void conclose();

    // The connection every query of the owning window runs on.
    QSqlDatabase cn() const;
    bool isOpen() const;
    Database* database() const { return database_; }
    // Whether news came from this connection's own writes.
    bool isOriginOf(const QString& origin) const;

    // The database is going away before this handle.
    void forgetDatabase() { database_ = nullptr; }

private:
    Database* database_;
    QString name_;
};

} // namespace tervox

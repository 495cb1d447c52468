#pragma once
// Write transactions. Every write of several rows or tables happens whole or
// not at all, and writers take turns: on SQLite the transaction takes the
// file's write lock at once (BEGIN IMMEDIATE, waiting up to the busy timeout
// for another writer); on a server it takes the database's one writer lock,
// so that two users' writes never interleave. A transaction that still loses
// a race (serialisation failure, deadlock) is run again from the start a few
// times before the failure is reported; nothing is ever left half-done.

#include "result.h"

#include <QSqlDatabase>
#include <functional>

namespace tervox {

// Rolls back unless commit() succeeded. begin() inside a transaction already
// open on the same connection joins it: the outer one commits.
class ScopedTransaction {
public:
    explicit ScopedTransaction(QSqlDatabase db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    // Fails with "The database is busy: ... try again." when the lock cannot
    // be had, before anything is written.
    Result<> begin();
    Result<> commit();
    void rollback();

private:
    QSqlDatabase db_;
    bool active_ = false;
    bool joined_ = false;
};

// Whether a transaction of ours is open on the connection.
bool inTransaction(const QSqlDatabase& db);

// How often a transaction that lost a race is run in all.
inline constexpr int kRaceAttempts = 5;

// Runs `body` in one write transaction and commits it; a body that fails
// rolls everything back. A lost race runs the whole of it again (so `body`
// must start from what is stored, not from what an earlier run read). Inside
// an open transaction `body` joins it.
Result<> transact(const QSqlDatabase& db, const std::function<Result<>()>& body);

// Runs `body`, which only reads, on one consistent view of the database as
// it was when the view began: what other writers commit meanwhile is not
// seen (a backup of a database in use).
Result<> readConsistently(const QSqlDatabase& db, const std::function<Result<>()>& body);

template <typename T>
Result<T> transact(const QSqlDatabase& db, const std::function<Result<T>()>& body)
{
    std::optional<T> value;
    Result<> r = transact(db, [&]() -> Result<> {
        Result<T> step = body();
        if (!step) return step.failure();
        value = std::move(step).value();
        return {};
    });
    if (!r) return r.failure();
    return std::move(*value);
}

} // namespace tervox

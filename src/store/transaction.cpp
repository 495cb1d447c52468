#include "transaction.h"

#include "connection.h"
#include "connection_state.h"
#include "news.h"
#include "sql.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QThread>
#include <QVariant>

namespace tervox {

namespace {

// The one writer lock of a server's Tervox database (a transaction-scoped
// advisory lock: released by the commit or rollback).
constexpr qint64 kWriterLock = 0x5465727678; // "Tervx"
const QString kTakeWriterLock = QStringLiteral("SELECT pg_advisory_xact_lock(?)");

constexpr int kBusyAttempts = 3;

void markOpen(const QSqlDatabase& db, bool open)
{
    if (ConnectionState* state = connectionState(db)) state->transactionOpen = open;
}

bool isBusy(const Failure& f)
{
    return f.text.startsWith(QStringLiteral("The database is busy"));
}

} // namespace

bool inTransaction(const QSqlDatabase& db)
{
    const ConnectionState* state = connectionState(db);
    return state && state->transactionOpen;
}

ScopedTransaction::ScopedTransaction(QSqlDatabase db) : db_(std::move(db)) {}

ScopedTransaction::~ScopedTransaction()
{
    rollback();
}

Result<> ScopedTransaction::begin()
{
    if (inTransaction(db_)) {
        joined_ = true;
        return {};
    }
    Failure last;
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        if (onServer(db_)) {
            if (!db_.transaction()) return failureOf(db_.lastError());
            const Result<QSqlQuery> lock = runSql(db_, kTakeWriterLock, {kWriterLock});
            if (lock) {
                active_ = true;
                markOpen(db_, true);
                return {};
            }
            db_.rollback();
            last = lock.failure();
        } else {
            // IMMEDIATE takes the write lock before the first read, so a
            // writer waits its turn (the busy timeout) instead of failing
            // when another connection wrote between its read and its write.
            const Result<QSqlQuery> started = runSql(db_, QStringLiteral("BEGIN IMMEDIATE"));
            if (started) {
                active_ = true;
                markOpen(db_, true);
                return {};
            }
            last = started.failure();
        }
        if (!isBusy(last)) break;
    }
    return last;
}

Result<> ScopedTransaction::commit()
{
    if (joined_) return {};
    if (!active_) return Failure{QStringLiteral("No transaction is open.")};
    // Held back, with the reason, while the file is still being checked and
    // when it was found damaged (the engine's commit hook holds back the
    // statements that commit by themselves).
    if (const QString held = commitHeldBack(db_); !held.isEmpty()) {
        rollback();
        return Failure{held};
    }
    Failure last;
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        // A commit refused as busy leaves the transaction open to try again.
        if (db_.commit()) {
            active_ = false;
            markOpen(db_, false);
            deliverNews(db_);
            return {};
        }
        last = failureOf(db_.lastError());
        if (!isBusy(last)) break;
    }
    rollback();
    return last;
}

void ScopedTransaction::rollback()
{
    if (!active_) return;
    db_.rollback();
    active_ = false;
    markOpen(db_, false);
    dropNews(db_);
}

Result<> transact(const QSqlDatabase& db, const std::function<Result<>()>& body)
{
    if (inTransaction(db)) return body();
    for (int attempt = 1;; ++attempt) {
        Result<> r;
        {
            ScopedTransaction tx(db);
            r = tx.begin();
            if (r) r = body();
            if (r) r = tx.commit();
        }
        if (r || !r.lostRace() || attempt == kRaceAttempts) return r;
        // The other writer goes first; a little randomness keeps two losers
        // from meeting again.
        QThread::msleep(20 * attempt + QRandomGenerator::global()->bounded(30));
    }
}

Result<> readConsistently(const QSqlDatabase& db, const std::function<Result<>()>& body)
{
    const Result<> begun = runCommand(
        db, onServer(db) ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                         : QStringLiteral("BEGIN"));
    if (!begun) return begun.failure();
    const Result<> r = body();
    const Result<> ended =
        runCommand(db, r ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    if (!r) return r;
    if (!ended) return ended.failure();
    return {};
}

} // namespace tervox

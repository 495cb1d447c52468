// Two users' transactions on the server that really collide: a serialisation
// failure (the other user changed a row after this transaction's view began)
// and a deadlock (each holds a row the other wants). The store's transaction
// runs again from the start a bounded number of times, then reports the lost
// race; a failed run leaves nothing of itself behind, and a run that wins at
// last stores its rows exactly once.

#include "store/database.h"
#include "store/project_directory.h"
#include "support/test_server.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace tervox;
using namespace tervox::test;

namespace {

enum class Collision { Serialisation, Deadlock };

QAtomicInteger<int> rivalCounter;

// Another user's program, in a thread of its own: it holds row 2 of
// rival.race, then waits for row 1, which the store's transaction holds.
// It waits longer than the store's connection before looking for a
// deadlock, so that the store's transaction is the one the server stops.
class CrossingLocks {
public:
    explicit CrossingLocks(const QString& database) : thread_([this, database] { run(database); })
    {
    }
    ~CrossingLocks() { (void)finish(); }
    CrossingLocks(const CrossingLocks&) = delete;
    CrossingLocks& operator=(const CrossingLocks&) = delete;

    // The rival's server process once it holds row 2; 0 when it failed.
    qint64 holdingPid() { return ready_.get_future().get(); }
    // Waits for the rival to end; why it failed, empty when it did not.
    QString finish()
    {
        if (thread_.joinable()) thread_.join();
        return error_;
    }

private:
    void run(const QString& database)
    {
        const QString name = QStringLiteral("rival-%1").arg(rivalCounter.fetchAndAddRelaxed(1));
        {
            QSqlDatabase db = connectTo(name, database);
            QSqlQuery q(db);
            const auto step = [&](const QString& sql) {
                if (!error_.isEmpty()) return false;
                if (q.exec(sql)) return true;
                error_ = sql + QStringLiteral(": ") + q.lastError().text();
                return false;
            };
            if (!db.isOpen()) error_ = db.lastError().text();
            const bool holding =
                step(QStringLiteral("SET deadlock_timeout = '60s'")) &&
                step(QStringLiteral("BEGIN")) &&
                step(QStringLiteral("UPDATE rival.race SET n = n + 1 WHERE id = 2")) &&
                step(QStringLiteral("SELECT pg_backend_pid()")) && q.next();
            ready_.set_value(holding ? q.value(0).toLongLong() : 0);
            if (holding) {
                step(QStringLiteral("UPDATE rival.race SET n = n + 1 WHERE id = 1"));
                step(QStringLiteral("COMMIT"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString error_;
    std::promise<qint64> ready_;
    std::thread thread_;
};

// Makes this run of the transaction lose: the rival changes row 1 after the
// run's view began, or holds what the run waits for while waiting for it.
Result<> collide(Collision kind, const QSqlDatabase& db, const QString& database,
                 std::vector<std::unique_ptr<CrossingLocks>>& rivals)
{
    if (kind == Collision::Serialisation) {
        const QString error =
            runOn(database, {QStringLiteral("UPDATE rival.race SET n = n + 1 WHERE id = 1")});
        if (!error.isEmpty()) return Failure{error};
        return {};
    }
    const Result<QSqlQuery> held =
        runSql(db, QStringLiteral("UPDATE rival.race SET n = n + 1 WHERE id = 1"));
    if (!held) return held.failure();
    rivals.push_back(std::make_unique<CrossingLocks>(database));
    const qint64 pid = rivals.back()->holdingPid();
    if (pid == 0) return Failure{QStringLiteral("the rival could not take its row")};
    // The deadlock is there once the rival waits for row 1.
    for (int i = 0; i < 500; ++i) {
        const Result<QVariant> blockers = scalar(
            db, QStringLiteral("SELECT cardinality(pg_blocking_pids(CAST(? AS INTEGER)))"), {pid});
        if (!blockers) return blockers.failure();
        if (blockers->toInt() > 0) return {};
        QThread::msleep(10);
    }
    return Failure{QStringLiteral("the rival never waited for row 1")};
}

} // namespace

Q_DECLARE_METATYPE(Collision)

class TestLostRaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        const QString unavailable = serverUnavailable();
        QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
    }

    void aLostRaceIsRunAgainThenReported_data()
    {
        QTest::addColumn<Collision>("kind");
        QTest::addColumn<int>("losses");
        // clang-format off
        QTest::newRow("a serialisation failure every time is reported after the last attempt") << Collision::Serialisation << kRaceAttempts;
        QTest::newRow("a deadlock every time is reported after the last attempt") << Collision::Deadlock << kRaceAttempts;
        QTest::newRow("a serialisation failure that then wins stores once") << Collision::Serialisation << 2;
        QTest::newRow("a deadlock that then wins stores once") << Collision::Deadlock << 2;
        // clang-format on
    }
    void aLostRaceIsRunAgainThenReported()
    {
        QFETCH(Collision, kind);
        QFETCH(int, losses);
        ServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        const Result<DatabaseLocation> location = parseLocation(server.url());
        QVERIFY2(location.ok(), qPrintable(location.error()));
        Database database(*location);
        const Result<> prepared = database.prepare();
        QVERIFY2(prepared.ok(), qPrintable(prepared.error()));
        const QString setup =
            runOn(server.name(), {QStringLiteral("CREATE SCHEMA rival"),
                                  QStringLiteral("CREATE TABLE rival.race (id INTEGER PRIMARY "
                                                 "KEY, n INTEGER NOT NULL)"),
                                  QStringLiteral("INSERT INTO rival.race VALUES (1, 0), (2, 0)")});
        QVERIFY2(setup.isEmpty(), qPrintable(setup));

        int runs = 0;
        std::vector<std::unique_ptr<CrossingLocks>> rivals;
        const Result<> stored = database.withConnection([&](QSqlDatabase db) -> Result<> {
            // A view that begins with the transaction (a server may be set so
            // for all); the deadlock is looked for soon.
            const Result<> view = runCommand(
                db, kind == Collision::Serialisation
                        ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION "
                                         "LEVEL REPEATABLE READ")
                        : QStringLiteral("SET deadlock_timeout = '50ms'"));
            if (!view) return view;
            return transact(db, [&]() -> Result<> {
                ++runs;
                projects::Project p;
                p.id = QStringLiteral("RACE");
                p.name = QStringLiteral("Raced");
                p.type = QStringLiteral("Development");
                p.technique = QStringLiteral("Use Case Points");
                const Result<> added = projects::add(db, p);
                if (!added) return added;
                if (runs <= losses) {
                    const Result<> collided = collide(kind, db, server.name(), rivals);
                    if (!collided) return Failure{QStringLiteral("setup: ") + collided.error()};
                }
                const Result<QSqlQuery> changed = runSql(
                    db, QStringLiteral("UPDATE rival.race SET n = n + 1 WHERE id IN (1, 2)"));
                if (!changed) return changed.failure();
                return {};
            });
        });
        for (const auto& rival : rivals) {
            const QString failed = rival->finish();
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }

        const bool wins = losses < kRaceAttempts;
        QVERIFY2(runs == (wins ? losses + 1 : kRaceAttempts),
                 qPrintable(QStringLiteral("%1 runs: %2").arg(runs).arg(stored.error())));
        QVERIFY2(stored.ok() == wins, qPrintable(stored.error()));
        if (!wins) {
            QVERIFY(stored.lostRace());
            QVERIFY2(stored.error().startsWith("Another user changed the same data at the same "
                                               "moment; nothing was stored."),
                     qPrintable(stored.error()));
        }
        // Every run that lost left nothing; the one that won, its rows once.
        QCOMPARE(valueOn(server.name(), "SELECT count(*) FROM project WHERE "
                                        "fmc_qv_project_id = 'RACE'"),
                 QString::number(wins ? 1 : 0));
        QCOMPARE(valueOn(server.name(), "SELECT n FROM rival.race WHERE id = 1"),
                 QString::number(losses + (wins ? 1 : 0)));
    }
};

QTEST_GUILESS_MAIN(TestLostRaces)
#include "test_lost_races.moc"

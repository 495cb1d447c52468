// Salvaging a damaged database into a new one with the sqlite3 program, and
// saying what was lost.

#include "maintenance/backup_restore.h"
#include "maintenance/recover.h"
#include "store/database.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QStandardPaths>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// A database file with two projects, 3000 holidays and a trigger of its own.
QString databaseWithHolidays(TestEnv& env, const QString& dir)
{
    // Two projects are added before the backup so the copy holds exactly 2 project rows, the
    // number the recovery test expects both before and after.
    env.addProject("A", "Alpha");
    env.addProject("B", "Beta");
    const QString file = QDir(dir).filePath("damaged.mdb");
    // The backup gives a separate file to damage, so the environment's own database stays
    // untouched; a failed backup ends the whole run because nothing would be left to salvage.
    if (!backupDatabase(env.database(), file).error().isEmpty()) qFatal("backup failed");
    // The 3000 holidays fill many leaf pages, so damaging one page loses only part of them. The
    // trigger deletes every project on any use case insert; the test later checks that the
    // recovered file holds no trigger.
    sqlite(file, "WITH RECURSIVE d(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM d WHERE i < 3000) "
                 "INSERT INTO tmcqv_holidays (fmc_qv_holiday) "
                 "SELECT date('2000-01-01', '+' || i || ' days') FROM d; "
                 "CREATE TRIGGER evil AFTER INSERT ON tmcqv_usecase_list BEGIN "
                 "DELETE FROM project; END");
    return file;
}

// Garbage over one leaf page of the holidays' table.
void damageHolidays(const QString& file)
{
    const qint64 pageSize = sqlite(file, "PRAGMA page_size").toLongLong();
    // The fourth leaf page of the holidays' table (OFFSET 3) is taken, so it is never page 1,
    // which holds the file header; any result below 2 stops the run.
    const qint64 page = sqlite(file, "SELECT pageno FROM dbstat WHERE name = 'tmcqv_holidays' "
                                     "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3")
                            .toLongLong();
    QFile f(file);
    if (page < 2 || !f.open(QIODevice::ReadWrite)) qFatal("no page to damage");
    // Sixteen bytes of 0x7f overwrite the page's b-tree header, so its type byte is no valid page
    // type and the rows on that page can no longer be read.
    f.seek((page - 1) * pageSize);
    f.write(QByteArray(16, '\x7f'));
}

// Returns the first entry named `name`, or a default-constructed one when the recovery lists no
// such table, so a missing table fails the comparisons rather than crashing.
RecoveredTable tableOf(const Recovery& r, const QString& name)
{
    for (const RecoveredTable& t : r.tables)
        if (t.table == name) return t;
    return {};
}

} // namespace

class TestRecover : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatCanBeReadIsSalvagedAndTheLossCounted_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a page of the holidays is damaged") << true;
        QTest::newRow("a sound file loses nothing") << false;
    }
    void whatCanBeReadIsSalvagedAndTheLossCounted()
    {
        QFETCH(bool, damaged);
        TestEnv env;
        QTemporaryDir dir;
        const QString file = databaseWithHolidays(env, dir.path());
        if (damaged) {
            damageHolidays(file);
            // The check must see the damage first; otherwise this row would only test a sound file
            // a second time.
            QVERIFY(checkDatabaseFile(file).error().contains("damaged"));
        }
        // The source bytes are kept so the test can later prove that recovery only read the file
        // and never wrote it.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString target = dir.filePath("recovered.mdb");

        const Result<Recovery> recovered =
            recoverDatabase(file, target, env.databasePath(), sqliteTool());
        QCOMPARE(recovered.error(), QString());
        const Recovery& r = *recovered;
        QVERIFY(r.method == ".recover" || r.method == ".dump");
        const RecoveredTable projects = tableOf(r, "project");
        QCOMPARE(projects.before, 2);
        QCOMPARE(projects.recovered, 2);
        const RecoveredTable holidays = tableOf(r, "tmcqv_holidays");
        QCOMPARE(holidays.before, 3000);
        // Losing one of the holidays' leaf pages brings back some but not all rows; the bounds of
        // 2000 and 3000 leave room for how many rows a page holds.
        if (damaged)
            QVERIFY2(holidays.recovered > 2000 && holidays.recovered < 3000,
                     qPrintable(QString::number(holidays.recovered)));
        else
            QCOMPARE(holidays.recovered, 3000);
        QCOMPARE(tableOf(r, "tmcqv_sched_master").recovered, 54);

        // A sound Tervox database with nothing of the file but rows.
        QCOMPARE(checkDatabaseFile(target, Check::Full).error(), QString());
        QCOMPARE(sqlite(target, "SELECT count(*) FROM tmcqv_holidays").toLongLong(),
                 holidays.recovered);
        QCOMPARE(sqlite(target, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"),
                 QStringLiteral("0"));
        QCOMPARE(sqlite(target, "PRAGMA user_version").toInt(), currentSchemaVersion());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // Only the source and the target may remain in the folder: recovery must leave no journal,
        // log or other side file next to them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"damaged.mdb", "recovered.mdb"}));
    }

    void nothingIsWrittenWhenNothingCanBeRecovered_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("cause");
        // clang-format off
        QTest::newRow("a file that is no database") << "text" << "Nothing could be read";
        QTest::newRow("a file that is not there") << "missing" << "does not exist";
        QTest::newRow("the database as the new file") << "target is the database" << "database itself";
        // clang-format on
    }
    void nothingIsWrittenWhenNothingCanBeRecovered()
    {
        QFETCH(QString, situation);
        QFETCH(QString, cause);
        TestEnv env;
        QTemporaryDir dir;
        // Every row starts from a text file that is no database; the two later situations point
        // `file` elsewhere, so only the "text" row reads it.
        QString file = dir.filePath("notes.mdb");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Project list\nAlpha\n");
        f.close();
        QString target = dir.filePath("recovered.mdb");
        if (situation == "missing") file = dir.filePath("nowhere.mdb");
        // Naming the live database as both source and target must be refused, with a cause that
        // mentions the database itself.
        if (situation == "target is the database") {
            file = env.databasePath();
            target = env.databasePath();
        }
        const Result<Recovery> r = recoverDatabase(file, target, env.databasePath(), sqliteTool());
        QVERIFY2(r.error().contains(cause), qPrintable(r.error()));
        // After a refusal the target must not exist and the data folder must hold no file with
        // "partial" in its name, so a failed recovery leaves nothing half written.
        QVERIFY(!QFileInfo::exists(dir.filePath("recovered.mdb")));
        QCOMPARE(QDir(env.dataDir()).entryList({"*partial*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRecover)
#include "test_recover.moc"

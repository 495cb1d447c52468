// A database file written by the first version of the schema is upgraded in
// place to the current one: its rows stay, the later tables and columns come.

#include "store/database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;

namespace {

// Writes a file as the first version left it: its tables, its version
// number and a few rows an estimator had entered.
QString versionOneFile(const QTemporaryDir& dir)
{
    // The file lives inside the temporary directory, so it is removed together with the directory
    // when the case ends.
    const QString path = dir.filePath(QStringLiteral("Tervox.mdb"));
    // The first schema step is read from the program's built-in Qt resources, and qFatal stops the
    // whole run if it is not there.
    QFile schema(QStringLiteral(":/schema/001_initial.sql"));
    if (!schema.open(QIODevice::ReadOnly)) qFatal("the first schema step is not built in");
    QString statement;
    QStringList statements;
    // Comment lines are dropped, and lines build up into a statement until one ends with ';'. The
    // statement is then trimmed, its ';' is chopped off and it is stored.
    for (const QString& line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("--"))) continue;
        statement += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            statements << statement.trimmed().chopped(1);
            statement.clear();
        }
    }
    // clang-format off
    statements << "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_et_est_tech, fmc_qv_productivity) VALUES ('P1', 'Billing', 'Use Case Points', 2)"
               << "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, fmc_qv_actors_complex) VALUES ('P1', 'BILLING', 'Create invoice', 'Average', 1, 1, 0)"
               << "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES ('2026-12-25')"
               << "PRAGMA user_version = 1";
    // clang-format on
    {
        // A connection named for this file alone, opened in a nested block so its handle is gone
        // before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "version1");
        db.setDatabaseName(path);
        if (!db.open()) qFatal("cannot write %s", qPrintable(path));
        QSqlQuery q(db);
        // The first statement that fails stops the run, printing that statement and the engine's
        // text.
        for (const QString& s : statements)
            if (!q.exec(s)) qFatal("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase("version1");
    return path;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aVersionOneFileIsUpgradedKeepingItsRows_data();
    void aVersionOneFileIsUpgradedKeepingItsRows();
};

// Each row runs one query on the upgraded file and compares the first value it returns, as text.
void TestUpgrade::aVersionOneFileIsUpgradedKeepingItsRows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariant>("expected");

    // clang-format off
    QTest::newRow("the schema is at the current version")      << "PRAGMA user_version"                                              << QVariant(currentSchemaVersion());
    // Productivity was stored as 2 and must read back as "2.0", so the upgraded column must return
    // it as a real number.
    QTest::newRow("the project stays")                         << "SELECT fmc_qv_project_name || '/' || fmc_qv_productivity FROM project" << QVariant("Billing/2.0");
    QTest::newRow("the use case stays")                        << "SELECT fmc_qv_Usecase_Desc FROM tmcqv_usecase_list WHERE fmc_qv_project_id = 'P1'" << QVariant("Create invoice");
    // coalesce gives 'none' when the holiday's description is null, as it is for a row stored
    // before the upgrade.
    QTest::newRow("the holiday stays, without a name")         << "SELECT fmc_qv_holiday || '/' || coalesce(fmc_qv_holiday_desc, 'none') FROM tmcqv_holidays" << QVariant("2026-12-25/none");
    QTest::newRow("the detailed schedule's activities come")   << "SELECT count(*) FROM tmcqv_sched_master"                           << QVariant(54);
    QTest::newRow("the settings come with their defaults")     << "SELECT group_concat(fmc_qv_key || '=' || fmc_qv_value) FROM tmcqv_settings" << QVariant("hours_per_day=8,snapshots_kept=7");
    QTest::newRow("the actual efforts table comes, empty")     << "SELECT count(*) FROM tmcqv_actuals"                                << QVariant(0);
    // clang-format on
}

// Each row builds a fresh version-one file, so every query sees the result of a single upgrade.
void TestUpgrade::aVersionOneFileIsUpgradedKeepingItsRows()
{
    QFETCH(QString, query);
    QFETCH(QVariant, expected);
    QTemporaryDir dir;
    const QString path = versionOneFile(dir);
    // Comparing the error to an empty string puts the upgrade's own message in the test output
    // when it fails.
    QCOMPARE(createOrUpgradeDatabase(path).error(), QString());
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(query) && q.next(), qPrintable(q.lastError().text()));
        value = q.value(0);
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    // Both sides are compared as strings, so an integer count like 54 matches however the driver
    // types it.
    QCOMPARE(value.toString(), expected.toString());
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "test_upgrade.moc"

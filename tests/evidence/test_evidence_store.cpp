// The evidence tables on a real database: actual effort stored, replaced and
// cleared; history imported from good CSV files and bad ones refused whole;
// the completed projects and history that calibration reads.

#include "evidence/evidence_store.h"
#include "evidence/history_import.h"
#include "evidence/project_evidence.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::evidence;
using tervox::test::TestEnv;

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    // Every call writes the same history.csv, so a second call overwrites the first file. Tests
    // import each file before writing the next.
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write");
    return path;
}

// The history as "name type aucp days completed" lines.
QString historyOf(QSqlDatabase db)
{
    const Result<QList<HistoryRow>> rows = readHistory(db);
    // A failed read returns its error text, so the comparison shows the error instead of an empty
    // history.
    if (!rows) return rows.error();
    QStringList lines;
    for (const HistoryRow& r : *rows)
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r.name, r.type.isEmpty() ? QStringLiteral("-") : r.type)
                     .arg(r.aucp)
                     .arg(r.days)
                     .arg(r.completed.toString(Qt::ISODate));
    return lines.join(u'\n');
}

// A completed project: its summary row's AUCP and its actual person days.
void addCompleted(TestEnv& env, const QString& id, const QString& type, double aucp, double days)
{
    env.addProject(id, QStringLiteral("Project ") + id, QStringLiteral("Use Case Points"), type);
    env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP, Product) VALUES (?, ?, ?)",
             {id, aucp, 1.0});
    // The actual carries a completion date, so the project counts as completed. Its AUCP comes
    // from the Report_UseCase row inserted above.
    test::must(storeActual(env.db(), id, {days, QDate(2025, 6, 30), QString()}));
}

} // namespace

class TestEvidenceStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actualIsReplacedAndCleared()
    {
        TestEnv env;
        QVERIFY(storeActual(env.db(), "P1", {12.5, QDate(2025, 3, 1), "first"}));
        // The second store replaces the first, including its note and date. A null QDate is read
        // back as null.
        QVERIFY(storeActual(env.db(), "P1", {14.25, QDate(), "second"}));
        const Result<std::optional<Actual>> read = readActual(env.db(), "P1");
        QVERIFY(read);
        const std::optional<Actual>& stored = *read;
        const Result<bool> cleared = clearActual(env.db(), "P1");
        // Clearing again still succeeds, but its value is false because there is no row left to
        // remove.
        const Result<bool> clearedAgain = clearActual(env.db(), "P1");
        QVERIFY(cleared);
        QVERIFY(clearedAgain);
        const bool removed = *cleared, removedAgain = *clearedAgain;
        QCOMPARE(QVariantList({env.scalar("SELECT COUNT(*) FROM tmcqv_actuals"), stored->days,
                               stored->completed.isNull(), stored->note, removed, removedAgain}),
                 QVariantList({0, 14.25, true, "second", true, false}));
    }

    void actualProblems_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDate>("completed");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("a positive effort without a date is fine") << 0.5 << QDate() << "";
        QTest::newRow("zero effort") << 0.0 << QDate() << "The actual effort must be above 0 person days.";
        QTest::newRow("negative effort") << -3.0 << QDate() << "The actual effort must be above 0 person days.";
        QTest::newRow("an effort beyond a million person days") << 2e6 << QDate() << "The actual effort must be at most 1000000 person days.";
        QTest::newRow("a date before 1900") << 3.0 << QDate(1899, 12, 31) << "The completion date must lie between 1900-01-01 and 2999-12-31.";
        // clang-format on
    }
    void actualProblems()
    {
        QFETCH(double, days);
        QFETCH(QDate, completed);
        QFETCH(QString, expected);
        QCOMPARE(actualProblem({days, completed, QString()}), expected);
    }

    void importGood_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected"); // the stored history
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("commas with AUCP and days, columns in any order and case") << QByteArray("Actual_Days,NAME,aucp,Type,completed\r\n20,Alpha,10,Web,2024-05-01\r\n50,Beta,20,,\r\n") << "Alpha Web 10 20 2024-05-01\nBeta - 20 50 " << "Imported 2 history rows.";
        // The AUCP is (11 + 30) × 1.02 × 0.995 ≈ 41.61. The 332.88 hours ÷ 8 hours a day also
        // gives 41.61 days. The quoted name keeps its semicolon.
        QTest::newRow("semicolons with decimal commas, parts of AUCP and hours") << QByteArray("\xEF\xBB\xBFname;uaw;uucw;tcf;ecf;actual_hours\n\"Gamma; the second\";11;30;1,02;0,995;332,88\n") << "Gamma; the second - 41.61 41.61 " << "Imported 1 history row.";
        // clang-format on
    }
    void importGood()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        TestEnv env;
        // The hours per day are set to 8 so that actual_hours converts to days predictably.
        env.exec("UPDATE tmcqv_settings SET fmc_qv_value = '8' WHERE fmc_qv_key = 'hours_per_day'");
        QTemporaryDir dir;
        const ImportOutcome outcome = importHistoryFile(env.db(), writeFile(dir, file));
        QCOMPARE(outcome.message + u'\n' + historyOf(env.db()), message + u'\n' + expected);
    }

    // A stored row is replaced by an imported one of the same name, letter
    // case ignored, and the message counts the rows replaced.
    void importCountsTheRowsItReplaces_data()
    {
        QTest::addColumn<QString>("stored"); // "name key" lines put straight into the table
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected"); // the message, then the stored history
        // clang-format off
        QTest::newRow("two of three names stored before in another case") << "Alpha ALPHA\nBeta BETA\nGamma GAMMA" << QByteArray("name,aucp,actual_days\nalpha,1,2\n BETA ,3,4\nDelta,5,6\n") << "Imported 3 history rows, replacing 2 stored before.\nGamma - 1 1 \nalpha - 1 2 \nBETA - 3 4 \nDelta - 5 6 ";
        // The stored key "straße" still matches STRASSE, so that row counts as the same name and
        // is replaced.
        QTest::newRow("a name stored with an earlier version's key") << QString::fromUtf8("Straße straße") << QByteArray("name,aucp,actual_days\nSTRASSE,1,2\n") << "Imported 1 history row, replacing 1 stored before.\nSTRASSE - 1 2 ";
        // Both stored rows match one imported name, and both are counted as replaced.
        QTest::newRow("a name stored twice under earlier keys") << QString::fromUtf8("Straße straße\nSTRASSE strasse") << QByteArray("name,aucp,actual_days\nstrasse,1,2\n") << "Imported 1 history row, replacing 2 stored before.\nstrasse - 1 2 ";
        // Alphabet only starts with Alpha, which is not the same name, so nothing is replaced.
        QTest::newRow("nothing of the same name") << "Alpha ALPHA" << QByteArray("name,aucp,actual_days\nAlphabet,1,2\n") << "Imported 1 history row.\nAlpha - 1 1 \nAlphabet - 1 2 ";
        // clang-format on
    }
    void importCountsTheRowsItReplaces()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        TestEnv env;
        for (const QString& row : stored.split(u'\n'))
            env.exec("INSERT INTO tmcqv_history (fmc_qv_name, fmc_qv_name_key, fmc_qv_aucp, "
                     "fmc_qv_actual_days) VALUES (?, ?, 1, 1)",
                     {row.section(u' ', 0, 0), row.section(u' ', 1, 1)});
        QTemporaryDir dir;
        const ImportOutcome outcome = importHistoryFile(env.db(), writeFile(dir, file));
        QCOMPARE(outcome.message + u'\n' + historyOf(env.db()), expected);
    }

    void importReplacesEarlierRowsOfTheSameName()
    {
        TestEnv env;
        QTemporaryDir dir;
        importHistoryFile(env.db(),
                          writeFile(dir, "name,aucp,actual_days\nAlpha,10,20\nBeta,5,5\n"));
        const ImportOutcome again =
            importHistoryFile(env.db(), writeFile(dir, "name,aucp,actual_days\nALPHA,12,30\n"));
        // The replaced row is listed after Beta, and with the new spelling ALPHA.
        QCOMPARE(again.message + u'\n' + historyOf(env.db()),
                 QStringLiteral("Imported 1 history row, replacing 1 stored before.\n"
                                "Beta - 5 5 \nALPHA - 12 30 "));
    }

    void importBad_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("every bad line is listed with its reason")
            << QByteArray("name,aucp,actual_days\nGood,10,20\nZero,10,0\nNegative,10,-4\n"
                          "Words,ten,20\n,10,20\nShort,10\n")
            << "Nothing was imported: 5 lines are bad.\n"
               "line 3: actual_days must be above 0: 0\n"
               "line 4: actual_days must be above 0: -4\n"
               "line 5: aucp is not a number: \"ten\"\n"
               "line 6: name is empty\n"
               "line 7: 2 fields where the header has 3";
        QTest::newRow("hours of zero and parts that are not numbers")
            << QByteArray("name;uaw;uucw;tcf;ecf;actual_hours;completed\n"
                          "A;x;30;1;1;0;2024-13-01\n")
            << "Nothing was imported: 1 line is bad.\n"
               "line 2: uaw is not a number: \"x\"; actual_hours must be above 0: 0; completed is "
               "not a date from 1900-01-01 to 2999-12-31 (YYYY-MM-DD): \"2024-13-01\"";
        QTest::newRow("a name twice, letter case ignored")
            << QByteArray("name,aucp,actual_days\nDelta,10,20\ndelta,30,60\n")
            << "Nothing was imported: 1 line is bad.\n"
               "line 3: name \"delta\" repeats line 2 (\"Delta\"), letter case ignored";
        QTest::newRow("a name three times, with blanks around it and beside other faults")
            << QByteArray("name,aucp,actual_days\nEpsilon,1,x\nOther,1,1\n EPSILON ,2,2\n"
                          "epsilon,3,0\n")
            << "Nothing was imported: 3 lines are bad.\n"
               "line 2: actual_days is not a number: \"x\"\n"
               "line 4: name \"EPSILON\" repeats line 2 (\"Epsilon\"), letter case ignored\n"
               "line 5: actual_days must be above 0: 0; name \"epsilon\" repeats line 2 "
               "(\"Epsilon\"), letter case ignored";
        QTest::newRow("names the same in capitals")
            << QByteArray("name,aucp,actual_days\nStra\xC3\x9F"
                          "e,1,1\nSTRASSE,2,2\n")
            << QString::fromUtf8("Nothing was imported: 1 line is bad.\n"
                                 "line 3: name \"STRASSE\" repeats line 2 (\"Straße\"), "
                                 "letter case ignored");
        // Quoting keeps "1,5" as one field, but in a comma-separated file a decimal comma does not
        // make a number.
        QTest::newRow("a decimal comma in a comma-separated file splits the field")
            << QByteArray("name,aucp,actual_days\nA,\"1,5\",3\n")
            << "Nothing was imported: 1 line is bad.\nline 2: aucp is not a number: \"1,5\"";
        QTest::newRow("missing columns are named")
            << QByteArray("name,uaw,uucw,effort\nA,1,2,3\n")
            << "The header lacks the columns aucp (or all of uaw, uucw, tcf and ecf; tcf, ecf "
               "missing); actual_days or actual_hours.";
        QTest::newRow("a column given twice") << QByteArray("name,aucp,AUCP,actual_days\nA,1,2,3\n")
                                              << "The column aucp appears twice in the header.";
        QTest::newRow("an empty file") << QByteArray() << "The file is empty.";
        QTest::newRow("a header alone")
            << QByteArray("name,aucp,actual_days\n") << "The file has a header but no projects.";
        QTest::newRow("binary data") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                     << "The file holds binary data, not text.";
    }
    void importBad()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        TestEnv env;
        QTemporaryDir dir;
        // The row "Kept" is stored first. After each refused import it must still be the whole
        // history.
        importHistoryFile(env.db(), writeFile(dir, "name,aucp,actual_days\nKept,1,1\n"));
        const ImportOutcome outcome = importHistoryFile(env.db(), writeFile(dir, file));
        QCOMPARE(QStringList({outcome.ok ? "ok" : "refused", outcome.message, historyOf(env.db())}),
                 QStringList({"refused", message, "Kept - 1 1 "}));
    }

    void importOfAHundredMegabytesIsRefusedUnread()
    {
        TestEnv env;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "name,aucp,actual_days\n");
        QFile f(path);
        // resize() grows the file to 100 MB, and the import refuses it by size against the 10 MB
        // limit stated in its message.
        QVERIFY(f.resize(100LL * 1024 * 1024));
        const ImportOutcome outcome = importHistoryFile(env.db(), path);
        QCOMPARE(QVariantList({outcome.ok, outcome.message,
                               env.scalar("SELECT COUNT(*) FROM tmcqv_history")}),
                 QVariantList(
                     {false, "The file is 100.0 MB, more than the 10.0 MB that can be read.", 0}));
    }

    void observations_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("except");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("projects first, then the history, without size or effort left out") << "" << "" << "Project P1 30/60, Project P2 10/20, Old 5/10";
        // "development" matches both the project type Development and the history type
        // DEVELOPMENT.
        QTest::newRow("one type without regard to case") << "development" << "" << "Project P1 30/60, Old 5/10";
        QTest::newRow("a project left out of its own calibration") << "" << "P1" << "Project P2 10/20, Old 5/10";
        // clang-format on
    }
    void observations()
    {
        QFETCH(QString, type);
        QFETCH(QString, except);
        QFETCH(QString, expected);
        TestEnv env;
        addCompleted(env, "P1", "Development", 30, 60);
        addCompleted(env, "P2", "Maintenance", 10, 20);
        addCompleted(env, "P3", "Development", 0, 15); // no use cases yet: no size
        env.addProject("P4", "Project P4");            // not completed
        env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP) VALUES ('P4', 12)");
        QTemporaryDir dir;
        importHistoryFile(env.db(),
                          writeFile(dir, "name,type,aucp,actual_days\nOld,DEVELOPMENT,5,10\n"));
        const Result<QList<Observation>> obs =
            readObservations(env.db(), type, except.isEmpty() ? QString() : except);
        QVERIFY(obs);
        QStringList shown;
        for (const Observation& o : *obs)
            shown << QStringLiteral("%1 %2/%3").arg(o.name).arg(o.aucp).arg(o.days);
        QCOMPARE(shown.join(QStringLiteral(", ")), expected);
    }
};

QTEST_GUILESS_MAIN(TestEvidenceStore)
#include "test_evidence_store.moc"

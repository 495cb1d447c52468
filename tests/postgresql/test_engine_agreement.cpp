// The same answers from a database file and from a team's server: names
// compared and ordered without regard to letter case (the project lists, a
// project found by name, the use case duplicate rule), and numbers read back
// with the very value and text they were stored with. Each case runs on a new
// database of each engine; the server is the test run's throwaway cluster.

#include "estimation/usecase_store.h"
#include "store/database.h"
#include "store/project_directory.h"
#include "support/test_server.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace tervox;
using namespace tervox::test;

namespace {

using Work = std::function<Result<QString>(const QSqlDatabase&)>;

// The project id that the use case and summary cases store under; those cases add no project rows,
// and addProjects happens to give its first row this same id.
const QString kProject = QStringLiteral("P-1");
// Stands for a row without a name.
const QString kNoName = QStringLiteral("<none>");

// The answer of `work` on a new database at `location`, or why it failed.
QString answerAt(const DatabaseLocation& location, const Work& work)
{
    // Every call builds its own Database, and prepare must succeed before any connection is used.
    // A failed prepare becomes the answer itself, prefixed so that a failing comparison shows the
    // step that broke.
    Database database(location);
    if (const Result<> prepared = database.prepare(); !prepared)
        return QStringLiteral("prepare: ") + prepared.error();
    // Filled only when work succeeds; a failure from work is returned through withConnection and
    // shown as "failed: ...", so it can never equal an expected answer.
    QString answer;
    const Result<> done = database.withConnection([&](QSqlDatabase db) -> Result<> {
        Result<QString> r = work(db);
        if (!r) return r.failure();
        answer = *r;
        return {};
    });
    return done ? answer : QStringLiteral("failed: ") + done.error();
}

// The answers on a file and on the server, whose database is first given
// the settings `serverSettings` (as its administrator might have).
std::pair<QString, QString> answersOnBoth(const Work& work, const QStringList& serverSettings = {})
{
    // The directory lives until answersOnBoth returns, after both answers are in; the file side is
    // a new file under it.
    QTemporaryDir dir;
    // The file's answer is taken before the server is touched, so a server that cannot be set up
    // still leaves the file side checked by its own QCOMPARE.
    const QString onFile = answerAt(fileLocation(dir.filePath(kDatabaseFileName)), work);
    ServerDatabase server;
    // A server that could not be made is reported as the server's answer, so the second comparison
    // fails with the reason in it.
    if (!server.error().isEmpty()) return {onFile, QStringLiteral("server: ") + server.error()};
    QStringList settings;
    // Each setting becomes "ALTER DATABASE <name> SET <setting>", e.g. "extra_float_digits = 0".
    // PostgreSQL applies such defaults to sessions opened afterwards, so they must run before
    // answerAt connects.
    for (const QString& s : serverSettings)
        settings << QStringLiteral("ALTER DATABASE %1 SET %2").arg(server.name(), s);
    if (const QString error = runOn(server.name(), settings); !error.isEmpty())
        return {onFile, QStringLiteral("server settings: ") + error};
    // The server is reached through a DatabaseLocation parsed from its url, so both sides go
    // through answerAt in the same way.
    const Result<DatabaseLocation> location = parseLocation(server.url());
    if (!location) return {onFile, location.error()};
    return {onFile, answerAt(*location, work)};
}

// Ids are numbered in order, so {"beta", "Beta", kNoName} gives P-1 "beta", P-2 "Beta" and P-3
// with a null name; that order is the registration order the cases speak of. The first failing
// insert stops the loop and leaves the earlier rows in place.
Result<> addProjects(const QSqlDatabase& db, const QStringList& names)
{
    int n = 0;
    for (const QString& name : names) {
        const Result<QSqlQuery> added = runSql(
            db,
            QStringLiteral("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name) "
                           "VALUES (?, ?)"),
            {QStringLiteral("P-%1").arg(++n), name == kNoName ? nullText() : QVariant(name)});
        if (!added) return added.failure();
    }
    return {};
}

// Gives the two words that the "name taken" and "use case taken" rows expect.
QString yesNo(bool taken)
{
    return taken ? QStringLiteral("taken") : QStringLiteral("free");
}

} // namespace

class TestEngineAgreement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A server that cannot be used fails the whole run with its reason; nothing is skipped.
    void initTestCase()
    {
        const QString unavailable = serverUnavailable();
        QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
    }

    // `stored` are project names in registration order, or the project's
    // use case names for the duplicate rule.
    void lettersCaseIsIgnoredAlikeOnBothEngines_data()
    {
        // rule picks the call work makes: "use case taken", "found", "name taken", and otherwise a
        // list, "alphabetical" or distinct.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a project is found by its name in other capitals")
            << "found" << QStringList{"Payroll", "Billing System"} << "BILLING system"
            << "Billing System";
        QTest::newRow("accented capitals find their small letters")
            << "found" << QStringList{"Élan Vital"} << "éLAN VITAL"
            << "Élan Vital";
        QTest::newRow("a sharp s finds its capitals SS")
            << "found" << QStringList{"Straße"} << "STRASSE"
            << "Straße";
        // Both rows match "LEDGER"; the expected "ledger" is the one with id P-1.
        QTest::newRow("the first registered of names equal but for case is found")
            << "found" << QStringList{"ledger", "Ledger"} << "LEDGER"
            << "ledger";
        // The null-named row is stored through nullText(), and the empty given string must not
        // match it.
        QTest::newRow("a row without a name is never found")
            << "found" << QStringList{kNoName} << ""
            << "none";
        QTest::newRow("a name with blanks around it is taken in other capitals")
            << "name taken" << QStringList{"  Payroll "} << "PAYROLL"
            << "taken";
        QTest::newRow("a name that only starts alike is free")
            << "name taken" << QStringList{"Payroll"} << "Pay"
            << "free";
        // The null row is left out, the three spellings of beta collapse to "beta" (P-1), and
        // alpha (P-5) follows, in registration order.
        QTest::newRow("names equal but for case are listed once, as first registered")
            << "listed once" << QStringList{"beta", "Beta", kNoName, "BETA", "alpha"} << ""
            << "beta|alpha";
        // Ties equal but for case put capitals first ("Alpha" before "alpha", "Zed" before "zed");
        // "Émile" comes after "zed", so accented letters are not sorted with their plain ones.
        QTest::newRow("the alphabetical list ignores case and breaks ties by characters")
            << "alphabetical" << QStringList{"beta", "alpha", "Zed", "Émile", "Alpha", "zed"} << ""
            << "Alpha|alpha|beta|Zed|zed|Émile";
        QTest::newRow("a use case name in other capitals is taken")
            << "use case taken" << QStringList{"Log in", "Pay"} << "LOG IN"
            << "taken";
        QTest::newRow("a use case name with blanks around it is taken")
            << "use case taken" << QStringList{"Log in"} << "  log In "
            << "taken";
        // Only case is ignored, not accents, so "Résumé" does not collide with "Resume".
        QTest::newRow("a use case name with an accent of its own is free")
            << "use case taken" << QStringList{"Resume"} << "Résumé"
            << "free";
    }
    void lettersCaseIsIgnoredAlikeOnBothEngines()
    {
        QFETCH(QString, rule);
        QFETCH(QStringList, stored);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        // Called once per engine, each time on a new database, so the same stored names are
        // inserted twice without colliding.
        const auto work = [&](const QSqlDatabase& db) -> Result<QString> {
            // The use case path returns before addProjects; its rows go under kProject with no
            // project rows at all.
            if (rule == "use case taken") {
                for (const QString& name : stored) {
                    // Only the description changes from row to row; the other fields are the same
                    // for each stored use case.
                    estimation::UseCaseFields f;
                    f.module = QStringLiteral("CORE");
                    f.description = name;
                    f.complexity = QStringLiteral("Simple");
                    f.actorsSimple = 1;
                    const Result<> added = estimation::insertUseCase(db, kProject, f);
                    if (!added) return added.failure();
                }
                // As the sheet and the command line check a new use case.
                const Result<estimation::UseCaseNames> names =
                    estimation::UseCaseNames::read(db, kProject);
                if (!names) return names.failure();
                // The trimming is done here, so "  log In " reaches contains as "log In" and must
                // match "Log in" by case alone.
                return yesNo(names->contains(given.trimmed()));
            }
            const Result<> added = addProjects(db, stored);
            if (!added) return added.failure();
            if (rule == "found") {
                const auto found = projects::byNameIgnoringCase(db, given);
                if (!found) return found.failure();
                // The Result carries a query failure; its value is empty when no project matches,
                // which becomes "none".
                return *found ? (*found)->name : QStringLiteral("none");
            }
            if (rule == "name taken") {
                const Result<bool> taken = projects::nameTaken(db, given);
                if (!taken) return taken.failure();
                return yesNo(*taken);
            }
            // Any rule other than "alphabetical" that got this far asks for the distinct list.
            const Result<QStringList> names =
                projects::names(db, rule == "alphabetical" ? projects::Names::Alphabetical
                                                           : projects::Names::DistinctIgnoringCase);
            if (!names) return names.failure();
            // The names are joined in the order returned, which is what the expected strings spell
            // out.
            return names->join(u'|');
        };
        const auto [onFile, onServer] = answersOnBoth(work);
        QCOMPARE(onFile, expected);
        QCOMPARE(onServer, expected);
    }

    // A figure stored is read back as the same value, shown with the same
    // text, whatever way the server shows floating-point values of its own.
    void numbersKeepTheirTextsOnBothEngines_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("serverSettings");
        // clang-format off
        QTest::newRow("13.87 is read as 13.87") << 13.87 << "13.87" << QStringList();
        // In double arithmetic 0.1 + 0.2 is just above 0.3, and the shortest text that gives it
        // back is 0.30000000000000004; a round trip through 15 digits would return 0.3.
        QTest::newRow("a sum's last digit is kept") << 0.1 + 0.2 << "0.30000000000000004" << QStringList();
        // Qt's 'g' format writes a two-digit exponent, hence "1e-07".
        QTest::newRow("a small fraction is kept") << 1e-7 << "1e-07" << QStringList();
        QTest::newRow("a large figure with decimals is kept") << 123456789.123 << "123456789.123" << QStringList();
        // Shortest form drops the fraction, so a whole figure must read back as "100", not
        // "100.0".
        QTest::newRow("a whole number stays whole") << 100.0 << "100" << QStringList();
        // In PostgreSQL, an extra_float_digits of zero or below makes the server's own text of a
        // float round to 15 digits plus the setting. This row still expects every digit.
        QTest::newRow("13.87 on a server set to round what it shows") << 13.87 << "13.87" << QStringList{"extra_float_digits = 0"};
        QTest::newRow("a sum's last digit on a server set to round what it shows") << 0.1 + 0.2 << "0.30000000000000004" << QStringList{"extra_float_digits = 0"};
        // -15 is the lowest value PostgreSQL accepts for extra_float_digits.
        QTest::newRow("a sum's last digit on a server set to show fewer digits") << 0.1 + 0.2 << "0.30000000000000004" << QStringList{"extra_float_digits = -15"};
        // clang-format on
    }
    void numbersKeepTheirTextsOnBothEngines()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QStringList, serverSettings);
        const auto work = [&](const QSqlDatabase& db) -> Result<QString> {
            estimation::SummaryValues v;
            // Both fields are written, but only product is read back and checked.
            v.product = value;
            v.aucp = value;
            const Result<> written = estimation::writeSummary(db, kProject, v);
            if (!written) return written.failure();
            const Result<std::optional<double>> read = estimation::summaryProduct(db, kProject);
            if (!read) return read.failure();
            // summaryProduct gives an empty optional when no row was stored for kProject.
            if (!*read) return QStringLiteral("no row");
            const double back = **read;
            // The suffix makes a changed value plain in the compared string, besides its text.
            return QString::number(back, 'g', QLocale::FloatingPointShortest) +
                   (back == value ? QString() : QStringLiteral(" (a different value)"));
        };
        // The settings reach only the server; the file side runs work as it is.
        const auto [onFile, onServer] = answersOnBoth(work, serverSettings);
        QCOMPARE(onFile, text);
        QCOMPARE(onServer, text);
    }

    // A long read that writes as it goes (the summary rebuild stores its rows
    // in chunks while it reads the projects) sees every row on both.
    void everyRowIsReadWhileOtherStatementsRun()
    {
        const auto work = [](const QSqlDatabase& db) -> Result<QString> {
            QStringList names;
            // 250 rows, "Project 0" to "Project 249", with ids P-1 to P-250.
            for (int i = 0; i < 250; ++i)
                names << QStringLiteral("Project %1").arg(i);
            if (const Result<> added = addProjects(db, names); !added) return added.failure();
            Result<QSqlQuery> q =
                runSql(db, QStringLiteral("SELECT fmc_qv_project_id FROM project ORDER BY rowkey"));
            if (!q) return q.failure();
            int read = 0;
            // Each update runs on the same connection while q is still being read. A read cut
            // short by those statements would leave read, and so the count, below 250.
            while (q->next()) {
                ++read;
                const Result<QSqlQuery> written =
                    runSql(db,
                           QStringLiteral("UPDATE project SET fmc_qv_estime = ? WHERE "
                                          "fmc_qv_project_id = ?"),
                           {read, q->value(0)});
                if (!written) return written.failure();
            }
            // A failed count query becomes an empty QVariant and then 0, so it shows as "0
            // written" rather than as an error.
            return QStringLiteral("%1 read, %2 written")
                .arg(read)
                .arg(scalar(db, QStringLiteral("SELECT COUNT(*) FROM project WHERE "
                                               "fmc_qv_estime IS NOT NULL"))
                         .valueOr(QVariant())
                         .toInt());
        };
        const auto [onFile, onServer] = answersOnBoth(work);
        QCOMPARE(onFile, QStringLiteral("250 read, 250 written"));
        QCOMPARE(onServer, QStringLiteral("250 read, 250 written"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestEngineAgreement)
#include "test_engine_agreement.moc"

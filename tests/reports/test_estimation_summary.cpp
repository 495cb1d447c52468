// The estimation summary rebuild: one row per project with the size and
// effort its technique's tables give, efforts written back to the projects,
// and the Mark II computation.

#include "common/numbers.h"
#include "reports/estimation_summary.h"
#include "reports/fpa2.h"
#include "store/summary_pending.h"
#include "support/process_run.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <limits>

using namespace tervox;
using namespace tervox::test;

using Fixture = std::function<void(TestEnv&)>;
// Lets a data column hold std::function fixtures, so each data row can set the database up its own
// way before the shared test body runs.
Q_DECLARE_METATYPE(Fixture)

namespace {

QString figure(const QVariant& v)
{
    // A Null value gives empty text, so a missing effort reads as nothing between the bars and
    // stays distinct from 0.
    return v.isNull() ? QString() : textOf(v.toDouble());
}

// Sizes are shown to single precision, the precision of the Mark II size.
QString size(const QVariant& v)
{
    return v.isNull() ? QString() : textOf(static_cast<float>(v.toDouble()));
}

// "id|name|technique|size|pd" per summary row, in the order written.
QStringList summary(TestEnv& env)
{
    // estimationRows is read in stored order; each row becomes id, name, technique, size and
    // effort joined by bars, e.g. U1|Portal|Use Case Points|80.5|12.
    QStringList lines;
    for (const EstimateRow& r : must(estimationRows(env.db())))
        lines << QStringList{r.prjid.toString(), r.prjname.toString(), r.tech.toString(),
                             size(r.size), figure(r.pd)}
                     .join(u'|');
    return lines;
}

// "id=effort" per project, in insertion order.
QStringList efforts(TestEnv& env)
{
    QStringList list;
    // fmc_qv_estime holds each project's effort as the rebuild leaves it; rowkey order is
    // insertion order.
    QSqlQuery q = env.exec(
        QStringLiteral("SELECT fmc_qv_project_id, fmc_qv_estime FROM project ORDER BY rowkey"));
    while (q.next())
        list << q.value(0).toString() + u'=' + figure(q.value(1));
    return list;
}

// Stores an effort before the rebuild, so a case can tell whether the rebuild wrote over it.
void setEffort(TestEnv& env, const QString& id, double effort)
{
    env.exec(QStringLiteral("UPDATE project SET fmc_qv_estime = ? WHERE fmc_qv_project_id = ?"),
             {effort, id});
}

// Takes a QVariant so a case can store Null as well as a number.
void setProductivity(TestEnv& env, const QString& id, const QVariant& productivity)
{
    env.exec(QStringLiteral("UPDATE project SET fmc_qv_productivity = ? WHERE "
                            "fmc_qv_project_id = ?"),
             {productivity, id});
}

// Adds one Report_UseCase result row; a project may have several, and the summary takes the
// latest.
void useCaseRow(TestEnv& env, const QString& id, double aucp, double effort)
{
    env.exec(QStringLiteral("INSERT INTO Report_UseCase (Project_Id, AUCP, Effort_Req) "
                            "VALUES (?,?,?)"),
             {id, aucp, effort});
}

// One Mark II transaction with `entities` entity references.
void markTwoTransaction(TestEnv& env, const QString& id, int entities, const QString& inputs,
                        const QString& outputs)
{
    // The identifier comes first, then ten entity cells with the first `entities` named and the
    // rest Null, then the input and output counts as text.
    QVariantList values{id};
    for (int i = 1; i <= 10; ++i)
        values << (i <= entities ? QVariant(QStringLiteral("Entity %1").arg(i)) : QVariant());
    values << inputs << outputs;
    env.exec(QStringLiteral("INSERT INTO tmcqv_fpamk2 (fmc_qv_proj_id, fmc_qv_etr1, fmc_qv_etr2, "
                            "fmc_qv_etr3, fmc_qv_etr4, fmc_qv_etr5, fmc_qv_etr6, fmc_qv_etr7, "
                            "fmc_qv_etr8, fmc_qv_etr9, fmc_qv_etr10, fmc_qv_idets, fmc_qv_odets) "
                            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             values);
}

void markTwoRatings(TestEnv& env, const QString& id, const QString& rating)
{
    // Writes one row to tmcqv_tcaf with every rating column set to the same text; there is one
    // placeholder per column plus one for the identifier.
    QStringList columns = fpa2RatingColumnNames();
    QVariantList values{id};
    QStringList marks{QStringLiteral("?")};
    for (int i = 0; i < columns.size(); ++i) {
        values << rating;
        marks << QStringLiteral("?");
    }
    env.exec(QStringLiteral("INSERT INTO tmcqv_tcaf (fmc_qv_projectid, %1) VALUES (%2)")
                 .arg(columns.join(u','), marks.join(u',')),
             values);
}

// The worked example: 3 entity references, 10 input and 20 output element
// types, all twenty ratings 3.
void workedExample(TestEnv& env, const QString& id, const QString& name)
{
    env.addProject(id, name, QStringLiteral("FPAII"));
    // 2 + 1 entity references, 4 + 6 inputs and 12 + 8 outputs give the 3, 10 and 20 of the worked
    // example.
    markTwoTransaction(env, id, 2, QStringLiteral("4"), QStringLiteral("12"));
    markTwoTransaction(env, id, 1, QStringLiteral("6"), QStringLiteral("8"));
    // Ratings of 3 in all twenty columns give a factor of 0.65 + 0.005 × 60 = 0.95.
    markTwoRatings(env, id, QStringLiteral("3"));
}

// Places of the summary rows, in order.
QStringList places(TestEnv& env)
{
    // The rowkeys in order; the refresh cases compare them to show that a refresh puts rows where
    // a rebuild would.
    return env.values(QStringLiteral("SELECT rowkey FROM Report_EstimationData ORDER BY rowkey"));
}

void mark(TestEnv& env, const QString& id)
{
    // Records the project in tmcqv_summary_pending for the next refresh to take in.
    must(markSummaryPending(env.db(), id));
}

// Projects of every kind of group: the summary of these is rebuilt before
// each refresh case changes something.
void projectsOfEveryGroup(TestEnv& env)
{
    // addProject without a technique registers Use Case Points, so U1 and U2 share a group; each
    // other project starts a group of its own, giving the refresh cases a first, a middle and a
    // last group to change.
    env.addProject("U1", "Portal");
    useCaseRow(env, "U1", 80.5, 12);
    env.addProject("C1", "Batch", "COCOMO-I");
    env.addProject("T1", "Move", "Task Based Estimation");
    env.exec("INSERT INTO Report_TaskEstimator (Project_ID, effort) VALUES (?,?)", {"T1", 8.125});
    env.addProject("U2", "Intranet");
    useCaseRow(env, "U2", 40, 6);
    env.addProject("L1", "Parser", "LOC");
    setProductivity(env, "L1", 250);
    env.exec("INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)", {"L1", 1000});
    env.addProject("X1", "Odd", "Estimated by hand");
    env.addProject("F1", "Ledger", "Function Points");
    env.exec("INSERT INTO Report_FP (ProjectId, T_AdjFP, PerDays) VALUES (?,?,?)", {"F1", 100, 20});
}

} // namespace

class TestEstimationSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale before every case, so number text does not depend on the machine's
    // locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void rebuildGathersEveryTechnique_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("projectEfforts");

        // A leftover summary row with no project behind it is removed: the rebuild clears the
        // table before writing.
        QTest::newRow("an empty project table leaves an empty summary")
            << Fixture([](TestEnv& env) {
                   env.exec(QStringLiteral("INSERT INTO Report_EstimationData (fmcqv_prjid) "
                                           "VALUES (?)"),
                            {QStringLiteral("stale")});
               })
            << QStringList() << QStringList();
        // With no result rows, size and effort are empty, and the 7 already stored is not
        // overwritten.
        QTest::newRow("a use case project without results keeps its old effort")
            << Fixture([](TestEnv& env) {
                   env.addProject("U1", "Portal");
                   setEffort(env, "U1", 7);
               })
            << QStringList{"U1|Portal|Use Case Points||"} << QStringList{"U1=7"};
        // 12.125 and 12.375 are exact in binary, so both are true halves; rounding half to even at
        // two places gives 12.12 and 12.38.
        QTest::newRow("a use case effort of 12.125 rounds down to the even 12.12")
            << Fixture([](TestEnv& env) {
                   env.addProject("U1", "Portal");
                   useCaseRow(env, "U1", 80.5, 12.125);
               })
            << QStringList{"U1|Portal|Use Case Points|80.5|12.12"} << QStringList{"U1=12.12"};
        QTest::newRow("a use case effort of 12.375 rounds up to the even 12.38")
            << Fixture([](TestEnv& env) {
                   env.addProject("U1", "Portal");
                   useCaseRow(env, "U1", 80.5, 12.375);
               })
            << QStringList{"U1|Portal|Use Case Points|80.5|12.38"} << QStringList{"U1=12.38"};
        // F1 has two Report_FP rows; the later one, 120 and 24.5, is the one shown and written
        // back.
        QTest::newRow("the last result row of a project wins") << Fixture([](TestEnv& env) {
            env.addProject("F1", "Ledger", "Function Points");
            env.exec("INSERT INTO Report_FP (ProjectId, T_AdjFP, PerDays) VALUES (?,?,?)",
                     {"F1", 100, 20});
            env.exec("INSERT INTO Report_FP (ProjectId, T_AdjFP, PerDays) VALUES (?,?,?)",
                     {"F1", 120, 24.5});
        }) << QStringList{"F1|Ledger|Function Points|120|24.5"} << QStringList{"F1=24.5"};
        // OBJ-1 in the results matches obj-1 in the project, and the summary keeps the project's
        // spelling; 3.456 rounds to 3.46.
        QTest::newRow("identifiers match their result rows without regard to letter case")
            << Fixture([](TestEnv& env) {
                   env.addProject("obj-1", "Shop", "Object Points");
                   env.exec("INSERT INTO Report_ObjectPoints (projectid, TotalObjectPoints, "
                            "EffortPerMonth) VALUES (?,?,?)",
                            {"OBJ-1", 40, 3.456});
               })
            << QStringList{"obj-1|Shop|Object Points|40|3.46"} << QStringList{"obj-1=3.46"};
        // The size is 0 although only an effort was stored.
        QTest::newRow("a task based project always has size 0") << Fixture([](TestEnv& env) {
            env.addProject("T1", "Move", "Task Based Estimation");
            env.exec("INSERT INTO Report_TaskEstimator (Project_ID, effort) VALUES (?,?)",
                     {"T1", 15.5});
        }) << QStringList{"T1|Move|Task Based Estimation|0|15.5"}
                                                                << QStringList{"T1=15.5"};
        // Line counts add up, 1000 + 1500 = 2500, and 2500 / 250 per day = 10 days.
        QTest::newRow("lines of code at 250 a day over 1000 and 1500 lines take 10 days")
            << Fixture([](TestEnv& env) {
                   env.addProject("L1", "Parser", "LOC");
                   setProductivity(env, "L1", 250);
                   env.exec("INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)",
                            {"L1", 1000});
                   env.exec("INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)",
                            {"L1", 1500});
               })
            << QStringList{"L1|Parser|LOC|2500|10"} << QStringList{"L1=10"};
        // A Null or 0 productivity gives 0 days instead of a division by it, and that 0 is not
        // written over the stored 4.
        for (const QVariant& productivity : {QVariant(), QVariant(0)}) {
            QTest::addRow("lines of code with productivity %s take 0 days and keep the old effort",
                          productivity.isNull() ? "empty" : "0")
                << Fixture([productivity](TestEnv& env) {
                       env.addProject("L1", "Parser", "LOC");
                       setProductivity(env, "L1", productivity);
                       setEffort(env, "L1", 4);
                       env.exec("INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)",
                                {"L1", 1000});
                   })
                << QStringList{"L1|Parser|LOC|1000|0"} << QStringList{"L1=4"};
        }
        QTest::newRow(
            "a lines of code project without identifier takes no productivity, not its own")
            << Fixture([](TestEnv& env) {
                   // A server column needs a number here, while a database file accepts text;
                   // either way the project has no identifier, so 1000 lines give 0 days rather
                   // than using its productivity.
                   env.exec("INSERT INTO project (fmc_qv_project_name, fmc_et_est_tech, "
                            "fmc_qv_productivity) VALUES (?,?,?)",
                            {"Parser", "LOC",
                             TestEnv::onServer() ? QVariant(250) : QVariant("not a number")});
                   env.exec("INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)",
                            {"", 1000});
               })
            << QStringList{"|Parser|LOC|1000|0"} << QStringList{"="};
        // Without a COCOMO-I row the summary shows 0 days and no size, yet the stored 9 stays.
        QTest::newRow("a COCOMO-I project without a row takes 0 days and no size")
            << Fixture([](TestEnv& env) {
                   env.addProject("C1", "Batch", "COCOMO-I");
                   setEffort(env, "C1", 9);
               })
            << QStringList{"C1|Batch|COCOMO-I||0"} << QStringList{"C1=9"};
        // Unlike Report_FP, the first Tmcqv_cocomo1 row is taken; 30.125 rounds half to even to
        // 30.12.
        QTest::newRow("a COCOMO-I project takes its first row") << Fixture([](TestEnv& env) {
            env.addProject("C1", "Batch", "COCOMO-I");
            env.exec("INSERT INTO Tmcqv_cocomo1 (fmc_qv_prjno, fmc_qv_effort, fmc_qv_loc) "
                     "VALUES (?,?,?)",
                     {"C1", 30.125, 5000});
            env.exec("INSERT INTO Tmcqv_cocomo1 (fmc_qv_prjno, fmc_qv_effort, fmc_qv_loc) "
                     "VALUES (?,?,?)",
                     {"C1", 99, 9999});
        }) << QStringList{"C1|Batch|COCOMO-I|5000|30.12"} << QStringList{"C1=30.12"};
        // With the Mark II weights 0.58, 1.66 and 0.26: 0.58 × 10 + 1.66 × 3 + 0.26 × 20 = 15.98,
        // times 0.95 gives 15.181, and divided by the productivity of 0.65 gives 23.355…, shown as
        // 23.36.
        QTest::newRow("the Mark II worked example gives 15.181 points and 23.36 days")
            << Fixture([](TestEnv& env) { workedExample(env, "M1", "Billing"); })
            << QStringList{"M1|Billing|FPAII|15.181|23.36"} << QStringList{"M1=23.36"};
        // With no ratings row the factor is 0.65: (0.58 × 4 + 1.66 × 1 + 0.26 × 6) × 0.65 = 5.54 ×
        // 0.65 = 3.601, and 3.601 / 0.65 = 5.54 days.
        QTest::newRow("Mark II without ratings and productivity uses 0.65 for both")
            << Fixture([](TestEnv& env) {
                   env.addProject("M1", "Billing", "FPAII");
                   markTwoTransaction(env, "M1", 1, "4", "6");
               })
            << QStringList{"M1|Billing|FPAII|3.601|5.54"} << QStringList{"M1=5.54"};
        // Technique names are compared with their letter case, so "use case points" gathers
        // nothing and the stored 3 stays.
        QTest::newRow("a technique differing only in letter case gathers nothing")
            << Fixture([](TestEnv& env) {
                   env.addProject("U1", "Portal", "use case points");
                   useCaseRow(env, "U1", 80.5, 12);
                   setEffort(env, "U1", 3);
               })
            << QStringList{"U1|Portal|use case points||"} << QStringList{"U1=3"};
        // Groups come in technique order: empty first, then COCOMO-I, Task Based Estimation and
        // Use Case Points, with U1 before U2 as registered. Only COCOMO-I shows 0 days, and no
        // project gets an effort written.
        QTest::newRow("projects come grouped by technique, in insertion order within one")
            << Fixture([](TestEnv& env) {
                   env.addProject("U1", "Portal");
                   env.addProject("X1", "Odd", "");
                   env.addProject("T1", "Move", "Task Based Estimation");
                   env.addProject("U2", "Intranet");
                   env.addProject("C1", "Batch", "COCOMO-I");
               })
            << QStringList{"X1|Odd|||", "C1|Batch|COCOMO-I||0", "T1|Move|Task Based Estimation||",
                           "U1|Portal|Use Case Points||", "U2|Intranet|Use Case Points||"}
            << QStringList{"U1=", "X1=", "T1=", "U2=", "C1="};
    }
    void rebuildGathersEveryTechnique()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, projectEfforts);
        TestEnv env;
        fixture(env);
        // error() is empty on success, so comparing it with an empty string prints the failure
        // text when the rebuild fails.
        QCOMPARE(estimationdata(env.db()).error(), QString());
        QCOMPARE(summary(env), rows);
        QCOMPARE(efforts(env), projectEfforts);
    }

    // A rename, a deletion and a new result row after one rebuild all show in the next, whose rows
    // are numbered again from 1 rather than after the old ones.
    void aRebuildFollowsEveryChangeSinceTheLastOne()
    {
        TestEnv env;
        env.addProject("U1", "Portal");
        useCaseRow(env, "U1", 80.5, 12);
        env.addProject("T1", "Move", "Task Based Estimation");
        env.addProject("U2", "Intranet");
        useCaseRow(env, "U2", 40, 6);
        QCOMPARE(estimationdata(env.db()).error(), QString());
        env.exec("UPDATE project SET fmc_qv_project_name = ? WHERE fmc_qv_project_id = ?",
                 {"Portal 2", "U1"});
        env.exec("DELETE FROM project WHERE fmc_qv_project_id = ?", {"T1"});
        useCaseRow(env, "U2", 44, 7.5);
        QCOMPARE(estimationdata(env.db()).error(), QString());
        QCOMPARE(summary(env), (QStringList{"U1|Portal 2|Use Case Points|80.5|12",
                                            "U2|Intranet|Use Case Points|44|7.5"}));
        QCOMPARE(env.scalar("SELECT MIN(rowkey) || ' ' || MAX(rowkey) FROM "
                            "Report_EstimationData")
                     .toString(),
                 QStringLiteral("1 2"));
    }

    // Report_fpa2 keeps a single row, that of M2, the last Mark II project processed, with no
    // productivity stored.
    void theMarkTwoTableHoldsTheLastProjectProcessed()
    {
        TestEnv env;
        env.addProject("M1", "Billing", "FPAII");
        markTwoTransaction(env, "M1", 1, "4", "6");
        workedExample(env, "M2", "Payroll");
        QCOMPARE(estimationdata(env.database()).error(), QString());
        QCOMPARE(summary(env),
                 (QStringList{"M1|Billing|FPAII|3.601|5.54", "M2|Payroll|FPAII|15.181|23.36"}));
        QCOMPARE(env.scalar("SELECT count(*) FROM Report_fpa2").toInt(), 1);
        QSqlQuery q = env.exec("SELECT fmc_qv_projid, fmc_qv_etrs, fmc_qv_idets, fmc_qv_odets, "
                               "fmc_qv_prod, fmc_qv_tcaf, fmc_qv_fpi, fmc_qv_pd FROM Report_fpa2");
        QVERIFY(q.next());
        // Factor and size are cast to float before formatting, as summary's sizes are; a Null
        // productivity shows as the word null.
        const QStringList row{q.value(0).toString(),
                              q.value(1).toString(),
                              q.value(2).toString(),
                              q.value(3).toString(),
                              q.value(4).isNull() ? "null" : q.value(4).toString(),
                              textOf(static_cast<float>(q.value(5).toDouble())),
                              textOf(static_cast<float>(q.value(6).toDouble())),
                              textOf(q.value(7).toDouble())};
        QCOMPARE(row, (QStringList{"M2", "3", "10", "20", "null", "0.95", "15.181", "23.36"}));
    }

    // Each row breaks one thing the rebuild reads and names the table or column its error must
    // mention.
    void aFailedRebuildChangesNothing_data()
    {
        QTest::addColumn<Fixture>("breakage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a missing result table")
            << Fixture([](TestEnv& env) { env.exec("DROP TABLE Report_FP"); })
            << QStringLiteral("Report_FP");
        QTest::newRow("an effort that is not a number") << Fixture([](TestEnv& env) {
            env.exec("UPDATE Report_FP SET PerDays = ? WHERE ProjectId = ?", {"lots", "F1"});
        }) << QStringLiteral("PerDays");
        QTest::newRow("an effort that is not a finite number") << Fixture([](TestEnv& env) {
            env.exec("UPDATE Report_FP SET PerDays = ? WHERE ProjectId = ?",
                     {std::numeric_limits<double>::infinity(), "F1"});
        }) << QStringLiteral("PerDays");
        QTest::newRow("an empty line count") << Fixture([](TestEnv& env) {
            env.addProject("L1", "Parser", "LOC");
            setProductivity(env, "L1", 250);
            env.exec("INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)",
                     {"L1", QVariant()});
        }) << QStringLiteral("fmc_qv_exp_loc");
    }
    void aFailedRebuildChangesNothing()
    {
        QFETCH(Fixture, breakage);
        QFETCH(QString, reason);
        // A server's typed column refuses the text, so this row cannot be set up there.
        if (TestEnv::onServer() &&
            QTest::currentDataTag() == QLatin1String("an effort that is not a number"))
            QSKIP("only a database file's loose column types let text into a number column");
        TestEnv env;
        env.addProject("U1", "Portal");
        useCaseRow(env, "U1", 80.5, 12);
        env.addProject("F1", "Ledger", "Function Points");
        env.exec("INSERT INTO Report_FP (ProjectId, T_AdjFP, PerDays) VALUES (?,?,?)",
                 {"F1", 100, 20});
        QCOMPARE(estimationdata(env.db()).error(), QString());
        const QStringList rowsBefore = summary(env);
        useCaseRow(env, "U1", 90, 15); // a newer figure the failed rebuild must not write
        breakage(env);
        // Efforts are taken after the breakage, so only writes by the failing rebuild could change
        // them.
        const QStringList effortsBefore = efforts(env);

        const QString error = estimationdata(env.db()).error();
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Neither the summary nor the efforts change, not even with U1's newer 90 and 15, so a
        // failed rebuild writes nothing.
        QCOMPARE(summary(env), rowsBefore);
        QCOMPARE(efforts(env), effortsBefore);
    }

    // The refresh takes in the marked projects only, and gives each the row,
    // the place and the effort the rebuild of every project gives it.
    void aRefreshGivesWhatARebuildGives_data()
    {
        QTest::addColumn<Fixture>("change");
        QTest::newRow("new use case figures of a project") << Fixture([](TestEnv& env) {
            useCaseRow(env, "U2", 44, 7.5);
            mark(env, "U2");
        });
        QTest::newRow("a project registered in the last group") << Fixture([](TestEnv& env) {
            env.addProject("U3", "Shop");
            useCaseRow(env, "U3", 10, 2.5);
            mark(env, "U3");
        });
        QTest::newRow("a project registered in a group in the middle") << Fixture([](TestEnv& env) {
            env.addProject("T2", "Pack", "Task Based Estimation");
            env.exec("INSERT INTO Report_TaskEstimator (Project_ID, effort) VALUES (?,?)",
                     {"T2", 3});
            mark(env, "T2");
        });
        // Analogy sorts before COCOMO-I, so the new row goes in front of every existing group.
        QTest::newRow("a project of a technique that sorts before every other")
            << Fixture([](TestEnv& env) {
                   env.addProject("A1", "Early", "Analogy");
                   mark(env, "A1");
               });
        // A Null technique sorts ahead of every named one.
        QTest::newRow("a project without a technique comes first") << Fixture([](TestEnv& env) {
            env.exec("INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name) VALUES (?,?)",
                     {"N1", "Nameless technique"});
            mark(env, "N1");
        });
        QTest::newRow("a project removed from the first group") << Fixture([](TestEnv& env) {
            env.exec("DELETE FROM project WHERE fmc_qv_project_id = ?", {"C1"});
            // A deleted project can still be marked, and the refresh must drop its summary row.
            mark(env, "C1");
        });
        QTest::newRow("a renamed project") << Fixture([](TestEnv& env) {
            env.exec("UPDATE project SET fmc_qv_project_name = ? WHERE fmc_qv_project_id = ?",
                     {"Portal 2", "U1"});
            mark(env, "U1");
        });
        QTest::newRow("a project moved to another technique") << Fixture([](TestEnv& env) {
            env.exec("UPDATE project SET fmc_et_est_tech = ? WHERE fmc_qv_project_id = ?",
                     {"Use Case Points", "T1"});
            mark(env, "T1");
        });
        QTest::newRow("a new productivity of a lines of code project") << Fixture([](TestEnv& env) {
            setProductivity(env, "L1", 400);
            mark(env, "L1");
        });
        // Rows keyed u2 belong to U2, so marking U2 must also take them in.
        QTest::newRow("result rows whose key differs in letter case") << Fixture([](TestEnv& env) {
            useCaseRow(env, "u2", 50, 9.375);
            mark(env, "U2");
        });
        QTest::newRow("a second project with the same identifier") << Fixture([](TestEnv& env) {
            env.addProject("U2", "Intranet copy", "COCOMO-I");
            // U2 now names two projects in different groups, and the one mark covers both.
            mark(env, "U2");
        });
        QTest::newRow("one project removed and two registered at once")
            << Fixture([](TestEnv& env) {
                   env.exec("DELETE FROM project WHERE fmc_qv_project_id = ?", {"U1"});
                   env.addProject("U4", "Web");
                   env.addProject("C2", "Nightly", "COCOMO-I");
                   for (const char* id : {"C2", "U1", "U4"})
                       mark(env, id);
               });
        QTest::newRow("a Mark II project") << Fixture([](TestEnv& env) {
            workedExample(env, "M1", "Payroll");
            mark(env, "M1");
        });
        // Marking an identifier that no project has must leave the summary as the rebuild left it.
        QTest::newRow("a mark of a project that is not there")
            << Fixture([](TestEnv& env) { mark(env, "ZZ"); });
    }
    // Rebuild everything, change something, refresh, then rebuild again: the rows, efforts and
    // rowkeys from the refresh must equal the full rebuild's, so the refresh also renumbers rows
    // after an insertion or removal.
    void aRefreshGivesWhatARebuildGives()
    {
        QFETCH(Fixture, change);
        TestEnv env;
        projectsOfEveryGroup(env);
        QCOMPARE(estimationdata(env.db()).error(), QString());
        change(env);
        QCOMPARE(refreshEstimationSummary(env.db()).error(), QString());
        const QStringList refreshed = summary(env);
        const QStringList refreshedEfforts = efforts(env);
        const QStringList refreshedPlaces = places(env);
        // A successful refresh consumes every mark, including marks of missing projects.
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_summary_pending").toInt(), 0);

        QCOMPARE(estimationdata(env.db()).error(), QString());
        QCOMPARE(refreshed, summary(env));
        QCOMPARE(refreshedEfforts, efforts(env));
        QCOMPARE(refreshedPlaces, places(env));
    }

    void aRefreshLeavesTheProjectsNotMarked()
    {
        TestEnv env;
        projectsOfEveryGroup(env);
        QCOMPARE(estimationdata(env.db()).error(), QString());
        // A sibling tool's new figure, which only a rebuild takes in.
        env.exec("UPDATE Report_FP SET PerDays = ? WHERE ProjectId = ?", {30, "F1"});
        useCaseRow(env, "U1", 90, 15);
        mark(env, "U1");
        // Only U1 was marked, so F1 keeps its 20 days while U1 takes its latest 90 and 15.
        QCOMPARE(refreshEstimationSummary(env.db()).error(), QString());
        const QStringList rows = summary(env);
        QVERIFY2(rows.contains("U1|Portal|Use Case Points|90|15"), qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains("F1|Ledger|Function Points|100|20"), qPrintable(rows.join('\n')));
        // Nothing waits any more: a second refresh changes nothing.
        env.exec("UPDATE Report_UseCase SET Effort_Req = ? WHERE Project_Id = ?", {99, "U1"});
        QCOMPARE(refreshEstimationSummary(env.db()).error(), QString());
        // The unmarked change to U1's effort stays out, which shows the first refresh spent the
        // marks.
        QCOMPARE(summary(env), rows);
    }

    // A full rebuild also clears the marks, including one for an identifier with no project.
    void aRebuildLeavesNoProjectWaiting()
    {
        TestEnv env;
        projectsOfEveryGroup(env);
        mark(env, "U1");
        mark(env, "gone");
        QCOMPARE(estimationdata(env.db()).error(), QString());
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_summary_pending").toInt(), 0);
    }

    // T1's effort is text, so the refresh fails on it; the summary stays as before and both marks
    // remain for a later attempt.
    void aRefreshThatFailsKeepsItsMarks()
    {
        if (TestEnv::onServer())
            QSKIP("only a database file's loose column types let text into a number column");
        TestEnv env;
        projectsOfEveryGroup(env);
        QCOMPARE(estimationdata(env.db()).error(), QString());
        const QStringList before = summary(env);
        env.exec("UPDATE Report_TaskEstimator SET effort = ? WHERE Project_ID = ?", {"lots", "T1"});
        useCaseRow(env, "U1", 90, 15);
        mark(env, "U1");
        mark(env, "T1");
        const QString error = refreshEstimationSummary(env.db()).error();
        QVERIFY2(error.contains("effort"), qPrintable(error));
        QCOMPARE(summary(env), before);
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_summary_pending").toInt(), 2);
    }

    // Decides whether a Mark II entity cell counts as an entity reference: the text 0 and empty or
    // Null cells do not, while a single blank does.
    void entityReferenceCells_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<bool>("counts");
        QTest::newRow("a name counts") << QVariant("Customer") << true;
        QTest::newRow("an empty text does not count") << QVariant("") << false;
        QTest::newRow("Null does not count") << QVariant() << false;
        QTest::newRow("the number 0 does not count") << QVariant("0") << false;
        QTest::newRow("a blank counts as written") << QVariant(" ") << true;
    }
    void entityReferenceCells()
    {
        QFETCH(QVariant, cell);
        QFETCH(bool, counts);
        QCOMPARE(fpa2CellHoldsValue(cell), counts);
    }

    // The factor is 0.65 + 0.005 × the sum of the ratings: 20 × 2.5 = 50 gives 0.9, and 32.5 alone
    // gives 0.8125, rounded half to even at three places to 0.812.
    void technicalComplexityFactor_data()
    {
        QTest::addColumn<QVariantList>("ratings");
        QTest::addColumn<bool>("rated");
        QTest::addColumn<float>("factor");
        // clang-format off
        QTest::newRow("no ratings row gives 0.65") << QVariantList() << false << 0.65f;
        QTest::newRow("all twenty rated 3 give 0.95") << QVariantList(20, QVariant("3")) << true << 0.95f;
        QTest::newRow("empty and Null ratings count 0") << QVariantList(20, QVariant()) << true << 0.65f;
        QTest::newRow("ratings are read by their leading number") << QVariantList(20, QVariant("2.5x")) << true << 0.9f;
        QTest::newRow("a factor of exactly 0.8125 rounds half to even, to 0.812") << QVariantList{"32.5"} + QVariantList(19, QVariant()) << true << 0.812f;
        // clang-format on
    }
    void technicalComplexityFactor()
    {
        QFETCH(QVariantList, ratings);
        QFETCH(bool, rated);
        QFETCH(float, factor);
        // When rated is false, no ratings are passed at all, which differs from a row of Null
        // ratings even though both give 0.65.
        QCOMPARE(fpa2Tcaf(rated ? std::optional<QVariantList>(ratings) : std::nullopt), factor);
    }

    // Runs the command-line tool over this environment's data directory and compares its JSON:
    // rows come in summary order, figures are strings, and a missing size or cost is null.
    void summaryCommandPrintsTheRebuiltTable()
    {
        TestEnv env;
        env.addProject("U1", "Portal");
        useCaseRow(env, "U1", 80.5, 12.125);
        env.addProject("C1", "Batch", "COCOMO-I");
        const ProcessRun cli = runProcess(QStringLiteral(TERVOX_CLI),
                                          {"--data-dir", env.dataDir(), "summary", "--json"});
        // The tool must exit with status 0, and its standard output must parse as one JSON array.
        QCOMPARE(cli.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(cli.out.toUtf8()).array();
        // The keys scripts read before (prjid, prjname, tech, pd) stay beside
        // id, name, technique and effort.
        // clang-format off
        QCOMPARE(rows, (QJsonArray{QJsonObject{{"id", "C1"}, {"prjid", "C1"}, {"name", "Batch"}, {"prjname", "Batch"}, {"technique", "COCOMO-I"}, {"tech", "COCOMO-I"}, {"size", QJsonValue::Null}, {"effort", "0"}, {"pd", "0"}, {"cost", QJsonValue::Null}, {"end", "2026-02-02"}},
                                   QJsonObject{{"id", "U1"}, {"prjid", "U1"}, {"name", "Portal"}, {"prjname", "Portal"}, {"technique", "Use Case Points"}, {"tech", "Use Case Points"}, {"size", "80.5"}, {"effort", "12.12"}, {"pd", "12.12"}, {"cost", QJsonValue::Null}, {"end", "2026-02-02"}}}));
        // clang-format on
    }
};

// A main without widgets suffices: only the database and the command-line process are used.
QTEST_GUILESS_MAIN(TestEstimationSummary)
#include "test_estimation_summary.moc"

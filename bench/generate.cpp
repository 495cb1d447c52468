// Builds a large, realistic Tervox database for the benchmarks:
// N projects spread over the seven techniques with result rows in every
// technique's table, 20 use cases per use case points project plus one
// project of 10,000 use cases, 1,000 holidays and ten-item costings.
//
//   tervox-bench-gen DATA_DIR [N]

#include "store/con_class.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>
#include <cstdio>

using namespace tervox;

namespace {

// The order matters because project i takes technique i % 7, so P000001 gets Function Points,
// P000007 gets Use Case Points and every seventh project gets each technique.
const QStringList kTechniques = {"Use Case Points",
                                 "Function Points",
                                 "Object Points",
                                 "Task Based Estimation",
                                 "LOC",
                                 "COCOMO-I",
                                 "FPAII"};
// Indexed by the random class number 0..2 drawn in addUseCases, whose weights 5, 10 and 15 follow
// this same order.
const QStringList kClasses = {"Simple", "Average", "Complex"};

// Prints the message to stderr and ends the process with status 1; std::exit does not unwind main,
// so local destructors such as the transaction guard's do not run.
[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "tervox-bench-gen: %s\n", qPrintable(what));
    std::exit(1);
}

// A statement that fails to prepare aborts the run, with its SQL text as the message.
QSqlQuery prepared(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) fail(sql);
    return q;
}

// Binds by position, so the list must supply exactly the remaining ? placeholders in order;
// literal values written into the SQL take no slot. Reused queries simply have their bindings
// overwritten on each call.
void exec(QSqlQuery& q, QVariantList values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) fail(failureOf(q.lastError()).text);
}

} // namespace

int main(int argc, char** argv)
{
    // Argument 0 is the program name, so fewer than two arguments means DATA_DIR is missing.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) fail("usage: tervox-bench-gen DATA_DIR [N]");
    // N defaults to 100000; a non-numeric N converts to 0, which generates no P projects but still
    // adds BIG and the holidays.
    const int n = args.size() > 2 ? args.at(2).toInt() : 100000;
    const QString path = QDir(args.at(1)).filePath(kDatabaseFileName);
    // Deleting any old file means createOrUpgradeDatabase always builds the schema from scratch,
    // so reruns never collide with earlier ids.
    QFile::remove(path);
    if (const Result<> e = createOrUpgradeDatabase(path); !e) fail(e.error());
    Database database(fileLocation(path));
    ConClass con(&database);
    if (const Result<> e = con.conopen(nullptr); !e) fail(e.error());
    QSqlDatabase db = con.cn();
    // A fixed seed makes every run produce the same random data, keeping benchmark databases
    // comparable.
    QRandomGenerator rng(20261213);

    // All inserts below run inside this one transaction, committed only at the end.
    ScopedTransaction tx(db);
    if (const Result<> begun = tx.begin(); !begun) fail(begun.error());

    // Eight leading columns plus ten cost/quantity/unit-rate triples give 38 placeholders, which
    // the rows built for each project and for BIG must fill in this order.
    QSqlQuery project = prepared(
        db, "INSERT INTO project (fmc_qv_project_id, fmc_qv_project_name, fmc_qv_project_type, "
            "fmc_qv_project_start_date, fmc_qv_project_end_date, fmc_et_est_tech, "
            "fmc_qv_productivity, fmc_qv_pd_cost, "
            "fmc_qv_cost1, fmc_qv_qt1, fmc_qv_utrt1, fmc_qv_cost2, fmc_qv_qt2, fmc_qv_utrt2, "
            "fmc_qv_cost3, fmc_qv_qt3, fmc_qv_utrt3, fmc_qv_cost4, fmc_qv_qt4, fmc_qv_utrt4, "
            "fmc_qv_cost5, fmc_qv_qt5, fmc_qv_utrt5, fmc_qv_cost6, fmc_qv_qt6, fmc_qv_utrt6, "
            "fmc_qv_cost7, fmc_qv_qt7, fmc_qv_utrt7, fmc_qv_cost8, fmc_qv_qt8, fmc_qv_utrt8, "
            "fmc_qv_cost9, fmc_qv_qt9, fmc_qv_utrt9, fmc_qv_cost10, fmc_qv_qt10, fmc_qv_utrt10) "
            "VALUES (?,?,?,?,?,?,?,?" +
                QString(",?,?,?").repeated(10) + ")");
    QSqlQuery usecase =
        prepared(db, "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
                     "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
                     "fmc_qv_actors_average, fmc_qv_actors_complex, fmc_qv_productivity) "
                     "VALUES (?,?,?,?,?,?,?,?)");
    // Only the project id is bound; every technical factor is fixed at 3.
    QSqlQuery tf = prepared(db, "INSERT INTO tmcqv_tf (fmc_qv_project_id, fmc_qv_distri_sys, "
                                "fmc_qv_resp_adj, fmc_qv_eue, fmc_qv_compl_proc, "
                                "fmc_qv_reuse_code, fmc_qv_easy_install, fmc_qv_easy_use, "
                                "fmc_qv_portable, fmc_qv_easy_change, fmc_qv_concurrent, "
                                "fmc_qv_secuirity, fmc_qv_third_parties, fmc_qv_spl_training) "
                                "VALUES (?,3,3,3,3,3,3,3,3,3,3,3,3,3)");
    QSqlQuery ef = prepared(db, "INSERT INTO tmcqv_ef (fmc_qv_project_id, fmc_qv_rup, "
                                "fmc_qv_app_exp, fmc_qv_ooe, fmc_qv_lac, fmc_qv_motivation, "
                                "fmc_qv_stable_req, fmc_qv_ptw, fmc_qv_dpl) "
                                "VALUES (?,3,3,3,3,3,3,3,3)");
    // The literals 1.02, 0.995 and 3 match the factors and productivity used to compute AUCP and
    // effort in addUseCases.
    QSqlQuery ucSummary = prepared(
        db, "INSERT INTO Report_UseCase (Project_Id, Actors_Simple, Actors_Avg, Actors_Complex, "
            "UseCase_Simple, UseCase_Avg, UseCase_Complex, Actors_UAW, UseCase_UAW, Total_UUCP, "
            "Tech_Factors, Envi_Factors, AUCP, Product, Effort_Req) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,1.02,0.995,?,3,?)");
    QSqlQuery fp =
        prepared(db, "INSERT INTO Report_FP (ProjectId, T_AdjFP, PerDays) VALUES (?,?,?)");
    QSqlQuery op = prepared(db, "INSERT INTO Report_ObjectPoints (projectid, TotalObjectPoints, "
                                "EffortPerMonth) VALUES (?,?,?)");
    QSqlQuery task =
        prepared(db, "INSERT INTO Report_TaskEstimator (Project_ID, effort) VALUES (?,?)");
    QSqlQuery loc = prepared(db, "INSERT INTO Tmcqv_loc (Projid, fmc_qv_exp_loc) VALUES (?,?)");
    QSqlQuery cocomo = prepared(db, "INSERT INTO Tmcqv_cocomo1 (fmc_qv_prjno, fmc_qv_effort, "
                                    "fmc_qv_loc) VALUES (?,?,?)");
    QSqlQuery fpamk2 = prepared(db, "INSERT INTO tmcqv_fpamk2 (fmc_qv_proj_id, fmc_qv_etr1, "
                                    "fmc_qv_etr2, fmc_qv_etr3, fmc_qv_idets, fmc_qv_odets) "
                                    "VALUES (?,'CUSTOMER','ORDER',?,?,?)");
    QSqlQuery tcaf = prepared(db, "INSERT INTO tmcqv_tcaf (fmc_qv_projectid, fmc_qv_data_comm, "
                                  "fmc_qv_distri_data_proc, fmc_qv_performance, fmc_qv_trans_rate, "
                                  "fmc_qv_config, fmc_qv_old, fmc_qv_eue, fmc_qv_ou, "
                                  "fmc_qv_complex_proc, fmc_qv_reuse, fmc_qv_inst_ease, "
                                  "fmc_qv_ops_ease, fmc_qv_multi_sites, fmc_qv_facil_chng, "
                                  "fmc_qv_security, fmc_qv_docs, fmc_qv_third, fmc_qv_usr_defs, "
                                  "fmc_qv_other_apps, fmc_qv_trg_needs) "
                                  "VALUES (?,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3)");
    QSqlQuery item = prepared(db, "INSERT INTO tmcqv_cost_items (fmc_qv_cst_itm_desc, "
                                  "fmc_qv_cst_itm_utrt) VALUES (?,?)");
    QSqlQuery holiday = prepared(db, "INSERT INTO tmcqv_holidays (fmc_qv_holiday) VALUES (?)");

    // Ten catalogue cost items with unit rates 50, 100 … 500, the same names and rates written
    // into each project's cost columns.
    for (int k = 1; k <= 10; ++k)
        exec(item, {QString("Item %1").arg(k), QString::number(50 * k)});

    // Captures rng and the prepared queries by reference, so each call continues the shared random
    // sequence.
    auto addUseCases = [&](const QString& id, int count) {
        int actors[3] = {0, 0, 0};
        int classes[3] = {0, 0, 0};
        for (int u = 1; u <= count; ++u) {
            const int cls = int(rng.bounded(3));
            // Simple and average actor counts range over 0..2, complex over 1..2, so each use case
            // has at least one complex actor.
            const int s = int(rng.bounded(3)), a = int(rng.bounded(3)), c = 1 + int(rng.bounded(2));
            actors[0] += s;
            actors[1] += a;
            actors[2] += c;
            ++classes[cls];
            exec(usecase, {id, QString("MODULE %1").arg(u % 7), QString("Use case %1").arg(u),
                           kClasses.at(cls), s, a, c, "3"});
        }
        // Example: actor totals 20, 20, 30 give UAW 20 + 40 + 90 = 150; classes 7, 7, 6 give UUCW
        // 35 + 70 + 90 = 195; AUCP = round(345 × 1.02 × 0.995, 2 places) = 350.14 and effort =
        // 350.14 / 3 ≈ 116.71.
        const double uaw = actors[0] + actors[1] * 2.0 + actors[2] * 3.0;
        const double uucw = classes[0] * 5.0 + classes[1] * 10.0 + classes[2] * 15.0;
        const double aucp = std::nearbyint((uaw + uucw) * 1.02 * 0.995 * 100) / 100;
        // Bound in column order: UAW goes to Actors_UAW, UUCW to UseCase_UAW and their sum to
        // Total_UUCP.
        exec(ucSummary, {id, actors[0], actors[1], actors[2], classes[0], classes[1], classes[2],
                         uaw, uucw, uaw + uucw, aucp, std::nearbyint(aucp / 3 * 100) / 100});
        // Each use-case project also gets one technical-factor and one environmental-factor row.
        exec(tf, {id});
        exec(ef, {id});
    };

    // Every generated project starts on this date and ends 30 days later.
    const QDate start(2026, 1, 5);
    for (int i = 1; i <= n; ++i) {
        // Zero-padded to six digits, e.g. i = 42 gives "P000042"; beyond 999999 the number just
        // grows wider.
        const QString id = QString("P%1").arg(i, 6, 10, QChar('0'));
        const QString tech = kTechniques.at(i % kTechniques.size());
        QVariantList row{id,
                         QString("Project %1").arg(i),
                         "Development",
                         start.toString(Qt::ISODate),
                         start.addDays(30).toString(Qt::ISODate),
                         tech,
                         250.0,
                         2500.0};
        for (int k = 1; k <= 10; ++k)
            row << QString("Item %1").arg(k) << double(k) << 50.0 * k;
        exec(project, row);
        // bounded(5000) yields 0..4999, so effort lies between 10 and 634.875 in steps of 0.125.
        const double effort = 10 + rng.bounded(5000) / 8.0;
        // Each technique writes its result rows to its own table; the final else catches FPAII,
        // the only remaining name.
        if (tech == "Use Case Points")
            addUseCases(id, 20);
        else if (tech == "Function Points")
            exec(fp, {id, 100 + i % 400, effort});
        else if (tech == "Object Points")
            exec(op, {id, 50 + i % 300, effort});
        else if (tech == "Task Based Estimation")
            exec(task, {id, effort});
        else if (tech == "LOC") {
            // Each LOC project gets two rows, one varying with i and one fixed at 1500.
            exec(loc, {id, 1000 + i % 5000});
            exec(loc, {id, 1500});
        } else if (tech == "COCOMO-I")
            exec(cocomo, {id, effort, 5000 + i % 9000});
        else {
            // The input and output counts are bound as strings, e.g. i = 3 gives "8" and "11".
            exec(fpamk2, {id, "ITEM", QString::number(5 + i % 20), QString::number(8 + i % 30)});
            exec(tcaf, {id});
        }
    }

    // The big project the sheet benchmarks work on.
    QVariantList big{"BIG",
                     "Big Project",
                     "Development",
                     start.toString(Qt::ISODate),
                     start.addDays(365).toString(Qt::ISODate),
                     "Use Case Points",
                     QVariant(),
                     2500.0};
    // Unlike the generated projects, BIG leaves productivity null and runs for 365 days.
    for (int k = 1; k <= 10; ++k)
        big << QString("Item %1").arg(k) << double(k) << 50.0 * k;
    // Inserted after the loop, so its "BIG" id cannot clash with the P-prefixed ids.
    exec(project, big);
    addUseCases("BIG", 10000);

    // Holidays fall every third day from 2020-01-01, so 1000 of them span 2997 days.
    QDate day(2020, 1, 1);
    for (int h = 0; h < 1000; ++h, day = day.addDays(3))
        exec(holiday, {day.toString(Qt::ISODate)});

    // A failed commit exits without printing the path.
    if (const Result<> done = tx.commit(); !done) fail(done.error());
    // The database path goes to stdout so a calling script can pick it up.
    QTextStream(stdout) << path << "\n";
    return 0;
}

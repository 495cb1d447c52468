#pragma once
// Databases for the evidence tests: the worked example as a stored project
// and completed projects with the sizes and actual efforts of the small
// history in history_fixture.h.

#include "estimation/factor_store.h"
#include "evidence/evidence_store.h"
#include "history_fixture.h"
#include "support/test_env.h"

namespace tervox::test {

// Three use cases (Simple 1/0/0, Average 0/1/1, Complex 2/0/1), every rating
// `rating` and productivity `productivity`: with ratings of 3 and a
// productivity of 3 the sheet shows AUCP 41.61 and 13.87 person days.
inline void addWorkedExample(TestEnv& env, const QString& id, const QString& name,
                             const QString& rating = QStringLiteral("3"), double productivity = 3)
{
    env.addProject(id, name);
    const QString insert = QStringLiteral(
        "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_use_module, "
        "fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, fmc_qv_actors_average, "
        "fmc_qv_actors_complex) VALUES (?, 'Module', ?, ?, ?, ?, ?)");
    env.exec(insert, {id, "Log in", "Simple", 1, 0, 0});
    env.exec(insert, {id, "Order", "Average", 0, 1, 1});
    env.exec(insert, {id, "Pay", "Complex", 2, 0, 1});
    must(estimation::writeRatings(env.db(), estimation::FactorKind::Technical, id,
                                  QStringList(13, rating)));
    must(estimation::writeRatings(env.db(), estimation::FactorKind::Environmental, id,
                                  QStringList(8, rating)));
    env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP, Product) VALUES (?, 41.61, ?)",
             {id, productivity});
}

// A completed project: the AUCP of its summary row and its actual person days.
inline void addCompleted(TestEnv& env, const QString& id, const QString& type, double aucp,
                         double days)
{
    env.addProject(id, QStringLiteral("Done ") + id, QStringLiteral("Use Case Points"), type);
    env.exec("INSERT INTO Report_UseCase (Project_Id, AUCP, Product) VALUES (?, ?, 1)", {id, aucp});
    must(evidence::storeActual(env.db(), id, {days, QDate(2025, 6, 30), QString()}));
}

// The five projects of fiveProjects() as completed projects of this database.
inline void addFiveCompleted(TestEnv& env)
{
    int i = 0;
    for (const evidence::Observation& o : fiveProjects())
        addCompleted(env, QStringLiteral("C%1").arg(++i), o.type, o.aucp, o.days);
}

} // namespace tervox::test

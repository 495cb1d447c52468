#pragma once
// A project's stored use cases and summary row as texts a test compares in
// one go, and the project an import goes into.

#include "interchange/use_case_import.h"
#include "support/test_env.h"

#include <QStringList>

namespace tervox::test {

enum class WithProductivity { No, Yes };

// "MODULE|name|complexity|simple|average|complex[|productivity]" for each use
// case of the project, in list order.
inline QStringList storedUseCases(TestEnv& env, const QString& projectId,
                                  WithProductivity productivity = WithProductivity::No)
{
    const int columns = productivity == WithProductivity::Yes ? 7 : 6;
    QStringList out;
    QSqlQuery q = env.exec(
        "SELECT fmc_qv_use_module, fmc_qv_Usecase_Desc, fmc_qv_complexity, fmc_qv_actors_simple, "
        "fmc_qv_actors_average, fmc_qv_actors_complex, fmc_qv_productivity "
        "FROM tmcqv_usecase_list WHERE fmc_qv_project_id = ? ORDER BY rowkey",
        {projectId});
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << q.value(i).toString();
        out << row.join(u'|');
    }
    return out;
}

// The project's summary rows: the counts, the weights and every figure.
inline QString storedSummary(TestEnv& env, const QString& projectId)
{
    QSqlQuery q = env.exec("SELECT Actors_Simple, Actors_Avg, Actors_Complex, UseCase_Simple, "
                           "UseCase_Avg, UseCase_Complex, Actors_UAW, UseCase_UAW, Total_UUCP, "
                           "Tech_Factors, Envi_Factors, AUCP, Product, Effort_Req "
                           "FROM Report_UseCase WHERE Project_Id = ? ORDER BY rowkey",
                           {projectId});
    QStringList values;
    while (q.next())
        for (int i = 0; i < 14; ++i)
            values << q.value(i).toString();
    return values.join(u' ');
}

// The project of an import, with the productivity 0.5, a TCF of 1 and an EF
// of 0.9 for its recount.
inline interchange::UseCaseTarget importTarget(const QString& projectId, bool replace = false)
{
    interchange::UseCaseTarget t;
    t.projectId = projectId;
    t.replace = replace;
    t.productivity = QStringLiteral("0.5");
    t.factors.tcf = 1.0;
    t.factors.ef = 0.9f;
    return t;
}

} // namespace tervox::test

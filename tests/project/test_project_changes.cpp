// Changing and deleting a registered project: a change is checked as a
// registration is; a deletion takes every row of the project and nothing
// else, all or nothing, and the Delete Project window asks first.

#include "project/frm_delete_project.h"
#include "project/project_changes.h"
#include "support/test_env.h"
#include "support/widget_lookup.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace tervox;
using namespace tervox::test;

namespace {

// One row of the project in each table Tervox keeps per project.
void fillProjectRows(TestEnv& env, const QString& id)
{
    // clang-format off
    const QStringList statements{
        "INSERT INTO tmcqv_usecase_list (fmc_qv_project_id, fmc_qv_Usecase_Desc) VALUES (?, 'Sign in')",
        "INSERT INTO tmcqv_tf (fmc_qv_project_id, fmc_qv_distri_sys) VALUES (?, 3)",
        "INSERT INTO tmcqv_ef (fmc_qv_project_id, fmc_qv_rup) VALUES (?, 3)",
        "INSERT INTO Report_UseCase (Project_Id, AUCP) VALUES (?, 40)",
        "INSERT INTO schedule (fmc_qv_project_id, fmc_qv_kickoff) VALUES (?, 3)",
        "INSERT INTO Report_costing (fmc_qv_project_id, fmc_qv_pd_cost) VALUES (?, 400)",
        "INSERT INTO Report_EstimationData (fmcqv_prjid, fmcqv_pd) VALUES (?, 20)",
        "INSERT INTO tmcqv_actuals (fmc_qv_project_id, fmc_qv_actual_days) VALUES (?, 22)",
        "INSERT INTO tmcqv_actor_class (fmc_qv_project_id, fmc_qv_actor_name, fmc_qv_actor_key, fmc_qv_actor_class) VALUES (?, 'Clerk', 'CLERK', 'Simple')",
    };
    // clang-format on
    for (const QString& sql : statements)
        env.exec(sql, {id});
}

// The project's rows in every table, "table:count" in the tables' order.
QStringList rowsOf(TestEnv& env, const QString& id)
{
    // clang-format off
    const QList<QPair<QString, QString>> tables{
        {"tmcqv_usecase_list", "fmc_qv_project_id"}, {"tmcqv_tf", "fmc_qv_project_id"},
        {"tmcqv_ef", "fmc_qv_project_id"}, {"Report_UseCase", "Project_Id"},
        {"schedule", "fmc_qv_project_id"}, {"Report_costing", "fmc_qv_project_id"},
        {"Report_EstimationData", "fmcqv_prjid"}, {"tmcqv_actuals", "fmc_qv_project_id"},
        {"tmcqv_actor_class", "fmc_qv_project_id"}, {"project", "fmc_qv_project_id"}};
    // clang-format on
    QStringList counts;
    // Each table names its project column differently, so the column travels with the table; the
    // project table comes last, so its count closes the list.
    for (const auto& [table, column] : tables)
        counts << table + u':' +
                      env.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                     .arg(table, column),
                                 {id})
                          .toString();
    return counts;
}

// Looks a project up by name, so change_project and delete_project get the registration exactly as
// stored.
projects::Project registered(TestEnv& env, const QString& name)
{
    return *must(projects::byName(env.db(), name));
}

} // namespace

class TestProjectChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row changes Alpha, registered as P1 from 2026-01-02 to 2026-02-02 beside Beta as P2,
    // and gives the message change_project must return.
    void aChangeIsCheckedAsARegistration_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        const QString taken = "Project Name already exists ,please enter other Project Name";
        // clang-format off
        QTest::newRow("a new name, type and end") << "Gamma" << "Maintenance" << QDate(2026, 3, 1) << "Project saved";
        // Alpha's own name in capitals passes, so a project is not compared with itself; Beta's
        // name padded and in lower case is refused, so names are compared trimmed and without
        // regard to letter case.
        QTest::newRow("its own name in other letters") << "ALPHA" << "Development" << QDate(2026, 2, 2) << "Project saved";
        QTest::newRow("another project's name in other letters and blanks") << " beta " << "Development" << QDate(2026, 2, 2) << taken;
        // AddNew, the text an empty name box shows, counts as no name.
        QTest::newRow("the placeholder of an empty name box") << "AddNew" << "Development" << QDate(2026, 2, 2) << "Enter the Project Name";
        QTest::newRow("no type") << "Alpha" << "" << QDate(2026, 2, 2) << "Select the Project Type";
        // An end equal to the start is refused: the end must fall strictly after it.
        QTest::newRow("an end on the start day") << "Alpha" << "Development" << QDate(2026, 1, 2) << "End date should be greater than Start date";
        // clang-format on
    }
    void aChangeIsCheckedAsARegistration()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        TestEnv env;
        env.addProject("P1", "Alpha");
        env.addProject("P2", "Beta");
        const projects::Project alpha = registered(env, "Alpha");
        // The start is passed back unchanged, so only name, type and end vary between rows.
        const SaveOutcome outcome = change_project(env.db(), {alpha, name, type, alpha.start, end});
        QCOMPARE(outcome.message, message);
        const projects::Project now = *must(projects::byId(env.db(), "P1"));
        // The change is saved exactly when the message is the success text; a saved name is stored
        // trimmed, and otherwise name and end stay as registered.
        const bool saved = message == "Project saved";
        QCOMPARE(outcome.saved, saved);
        QCOMPARE(now.name, saved ? name.trimmed() : QStringLiteral("Alpha"));
        QCOMPARE(now.end, saved ? end : QDate(2026, 2, 2));
    }

    // Both projects get one row in each per-project table, so a deletion that ignored the
    // identifier or missed a table would show in the counts.
    void aDeletionTakesEveryRowOfTheProjectAlone()
    {
        TestEnv env;
        env.addProject("P1", "Alpha");
        env.addProject("P2", "Beta");
        fillProjectRows(env, "P1");
        fillProjectRows(env, "P2");
        const QStringList beta = rowsOf(env, "P2");
        const DeletedProject deleted = must(delete_project(env.db(), registered(env, "Alpha")));
        QCOMPARE(deleted.refusal, QString());
        // The expected list is built from the table names rowsOf returns, each with a count of 0,
        // so it follows the same order.
        QStringList none;
        for (const QString& t : rowsOf(env, "P1"))
            none << t.section(u':', 0, 0) + ":0";
        QCOMPARE(rowsOf(env, "P1"), none);
        QCOMPARE(rowsOf(env, "P2"), beta);
        // There is one count per table projectTables lists plus one for the project table, whose
        // single row is reported first.
        QCOMPARE(deleted.rows.size(), projectTables().size() + 1);
        QCOMPARE(deleted.rows.first(), qMakePair(QStringLiteral("project"), qint64(1)));
    }

    // Deletes from tmcqv_actuals are made to fail; the error carries the database's reason, and
    // the rows in every table are exactly as before.
    void aDeletionIsAllOrNothing()
    {
        TestEnv env;
        env.addProject("P1", "Alpha");
        fillProjectRows(env, "P1");
        const QStringList before = rowsOf(env, "P1");
        env.refuseDeletes("tmcqv_actuals", "the disk is full");
        const Result<DeletedProject> deleted = delete_project(env.db(), registered(env, "Alpha"));
        QVERIFY(!deleted);
        QVERIFY2(deleted.error().contains("the disk is full"), qPrintable(deleted.error()));
        QCOMPARE(rowsOf(env, "P1"), before);
    }

    // Each row registers Alpha as P1, optionally adds a second registration under the same P1, and
    // states the refusal and the tmcqv_usecase_list rows that must remain.
    void whatADeletionLeaves_data()
    {
        QTest::addColumn<QString>("technique");
        QTest::addColumn<bool>("idShared");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("useCasesLeft");
        // clang-format off
        QTest::newRow("a project of another technique is its program's") << "Function Points" << false << "Alpha is a project of Function Points, which Tervox does not estimate; it is left to the program that made it" << "1";
        // With P1 registered twice, only Alpha's project row goes, and the per-project rows stay
        // because they also belong to Alpha again.
        QTest::newRow("rows of an identifier another registration has stay for it") << "Use Case Points" << true << "" << "1";
        // clang-format on
    }
    void whatADeletionLeaves()
    {
        QFETCH(QString, technique);
        QFETCH(bool, idShared);
        QFETCH(QString, refusal);
        QFETCH(QString, useCasesLeft);
        TestEnv env;
        env.addProject("P1", "Alpha", technique);
        if (idShared) env.addProject("P1", "Alpha again");
        fillProjectRows(env, "P1");
        // A refusal comes back as a successful result holding the refusal text, not as an error.
        const DeletedProject deleted = must(delete_project(env.db(), registered(env, "Alpha")));
        QCOMPARE(deleted.refusal, refusal);
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM tmcqv_usecase_list").toString(), useCasesLeft);
        // The project names still present, in rowkey order, show which registration was removed.
        QCOMPARE(env.values("SELECT fmc_qv_project_name FROM project ORDER BY rowkey"),
                 refusal.isEmpty() ? QStringList{"Alpha again"} : QStringList{"Alpha"});
    }

    void theWindowAsksBeforeItDeletes_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("left");
        // clang-format off
        QTest::newRow("Yes deletes the chosen project") << true << QStringList{"Alpha", "Counted"};
        QTest::newRow("No keeps it") << false << QStringList{"Alpha", "Beta", "Counted"};
        // clang-format on
    }
    // Drives the Delete Project window: Counted, registered under Function Points, is not offered,
    // and Beta is deleted only when the prompter answers yes.
    void theWindowAsksBeforeItDeletes()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, left);
        TestEnv env;
        env.addProject("P1", "Alpha");
        env.addProject("P2", "Beta");
        env.addProject("F1", "Counted", "Function Points");
        fillProjectRows(env, "P2");
        frm_delete_project window(env.context());
        window.show();
        auto* list = child<QComboBox>(&window, "cmb_proj_name");
        // Only Tervox's own projects are offered.
        QCOMPARE(list->count(), 2);
        list->setCurrentIndex(list->findText("Beta"));
        // The answer is set before the click, because clicking cmd_delete raises the Delete
        // prompt.
        env.prompter.answer(ok);
        child<QPushButton>(&window, "cmd_delete")->click();
        QCOMPARE(env.prompter.prompts.first().kind, Prompt::Delete);
        QCOMPARE(env.prompter.prompts.first().title, QStringLiteral("Tervox"));
        QCOMPARE(env.prompter.prompts.first().text, QStringLiteral("Delete Beta?"));
        QCOMPARE(env.values("SELECT fmc_qv_project_name FROM project ORDER BY rowkey"), left);
        // On yes, a second prompt reports the deletion; on no, the question stays the last text
        // shown.
        QCOMPARE(env.prompter.lastText(),
                 ok ? QStringLiteral("Project deleted") : QStringLiteral("Delete Beta?"));
        // The combo box is reloaded after a deletion, and Beta's schedule row goes with the
        // project.
        QCOMPARE(list->count(), ok ? 1 : 2);
        QCOMPARE(env.scalar("SELECT COUNT(*) FROM schedule").toString(), ok ? "0" : "1");
    }
};

QTEST_MAIN(TestProjectChanges)
#include "test_project_changes.moc"

// tervox-cli import-model and export-use-cases --format puml: a model's use
// cases previewed (text and JSON), stored with the sheet's checks, matched
// again by name, removed only with --replace, refused files storing nothing
// and naming their line; a project's list written as a diagram that PlantUML
// draws and that imports back to the same list.

#include "external_programs.h"
#include "stored_use_cases.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;
using tervox::test::ProcessRun;
using tervox::test::put;
using tervox::test::TestEnv;

namespace {

// Joins the fixture directory to a file name. TERVOX_MODEL_FIXTURES must expand to a string
// literal, because it is glued to "/" by literal concatenation at compile time.
QString fixture(const QString& name)
{
    return QStringLiteral(TERVOX_MODEL_FIXTURES "/") + name;
}

// Every run gets --data-dir with the test's own environment ahead of the caller's arguments. A
// global option such as --json passed first still lands before the command name, and no run
// touches any other data directory.
ProcessRun cli(TestEnv& env, const QStringList& args)
{
    return tervox::test::runProcess(QStringLiteral(TERVOX_CLI),
                                    QStringList{"--data-dir", env.dataDir()} + args);
}

// The project's stored list as "module|name|complexity|simple|average|complex" strings in stored
// order, which is the form the expectations below compare.
QStringList listOf(TestEnv& env, const QString& projectId)
{
    return tervox::test::storedUseCases(env, projectId);
}

} // namespace

// Each slot makes its own TestEnv with project P1 named Billing, so no run sees what another one
// stored.
class TestModelCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDryRunShowsThePreviewAndStoresNothing()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        // The default and the actor name are given in lower case. "simple" and "printer" are still
        // accepted, and the printer moves from the Average its terminal stereotype gives to
        // Simple.
        ProcessRun run = cli(env, {"import-model", "--project", "Billing", fixture("billing.puml"),
                                   "--default-complexity", "simple", "--actor-class",
                                   "printer=Simple", "--dry-run"});
        // With a default, every use case gets a complexity, so the preview exits 0 and writes
        // nothing to stderr.
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        const QStringList lines = run.out.split(u'\n');
        // The table is compared byte for byte, so any change to a column width or heading shows
        // here first.
        QCOMPARE(lines.first(),
                 QStringLiteral("Line  Module     Use case           Steps  Complexity  Simple  "
                                "Average  Complex  Actors                                    "
                                "Verdict"));
        // Create invoice has 5 counted steps, hence Average. Its 2 complex actors are Clerk and
        // Accounts Manager, who counts through Clerk.
        QCOMPARE(lines.at(1),
                 QStringLiteral("  17  Billing    Create invoice         5  Average          0  "
                                "      0        2  Clerk, Accounts Manager (via Clerk)       New"));
        // Print invoice has no steps ("-"), so it takes the default Simple. Its one actor counts
        // as Simple because of --actor-class.
        QCOMPARE(lines.at(2),
                 QStringLiteral("  28  Billing    Print invoice          -  Simple           1  "
                                "      0        0  Printer                                   New"));
        // The actor table row gives the printer's stereotype, its chosen class and the one use
        // case it takes part in.
        QVERIFY(run.out.contains("\nPrinter           terminal     Simple           1\n"));
        QVERIFY(run.out.endsWith("7 use cases: 7 new, 0 changed, 0 same, 0 refused\n"));
        // A dry run stores neither the use cases nor the actor class it was given.
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 0);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_actor_class").toInt(), 0);

        // Without a default the use cases without steps wait: status 2, each named.
        run = cli(env, {"--json", "import-model", "--project", "Billing", fixture("billing.puml"),
                        "--dry-run"});
        // Four of the seven wait for a complexity, so the run exits 2, yet stdout still holds the
        // whole JSON preview.
        QCOMPARE(run.status, 2);
        const QJsonObject preview = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QJsonArray useCases = preview["use_cases"].toArray();
        QCOMPARE(useCases.size(), 7);
        const QJsonObject second = useCases.at(1).toObject();
        QCOMPARE(second["line"].toInt(), 28);
        QCOMPARE(second["complexity"], QJsonValue());
        QCOMPARE(second["steps"], QJsonValue());
        QCOMPARE(second["actors_average"].toString(), QStringLiteral("1"));
        QCOMPARE(second["verdict"].toString(), QStringLiteral("refused"));
        QCOMPARE(useCases.at(0).toObject()["steps"].toInt(), 5);
        // The four refused are the use cases with neither steps nor a complexity stereotype.
        // Create invoice keeps its 5 steps and passes.
        QCOMPARE(preview["refused"].toInt(), 4);
        QCOMPARE(preview["format"].toString(), QStringLiteral("PlantUML"));
        // Index 2 of the actor list is Payment Gateway, Simple by its system stereotype.
        QCOMPARE(preview["actors"].toArray().at(2).toObject()["class"].toString(),
                 QStringLiteral("Simple"));
        QVERIFY(run.err.startsWith("tervox-cli: " + fixture("billing.puml") +
                                   ": 4 of 7 use cases refused; nothing was imported\n  Line 28: "
                                   "No steps to count"));
    }

    void anImportStoresMatchesAgainAndRemovesOnlyWithReplace()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        // Refund sits in module Old on the sheet and is absent from the model, so the import
        // reports it as kept.
        ProcessRun run =
            cli(env, {"use-case", "add", "--project", "Billing", "--module", "Old", "--name",
                      "Refund", "--complexity", "Simple", "--actors", "1,0,0"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The UML 2 XMI form of the same billing model, with the printer set to Simple by name.
        run = cli(env, {"import-model", "--project", "Billing", fixture("billing_uml2.xmi"),
                        "--default-complexity", "Average", "--actor-class", "Printer=Simple"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("Imported into Billing: 7 use cases: 7 new, 0 changed, 0 "
                                         "same, 0 refused; 1 stored use cases not in the model "
                                         "are kept\n"));
        // The 7 imported plus Refund make 8. Refund was stored first, so index 2 is Print invoice:
        // its module in capitals, the default Average, and the printer's one actor under Simple.
        QCOMPARE(listOf(env, "P1").size(), 8);
        QCOMPARE(listOf(env, "P1").at(2), QStringLiteral("BILLING|Print invoice|Average|1|0|0"));
        // The summary was recounted: 8 use cases counted in it.
        QCOMPARE(env.scalar("SELECT UseCase_Simple + UseCase_Avg + UseCase_Complex FROM "
                            "Report_UseCase WHERE Project_Id = 'P1'")
                     .toInt(),
                 8);

        // The class chosen for the printer is kept: the same model again is the same.
        run =
            cli(env, {"--json", "import-model", "--project", "Billing", fixture("billing_uml1.xmi"),
                      "--default-complexity", "Average", "--replace"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonObject done = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(done["same"].toInt(), 7);
        QCOMPARE(done["removed"].toInt(), 1);
        // The JSON result carries the recounted AUCP as a string that must not be empty.
        QCOMPARE(done["aucp"].toString().isEmpty(), false);
        QCOMPARE(listOf(env, "P1").size(), 7);
        QVERIFY(!listOf(env, "P1").join(u',').contains("Refund"));
    }

    void badInputStoresNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("unbalanced tags")          << QStringList{fixture("unbalanced.xmi")} << fixture("unbalanced.xmi") + ": Line 11: Opening and ending tag mismatch.";
        // A DOCTYPE is refused at its line whatever it declares, so no entity is ever expanded.
        QTest::newRow("billion laughs")           << QStringList{fixture("billion_laughs.xmi")} << fixture("billion_laughs.xmi") + ": Line 2: the file declares a document type (<!DOCTYPE>); model files with one are not read, as its entities could grow without end or name other files.";
        QTest::newRow("a generalisation cycle")   << QStringList{fixture("cycle.puml")} << fixture("cycle.puml") + ": Line 9: the actor generalisations form a cycle (Clerk -> Auditor -> Manager -> Clerk); an actor cannot specialise itself.";
        // The default is given so that only the over-long name refuses. The other use case would
        // pass, and still nothing is stored.
        QTest::newRow("a name of 300 characters") << QStringList{fixture("long_name.puml"), "--default-complexity", "Simple"} << fixture("long_name.puml") + ": 1 of 2 use cases refused; nothing was imported\n  Line 5: The use case name is longer than 25 characters.";
        QTest::newRow("names only the case apart")<< QStringList{fixture("case_names.puml"), "--default-complexity", "Simple"} << fixture("case_names.puml") + ": 1 of 2 use cases refused; nothing was imported\n  Line 6: Use Case Name Already exists";
        // Errors about options carry no file name prefix, unlike errors about the file.
        QTest::newRow("an actor the model lacks") << QStringList{fixture("billing.puml"), "--actor-class", "Robot=Simple"} << "--actor-class: the model has no actor named \"Robot\"";
        QTest::newRow("a class that is none")     << QStringList{fixture("billing.puml"), "--actor-class", "Clerk=Huge"} << "--actor-class needs Simple, Average or Complex, not \"Huge\"";
        QTest::newRow("a default that is none")   << QStringList{fixture("billing.puml"), "--default-complexity", "3"} << "--default-complexity needs Simple, Average or Complex, not \"3\"";
        QTest::newRow("no such file")             << QStringList{"/nonexistent/model.puml"} << "/nonexistent/model.puml: There is no file /nonexistent/model.puml.";
        // clang-format on
    }
    // Every row must exit 2, print exactly "tervox-cli: " plus the message on stderr, and leave
    // both the use case list and the actor classes empty.
    void badInputStoresNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        TestEnv env;
        env.addProject("P1", "Billing");
        const ProcessRun run = cli(env, QStringList{"import-model", "--project", "Billing"} + args);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, "tervox-cli: " + error + "\n");
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_usecase_list").toInt(), 0);
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_actor_class").toInt(), 0);
    }

    void anExportedDiagramImportsBackToTheSameList()
    {
        // Fails rather than skips when PlantUML cannot be run, and names what is missing.
        const QString missing = tervox::test::missingPlantUml();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        TestEnv env;
        env.addProject("P1", "Billing");
        env.addProject("P2", "Copy");
        // Names with a quote and with parentheses, in two modules, exercise the export's quoting.
        // The actors are given as simple,average,complex counts.
        for (const QStringList& uc :
             {QStringList{"Billing", "Create invoice", "Average", "1,1,0"},
              QStringList{"Payments", "Record \"part\" payment", "Complex", "1,0,2"},
              QStringList{"Billing", "Print (copy)", "Simple", "0,3,0"}}) {
            const ProcessRun run =
                cli(env, {"use-case", "add", "--project", "Billing", "--module", uc[0], "--name",
                          uc[1], "--complexity", uc[2], "--actors", uc[3]});
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        // Removed with everything in it when the test ends.
        QTemporaryDir out;
        // By its suffix, and by --format whatever the name.
        const QString diagram = out.filePath("billing.puml");
        ProcessRun run = cli(env, {"export-use-cases", "--project", "Billing", diagram});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString named = out.filePath("billing.txt");
        run = cli(env, {"export-use-cases", "--project", "Billing", "--format", "puml", named});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The .puml suffix and --format puml on a .txt name must give identical files.
        QCOMPARE(tervox::test::contentOf(named), tervox::test::contentOf(diagram));
        QVERIFY(tervox::test::contentOf(diagram).startsWith("@startuml\n"));
        // PlantUML itself must draw the exported file without complaint.
        const QString problem = tervox::test::plantUmlProblem({diagram}, out.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // Read back into the project it came from, every use case matches as the same.
        run = cli(env, {"import-model", "--project", "Billing", diagram, "--dry-run"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.endsWith("3 use cases: 0 new, 0 changed, 3 same, 0 refused\n"));
        // Imported into the empty project Copy, the list comes out row for row as Billing's.
        run = cli(env, {"import-model", "--project", "Copy", diagram});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(listOf(env, "P2"), listOf(env, "P1"));

        // svg is no export format: the run exits 2 and the message names only csv and puml.
        run = cli(env, {"export-use-cases", "--project", "Billing", "--format", "svg", diagram});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QStringLiteral("tervox-cli: --format needs csv or puml\n"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestModelCli)
#include "test_model_cli.moc"

// Use cases from a model into a project: every row judged by the sheet's own
// checks and messages (new, same as stored, changed, or refused), stored
// whole with one recount or not at all, a changed model updating the use
// cases it names (letter case aside) and removing the others only when asked,
// and the actor classes chosen kept for the next import.

#include "estimation/usecase_store.h"
#include "interchange/actor_class_store.h"
#include "interchange/model_file.h"
#include "interchange/model_import.h"
#include "stored_use_cases.h"
#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;
using tervox::test::TestEnv;

namespace {

// Same fixture path join as in the other interchange tests: a literal macro concatenated with "/".
QString fixture(const QString& name)
{
    return QStringLiteral(TERVOX_MODEL_FIXTURES "/") + name;
}

// replace defaults to false, so stored use cases the model does not name are kept.
UseCaseTarget target(const QString& id, bool replace = false)
{
    return tervox::test::importTarget(id, replace);
}

// Imports as the preview and the command do; false when the database failed.
bool import(const QSqlDatabase& db, const UseCaseTarget& t, const UseCaseModel& model,
            const DerivationChoices& choices, bool store, ModelPreview* preview,
            estimation::Recount* recount = nullptr)
{
    // A refused model is not a failure here. The call still succeeds, and the refusals are read
    // from the preview afterwards.
    const Result<std::optional<estimation::Recount>> r =
        importModel(db, t, model, choices, store, preview);
    // The database's message is logged so a failing QVERIFY shows why.
    if (!r) qWarning("%s", qPrintable(r.error()));
    // The recount is copied only when the caller passed a place for it and the optional holds one.
    // Otherwise *recount keeps whatever it held before.
    if (r && recount && *r) *recount = **r;
    return r.ok();
}

// "line name: verdict" of every row.
QStringList verdicts(const ModelPreview& p)
{
    QStringList out;
    for (const UseCaseRow& r : p.file.rows)
        out << QStringLiteral("%1 %2: %3").arg(r.line).arg(r.entry.name, verdictText(r));
    return out;
}

QStringList listOf(TestEnv& env, const QString& projectId)
{
    return test::storedUseCases(env, projectId);
}

// The stored summary as one space-separated string. A test below compares its first six fields.
QString summaryOf(TestEnv& env, const QString& projectId)
{
    return test::storedSummary(env, projectId);
}

// A default of Simple lets use cases with neither steps nor a stereotype through, so tests about
// other rules are not stopped by that one.
DerivationChoices simpleByDefault()
{
    DerivationChoices c;
    c.defaultComplexity = QStringLiteral("Simple");
    return c;
}

} // namespace

// Every slot builds its own TestEnv and projects, so no test sees another's rows.
class TestModelImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aModelIsStoredAsTheSheetStoresEachUseCase()
    {
        TestEnv env;
        env.addProject("P1", "Imported");
        env.addProject("P2", "Typed");
        const UseCaseModel model = readModelFile(fixture("billing.puml"));
        ModelPreview p;
        estimation::Recount imported;
        // Stored into P1 with the default Simple. The recount this import made is kept for the
        // comparison at the end.
        QVERIFY(import(env.db(), target("P1"), model, simpleByDefault(), true, &p, &imported));
        QCOMPARE(p.file.refused(), 0);
        QCOMPARE(p.added(), 7);
        // Modules are stored in capitals. Print invoice's one actor is under Average, the
        // printer's terminal class. Each complexity comes from the steps, a stereotype or the
        // Simple default.
        QCOMPARE(listOf(env, "P1"), (QStringList{"BILLING|Create invoice|Average|0|0|2",
                                                 "BILLING|Print invoice|Simple|0|1|0",
                                                 "BILLING|Cancel invoice|Simple|0|0|1",
                                                 "CUSTOMERS|Register customer|Simple|0|0|2",
                                                 "CUSTOMERS|Change customer|Simple|0|0|2",
                                                 "PAYMENTS|Record payment|Complex|1|0|2",
                                                 "PAYMENTS|Send reminder|Simple|1|0|0"}));

        // The same use cases stored one by one through the sheet's own path:
        // the same summary, so the import ended in the same full recount.
        estimation::Recount typed;
        // Each derived row is stored into P2 through storeUseCase, with the same upper-cased
        // module, complexity and actor counts parsed from the row's text. Only the recount of the
        // last call is kept, after all seven rows are in.
        for (const UseCaseRow& r : p.file.rows)
            typed =
                test::must(estimation::storeUseCase(env.db(), "P2",
                                                    {r.entry.module.toUpper(), r.entry.name,
                                                     r.complexity, r.entry.actorsSimple.toDouble(),
                                                     r.entry.actorsAverage.toDouble(),
                                                     r.entry.actorsComplex.toDouble()},
                                                    "0.5", target("P2").factors))
                    .recount;
        // Equal summaries show that the one import and the seven single stores left the project in
        // the same state.
        QCOMPARE(summaryOf(env, "P1"), summaryOf(env, "P2"));
        QCOMPARE(imported.figures.aucp, typed.figures.aucp);
    }

    void aUseCaseWithoutStepsWaitsForAComplexity()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        const UseCaseModel model = readModelFile(fixture("billing.puml"));
        ModelPreview p;
        // With no choices at all, the four without steps or stereotype wait. The call still
        // succeeds, and nothing is stored.
        QVERIFY(import(env.db(), target("P1"), model, {}, true, &p));
        QCOMPARE(
            verdicts(p),
            (QStringList{"17 Create invoice: New", "28 Print invoice: " + kChooseComplexity,
                         "29 Cancel invoice: " + kChooseComplexity,
                         "32 Register customer: " + kChooseComplexity, "33 Change customer: New",
                         "36 Record payment: New", "47 Send reminder: " + kChooseComplexity}));
        QCOMPARE(listOf(env, "P1"), QStringList());
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_actor_class").toInt(), 0);

        // Chosen for each of them, the model imports.
        DerivationChoices c;
        // The keys are the names in capitals, and the value's case is free: "complex" is stored as
        // Complex.
        for (const char* name : {"PRINT INVOICE", "CANCEL INVOICE", "REGISTER CUSTOMER"})
            c.useCaseComplexities.insert(name, "Average");
        c.useCaseComplexities.insert("SEND REMINDER", "complex");
        QVERIFY(import(env.db(), target("P1"), model, c, true, &p));
        QCOMPARE(p.file.refused(), 0);
        // In stored order: Create invoice Average from its steps, the three chosen Average, Change
        // customer Simple by stereotype, Record payment Complex, and Send reminder Complex as
        // chosen.
        QCOMPARE(env.values("SELECT fmc_qv_complexity FROM tmcqv_usecase_list ORDER BY rowkey"),
                 (QStringList{"Average", "Average", "Average", "Average", "Simple", "Complex",
                              "Complex"}));
    }

    void everyRefusalNamesItsLineAndNothingIsStored_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("refusals");
        // clang-format off
        QTest::newRow("a name of 300 characters")            << "long_name.puml" << QStringList{"Line 5: The use case name is longer than 25 characters."};
        QTest::newRow("names that differ only in case")      << "case_names.puml" << QStringList{"Line 6: Use Case Name Already exists"};
        // In that diagram, Show help is linked to no actor.
        QTest::newRow("a use case without actors")           << "generalisation.puml" << QStringList{"Line 16: All actors can not be zero"};
        // No rectangle or package surrounds Pay, so it has no module.
        QTest::newRow("a use case outside every module")     << "text:@startuml\nactor A\nA -- (Pay)\n@enduml" << QStringList{"Line 3: Module Name Should not be blank"};
        QTest::newRow("a module name over 50 characters")    << "text:@startuml\nrectangle \"" + QString(51, u'M') + "\" {\n(Pay)\n}\nactor A\nA -- (Pay)\n@enduml" << QStringList{"Line 3: max 50 characters only!"};
        QTest::newRow("more actors than the box holds")      << "text:# Billing\n## Pay\nActors: " + [] { QStringList a; for (int i = 0; i < 1000; ++i) a << QString("A%1").arg(i); return a.join(", "); }() << QStringList{"Line 2: Actor counts are whole numbers of at most 3 digits."};
        // clang-format on
    }
    void everyRefusalNamesItsLineAndNothingIsStored()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, refusals);
        TestEnv env;
        env.addProject("P1", "Billing");
        // A "text:" row holds the file itself after those five characters; any other row names a
        // fixture.
        const UseCaseModel model = file.startsWith(QLatin1String("text:"))
                                       ? readModel(file.mid(5).toUtf8())
                                       : readModelFile(fixture(file));
        QVERIFY2(model.ok(), qPrintable(model.error));
        ModelPreview p;
        // A refusal is not a failure of the call. Nothing is stored, and no summary row is written
        // either.
        QVERIFY(import(env.db(), target("P1"), model, simpleByDefault(), true, &p));
        QCOMPARE(p.file.refusals().split(u'\n'), refusals);
        QCOMPARE(listOf(env, "P1"), QStringList());
        QCOMPARE(env.scalar("SELECT count(*) FROM Report_UseCase").toInt(), 0);
    }

    void aChangedModelUpdatesByNameAndRemovesOnlyWhenAsked()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        // Three use cases, each linked to Clerk, with stereotypes giving their complexity, so
        // empty choices are enough. Bank is declared but not yet linked to anything.
        auto model = [](const QString& extra) {
            return readModel(("@startuml\nactor Clerk\nactor Bank <<system>>\n"
                              "rectangle Billing {\n"
                              " usecase \"Create invoice\" as C <<Average>>\n"
                              " usecase \"Print invoice\" as P <<Simple>>\n"
                              " usecase \"Cancel invoice\" as X <<Simple>>\n}\n"
                              "Clerk -- C\nClerk -- P\nClerk -- X\n" +
                              extra + "@enduml\n")
                                 .toUtf8());
        };
        ModelPreview p;
        QVERIFY(import(env.db(), target("P1"), model({}), {}, true, &p));
        QCOMPARE(p.added(), 3);
        // Typed on the sheet meanwhile, in other letters: still the same use case.
        env.exec("UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = 'PRINT invoice' "
                 "WHERE fmc_qv_Usecase_Desc = 'Print invoice'");
        env.exec("UPDATE tmcqv_usecase_list SET fmc_qv_Usecase_Desc = 'Cancel invoice' "
                 "WHERE fmc_qv_Usecase_Desc = 'Cancel invoice'");
        // Refund is typed on the sheet with one simple actor and is in neither model.
        estimation::UseCaseFields typed{"BILLING", "Refund", "Simple", 1, 0, 0};
        test::must(estimation::insertUseCase(env.db(), "P1", typed));

        // The model now: Create invoice with the bank too, Cancel invoice
        // gone, Send reminder new.
        const UseCaseModel changed =
            readModel(QByteArray("@startuml\nactor Clerk\nactor Bank <<system>>\n"
                                 "rectangle Billing {\n"
                                 " usecase \"Create invoice\" as C <<Average>>\n"
                                 " usecase \"print INVOICE\" as P <<Simple>>\n"
                                 " usecase \"Send reminder\" as R <<Simple>>\n}\n"
                                 "Clerk -- C\nBank -- C\nClerk -- P\nBank -- R\n@enduml\n"));
        // A preview (store false) of the changed model against the three stored use cases and
        // Refund.
        QVERIFY(import(env.db(), target("P1"), changed, {}, false, &p));
        // Create invoice gains Bank, a Simple system, so 0/0/1 becomes 1/0/1. "print INVOICE"
        // matches "PRINT invoice" by name in any letter case, and the name is reported as the
        // change.
        QCOMPARE(verdicts(p), (QStringList{"5 Create invoice: Changed (was actors 0/0/1)",
                                           "6 print INVOICE: Changed (was name PRINT invoice)",
                                           "7 Send reminder: New"}));
        // The stored use cases the model no longer names, in stored order.
        QStringList unmatched;
        for (const estimation::StoredUseCase& u : p.file.unmatched)
            unmatched << u.description;
        QCOMPARE(unmatched, (QStringList{"Cancel invoice", "Refund"}));

        // Without a replace the use cases the model no longer holds stay.
        QVERIFY(import(env.db(), target("P1"), changed, {}, true, &p));
        // Stored without replace: names take the model's spelling, the two unmatched stay in
        // place, and Send reminder is added last.
        QCOMPARE(listOf(env, "P1"),
                 (QStringList{"BILLING|Create invoice|Average|1|0|1",
                              "BILLING|print INVOICE|Simple|0|0|1",
                              "BILLING|Cancel invoice|Simple|0|0|1", "BILLING|Refund|Simple|1|0|0",
                              "BILLING|Send reminder|Simple|1|0|0"}));
        QCOMPARE(env.values("SELECT fmc_qv_Usecase_Type FROM tmcqv_usecase_list ORDER BY rowkey"),
                 (QStringList{"Usecase", "Usecase"})); // a change is marked as the sheet marks it

        // Importing it again changes nothing; a replace then removes the two.
        QVERIFY(import(env.db(), target("P1", true), changed, {}, true, &p));
        QCOMPARE(verdicts(p),
                 (QStringList{"5 Create invoice: Same as stored", "6 print INVOICE: Same as stored",
                              "7 Send reminder: Same as stored"}));
        QCOMPARE(listOf(env, "P1"), (QStringList{"BILLING|Create invoice|Average|1|0|1",
                                                 "BILLING|print INVOICE|Simple|0|0|1",
                                                 "BILLING|Send reminder|Simple|1|0|0"}));
        // The summary is that of the list: 2 simple and 2 complex actors, 2 simple use cases.
        QCOMPARE(summaryOf(env, "P1").section(u' ', 0, 5), QStringLiteral("2 0 2 2 1 0"));
    }

    void aReplaceWithARefusedRowRemovesNothing()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        // An old use case that the replace would remove if the import went through.
        test::must(estimation::insertUseCase(env.db(), "P1", {"OLD", "Old", "Simple", 1, 0, 0}));
        const UseCaseModel model =
            readModel("@startuml\nrectangle R {\n(Pay)\n(Refund)\n}\nactor A\nA -- (Pay)\n@enduml");
        ModelPreview p;
        QVERIFY(import(env.db(), target("P1", true), model, simpleByDefault(), true, &p));
        QCOMPARE(p.file.refusals(), QStringLiteral("Line 4: All actors can not be zero"));
        // The one refused row stops the whole import, so the replace removes nothing either.
        QCOMPARE(listOf(env, "P1"), QStringList{"OLD|Old|Simple|1|0|0"});
    }

    void actorClassesChosenAreKeptForTheNextImport()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        env.addProject("P2", "Other");
        const UseCaseModel model = readModelFile(fixture("billing.puml"));
        DerivationChoices c = simpleByDefault();
        // The keys are in capitals; the trailing comments give each actor's class without a
        // choice.
        c.actorClasses.insert("PRINTER", "Simple"); // was Average by <<terminal>>
        c.actorClasses.insert("CLERK", "Complex");  // what it is anyway
        c.actorClasses.insert("ACCOUNTS MANAGER", "Average");
        ModelPreview p;
        // A preview keeps nothing.
        QVERIFY(import(env.db(), target("P1"), model, c, false, &p));
        QCOMPARE(env.scalar("SELECT count(*) FROM tmcqv_actor_class").toInt(), 0);
        QVERIFY(import(env.db(), target("P1"), model, c, true, &p));
        QCOMPARE(p.file.refused(), 0);
        // Only choices that differ from the class the model gives are stored, so Clerk's Complex
        // is dropped.
        const QHash<QString, QString> stored = test::must(storedActorClasses(env.db(), "P1"));
        QCOMPARE(stored,
                 (QHash<QString, QString>{{"PRINTER", "Simple"}, {"ACCOUNTS MANAGER", "Average"}}));
        // The choices belong to P1 alone.
        QVERIFY(test::must(storedActorClasses(env.db(), "P2")).isEmpty());
        // Names are stored in the model's spelling, not in the capitals of the keys.
        QCOMPARE(env.values("SELECT fmc_qv_actor_name FROM tmcqv_actor_class ORDER BY rowkey"),
                 (QStringList{"Accounts Manager", "Printer"}));

        // The next import starts from them; the stored use cases are the same.
        DerivationChoices next = simpleByDefault();
        // Handing the stored choices back makes every use case the same as stored.
        next.actorClasses = stored;
        QVERIFY(import(env.db(), target("P1"), model, next, false, &p));
        QCOMPARE(p.same(), 7);

        // Set back to what the stereotype gives, the choice is forgotten.
        next.actorClasses.insert("PRINTER", "Average");
        // With the printer set back to Average, Print invoice changes by that one actor, and the
        // stored Printer choice is deleted.
        QVERIFY(import(env.db(), target("P1"), model, next, true, &p));
        QCOMPARE(p.changed(), 1);
        QCOMPARE(test::must(storedActorClasses(env.db(), "P1")),
                 (QHash<QString, QString>{{"ACCOUNTS MANAGER", "Average"}}));
    }

    void aCycleStoresNothing()
    {
        TestEnv env;
        env.addProject("P1", "Billing");
        ModelPreview p;
        // The cycle is a derivation error, not a database one: the call succeeds, no row is
        // judged, and nothing is stored.
        QVERIFY(import(env.db(), target("P1"), readModelFile(fixture("cycle.puml")),
                       simpleByDefault(), true, &p));
        QVERIFY(p.derived.error.startsWith(QLatin1String("Line 9: ")));
        QVERIFY(p.file.rows.isEmpty());
        QCOMPARE(listOf(env, "P1"), QStringList());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestModelImport)
#include "test_model_import.moc"

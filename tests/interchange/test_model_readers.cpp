// Use case models read from PlantUML diagrams, XMI files and use case texts:
// the counts derived from each (actors by direct links and generalisation,
// never through include or extend; classes from stereotypes; complexity from
// the steps; modules from packages), the same billing model in every form
// giving the same list, hostile files refused with their line, and a written
// diagram that reads back as the list it came from.

#include "interchange/model_file.h"
#include "interchange/plantuml_writer.h"
#include "interchange/step_count.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tervox;
using namespace tervox::interchange;

namespace {

// Joins the fixture directory, a literal macro, to a file name.
QString fixture(const QString& name)
{
    return QStringLiteral(TERVOX_MODEL_FIXTURES "/") + name;
}

// Reads a fixture by its name in the fixture directory.
UseCaseModel readFixture(const QString& name)
{
    return readModelFile(fixture(name));
}

// "module|name|complexity|S/A/C|actors" for every derived use case.
QStringList rowsOf(const ModelDerivation& d)
{
    // The three strings fill %1 to %3 in one arg call. Each count then takes the lowest
    // placeholder left, %4 to %6, and the actor list fills %7. An empty complexity leaves "||".
    QStringList out;
    for (const DerivedUseCase& u : d.useCases)
        out << QStringLiteral("%1|%2|%3|%4/%5/%6|%7")
                   .arg(u.module, u.name, u.complexity)
                   .arg(u.actorsSimple)
                   .arg(u.actorsAverage)
                   .arg(u.actorsComplex)
                   .arg(u.actors.join(QStringLiteral(", ")));
    return out;
}

// Any read or derivation error becomes a one-row list, "error: " plus the message, so a failing
// comparison shows that message in place of the rows.
QStringList derivedFrom(const QString& name, const DerivationChoices& choices = {})
{
    const UseCaseModel model = readFixture(name);
    if (!model.ok()) return {QStringLiteral("error: ") + model.error};
    const ModelDerivation d = deriveUseCases(model, choices);
    if (!d.ok()) return {QStringLiteral("error: ") + d.error};
    return rowsOf(d);
}

// Returns the read error if the bytes do not read, else the derivation's error with no choices;
// empty when both succeed.
QString errorOf(const QByteArray& bytes)
{
    const UseCaseModel model = readModel(bytes);
    if (!model.ok()) return model.error;
    return deriveUseCases(model, {}).error;
}

// The billing model as derived with no choices. Modules keep the model's spelling, and complexity
// is empty where neither steps nor a stereotype give one. Accounts Manager counts on Clerk's use
// cases as Clerk's specialisation.
const QStringList kBilling = {
    "Billing|Create invoice|Average|0/0/2|Clerk, Accounts Manager (via Clerk)",
    "Billing|Print invoice||0/1/0|Printer",
    "Billing|Cancel invoice||0/0/1|Accounts Manager",
    "Customers|Register customer||0/0/2|Clerk, Accounts Manager (via Clerk)",
    "Customers|Change customer|Simple|0/0/2|Clerk, Accounts Manager (via Clerk)",
    "Payments|Record payment|Complex|1/0/2|Clerk, Accounts Manager (via Clerk), Payment Gateway",
    "Payments|Send reminder||1/0/0|Payment Gateway"};

} // namespace

class TestModelReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stepsAreCountedFromTheFlows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps"); // -1: no steps at all
        // clang-format off
        QTest::newRow("numbered lines without headings")          << "1. Clerk opens\n2. System shows\n3) Clerk saves" << 3;
        QTest::newRow("bullets of every kind")                    << "- one\n* two\n+ three\n\u2022 four" << 4;
        // "2a.", "2a1.", "3.1" and "3.1.2." are all steps, so five.
        QTest::newRow("extension steps with letters and levels")  << "1. a\n2a. b\n2a1. c\n3.1 d\n3.1.2. e" << 5;
        // Only the main scenario and the extensions count, 2 + 1 = 3. The bullets under
        // Preconditions and Notes are not steps.
        QTest::newRow("only the flows count under headings")      << "Preconditions:\n- logged in\nMain success scenario:\n1. a\n2. b\nExtensions:\n2a. c\nNotes:\n- not a step" << 3;
        // One step under "### Main flow" and one under the bold heading; the Postconditions bullet
        // is left out.
        QTest::newRow("Markdown headings and emphasis")           << "### Main flow\n1. a\n**Alternative flows**\n- b\n## Postconditions\n- saved" << 2;
        QTest::newRow("a plain heading line names a flow")        << "Basic flow\n1. a\n2. b\nPostconditions\n- saved" << 2;
        // One step in the main flow and two in the numbered alternative flow make 3.
        QTest::newRow("numbered alternative flows")               << "Main flow:\n1. a\nAlternative flow 1: card refused\n1. b\n2. c" << 3;
        // "Steps:" counts as a flow heading, and the Preconditions heading after it ends the flow.
        QTest::newRow("steps after another heading without flows")<< "Steps:\n1. a\nPreconditions:\n- logged in" << 1;
        // "2023 was" has no mark after the number, so it is no step.
        QTest::newRow("prose alone has no steps")                 << "The clerk creates an invoice.\n2023 was a good year." << -1;
        QTest::newRow("a number without a mark is no step")       << "12 invoices\n3 orders" << -1;
        // "--", "==" and ".." separate parts of a diagram's description and are not steps.
        QTest::newRow("separators of a diagram's description")    << "--\n1. a\n==\n- b\n.." << 2;
        QTest::newRow("an empty text")                            << "" << -1;
        // A flow heading with no step under it gives no count at all, not 0.
        QTest::newRow("a flow heading without steps")             << "Main success scenario:\nNone yet." << -1;
        // clang-format on
    }
    void stepsAreCountedFromTheFlows()
    {
        QFETCH(QString, text);
        QFETCH(int, steps);
        // value_or(-1) maps "no steps" to the -1 used in the data.
        QCOMPARE(countSteps(text).value_or(-1), steps);
    }

    // The rows pin the step thresholds: 3 is Simple, 4 to 7 Average, 8 Complex. Stereotypes match
    // regardless of case, underscore or hyphen.
    void complexityAndClassesFollowTheirRules_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("3 steps are Simple")              << QString("steps 3") << "Simple";
        QTest::newRow("4 steps are Average")             << QString("steps 4") << "Average";
        QTest::newRow("7 steps are Average")             << QString("steps 7") << "Average";
        QTest::newRow("8 steps are Complex")             << QString("steps 8") << "Complex";
        QTest::newRow("no stereotype is a human")        << QString("actor ") << "Complex";
        QTest::newRow("system")                          << QString("actor system") << "Simple";
        QTest::newRow("api in capitals")                 << QString("actor API") << "Simple";
        QTest::newRow("external system, however spelt") << QString("actor External_System") << "Simple";
        QTest::newRow("external-system")                 << QString("actor external-system") << "Simple";
        QTest::newRow("protocol")                        << QString("actor protocol") << "Average";
        QTest::newRow("interface")                       << QString("actor Interface") << "Average";
        QTest::newRow("terminal")                        << QString("actor terminal") << "Average";
        QTest::newRow("human")                           << QString("actor human") << "Complex";
        QTest::newRow("the simplest of two wins")        << QString("actor terminal,system") << "Simple";
        // clang-format on
    }
    void complexityAndClassesFollowTheirRules()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        // The first word picks the function under test. For "actor " the rest is empty, and
        // SkipEmptyParts turns it into no stereotypes at all, hence Complex.
        const QString kind = what.section(u' ', 0, 0);
        const QString value = what.section(u' ', 1);
        if (kind == QLatin1String("steps"))
            QCOMPARE(complexityOfSteps(value.toInt()), expected);
        else
            QCOMPARE(classOfStereotypes(value.split(u',', Qt::SkipEmptyParts)), expected);
    }

    void theBillingModelReadsAlikeInEveryForm_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::newRow("PlantUML") << "billing.puml"
                                  << "PlantUML";
        QTest::newRow("UML 1.x XMI") << "billing_uml1.xmi"
                                     << "XMI (UML 1.x)";
        QTest::newRow("UML 2.x XMI") << "billing_uml2.xmi"
                                     << "XMI (UML 2.x)";
    }
    // The three forms must give the same format name, skip no line and derive the same rows and
    // actors.
    void theBillingModelReadsAlikeInEveryForm()
    {
        QFETCH(QString, file);
        QFETCH(QString, format);
        const UseCaseModel model = readFixture(file);
        QVERIFY2(model.ok(), qPrintable(model.error));
        QCOMPARE(model.format, format);
        QCOMPARE(model.skippedLines, QList<int>());
        const ModelDerivation d = deriveUseCases(model, {});
        QCOMPARE(rowsOf(d), kBilling);
        QStringList actors;
        for (const DerivedActor& a : d.actors)
            actors << QStringLiteral("%1|%2|%3|%4")
                          .arg(a.name, a.stereotypes.join(u','), a.actorClass)
                          .arg(a.useCases);
        // Use case counts: Clerk has 4 (Create invoice, Register customer, Change customer, Record
        // payment). Accounts Manager has 5: Clerk's 4 plus Cancel invoice.
        QCOMPARE(actors,
                 (QStringList{"Clerk||Complex|4", "Accounts Manager||Complex|5",
                              "Payment Gateway|system|Simple|2", "Printer|terminal|Average|1"}));
        // Create invoice: four steps of the main flow and one extension.
        QCOMPARE(d.useCases.first().steps.value_or(-1), 5);
        // The source records that the steps gave the complexity, not a stereotype, a choice or the
        // default.
        QCOMPARE(d.useCases.first().source, DerivedUseCase::Source::Steps);
    }

    void everyDiagramOfAFileIsReadInTurn()
    {
        // Rows come from both diagrams of the file, in file order.
        QCOMPARE(derivedFrom("two_diagrams.puml"),
                 (QStringList{"Orders|Place order||1/0/1|Customer, Warehouse",
                              "Orders|Track order||0/0/1|Customer",
                              "Shipping|Ship order||1/0/0|Warehouse"}));
    }

    void uml1ReferencesByChildElementsAreFollowed()
    {
        // Teller and Head Teller are complex and Card Service simple, so 1/0/2. Head Teller
        // reaches the use case only through Teller.
        QCOMPARE(derivedFrom("references_uml1.xmi"),
                 QStringList{"Cards|Block card|Average|1/0/2|Card Service, Teller, Head Teller "
                             "(via Teller)"});
    }

    void specialisedActorsCountTheirParentsLinksButIncludesGiveNone()
    {
        // Log in counts User and its three specialisations: Audit System as simple, three as
        // complex, so 1/0/3. Check credentials counts only Audit System's own link. Show help has
        // no actor and an empty list.
        QCOMPARE(
            derivedFrom("generalisation.puml"),
            (QStringList{"Office|Log in||1/0/3|User, Clerk (via User), Supervisor (via "
                         "User), Audit System (via User)",
                         "Office|Check credentials||1/0/0|Audit System",
                         "Office|Approve refund||0/0/1|Supervisor", "Office|Show help||0/0/0|"}));
    }

    void aUseCaseTextReadsItsActorsAndSteps()
    {
        const UseCaseModel model = readFixture("billing_use_cases.md");
        QVERIFY2(model.ok(), qPrintable(model.error));
        QCOMPARE(model.format, QStringLiteral("Use case text"));
        const ModelDerivation d = deriveUseCases(model, {});
        QCOMPARE(rowsOf(d),
                 (QStringList{"Billing|Create invoice|Average|0/0/2|Clerk, Accounts Manager",
                              "Billing|Print invoice||0/1/0|Printer",
                              "Payments|Record payment|Average|1/0/1|Clerk, Payment Gateway",
                              "Payments|Send reminder||1/0/0|Payment Gateway"}));
        // The line is that of the use case's heading in the text.
        QCOMPARE(d.useCases[0].line, 3);
        QCOMPARE(d.useCases[0].steps.value_or(-1), 5);
        // Record payment's 5 steps make it Average in this text form.
        QCOMPARE(d.useCases[2].steps.value_or(-1), 5);
    }

    void choicesOverrideWhatTheModelGives()
    {
        DerivationChoices choices;
        // Actor choices are keyed by the name in capitals, and the default's case is free.
        choices.actorClasses.insert("PAYMENT GATEWAY", "Average"); // by name in capitals
        choices.defaultComplexity = "complex";
        choices.useCaseComplexities.insert("CREATE INVOICE", "Simple");
        const UseCaseModel model = readFixture("billing.puml");
        const ModelDerivation d = deriveUseCases(model, choices);
        // The chosen Simple wins over the 5 steps that would make Create invoice Average.
        QCOMPARE(rowsOf(d).first(),
                 QStringLiteral("Billing|Create invoice|Simple|0/0/2|Clerk, Accounts Manager (via "
                                "Clerk)"));
        QCOMPARE(d.useCases[0].source, DerivedUseCase::Source::Chosen);
        QCOMPARE(d.useCases[1].complexity, QStringLiteral("Complex"));
        QCOMPARE(d.useCases[1].source, DerivedUseCase::Source::Default);
        // Change customer's own stereotype wins over the default Complex.
        QCOMPARE(d.useCases[4].source, DerivedUseCase::Source::Stereotype); // <<Simple>>
        // Send reminder is now 0/1/0, because Payment Gateway is chosen as Average.
        QCOMPARE(rowsOf(d).last(), QStringLiteral("Payments|Send reminder|Complex|0/1/0|Payment "
                                                  "Gateway"));
        // The class the stereotype gives is still reported next to the chosen one.
        QCOMPARE(d.actors[2].stereotypeClass, QStringLiteral("Simple"));
        QCOMPARE(d.actors[2].actorClass, QStringLiteral("Average"));

        // A use case outside every package takes the module named for it.
        choices = {};
        choices.defaultModule = "General";
        const UseCaseModel flat =
            readModel("@startuml\nactor Clerk\nClerk --> (Log in)\n@enduml\n");
        // Log in lies in no package, so it takes "General".
        QCOMPARE(rowsOf(deriveUseCases(flat, choices)), QStringList{"General|Log in||0/0/1|Clerk"});
    }

    void plantUmlFormsAreUnderstood_data()
    {
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("colon actors with aliases and stereotypes") << ":Bank System: as Bank <<system>>\n:Clerk:\nBank -- (Pay)\n:Clerk: --> (Pay)" << QStringList{"|Pay||1/0/1|Bank System, Clerk"};
        // The actor is named by its quoted text "Bank", not by its alias B; api makes it simple.
        QTest::newRow("an actor named after its alias")            << "actor B as \"Bank\" <<api>>\nB -> (Pay)" << QStringList{"|Pay||1/0/0|Bank"};
        // All four arrow spellings link an actor, so 4 complex.
        QTest::newRow("arrows both ways, directions and colours")  << "actor A\nactor B\nactor C\nactor D\n(Pay) <-- A\nB -down-> (Pay)\nC -[#blue,bold]-> (Pay)\nD -l- (Pay)" << QStringList{"|Pay||0/0/4|A, B, C, D"};
        QTest::newRow("multiplicities on a link")                  << "actor A\nA \"1\" -- \"*\" (Pay)" << QStringList{"|Pay||0/0/1|A"};
        QTest::newRow("an undeclared name is an actor")            << "User -> (Start)" << QStringList{"|Start||0/0/1|User"};
        // Pay takes the innermost block's name; Refund, only in Outer, takes Outer.
        QTest::newRow("nested blocks: the innermost names")        << "package Outer {\n rectangle \"Inner Box\" <<subsystem>> {\n  (Pay)\n }\n (Refund)\n}\nactor A\nA -- (Pay)\nA -- (Refund)" << QStringList{"Inner Box|Pay||0/0/1|A", "Outer|Refund||0/0/1|A"};
        // A \n inside a name becomes a space.
        QTest::newRow("names over two lines with \\n")             << "actor A\nA -- (Pay\\nan invoice)" << QStringList{"|Pay an invoice||0/0/1|A"};
        // A quote inside a step does not end the description; 2 steps give Simple.
        QTest::newRow("a quote inside a step goes on")             << "actor A\nusecase U as \"Pay\n--\n1. Clerk types \"yes\" and saves\n2. b\n\"\nA -- U" << QStringList{"|Pay|Simple|0/0/1|A"};
        QTest::newRow("a description without separator")           << "actor A\nusecase U as \"Pay\n1. a\n2. b\n3. c\n4. d\"\nA -- U" << QStringList{"|Pay|Average|0/0/1|A"};
        QTest::newRow("a class named by a use case's stereotype")  << "actor A\nusecase \"Pay\" as U <<complex>>\nA -- U" << QStringList{"|Pay|Complex|0/0/1|A"};
        // The same actor linked twice counts once.
        QTest::newRow("an actor linked twice counts once")         << "actor A\nA -- (Pay)\n(Pay) <-- A" << QStringList{"|Pay||0/0/1|A"};
        // Only B's link to Pay counts; A is linked to B alone.
        QTest::newRow("links between two actors count nothing")    << "actor A\nactor B\nA -- B\nB -- (Pay)" << QStringList{"|Pay||0/0/1|B"};
        // Actors inside comments and notes are not read.
        QTest::newRow("comments and notes leave nothing")          << "' actor X\n/' actor Y '/\n/'\nactor Z\n'/\nnote left of (Pay)\n actor W\nend note\nactor A\nA -- (Pay)" << QStringList{"|Pay||0/0/1|A"};
        // Pay keeps the place where it was first declared, even though the link to it is written
        // inside R.
        QTest::newRow("a link in a block moves no use case")      << "(Pay)\nrectangle R {\n (Refund)\n actor A\n A -- (Pay)\n A -- (Refund)\n}" << QStringList{"|Pay||0/0/1|A", "R|Refund||0/0/1|A"};
        // A later declaration inside a block moves a use case that so far had no module.
        QTest::newRow("declared in a block after a link")         << "actor A\nA -- (Pay)\nrectangle R {\n (Pay)\n}" << QStringList{"R|Pay||0/0/1|A"};
        // together groups for layout and gives no module, so R names Pay.
        QTest::newRow("a together block is no module")             << "rectangle R {\n together {\n  (Pay)\n }\n}\nactor A\nA -- (Pay)" << QStringList{"R|Pay||0/0/1|A"};
        // clang-format on
    }
    void plantUmlFormsAreUnderstood()
    {
        QFETCH(QString, diagram);
        QFETCH(QStringList, rows);
        // Each row holds only the diagram's body; the start and end markers are added here.
        const UseCaseModel model = readModel(("@startuml\n" + diagram + "\n@enduml\n").toUtf8());
        QVERIFY2(model.ok(), qPrintable(model.error));
        QCOMPARE(rowsOf(deriveUseCases(model, {})), rows);
    }

    void xmiFormsAreUnderstood_data()
    {
        QTest::addColumn<QString>("content"); // inside the root element
        QTest::addColumn<QStringList>("rows");
        // clang-format off
        QTest::newRow("UML 1 references in wrapper elements") << "<UML:Stereotype xmi.id=\"s\" name=\"api\"/><UML:Actor xmi.id=\"a\" name=\"Bank\"><UML:ModelElement.stereotype><UML:Stereotype xmi.idref=\"s\"/></UML:ModelElement.stereotype></UML:Actor><UML:Actor xmi.id=\"b\" name=\"Teller\"/><UML:Generalization xmi.id=\"g\"><UML:Generalization.child><UML:Actor xmi.idref=\"b\"/></UML:Generalization.child><UML:Generalization.parent><UML:Actor xmi.idref=\"a\"/></UML:Generalization.parent></UML:Generalization><UML:UseCase xmi.id=\"u\" name=\"Pay\"/><UML:Association xmi.id=\"as\"><UML:Association.connection><UML:AssociationEnd xmi.id=\"e1\"><UML:AssociationEnd.participant><UML:Actor xmi.idref=\"a\"/></UML:AssociationEnd.participant></UML:AssociationEnd><UML:AssociationEnd xmi.id=\"e2\" participant=\"u\"/></UML:Association.connection></UML:Association>" << QStringList{"|Pay||1/0/1|Bank, Teller (via Bank)"};
        // A stereotype written in place, protocol, makes Bank Average.
        QTest::newRow("UML 1 stereotype named in place")      << "<UML:Actor xmi.id=\"a\" name=\"Bank\"><UML:ModelElement.stereotype><UML:Stereotype name=\"protocol\"/></UML:ModelElement.stereotype></UML:Actor><UML:UseCase xmi.id=\"u\" name=\"Pay\"/><UML:Association><UML:Association.connection><UML:AssociationEnd type=\"a\"/><UML:AssociationEnd type=\"u\"/></UML:Association.connection></UML:Association>" << QStringList{"|Pay||0/1/0|Bank"};
        // An association stereotyped include links no actor: 0/0/0 with no names.
        QTest::newRow("an association stereotyped include")   << "<UML:Stereotype xmi.id=\"s\" name=\"include\"/><UML:Actor xmi.id=\"a\" name=\"A\"/><UML:UseCase xmi.id=\"u\" name=\"Pay\"/><UML:Association stereotype=\"s\"><UML:Association.connection><UML:AssociationEnd type=\"a\"/><UML:AssociationEnd type=\"u\"/></UML:Association.connection></UML:Association>" << QStringList{"|Pay||0/0/0|"};
        // The component owning the use case gives its module, Till.
        QTest::newRow("UML 2 use cases owned by a subject")   << "<uml:Model><packagedElement xmi:type=\"uml:Component\" xmi:id=\"c\" name=\"Till\"><ownedUseCase xmi:type=\"uml:UseCase\" xmi:id=\"u\" name=\"Pay\"/></packagedElement><packagedElement xmi:type=\"uml:Actor\" xmi:id=\"a\" name=\"A\"/><packagedElement xmi:type=\"uml:Association\" memberEnd=\"e1 e2\"><ownedEnd xmi:id=\"e1\"><type href=\"#a\"/></ownedEnd><ownedEnd xmi:id=\"e2\" type=\"u\"/></packagedElement></uml:Model>" << QStringList{"Till|Pay||0/0/1|A"};
        // Two comments annotate Pay, one by a child reference and one by attribute. Their steps
        // add up, 4 + 1 = 5, so Average.
        QTest::newRow("UML 2 comments annotating by reference") << "<uml:Model><packagedElement xmi:type=\"uml:UseCase\" xmi:id=\"u\" name=\"Pay\"/><ownedComment><annotatedElement xmi:idref=\"u\"/><body>1. a\n2. b\n3. c\n4. d</body></ownedComment><ownedComment body=\"- e\" annotatedElement=\"u\"/></uml:Model>" << QStringList{"|Pay|Average|0/0/0|"};
        // A use case inside xmi:Extension is not read at all.
        QTest::newRow("tool data in extensions is left out")  << "<uml:Model><packagedElement xmi:type=\"uml:UseCase\" xmi:id=\"u\" name=\"Pay\"/><xmi:Extension><packagedElement xmi:type=\"uml:UseCase\" xmi:id=\"v\" name=\"Hidden\"/></xmi:Extension></uml:Model>" << QStringList{"|Pay||0/0/0|"};
        // clang-format on
    }
    void xmiFormsAreUnderstood()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, rows);
        // Each row holds what goes inside the root, which is added here.
        const UseCaseModel model = readModel(("<XMI>" + content + "</XMI>").toUtf8());
        QVERIFY2(model.ok(), qPrintable(model.error));
        QCOMPARE(rowsOf(deriveUseCases(model, {})), rows);
    }

    void linesNotUnderstoodAreListed()
    {
        const UseCaseModel model =
            readModel("@startuml\nactor A\nA ==> (Pay)\nA -- (Pay)\nsomething else\n@enduml\n");
        QVERIFY(model.ok());
        QCOMPARE(model.skippedLines, (QList<int>{3, 5}));
    }

    void badFilesAreRefusedWithTheirLine_data()
    {
        QTest::addColumn<QString>("file"); // a fixture, or "text:" and the file's text
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("billion laughs")                   << "billion_laughs.xmi" << "Line 2: the file declares a document type (<!DOCTYPE>); model files with one are not read, as its entities could grow without end or name other files.";
        QTest::newRow("an external entity")               << "external_entity.xmi" << "Line 2: the file declares a document type (<!DOCTYPE>); model files with one are not read, as its entities could grow without end or name other files.";
        QTest::newRow("unbalanced tags")                  << "unbalanced.xmi" << "Line 11: Opening and ending tag mismatch.";
        QTest::newRow("a cycle of generalisations")       << "cycle.puml" << "Line 9: the actor generalisations form a cycle (Clerk -> Auditor -> Manager -> Clerk); an actor cannot specialise itself.";
        // An entity used without a DOCTYPE is an XML error at its line.
        QTest::newRow("an undeclared entity")             << "text:<XMI>\n<UML:UseCase name=\"&lol;\"/>\n</XMI>" << "Line 2: Entity 'lol' not declared.";
        QTest::newRow("markup that ends early")           << "text:<XMI>\n<UML:UseCase name=\"Pay\">\n" << "Line 3: Premature end of document.";
        QTest::newRow("a UML 2 generalisation cycle")     << "text:<uml:Model>\n<packagedElement xmi:type=\"uml:Actor\" xmi:id=\"a\" name=\"A\"><generalization general=\"b\"/></packagedElement>\n<packagedElement xmi:type=\"uml:Actor\" xmi:id=\"b\" name=\"B\"><generalization general=\"a\"/></packagedElement>\n<packagedElement xmi:type=\"uml:UseCase\" xmi:id=\"u\" name=\"Pay\"/>\n</uml:Model>" << "Line 3: the actor generalisations form a cycle (A -> B -> A); an actor cannot specialise itself.";
        QTest::newRow("a block not closed")               << "text:@startuml\nrectangle Billing {\n(Pay)\n@enduml" << "Line 2: the block opened here is not closed with \"}\" before @enduml.";
        QTest::newRow("a brace too many")                 << "text:@startuml\n(Pay)\n}\n@enduml" << "Line 3: a closing brace \"}\" without an opening one.";
        QTest::newRow("a description not closed")         << "text:@startuml\nusecase U as \"Pay\n1. a\n@enduml\n" << "Line 2: the quoted name begun here is not closed with '\"'.";
        QTest::newRow("no @enduml")                       << "text:@startuml\n(Pay)\n" << "Line 1: the diagram begun here has no @enduml.";
        // A second @startuml before any @enduml is reported against the first one's line.
        QTest::newRow("a second @startuml too early")     << "text:@startuml\n(Pay)\n@startuml\n(Refund)\n@enduml" << "Line 1: the diagram begun here has no @enduml.";
        QTest::newRow("an included file")                 << "text:@startuml\n!include other.puml\n@enduml" << "Line 2: other files are not included (!include); put the whole diagram into one file.";
        // A file that reads but holds no use case is refused in every form, with no line.
        QTest::newRow("a diagram without use cases")      << "text:@startuml\nactor A\n@enduml" << "The file holds no use cases.";
        QTest::newRow("a model without use cases")        << "text:<XMI><UML:Actor xmi.id=\"a\" name=\"A\"/></XMI>" << "The file holds no use cases.";
        QTest::newRow("a text without headings")          << "text:Just some notes.\n" << "The file holds no use cases.";
        // The \xff byte passes through QString as U+FFFD; the test body restores it.
        QTest::newRow("text that is not UTF-8")           << "text:# Pay \xff\n" << "The file is not UTF-8 text.";
        // clang-format on
    }
    void badFilesAreRefusedWithTheirLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        if (file.startsWith(QLatin1String("text:"))) {
            QByteArray bytes = file.mid(5).toUtf8();
            // The QString column stored the invalid byte as U+FFFD, whose UTF-8 is these three
            // bytes. Replacing them gives back the raw 0xff the reader must refuse.
            bytes.replace("\xef\xbf\xbd", "\xff"); // the byte that is not UTF-8, as it was
            QCOMPARE(errorOf(bytes), error);
            return;
        }
        const UseCaseModel model = readFixture(file);
        QCOMPARE(model.ok() ? deriveUseCases(model, {}).error : model.error, error);
    }

    void filesOverTheLimitsAreRefused()
    {
        QTemporaryDir dir;
        // Over 100 MB: refused before a byte is read.
        const QString big = dir.filePath("big.xmi");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is only grown to one byte past the limit, never written.
            QVERIFY(f.resize(kMaxModelBytes + 1));
        }
        // One byte over still rounds to 100.0 MB in the message.
        QCOMPARE(readModelFile(big).error,
                 QStringLiteral("The file is 100.0 MB, more than the 100.0 MB that can be read."));

        // One element more than may be read, named by its line.
        QByteArray many = "<XMI>\n";
        // About four bytes per "<a/>" element, reserved once to avoid regrowing a buffer of
        // millions of bytes.
        many.reserve(5 * kMaxModelElements);
        for (qint64 i = 1; i < kMaxModelElements; ++i)
            many += "<a/>";
        many += "\n<b/>\n</XMI>\n";
        QCOMPARE(readModel(many).error,
                 QStringLiteral("Line 3: the file holds more than 1000000 elements, more than "
                                "can be read."));
    }

    // A written diagram must read back to the rows it came from, with no choices given.
    void aWrittenDiagramReadsBackAsTheList()
    {
        using estimation::StoredUseCase;
        QList<StoredUseCase> rows;
        auto add = [&](const QString& module, const QString& name, const QString& complexity,
                       double s, double a, double c) {
            StoredUseCase u;
            u.module = module;
            u.description = name;
            u.complexity = complexity;
            u.actorsSimple = s;
            u.actorsAverage = a;
            u.actorsComplex = c;
            rows << u;
        };
        add("BILLING", "Create invoice", "Average", 1, 1, 0);
        // The quote and the parentheses must survive the writer's quoting.
        add("PAYMENTS", "Record \"partial\" payment", "Complex", 1, 0, 2);
        add("BILLING", "Print (copy)", "Simple", 0, 3, 0);
        add("CUSTOMERS", "Change customer", "Simple", 0, 0, 1);
        // The writer's bytes go straight to the reader, as if they were a file.
        const UseCaseModel model = readModel(writePlantUml(rows));
        QVERIFY2(model.ok(), qPrintable(model.error));
        QCOMPARE(model.skippedLines, QList<int>());
        QStringList back;
        for (const DerivedUseCase& u : deriveUseCases(model, {}).useCases)
            back << QStringLiteral("%1|%2|%3|%4/%5/%6")
                        .arg(u.module, u.name, u.complexity)
                        .arg(u.actorsSimple)
                        .arg(u.actorsAverage)
                        .arg(u.actorsComplex);
        // Modules stay in the capitals they were written in, and each complexity and actor count
        // comes back unchanged.
        QCOMPARE(back, (QStringList{"BILLING|Create invoice|Average|1/1/0",
                                    "PAYMENTS|Record \"partial\" payment|Complex|1/0/2",
                                    "BILLING|Print (copy)|Simple|0/3/0",
                                    "CUSTOMERS|Change customer|Simple|0/0/1"}));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestModelReaders)
#include "test_model_readers.moc"

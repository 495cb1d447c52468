#pragma once
// A use case model as the readers of diagrams, model files and use case
// texts leave it: actors, use cases, the links between them and actor
// generalisations, each with the line of the file it was read from. From it
// the counts the sheet needs are derived: each use case's actors (direct
// links, and the links of the actors a specialised actor inherits from, never
// through include or extend), each actor's class, the complexity from the
// steps of the use case's text, and the module.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervox::interchange {

// The most that is read from one model file: its size, and the elements
// (XML elements, or actors, use cases and links of a diagram or text).
inline constexpr qint64 kMaxModelBytes = 100LL * 1024 * 1024;
inline constexpr qint64 kMaxModelElements = 1000000;

struct ModelActor {
    QString key;             // what links name it by within the model
    QString name;            // as shown
    QStringList stereotypes; // without the guillemets, as written
    int line = 0;
};

struct ModelUseCase {
    QString key;
    QString name;
    QString module;          // the innermost package or rectangle; empty when none
    QString description;     // the text its steps are counted from; empty when none
    QStringList stereotypes; // one naming a class (<<Average>>) sets its complexity
    int line = 0;
};

// A link between two elements by their keys: an association (either way
// round), or a generalisation from the specialised element to its parent.
struct ModelLink {
    QString from;
    QString to;
    int line = 0;
};

struct UseCaseModel {
    QList<ModelActor> actors;
    QList<ModelUseCase> useCases;
    QList<ModelLink> associations;
    QList<ModelLink> generalisations;
    // Lines of a diagram or text that were not understood and left out.
    QList<int> skippedLines;
    QString format; // "PlantUML", "XMI (UML 1.x)", "XMI (UML 2.x)", "Use case text"
    QString error;  // why the file cannot be read at all ("Line N: ..."); empty when it can
    bool ok() const { return error.isEmpty(); }
};

// How an estimator's choices shape the derivation.
struct DerivationChoices {
    // Actor classes chosen, by actor name in capitals: "Simple", "Average" or "Complex".
    QHash<QString, QString> actorClasses;
    // The complexity of use cases without steps to count; empty: none, they wait for a choice.
    QString defaultComplexity;
    // Complexities chosen for single use cases, by use case name in capitals.
    QHash<QString, QString> useCaseComplexities;
    // The module of use cases outside every package or rectangle.
    QString defaultModule;
};

struct DerivedActor {
    QString name;
    QStringList stereotypes;
    QString stereotypeClass; // the class its stereotypes give
    QString actorClass;      // the class it counts in (chosen, else stereotypeClass)
    int useCases = 0;        // the use cases it takes part in
    int line = 0;
};

struct DerivedUseCase {
    // Where the complexity comes from: a choice for this use case, a
    // stereotype naming a class, the steps counted, the default for use cases
    // without steps, or nowhere yet.
    enum class Source { Chosen, Stereotype, Steps, Default, None };
    int line = 0;
    QString name;
    QString module;           // the model's, else the default module
    std::optional<int> steps; // none without a description holding steps
    QString complexity;       // empty when it waits for a choice ("?")
    Source source = Source::None;
    QStringList actors; // the actors behind the counts, "Name (via Parent)" when inherited
    int actorsSimple = 0;
    int actorsAverage = 0;
    int actorsComplex = 0;
};

struct ModelDerivation {
    QList<DerivedActor> actors;
    QList<DerivedUseCase> useCases;
    QString error; // "Line N: ..." when the model cannot be used (a generalisation cycle)
    bool ok() const { return error.isEmpty(); }
};

// The class a set of stereotypes gives an actor: system, api or external
// system make it Simple; protocol, interface or terminal Average; anything
// else, a human, Complex. Blanks, hyphens and underscores and the letter case
// do not matter ("External_System").
QString classOfStereotypes(const QStringList& stereotypes);

// "Simple", "Average" or "Complex" for any letter case of one of them; empty otherwise.
QString complexityClassOf(const QString& text);

// The class a use case's stereotypes name (<<Average>>); empty when none does.
QString complexityOfStereotypes(const QStringList& stereotypes);

// The complexity a number of steps gives: up to 3 Simple, 4 to 7 Average, 8 or more Complex.
QString complexityOfSteps(int steps);

ModelDerivation deriveUseCases(const UseCaseModel& model, const DerivationChoices& choices);

} // namespace tervox::interchange

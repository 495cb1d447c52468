/*
 * Turns a read UseCaseModel into what the estimation sheet takes: derived actors with their
 * classes, and derived use cases with module, step count, complexity and actor counts.
 * deriveUseCases indexes actors by key, builds the generalisation tree both ways and gives up with
 * an error if cycleIn finds a cycle. It then merges actors by name in capitals and collects each
 * use case's direct associations. These are widened to the actors that specialise the linked ones.
 * Each reached actor adds one to the count of its merged row's class, and each merged actor learns
 * how many use cases it takes part in.
 */
#include "use_case_model.h"

#include "common/text_input.h"
#include "estimation/ucp.h"
#include "step_count.h"

#include <QSet>

namespace tervox::interchange {

namespace {

// "External_System" and "external system" both fold to "externalsystem".
QString folded(const QString& stereotype)
{
    QString s = stereotype.toLower();
    s.removeIf([](QChar c) { return c.isSpace() || c == u'-' || c == u'_'; });
    return s;
}

// Each actor's parents by generalisation, as indexes; other generalisations
// (between use cases) do not count.
struct ActorGraph {
    // parentLines[i][k] is the file line of the generalisation that gives parents[i][k].
    QList<QList<int>> parents;
    QList<QList<int>> parentLines;
};

// "Line N: ..." naming the generalisation that closes a cycle, or empty.
QString cycleIn(const ActorGraph& g, const QList<ModelActor>& actors)
{
    // OnPath marks the chain from the current start to the actor being explored; Done actors have
    // had all their ancestors checked and cannot close a cycle.
    enum Mark { Unseen, OnPath, Done };
    QList<Mark> mark(actors.size(), Unseen);
    QList<int> path;
    // Depth first, without recursion: a chain of a million actors is no
    // danger to the stack.
    struct Frame {
        int actor;
        // The index of the actor's next parent to follow.
        int next;
    };
    for (int start = 0; start < actors.size(); ++start) {
        if (mark[start] != Unseen) continue;
        QList<Frame> stack{{start, 0}};
        mark[start] = OnPath;
        // path holds the same actors as the stack, in order, so a cycle's names can be read from
        // it.
        path = {start};
        while (!stack.isEmpty()) {
            Frame& f = stack.last();
            if (f.next == g.parents[f.actor].size()) {
                mark[f.actor] = Done;
                stack.removeLast();
                path.removeLast();
                continue;
            }
            const int i = f.next++;
            const int parent = g.parents[f.actor][i];
            // Reaching an actor still on the path closes a cycle. Example: A specialises B and B
            // specialises A; starting at A the path is [A, B], B's parent A is OnPath, giving "A
            // -> B -> A" at the line of B's generalisation.
            if (mark[parent] == OnPath) {
                QStringList names;
                for (qsizetype k = path.indexOf(parent); k < path.size(); ++k)
                    names << actors[path[k]].name;
                names << actors[parent].name;
                return lineMessage(g.parentLines[f.actor][i],
                                   QStringLiteral("the actor generalisations form a cycle (%1); "
                                                  "an actor cannot specialise itself.")
                                       .arg(names.join(QStringLiteral(" -> "))));
            }
            // A Done parent is not entered again, so each actor is explored once over all starts.
            if (mark[parent] == Unseen) {
                mark[parent] = OnPath;
                path << parent;
                stack.append({parent, 0});
            }
        }
    }
    return {};
}

} // namespace

QString classOfStereotypes(const QStringList& stereotypes)
{
    static const QSet<QString> simple = {QStringLiteral("system"), QStringLiteral("api"),
                                         QStringLiteral("externalsystem")};
    static const QSet<QString> average = {QStringLiteral("protocol"), QStringLiteral("interface"),
                                          QStringLiteral("terminal")};
    // Simple stereotypes are looked for across the whole list before Average ones, so
    // {"interface", "system"} gives Simple; no matching stereotype, or none at all, gives Complex.
    for (const QString& s : stereotypes)
        if (simple.contains(folded(s))) return ucp::kSimple;
    for (const QString& s : stereotypes)
        if (average.contains(folded(s))) return ucp::kAverage;
    return ucp::kComplex;
}

QString complexityClassOf(const QString& text)
{
    // Returns the spelling held in ucp::kClasses, whatever the case and surrounding blanks of the
    // text.
    for (const QString& c : ucp::kClasses)
        if (c.compare(text.trimmed(), Qt::CaseInsensitive) == 0) return c;
    return {};
}

QString complexityOfStereotypes(const QStringList& stereotypes)
{
    // The first stereotype that names a class wins; later ones are not looked at.
    for (const QString& s : stereotypes)
        if (const QString c = complexityClassOf(s); !c.isEmpty()) return c;
    return {};
}

QString complexityOfSteps(int steps)
{
    // Zero and negative counts also give Simple; 5 steps give Average, 8 give Complex.
    if (steps <= 3) return ucp::kSimple;
    if (steps <= 7) return ucp::kAverage;
    return ucp::kComplex;
}

namespace {

// When two elements share a key the later index replaces the earlier, so links naming that key
// reach only the later element.
template <typename Element> QHash<QString, int> indexByKey(const QList<Element>& elements)
{
    QHash<QString, int> at;
    for (int i = 0; i < elements.size(); ++i)
        at.insert(elements[i].key, i);
    return at;
}

// The actor generalisations both ways: each actor's parents (for the cycle
// check) and children (for the actors a link reaches through them).
struct ActorTree {
    ActorGraph graph;
    QList<QList<int>> children;
};

ActorTree actorTree(const UseCaseModel& model, const QHash<QString, int>& actorAt)
{
    ActorTree t;
    t.graph.parents.resize(model.actors.size());
    t.graph.parentLines.resize(model.actors.size());
    t.children.resize(model.actors.size());
    for (const ModelLink& g : model.generalisations) {
        const int child = actorAt.value(g.from, -1);
        const int parent = actorAt.value(g.to, -1);
        // Links whose ends are not both actors, such as those between use cases, are left out; a
        // repeated generalisation is kept once, with the line of its first occurrence.
        if (child < 0 || parent < 0) continue;
        if (t.graph.parents[child].contains(parent)) continue;
        t.graph.parents[child] << parent;
        t.graph.parentLines[child] << g.line;
        t.children[parent] << child;
    }
    return t;
}

// The derived actors, one row per name (letter case aside), each with its
// class; `rowOfActor` gives each model actor's row.
QList<DerivedActor> deriveActors(const UseCaseModel& model, const DerivationChoices& choices,
                                 QList<int>* rowOfActor)
{
    QList<DerivedActor> rows;
    QHash<QString, int> rowOfName;
    rowOfActor->resize(model.actors.size());
    for (int i = 0; i < model.actors.size(); ++i) {
        const ModelActor& a = model.actors[i];
        // Actors are merged by name in capitals: the first actor of a name gives the row its shown
        // name, stereotypes and line, and later ones only point rowOfActor at that row.
        const QString key = a.name.toUpper();
        auto row = rowOfName.constFind(key);
        if (row == rowOfName.cend()) {
            DerivedActor da;
            da.name = a.name;
            da.stereotypes = a.stereotypes;
            da.stereotypeClass = classOfStereotypes(a.stereotypes);
            // A choice that is not a class name is ignored, and the stereotypes' class is used.
            const QString chosen = complexityClassOf(choices.actorClasses.value(key));
            da.actorClass = chosen.isEmpty() ? da.stereotypeClass : chosen;
            da.line = a.line;
            row = rowOfName.insert(key, static_cast<int>(rows.size()));
            rows << da;
        }
        (*rowOfActor)[i] = *row;
    }
    return rows;
}

// Direct links of each use case to actors, in the order they were read.
QList<QList<int>> directLinks(const UseCaseModel& model, const QHash<QString, int>& actorAt,
                              const QHash<QString, int>& useCaseAt)
{
    QList<QList<int>> direct(model.useCases.size());
    for (const ModelLink& link : model.associations) {
        // An association may be written either way round: actor to use case is tried first, then
        // the reverse.
        int actor = actorAt.value(link.from, -1);
        int useCase = useCaseAt.value(link.to, -1);
        if (actor < 0 || useCase < 0) {
            actor = actorAt.value(link.to, -1);
            useCase = useCaseAt.value(link.from, -1);
        }
        if (actor < 0 || useCase < 0) continue; // between two actors or two use cases
        // A repeated association adds the actor only once.
        if (!direct[useCase].contains(actor)) direct[useCase] << actor;
    }
    return direct;
}

// A use case's complexity: the one chosen, else its stereotype's, else that
// of its steps, else the default.
void chooseComplexity(const ModelUseCase& uc, const DerivationChoices& choices, DerivedUseCase* row)
{
    using Source = DerivedUseCase::Source;
    const QString chosen = complexityClassOf(choices.useCaseComplexities.value(uc.name.toUpper()));
    const QString named = complexityOfStereotypes(uc.stereotypes);
    const QString byDefault = complexityClassOf(choices.defaultComplexity);
    // A chosen or default text that is not a class name counts as none; with nothing found the
    // complexity stays empty and the source None.
    if (!chosen.isEmpty()) {
        row->complexity = chosen;
        row->source = Source::Chosen;
    } else if (!named.isEmpty()) {
        row->complexity = named;
        row->source = Source::Stereotype;
    } else if (row->steps) {
        row->complexity = complexityOfSteps(*row->steps);
        row->source = Source::Steps;
    } else if (!byDefault.isEmpty()) {
        row->complexity = byDefault;
        row->source = Source::Default;
    }
}

// The actors linked directly, then those that specialise them (at any depth),
// each once: actor -> the directly linked ancestor, itself when direct.
QHash<int, int> reachedActors(const QList<int>& direct, const QList<QList<int>>& children)
{
    QHash<int, int> via;
    // Direct actors go in first, so an actor that is linked directly and also inherits stays
    // itself; a descendant reached from several linked actors keeps the first of them in direct's
    // order.
    for (int a : direct)
        via.insert(a, a);
    for (int a : direct) {
        QList<int> pending = children[a];
        while (!pending.isEmpty()) {
            const int c = pending.takeLast();
            // This check also ends the walk on an actor reached a second time through the tree.
            if (via.contains(c)) continue;
            via.insert(c, a);
            pending << children[c];
        }
    }
    return via;
}

} // namespace

ModelDerivation deriveUseCases(const UseCaseModel& model, const DerivationChoices& choices)
{
    ModelDerivation d;
    const QHash<QString, int> actorAt = indexByKey(model.actors);
    const ActorTree tree = actorTree(model, actorAt);
    // A cycle ends the derivation with only the error set; actors and use cases stay empty.
    d.error = cycleIn(tree.graph, model.actors);
    if (!d.ok()) return d;
    QList<int> rowOfActor;
    d.actors = deriveActors(model, choices, &rowOfActor);
    const QList<QList<int>> direct = directLinks(model, actorAt, indexByKey(model.useCases));

    QList<QSet<int>> actorUseCases(d.actors.size());
    for (int u = 0; u < model.useCases.size(); ++u) {
        const ModelUseCase& uc = model.useCases[u];
        DerivedUseCase row;
        row.line = uc.line;
        row.name = uc.name;
        row.module = uc.module.isEmpty() ? choices.defaultModule : uc.module;
        row.steps = countSteps(uc.description);
        chooseComplexity(uc, choices, &row);
        // Listed in the model's order of actors.
        const QHash<int, int> via = reachedActors(direct[u], tree.children);
        // QHash keys come in no fixed order; sorting the indexes lists the actor names in model
        // order.
        QList<int> taking = via.keys();
        std::sort(taking.begin(), taking.end());
        for (int a : std::as_const(taking)) {
            // Any class other than Simple or Average counts as Complex.
            const QString& cls = d.actors[rowOfActor[a]].actorClass;
            if (cls == ucp::kSimple)
                ++row.actorsSimple;
            else if (cls == ucp::kAverage)
                ++row.actorsAverage;
            else
                ++row.actorsComplex;
            const int parent = via.value(a);
            // An inherited actor is listed with its directly linked ancestor, for example "Clerk
            // (via User)".
            row.actors << (parent == a ? model.actors[a].name
                                       : QStringLiteral("%1 (via %2)")
                                             .arg(model.actors[a].name, model.actors[parent].name));
            // A set per merged actor, so a use case counts once for it even when several model
            // actors of its name reach that use case.
            actorUseCases[rowOfActor[a]].insert(u);
        }
        d.useCases << row;
    }
    for (qsizetype i = 0; i < d.actors.size(); ++i)
        d.actors[i].useCases = static_cast<int>(actorUseCases[i].size());
    return d;
}

} // namespace tervox::interchange

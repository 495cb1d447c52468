#include "use_case_model.h"

#include "common/text_input.h"
#include "estimation/ucp.h"
#include "step_count.h"

#include <QSet>

namespace tervox::interchange {

namespace {

QString folded(const QString& stereotype)
{
    QString s = stereotype.toLower();
    s.removeIf([](QChar c) { return c.isSpace() || c == u'-' || c == u'_'; });
    return s;
}

// Each actor's parents by generalisation, as indexes; other generalisations
// (between use cases) do not count.
struct ActorGraph {
    QList<QList<int>> parents;
    QList<QList<int>> parentLines;
};

// "Line N: ..." naming the generalisation that closes a cycle, or empty.
QString cycleIn(const ActorGraph& g, const QList<ModelActor>& actors)
{
    enum Mark { Unseen, OnPath, Done };
    QList<Mark> mark(actors.size(), Unseen);
    QList<int> path;
    // Depth first, without recursion: a chain of a million actors is no
    // danger to the stack.
    struct Frame {
        int actor;
        int next;
    };
    for (int start = 0; start < actors.size(); ++start) {
        if (mark[start] != Unseen) continue;
        QList<Frame> stack{{start, 0}};
        mark[start] = OnPath;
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
    for (const QString& s : stereotypes)
        if (simple.contains(folded(s))) return ucp::kSimple;
    for (const QString& s : stereotypes)
        if (average.contains(folded(s))) return ucp::kAverage;
    return ucp::kComplex;
}

QString complexityClassOf(const QString& text)
{
    for (const QString& c : ucp::kClasses)
        if (c.compare(text.trimmed(), Qt::CaseInsensitive) == 0) return c;
    return {};
}

QString complexityOfStereotypes(const QStringList& stereotypes)
{
    for (const QString& s : stereotypes)
        if (const QString c = complexityClassOf(s); !c.isEmpty()) return c;
    return {};
}

QString complexityOfSteps(int steps)
{
    if (steps <= 3) return ucp::kSimple;
    if (steps <= 7) return ucp::kAverage;
    return ucp::kComplex;
}

ModelDerivation deriveUseCases(const UseCaseModel& model, const DerivationChoices& choices)
{
    ModelDerivation d;
    QHash<QString, int> actorAt;
    for (int i = 0; i < model.actors.size(); ++i)
        actorAt.insert(model.actors[i].key, i);
    QHash<QString, int> useCaseAt;
    for (int i = 0; i < model.useCases.size(); ++i)
        useCaseAt.insert(model.useCases[i].key, i);

    ActorGraph graph;
    graph.parents.resize(model.actors.size());
    graph.parentLines.resize(model.actors.size());
    QList<QList<int>> children(model.actors.size());
    for (const ModelLink& g : model.generalisations) {
        const int child = actorAt.value(g.from, -1);
        const int parent = actorAt.value(g.to, -1);
        if (child < 0 || parent < 0) continue;
        if (graph.parents[child].contains(parent)) continue;
        graph.parents[child] << parent;
        graph.parentLines[child] << g.line;
        children[parent] << child;
    }
    d.error = cycleIn(graph, model.actors);
    if (!d.ok()) return d;

    // Each actor's class, one row per name (letter case aside).
    QList<QString> classOfActor(model.actors.size());
    QHash<QString, int> rowOfName;
    QList<int> rowOfActor(model.actors.size());
    for (int i = 0; i < model.actors.size(); ++i) {
        const ModelActor& a = model.actors[i];
        const QString key = a.name.toUpper();
        auto row = rowOfName.constFind(key);
        if (row == rowOfName.cend()) {
            DerivedActor da;
            da.name = a.name;
            da.stereotypes = a.stereotypes;
            da.stereotypeClass = classOfStereotypes(a.stereotypes);
            const QString chosen = complexityClassOf(choices.actorClasses.value(key));
            da.actorClass = chosen.isEmpty() ? da.stereotypeClass : chosen;
            da.line = a.line;
            row = rowOfName.insert(key, static_cast<int>(d.actors.size()));
            d.actors << da;
        }
        rowOfActor[i] = *row;
        classOfActor[i] = d.actors[*row].actorClass;
    }

    // Direct links of each use case, in the order they were read.
    QList<QList<int>> direct(model.useCases.size());
    for (const ModelLink& link : model.associations) {
        int actor = actorAt.value(link.from, -1);
        int useCase = useCaseAt.value(link.to, -1);
        if (actor < 0 || useCase < 0) {
            actor = actorAt.value(link.to, -1);
            useCase = useCaseAt.value(link.from, -1);
        }
        if (actor < 0 || useCase < 0) continue; // between two actors or two use cases
        if (!direct[useCase].contains(actor)) direct[useCase] << actor;
    }

    QList<QSet<int>> actorUseCases(d.actors.size());
    for (int u = 0; u < model.useCases.size(); ++u) {
        const ModelUseCase& uc = model.useCases[u];
        DerivedUseCase row;
        row.line = uc.line;
        row.name = uc.name;
        row.module = uc.module.isEmpty() ? choices.defaultModule : uc.module;
        row.steps = countSteps(uc.description);
        const QString key = uc.name.toUpper();
        using Source = DerivedUseCase::Source;
        const QString chosen = complexityClassOf(choices.useCaseComplexities.value(key));
        const QString named = complexityOfStereotypes(uc.stereotypes);
        const QString byDefault = complexityClassOf(choices.defaultComplexity);
        if (!chosen.isEmpty()) {
            row.complexity = chosen;
            row.source = Source::Chosen;
        } else if (!named.isEmpty()) {
            row.complexity = named;
            row.source = Source::Stereotype;
        } else if (row.steps) {
            row.complexity = complexityOfSteps(*row.steps);
            row.source = Source::Steps;
        } else if (!byDefault.isEmpty()) {
            row.complexity = byDefault;
            row.source = Source::Default;
        }

        // The actors linked directly, then those that specialise them (at any
        // depth), each once, listed in the model's order of actors.
        QHash<int, int> via; // actor -> the directly linked ancestor, itself when direct
        for (int a : std::as_const(direct[u]))
            via.insert(a, a);
        for (int a : std::as_const(direct[u])) {
            QList<int> pending = children[a];
            while (!pending.isEmpty()) {
                const int c = pending.takeLast();
                if (via.contains(c)) continue;
                via.insert(c, a);
                pending << children[c];
            }
        }
        QList<int> taking = via.keys();
        std::sort(taking.begin(), taking.end());
        for (int a : std::as_const(taking)) {
            const QString& cls = classOfActor[a];
            if (cls == ucp::kSimple)
                ++row.actorsSimple;
            else if (cls == ucp::kAverage)
                ++row.actorsAverage;
            else
                ++row.actorsComplex;
            const int parent = via.value(a);
            row.actors << (parent == a ? model.actors[a].name
                                       : QStringLiteral("%1 (via %2)")
                                             .arg(model.actors[a].name, model.actors[parent].name));
            actorUseCases[rowOfActor[a]].insert(u);
        }
        d.useCases << row;
    }
    for (qsizetype i = 0; i < d.actors.size(); ++i)
        d.actors[i].useCases = static_cast<int>(actorUseCases[i].size());
    return d;
}

} // namespace tervox::interchange

#include "plantuml_writer.h"

#include "estimation/ucp.h"

#include <QtMath>

namespace tervox::interchange {

namespace {

// A name as the diagram quotes it: in double quotes, or in parentheses when
// it holds a double quote (a name can hold one or the other, not both:
// the double quote then becomes a single one).
QString quoted(const QString& name)
{
    if (!name.contains(u'"')) return u'"' + name + u'"';
    if (!name.contains(u')')) return u'(' + name + u')';
    QString plain = name;
    plain.replace(u'"', u'\'');
    return u'"' + plain + u'"';
}

struct ActorKind {
    QString prefix;     // alias prefix
    QString name;       // "Simple actor"
    QString stereotype; // what gives the class back
};

const ActorKind kKinds[] = {
    {QStringLiteral("S"), QStringLiteral("Simple actor"), QStringLiteral(" <<system>>")},
    {QStringLiteral("A"), QStringLiteral("Average actor"), QStringLiteral(" <<interface>>")},
    {QStringLiteral("C"), QStringLiteral("Complex actor"), QString()}};

int countOf(double actors)
{
    return actors > 0 ? qRound(actors) : 0;
}

} // namespace

QByteArray writePlantUml(const QList<estimation::StoredUseCase>& rows)
{
    QString out = QStringLiteral("@startuml\nleft to right direction\n");
    int most[3] = {0, 0, 0};
    for (const estimation::StoredUseCase& r : rows) {
        most[0] = std::max(most[0], countOf(r.actorsSimple));
        most[1] = std::max(most[1], countOf(r.actorsAverage));
        most[2] = std::max(most[2], countOf(r.actorsComplex));
    }
    for (int k = 0; k < 3; ++k)
        for (int n = 1; n <= most[k]; ++n)
            out += QStringLiteral("actor \"%1 %2\" as %3")
                       .arg(kKinds[k].name)
                       .arg(n)
                       .arg(kKinds[k].prefix + QString::number(n) + kKinds[k].stereotype) +
                   u'\n';

    // The use cases in list order, with their list position as their alias;
    // each run of one module in a rectangle of its name (the diagram draws
    // rectangles of one name as one).
    QString open; // the module whose rectangle is open
    bool boxed = false;
    for (int i = 0; i < rows.size(); ++i) {
        const estimation::StoredUseCase& r = rows[i];
        if (!boxed || r.module != open) {
            if (boxed) out += QStringLiteral("}\n");
            boxed = !r.module.trimmed().isEmpty();
            open = r.module;
            if (boxed) out += QStringLiteral("rectangle %1 {\n").arg(quoted(r.module));
        }
        const QString stereotype = ucp::kClasses.contains(r.complexity)
                                       ? QStringLiteral(" <<%1>>").arg(r.complexity)
                                       : QString();
        out += QStringLiteral("%1usecase %2 as UC%3%4\n")
                   .arg(boxed ? QStringLiteral("  ") : QString(), quoted(r.description))
                   .arg(i + 1)
                   .arg(stereotype);
    }
    if (boxed) out += QStringLiteral("}\n");
    for (int i = 0; i < rows.size(); ++i) {
        const double counts[3] = {rows[i].actorsSimple, rows[i].actorsAverage,
                                  rows[i].actorsComplex};
        for (int k = 0; k < 3; ++k)
            for (int n = 1; n <= countOf(counts[k]); ++n)
                out += QStringLiteral("%1%2 -- UC%3\n").arg(kKinds[k].prefix).arg(n).arg(i + 1);
    }
    out += QStringLiteral("@enduml\n");
    return out.toUtf8();
}

} // namespace tervox::interchange

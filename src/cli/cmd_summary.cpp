// tervox-cli summary: rebuilds the estimation summary of all projects and
// prints it in the order its rows were written, taking the rows one at a
// time, with each project's cost and dates beside its size and effort.

#include "cli_command.h"
#include "common/numbers.h"
#include "costing/priced_summary.h"
#include "reports/estimation_summary.h"
#include "store/con_class.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace tervox::cli {
namespace {

// A column of the summary: its JSON key, the key it had before (kept beside
// it for one release, so scripts reading it go on working), its heading and
// whether it holds a figure (right-aligned).
struct Column {
    QString key;
    QString alias;
    QString heading;
    bool figure = false;
};

const QList<Column>& columns()
{
    static const QList<Column> all = {
        {QStringLiteral("id"), QStringLiteral("prjid"), QStringLiteral("Id")},
        {QStringLiteral("name"), QStringLiteral("prjname"), QStringLiteral("Name")},
        {QStringLiteral("technique"), QStringLiteral("tech"), QStringLiteral("Technique")},
        {QStringLiteral("size"), {}, QStringLiteral("Size"), true},
        {QStringLiteral("effort"), QStringLiteral("pd"), QStringLiteral("Effort"), true},
        {QStringLiteral("cost"), {}, QStringLiteral("Cost"), true},
        {QStringLiteral("start"), {}, QStringLiteral("Start")},
        {QStringLiteral("end"), {}, QStringLiteral("End")},
    };
    return all;
}

const QString kDefaultColumns = QStringLiteral("id,name,technique,size,effort,cost,end");

// The columns --columns names, by key or by the old key, in its order.
QList<Column> chosenColumns(const Context& ctx)
{
    const QString given = ctx.isSet(QStringLiteral("columns")) ? ctx.value(QStringLiteral("columns"))
                                                               : kDefaultColumns;
    QList<Column> chosen;
    for (const QString& word : given.split(u',')) {
        const QString w = word.trimmed();
        const auto it = std::find_if(columns().cbegin(), columns().cend(), [&](const Column& c) {
            return c.key == w || (!c.alias.isEmpty() && c.alias == w);
        });
        if (it == columns().cend()) {
            QStringList keys;
            for (const Column& c : columns())
                keys << c.key;
            throw UsageError(QStringLiteral("--columns takes ") + keys.join(QStringLiteral(",")) +
                             QStringLiteral(", not \"") + w + u'"');
        }
        if (std::none_of(chosen.cbegin(), chosen.cend(),
                         [&](const Column& c) { return c.key == it->key; }))
            chosen << *it;
    }
    return chosen;
}

// Figures as texts, as the command line gives every figure: the general
// form of the stored number.
QString plainNumber(const QVariant& v)
{
    return v.isNull() ? QString() : textOf(v.toDouble());
}

// One cell: text for the plain table, JSON (null for an empty value).
QJsonValue cellJson(const PricedSummaryRow& r, const QString& key)
{
    const auto text = [](const QVariant& v) {
        return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toString());
    };
    const auto number = [](const QVariant& v) {
        return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(plainNumber(v));
    };
    const auto date = [](const QDate& d) {
        return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
    };
    if (key == QStringLiteral("id")) return text(r.id);
    if (key == QStringLiteral("name")) return text(r.name);
    if (key == QStringLiteral("technique")) return text(r.technique);
    if (key == QStringLiteral("size")) return number(r.size);
    if (key == QStringLiteral("effort")) return number(r.effort);
    if (key == QStringLiteral("cost")) return r.cost ? QJsonValue(*r.cost) : QJsonValue();
    if (key == QStringLiteral("start")) return date(r.start);
    return date(r.end);
}

int runSummary(Context& ctx)
{
    const QList<Column> chosen = chosenColumns(ctx);
    const auto con = openDatabaseForReading(ctx);
    checkDatabase(estimationdata(con->cn()));
    QList<int> figures;
    QStringList headings;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        if (chosen.at(i).figure) figures << int(i);
        headings << chosen.at(i).heading;
    }
    TextTable plain(figures);
    plain.add(headings);
    QByteArray json;
    QStringList cells;
    const auto add = [&](const PricedSummaryRow& r) {
        if (!ctx.json) {
            cells.clear();
            for (const Column& c : chosen) {
                const QJsonValue v = cellJson(r, c.key);
                cells << (v.isNull() ? QString() : v.toString());
            }
            return plain.add(cells);
        }
        QJsonObject object;
        for (const Column& c : chosen) {
            const QJsonValue v = cellJson(r, c.key);
            object.insert(c.key, v);
            if (!c.alias.isEmpty()) object.insert(c.alias, v);
        }
        json += json.isEmpty() ? '[' : ',';
        json += QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    checkDatabase(forEachPricedSummaryRow(con->cn(), add));

    if (ctx.json)
        ctx.out << (json.isEmpty() ? QByteArray("[") : json) << "]\n";
    else
        plain.print(ctx.out);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("summary"),
    .summary = QStringLiteral("rebuild and print the estimation summary of all projects, with "
                              "their costs and end dates"),
    .options = {{QStringLiteral("columns"), QStringLiteral("C1,C2,..."),
                 QStringLiteral("the columns, in this order, from id, name, technique, size, "
                                "effort, cost, start, end (default: ") +
                     kDefaultColumns + u')'}},
    .run = runSummary,
    .details = QStringLiteral(
        "effort is empty (null) for a project that has none: a use case points project without\n"
        "a productivity. cost is the project cost as costing show prints it, empty (null) for a\n"
        "project never costed; start and end are the project's dates as registered.\n"
        "With --json every row also carries the keys of earlier versions, prjid, prjname, tech\n"
        "and pd, beside id, name, technique and effort; they go in the next version."),
    .example = QStringLiteral("tervox-cli summary --columns name,effort,cost,end"),
});

} // namespace tervox::cli

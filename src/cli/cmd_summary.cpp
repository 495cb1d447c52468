// tervox-cli summary: rebuilds the estimation summary of all projects and
// prints it in the order its rows were written.

#include "cli_command.h"
#include "common/numbers.h"
#include "reports/estimation_summary.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

QJsonValue jsonText(const QVariant& v)
{
    return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toString());
}

// Figures as texts, as the command line gives every figure: the general
// form of the stored number.
QString plainNumber(const QVariant& v)
{
    return v.isNull() ? QString() : textOf(v.toDouble());
}

QJsonValue jsonNumber(const QVariant& v)
{
    return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(plainNumber(v));
}

void printPlain(QTextStream& out, const QList<EstimateRow>& rows)
{
    QList<QStringList> lines{{QStringLiteral("prjid"), QStringLiteral("prjname"),
                              QStringLiteral("tech"), QStringLiteral("size"),
                              QStringLiteral("pd")}};
    for (const EstimateRow& r : rows)
        lines.append({r.prjid.toString(), r.prjname.toString(), r.tech.toString(),
                      plainNumber(r.size), plainNumber(r.pd)});
    // Figures line up on the right, texts on the left.
    out << textTable(lines, {3, 4});
}

int runSummary(Context& ctx)
{
    const auto con = openDatabaseForReading(ctx);
    QString error = estimationdata(con->cn());
    QList<EstimateRow> rows;
    if (error.isEmpty()) rows = estimationRows(con->cn(), &error);
    checkDatabase(error);

    if (ctx.json) {
        QJsonArray array;
        for (const EstimateRow& r : rows)
            array.append(QJsonObject{{QStringLiteral("prjid"), jsonText(r.prjid)},
                                     {QStringLiteral("prjname"), jsonText(r.prjname)},
                                     {QStringLiteral("tech"), jsonText(r.tech)},
                                     {QStringLiteral("size"), jsonNumber(r.size)},
                                     {QStringLiteral("pd"), jsonNumber(r.pd)}});
        ctx.printJson(array);
    } else {
        printPlain(ctx.out, rows);
    }
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("summary"),
    .summary = QStringLiteral("rebuild and print the estimation summary of all projects"),
    .run = runSummary,
});

} // namespace tervox::cli

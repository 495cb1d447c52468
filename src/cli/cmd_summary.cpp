// tervox-cli summary: rebuilds the estimation summary of all projects and
// prints it in the order its rows were written.

#include "cli_command.h"
#include "common/numbers.h"
#include "reports/estimation_summary.h"
#include "store/con_class.h"

#include <QJsonDocument>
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

int runSummary(Context& ctx)
{
    const auto con = openDatabaseForReading(ctx);
    QString error = estimationdata(con->cn());
    // The rows are taken one at a time, never all at once: the summary may
    // hold 100,000 projects.
    TextTable plain({3, 4}); // figures line up on the right, texts on the left
    plain.addRow({QStringLiteral("prjid"), QStringLiteral("prjname"), QStringLiteral("tech"),
                  QStringLiteral("size"), QStringLiteral("pd")});
    QByteArray json; // the compact array, as printJson writes it
    const auto add = [&](const EstimateRow& r) {
        if (!ctx.json)
            return plain.addRow({r.prjid.toString(), r.prjname.toString(), r.tech.toString(),
                                 plainNumber(r.size), plainNumber(r.pd)});
        json += json.isEmpty() ? '[' : ',';
        json += QJsonDocument(QJsonObject{{QStringLiteral("prjid"), jsonText(r.prjid)},
                                          {QStringLiteral("prjname"), jsonText(r.prjname)},
                                          {QStringLiteral("tech"), jsonText(r.tech)},
                                          {QStringLiteral("size"), jsonNumber(r.size)},
                                          {QStringLiteral("pd"), jsonNumber(r.pd)}})
                    .toJson(QJsonDocument::Compact);
    };
    if (error.isEmpty()) forEachEstimationRow(con->cn(), add, &error);
    checkDatabase(error);

    if (ctx.json)
        ctx.out << (json.isEmpty() ? QByteArray("[") : json) << "]\n";
    else
        plain.write(ctx.out);
    return 0;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("summary"),
    .summary = QStringLiteral("rebuild and print the estimation summary of all projects"),
    .run = runSummary,
});

} // namespace tervox::cli

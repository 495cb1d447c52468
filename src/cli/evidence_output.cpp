/*
 * Shared helpers for the evidence commands. They turn a productivity suggestion into JSON, read a
 * named project's evidence or refuse an unknown name, and print the sheet's figures with an
 * optional suggestion. They also read the hours of a person day. printFigures builds on
 * figuresObject and ucp::namedFigures, so the suggestion sits with the same named figures in both
 * text and JSON. hoursPerDayOf opens the database only when no path is set or the file already
 * exists.
 */
#include "evidence_output.h"

#include "common/numbers.h"
#include "evidence/evidence_store.h"
#include "evidence/units.h"
#include "figures_output.h"
#include "store/con_class.h"

#include <QFileInfo>

namespace tervox::cli {

QJsonObject suggestionJson(const evidence::Suggestion& s)
{
    // Absent numbers become null through jsonNumber, and an empty warning becomes null too.
    return {{QStringLiteral("h_per_ucp"), jsonNumber(s.hoursPerUcp)},
            {QStringLiteral("productivity"), jsonNumber(s.productivity)},
            {QStringLiteral("count"), s.count},
            {QStringLiteral("warning"),
             s.warning.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s.warning)}};
}

evidence::ProjectEvidence projectEvidence(const Context& ctx, QString* name)
{
    const auto con = openDatabase(ctx);
    *name = projectName(ctx, con->cn());
    const std::optional<evidence::ProjectEvidence> e =
        checked(evidence::readProjectEvidence(con->cn(), *name));
    if (!e) throw UsageError(QStringLiteral("no project named ") + *name);
    return *e;
}

void printFigures(const Context& ctx, const ucp::Totals& totals, const ucp::Figures& figures,
                  const std::optional<evidence::Suggestion>& suggestion, double hoursPerDay)
{
    if (ctx.json) {
        QJsonObject o = figuresObject(totals, figures);
        if (suggestion) o.insert(QStringLiteral("suggestion"), suggestionJson(*suggestion));
        ctx.printJson(o);
        return;
    }
    if (!suggestion) {
        ctx.out << figuresAsText(totals, figures);
        return;
    }
    // With a suggestion, the rows are rebuilt from namedFigures instead of taken from
    // figuresAsText, so the suggestion line is aligned in the same columns as the figures.
    QList<QPair<QString, QString>> rows;
    for (const auto& [name, text] : ucp::namedFigures(totals, figures))
        rows.append({name, text.value_or(QStringLiteral("none"))});
    rows.append({QStringLiteral("suggestion"), evidence::suggestionLine(*suggestion, hoursPerDay)});
    ctx.out << aligned(rows);
}

double hoursPerDayOf(const Context& ctx)
{
    // Without a database file yet, nothing is created just to read a setting.
    if (!ctx.databasePath.isEmpty() && !QFileInfo::exists(ctx.databasePath))
        return evidence::kDefaultHoursPerDay;
    // This line is also reached when databasePath is empty.
    const auto con = openDatabase(ctx);
    return checked(evidence::hoursPerDay(con->cn()));
}

QJsonValue jsonNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString fixed(double value, int decimals)
{
    return formatFixed(value, decimals);
}

} // namespace tervox::cli

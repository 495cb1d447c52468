// tervox-cli calibrate: the productivity that the completed projects and the
// imported history bear out, by three methods, with each one's accuracy.

#include "cli_command.h"
#include "common/numbers.h"
#include "evidence/evidence_store.h"
#include "evidence/units.h"
#include "evidence_output.h"
#include "store/con_class.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

using evidence::Method;

// Builds one object keyed by each method's key. Each entry holds the value the callback draws from
// that method's fit, in the order of kMethods.
QJsonObject byMethod(const std::function<QJsonValue(const evidence::MethodFit&)>& value,
                     const evidence::Calibration& c)
{
    QJsonObject o;
    for (Method m : evidence::kMethods)
        o.insert(evidence::methodKey(m), value(c.fit(m)));
    return o;
}

// In JSON the top level holds the project count, the hours per day and each method's productivity
// under its key. Next come the through-origin 95 % interval as a two-element array, then
// per-method objects of hours per UCP, MMRE, PRED(25) and leave-one-out MMRE.
QJsonObject calibrationJson(const evidence::Calibration& c, double hours)
{
    QJsonObject o{{QStringLiteral("n"), c.n}, {QStringLiteral("hours_per_day"), hours}};
    for (Method m : evidence::kMethods)
        o.insert(evidence::methodKey(m), c.fit(m).productivity);
    // The interval bounds and the leave-one-out MMRE are optional, so they go through jsonNumber;
    // the other figures are plain numbers.
    o.insert(QStringLiteral("through_origin_ci95"),
             QJsonArray{jsonNumber(c.productivityLow95), jsonNumber(c.productivityHigh95)});
    o.insert(QStringLiteral("h_per_ucp"),
             byMethod(
                 [&](const evidence::MethodFit& f) {
                     return QJsonValue(evidence::hoursPerUcpOf(f.productivity, hours));
                 },
                 c));
    o.insert(QStringLiteral("mmre"),
             byMethod([](const evidence::MethodFit& f) { return QJsonValue(f.accuracy.mmre); }, c));
    o.insert(
        QStringLiteral("pred25"),
        byMethod([](const evidence::MethodFit& f) { return QJsonValue(f.accuracy.pred25); }, c));
    o.insert(
        QStringLiteral("loo_mmre"),
        byMethod([](const evidence::MethodFit& f) { return jsonNumber(f.accuracy.looMmre); }, c));
    return o;
}

// In text, two aligned rows give the project count and the hours per day. A table follows with one
// row per method, each column as wide as its widest cell plus two spaces.
QString calibrationText(const evidence::Calibration& c, double hours)
{
    const QStringList heading = {QStringLiteral("method"), QStringLiteral("productivity"),
                                 QStringLiteral("MMRE"), QStringLiteral("PRED(25)"),
                                 QStringLiteral("LOO MMRE")};
    QList<QStringList> rows{heading};
    for (Method m : evidence::kMethods) {
        const evidence::MethodFit& f = c.fit(m);
        rows << QStringList{
            evidence::methodName(m), evidence::bothUnits(f.productivity, hours),
            fixed(f.accuracy.mmre, 3), fixed(f.accuracy.pred25 * 100, 0) + QStringLiteral(" %"),
            f.accuracy.looMmre ? fixed(*f.accuracy.looMmre, 3) : QStringLiteral("-")};
    }
    QList<qsizetype> widths(heading.size(), 0);
    for (const QStringList& r : rows)
        for (qsizetype i = 0; i < r.size(); ++i)
            widths[i] = std::max(widths[i], r.at(i).size());
    QString text = aligned({{QStringLiteral("completed projects"), QString::number(c.n)},
                            {QStringLiteral("hours per day"), textOf(hours)}});
    for (const QStringList& r : rows) {
        QString line;
        for (qsizetype i = 0; i < r.size(); ++i)
            line += r.at(i).leftJustified(widths.at(i) + 2);
        // trimmed drops the padding after the last column, so no line ends in blanks.
        text += line.trimmed() + u'\n';
    }
    // The interval line appears only when a lower bound exists. A missing upper bound prints as
    // "no upper bound" instead of a number.
    if (c.productivityLow95)
        text += QStringLiteral("95 % interval through the origin: %1 to %2 AUCP/PD\n")
                    .arg(evidence::productivityBoxText(*c.productivityLow95),
                         c.productivityHigh95 ? evidence::productivityBoxText(*c.productivityHigh95)
                                              : QStringLiteral("no upper bound"));
    return text;
}

int runCalibrate(Context& ctx)
{
    const QString type = ctx.value(QStringLiteral("type"));
    const auto con = openDatabase(ctx);
    QList<evidence::Observation> observations;
    QString error;
    // Both reads go through the same connection. readObservations signals failure by its return
    // value, while hoursPerDay signals it only through a non-empty error, which checkDatabase
    // turns into a failure.
    if (!evidence::readObservations(con->cn(), type, &observations, &error))
        throw DatabaseError(error);
    const double hours = evidence::hoursPerDay(con->cn(), &error);
    checkDatabase(error);
    // When calibrate returns nothing, the message names the type filter if one was given. Example:
    // --type Web gives "no completed projects of type Web".
    const auto calibration = evidence::calibrate(observations);
    if (!calibration)
        throw UsageError(type.isEmpty() ? QStringLiteral("no completed projects to calibrate on")
                                        : QStringLiteral("no completed projects of type ") + type);
    if (ctx.json)
        ctx.printJson(calibrationJson(*calibration, hours));
    else
        ctx.out << calibrationText(*calibration, hours);
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("calibrate"),
    .summary = QStringLiteral("the productivity the completed projects and the history bear out"),
    .options = {{QStringLiteral("type"), QStringLiteral("TYPE"),
                 QStringLiteral("only projects of this type")}},
    .run = runCalibrate,
    .details = QStringLiteral(
        "Ratio of sums, regression through the origin (with its 95 % interval) and the median "
        "of the projects' own productivities, each with its MMRE, PRED(25) and leave-one-out "
        "MMRE. Exit status 2 when there is no completed project."),
});

} // namespace tervox::cli

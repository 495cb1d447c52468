// tervox-cli sensitivity: how far each factor rating, one point lower or
// higher, moves a project's effort; the strongest first.

#include "cli_command.h"
#include "common/numbers.h"
#include "evidence_output.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tervox::cli {
namespace {

int runSensitivity(Context& ctx)
{
    QString name;
    const evidence::ProjectEvidence e = projectEvidence(ctx, &name);
    // Without a productivity there is no effort, so no swing to compute; the project's name from
    // projectEvidence goes into the message.
    if (!e.sensitivity)
        throw UsageError(name + QStringLiteral(" has no productivity, so no effort to vary"));
    const evidence::Sensitivity& s = *e.sensitivity;
    if (ctx.json) {
        QJsonArray factors;
        // Factors keep the order of s.factors. JSON gives the rating as a number and the two
        // efforts unformatted.
        for (const evidence::FactorSwing& f : s.factors)
            factors << QJsonObject{{QStringLiteral("factor"), f.factor},
                                   {QStringLiteral("description"), f.description},
                                   {QStringLiteral("rating"), valueOf(f.rating)},
                                   {QStringLiteral("effort_down"), f.effortDown},
                                   {QStringLiteral("effort_up"), f.effortUp}};
        ctx.printJson(QJsonObject{{QStringLiteral("effort"), s.effort},
                                  {QStringLiteral("factors"), factors}});
        return kExitOk;
    }
    // The description column is as wide as the longest description and never narrower than its
    // heading: with none longer than the 11 characters of description, it takes 11, plus the 2
    // spaces line adds.
    qsizetype width = QStringLiteral("description").size();
    for (const evidence::FactorSwing& f : s.factors)
        width = std::max(width, f.description.size());
    auto line = [&](const QString& factor, const QString& description, const QString& rating,
                    const QString& down, const QString& up) {
        // Fixed widths of 8, width + 2, 8 and 10 line up the columns; trimmed drops the padding
        // left at the end of a row.
        return (factor.leftJustified(8) + description.leftJustified(width + 2) +
                rating.leftJustified(8) + down.leftJustified(10) + up)
                   .trimmed() +
               u'\n';
    };
    ctx.out << aligned(
        {{QStringLiteral("project"), name},
         {QStringLiteral("effort"), textOf(s.effort) + QStringLiteral(" person days")}});
    // The heading row goes through the same lambda, so it lines up with the rows.
    ctx.out << line(QStringLiteral("factor"), QStringLiteral("description"),
                    QStringLiteral("rating"), QStringLiteral("down"), QStringLiteral("up"));
    // The rating is printed as given, and the efforts in the general form textOf writes.
    for (const evidence::FactorSwing& f : s.factors)
        ctx.out << line(f.factor, f.description, f.rating, textOf(f.effortDown),
                        textOf(f.effortUp));
    return kExitOk;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("sensitivity"),
    .summary = QStringLiteral("how far each factor rating moves a project's effort"),
    .options = {{QStringLiteral("project"), QStringLiteral("NAME"),
                 QStringLiteral("the project's name"), true}},
    .run = runSensitivity,
    .details = QStringLiteral(
        "For each of the 13 technical and 8 environmental factors, the effort with its rating one "
        "point lower and one point higher (kept within 0 to 5), everything else as stored; "
        "largest change first."),
});

} // namespace tervox::cli

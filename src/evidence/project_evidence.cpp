/*
 * Gathers what the evidence needs about one stored project by reading it through the estimation
 * stores and recomputing its figures with the sheet's own arithmetic. readProjectInputs resolves
 * the name, then reads the type, use case totals, both factor sheets and the summary productivity.
 * readProjectEvidence builds on it, adding the hours per day, a calibration that leaves the
 * project out, the suggestion, the range and the sensitivity. applyProductivity writes, and only
 * after the sheet's productivity check passes. sheetSuggestionLine turns a suggestion and an
 * optional calibration into the sheet's line and the text for its Apply button.
 */
#include "project_evidence.h"

#include "common/numbers.h"
#include "estimation/factor_store.h"
#include "estimation/sheet_checks.h"
#include "estimation/usecase_store.h"
#include "evidence_store.h"
#include "store/project_directory.h"
#include "store/sql.h"
#include "units.h"

#include <QSqlQuery>
#include <QVariant>

namespace tervox::evidence {

namespace {

// Fills one factor sheet from the stored weights and ratings. A kind with no stored weights falls
// back to the defaults, and a project with no stored ratings gets one "0" per weight with rated
// set false, so the arithmetic still has a rating for every weight. Either read failing returns
// its failure before the sheet is touched.
Result<> readSheet(const QSqlDatabase& db, estimation::FactorKind kind, const QString& projectId,
                   FactorSheet* sheet)
{
    const Result<std::optional<estimation::FactorWeights>> weights =
        estimation::readFactorWeights(db, kind);
    if (!weights) return weights.failure();
    const Result<std::optional<QStringList>> ratings = estimation::readRatings(db, kind, projectId);
    if (!ratings) return ratings.failure();
    const estimation::FactorWeights w = weights->value_or(estimation::defaultFactorWeights(kind));
    sheet->descriptions = w.descriptions;
    sheet->weights = w.weights;
    sheet->ratings = ratings->value_or(QStringList(w.weights.size(), QStringLiteral("0")));
    sheet->rated = ratings->has_value();
    return {};
}

} // namespace

Result<std::optional<ProjectInputs>> readProjectInputs(const QSqlDatabase& db, const QString& name)
{
    const Result<std::optional<projects::Project>> project = projects::byName(db, name);
    if (!project) return project.failure();
    // An unknown name gives an empty optional, kept apart from a read failure.
    if (!*project) return std::optional<ProjectInputs>();
    ProjectInputs in;
    in.id = (*project)->id;
    in.name = name;
    // The type of the first project row with the identifier.
    const Result<std::optional<projects::Project>> first = projects::byId(db, in.id);
    if (!first) return first.failure();
    // When no row is found by the identifier, the type stays empty.
    if (*first) in.type = (*first)->type;
    const Result<ucp::Totals> totals = estimation::countTotals(db, in.id);
    if (!totals) return totals.failure();
    in.sheet.totals = *totals;
    Result<> r = readSheet(db, estimation::FactorKind::Technical, in.id, &in.sheet.technical);
    // The environmental sheet is read only if the technical read succeeded, so one check returns
    // the first failure.
    if (r) r = readSheet(db, estimation::FactorKind::Environmental, in.id, &in.sheet.environmental);
    if (!r) return r.failure();
    const Result<std::optional<double>> product = estimation::summaryProduct(db, in.id);
    if (!product) return product.failure();
    in.sheet.productivity = *product ? textOf(**product) : QStringLiteral("0");
    // TCF and EF are computed as texts and read back as values, so any rounding in those texts
    // carries into the figures.
    const QString tcf = ucp::technicalComplexityFactor(
        ucp::calculatedFactors(in.sheet.technical.weights, in.sheet.technical.ratings));
    const QString ef = ucp::environmentalFactor(
        ucp::calculatedFactors(in.sheet.environmental.weights, in.sheet.environmental.ratings));
    in.figures =
        ucp::recompute(in.sheet.totals, valueOf(tcf), ucp::efValueOf(ef), in.sheet.productivity);
    return std::optional<ProjectInputs>(in);
}

Result<std::optional<Calibration>> readCalibration(const QSqlDatabase& db, const QString& exceptId)
{
    // calibrate's optional is passed through unchanged, so an empty one here means calibrate found
    // nothing to calibrate on.
    const Result<QList<Observation>> observations = readObservations(db, QString(), exceptId);
    if (!observations) return observations.failure();
    return calibrate(*observations);
}

Result<std::optional<ProjectEvidence>> readProjectEvidence(const QSqlDatabase& db,
                                                           const QString& name)
{
    const Result<std::optional<ProjectInputs>> inputs = readProjectInputs(db, name);
    if (!inputs) return inputs.failure();
    if (!*inputs) return std::optional<ProjectEvidence>();
    ProjectEvidence e;
    e.inputs = **inputs;
    const Result<double> hours = hoursPerDay(db);
    if (!hours) return hours.failure();
    e.hoursPerDay = *hours;
    const Result<std::optional<Calibration>> calibration = readCalibration(db, e.inputs.id);
    if (!calibration) return calibration.failure();
    e.calibration = *calibration;
    e.suggestion = suggestionFor(e.inputs, e.hoursPerDay);
    // Without a calibration, or with one too small, rangeOf falls back to the three-point range
    // around the project's productivity.
    e.range = rangeOf(valueOf(e.inputs.figures.aucp), valueOf(e.inputs.sheet.productivity),
                      e.calibration);
    e.sensitivity = sensitivity(e.inputs.sheet);
    return std::optional<ProjectEvidence>(e);
}

Result<AppliedProductivity> applyProductivity(const QSqlDatabase& db, const QString& name,
                                              const QString& productivity)
{
    AppliedProductivity applied;
    const Result<std::optional<projects::Project>> project = projects::byName(db, name);
    if (!project) return project.failure();
    // found is set before the check, so an unknown name returns found false, no problem and a
    // default recount.
    applied.found = project->has_value();
    if (!applied.found) return applied;
    // A non-empty problem returns at once with nothing stored; the stored factors are read only
    // after the text passes.
    applied.problem = estimation::productivityProblem(productivity);
    if (!applied.problem.isEmpty()) return applied;
    const QString id = (*project)->id;
    const Result<estimation::Factors> factors = estimation::storedFactors(db, id);
    if (!factors) return factors.failure();
    const Result<estimation::Recount> recount =
        estimation::saveProductivity(db, id, productivity, *factors);
    if (!recount) return recount.failure();
    applied.recount = *recount;
    return applied;
}

Suggestion suggestionFor(const ProjectInputs& inputs, double hoursPerDay)
{
    const FactorSheet& environmental = inputs.sheet.environmental;
    // An unrated environmental sheet passes an empty list, not its placeholder zeros, so no
    // suggestion is drawn from ratings that were never given.
    return suggestProductivity(environmental.rated ? environmental.ratings : QStringList(),
                               hoursPerDay);
}

QString sheetSuggestionLine(const Suggestion& suggestion,
                            const std::optional<Calibration>& calibration, double hoursPerDay,
                            QString* apply)
{
    // Cleared first, so a line without a figure leaves apply empty.
    apply->clear();
    if (calibration) {
        // The calibrated productivity is what apply gets, ahead of the rule's figure, which is
        // only shown beside it.
        const double p = calibration->throughOrigin.productivity;
        *apply = productivityBoxText(p);
        // Three cases for the rule part: environmental factors not rated, the rule's figure in
        // both units, or its warning when it gives no figure.
        const QString rule =
            !suggestion.rated
                ? QStringLiteral("rule: none until the environmental factors are rated")
            : suggestion.productivity
                ? QStringLiteral("rule: ") + bothUnits(*suggestion.productivity, hoursPerDay)
                : suggestion.warning;
        return QStringLiteral("Calibrated: %1 from %2 completed %3; %4")
            .arg(bothUnits(p, hoursPerDay))
            .arg(calibration->n)
            .arg(calibration->n == 1 ? QStringLiteral("project") : QStringLiteral("projects"),
                 rule);
    }
    // Without a calibration, apply gets the rule's figure when there is one and stays empty on a
    // warning.
    if (suggestion.productivity) *apply = productivityBoxText(*suggestion.productivity);
    return suggestionLine(suggestion, hoursPerDay);
}

} // namespace tervox::evidence

#include "project_evidence.h"

#include "common/numbers.h"
#include "estimation/factor_store.h"
#include "estimation/usecase_store.h"
#include "evidence_store.h"
#include "store/database.h"
#include "units.h"

#include <QSqlQuery>
#include <QVariant>

namespace tervox::evidence {

namespace {

const QString kProjectType = QStringLiteral(
    "SELECT fmc_qv_project_type FROM project WHERE fmc_qv_project_id = ? ORDER BY rowkey");

bool readSheet(QSqlDatabase db, estimation::FactorKind kind, const QString& projectId,
               FactorSheet* sheet, QString* error)
{
    std::optional<estimation::FactorWeights> weights;
    std::optional<QStringList> ratings;
    if (!estimation::readFactorWeights(db, kind, &weights, error) ||
        !estimation::readRatings(db, kind, projectId, &ratings, error))
        return false;
    const estimation::FactorWeights w = weights.value_or(estimation::defaultFactorWeights(kind));
    sheet->descriptions = w.descriptions;
    sheet->weights = w.weights;
    sheet->ratings = ratings.value_or(QStringList(w.weights.size(), QStringLiteral("0")));
    return true;
}

} // namespace

bool readProjectInputs(QSqlDatabase db, const QString& name, bool* found, ProjectInputs* inputs,
                       QString* error)
{
    std::optional<QString> id;
    if (!estimation::projectIdOf(db, name, &id, error)) return false;
    *found = id.has_value();
    if (!id) return true;
    ProjectInputs in;
    in.id = *id;
    in.name = name;
    QSqlQuery q(db);
    if (!runBound(q, kProjectType, {*id}, error)) return false;
    if (q.next()) in.type = q.value(0).toString();
    std::optional<double> product;
    if (!estimation::countTotals(db, *id, &in.sheet.totals, error) ||
        !readSheet(db, estimation::FactorKind::Technical, *id, &in.sheet.technical, error) ||
        !readSheet(db, estimation::FactorKind::Environmental, *id, &in.sheet.environmental,
                   error) ||
        !estimation::summaryProduct(db, *id, &product, error))
        return false;
    in.sheet.productivity = product ? textOf(*product) : QStringLiteral("0");
    const QString tcf = ucp::technicalComplexityFactor(
        ucp::calculatedFactors(in.sheet.technical.weights, in.sheet.technical.ratings));
    const QString ef = ucp::environmentalFactor(
        ucp::calculatedFactors(in.sheet.environmental.weights, in.sheet.environmental.ratings));
    in.figures =
        ucp::recompute(in.sheet.totals, valueOf(tcf), ucp::efValueOf(ef), in.sheet.productivity);
    *inputs = in;
    return true;
}

bool readCalibration(QSqlDatabase db, const QString& exceptId,
                     std::optional<Calibration>* calibration, QString* error)
{
    QList<Observation> observations;
    if (!readObservations(db, QString(), &observations, error, exceptId)) return false;
    *calibration = calibrate(observations);
    return true;
}

bool readProjectEvidence(QSqlDatabase db, const QString& name, bool* found,
                         ProjectEvidence* evidence, QString* error)
{
    ProjectEvidence e;
    if (!readProjectInputs(db, name, found, &e.inputs, error)) return false;
    if (!*found) return true;
    QString settingError;
    e.hoursPerDay = hoursPerDay(db, &settingError);
    if (!settingError.isEmpty()) {
        *error = settingError;
        return false;
    }
    if (!readCalibration(db, e.inputs.id, &e.calibration, error)) return false;
    e.suggestion = suggestProductivity(e.inputs.sheet.environmental.ratings, e.hoursPerDay);
    e.range = rangeOf(valueOf(e.inputs.figures.aucp), valueOf(e.inputs.sheet.productivity),
                      e.calibration);
    e.sensitivity = sensitivity(e.inputs.sheet);
    *evidence = e;
    return true;
}

QString sheetSuggestionLine(const Suggestion& suggestion,
                            const std::optional<Calibration>& calibration, double hoursPerDay,
                            QString* apply)
{
    apply->clear();
    if (calibration) {
        const double p = calibration->throughOrigin.productivity;
        *apply = productivityBoxText(p);
        const QString rule =
            suggestion.productivity
                ? QStringLiteral("rule: ") + bothUnits(*suggestion.productivity, hoursPerDay)
                : suggestion.warning;
        return QStringLiteral("Calibrated: %1 from %2 completed %3; %4")
            .arg(bothUnits(p, hoursPerDay))
            .arg(calibration->n)
            .arg(calibration->n == 1 ? QStringLiteral("project") : QStringLiteral("projects"),
                 rule);
    }
    if (suggestion.productivity) *apply = productivityBoxText(*suggestion.productivity);
    return suggestionLine(suggestion, hoursPerDay);
}

} // namespace tervox::evidence

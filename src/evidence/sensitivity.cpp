/*
 * Measures how far the estimation sheet's effort moves when one factor rating at a time is lowered
 * or raised by a point. sheetEffort runs the sheet's chain, factors to TCF and EF texts to a
 * recompute. sensitivity calls it once for the inputs as they are, then twice per rating on a copy
 * with that rating moved, and orders the swings by their larger change.
 */
#include "sensitivity.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace tervox::evidence {

namespace {

constexpr double kLowestRating = 0;
constexpr double kHighestRating = 5;

// The rating text moved by `step` points, kept within 0..5.
QString movedRating(const QString& rating, int step)
{
    // At an end the value stays put: a rating of 5 raised is still 5, so that side's effort equals
    // the effort at the current value.
    return textOf(std::clamp(valueOf(rating) + step, kLowestRating, kHighestRating));
}

} // namespace

std::optional<double> sheetEffort(const SensitivityInputs& in)
{
    const QString tcf = ucp::technicalComplexityFactor(
        ucp::calculatedFactors(in.technical.weights, in.technical.ratings));
    const QString ef = ucp::environmentalFactor(
        ucp::calculatedFactors(in.environmental.weights, in.environmental.ratings));
    const ucp::Figures figures =
        ucp::recompute(in.totals, valueOf(tcf), ucp::efValueOf(ef), in.productivity);
    if (!figures.effort) return std::nullopt;
    return valueOf(*figures.effort);
}

double FactorSwing::largestChange(double effort) const
{
    // The larger of the two distances from the base effort, so a factor that moves only one way
    // still ranks by that move.
    return std::max(std::abs(effortDown - effort), std::abs(effortUp - effort));
}

std::optional<Sensitivity> sensitivity(const SensitivityInputs& inputs)
{
    const std::optional<double> effort = sheetEffort(inputs);
    // Without a base effort there is nothing to compare against, so no rating is tried.
    if (!effort) return std::nullopt;
    Sensitivity result;
    result.effort = *effort;
    // A member pointer per kind lets one loop read and, on a copy, change either sheet; the letter
    // and the 1-based index name the factor, e.g. the third technical rating is "T3".
    const struct {
        QChar letter;
        FactorSheet SensitivityInputs::*sheet;
    } kinds[] = {{u'T', &SensitivityInputs::technical}, {u'E', &SensitivityInputs::environmental}};
    for (const auto& kind : kinds) {
        const FactorSheet& sheet = inputs.*kind.sheet;
        for (qsizetype i = 0; i < sheet.ratings.size(); ++i) {
            FactorSwing swing;
            swing.factor = kind.letter + QString::number(i + 1);
            // value(i) gives an empty description when there are fewer descriptions than ratings.
            swing.description = sheet.descriptions.value(i);
            swing.rating = sheet.ratings.at(i);
            for (int step : {-1, +1}) {
                // Each step copies all the inputs, so the other ratings and the other step keep
                // their values.
                SensitivityInputs moved = inputs;
                (moved.*kind.sheet).ratings[i] = movedRating(swing.rating, step);
                (step < 0 ? swing.effortDown : swing.effortUp) = *sheetEffort(moved);
            }
            result.factors << swing;
        }
    }
    // A stable sort keeps equal changes in the order they were added, technical before
    // environmental.
    std::stable_sort(result.factors.begin(), result.factors.end(),
                     [&](const FactorSwing& a, const FactorSwing& b) {
                         return a.largestChange(*effort) > b.largestChange(*effort);
                     });
    return result;
}

} // namespace tervox::evidence

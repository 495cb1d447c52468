#pragma once
// Quantiles of Student's t distribution, from Boost.Math.

namespace tervox::evidence {

// The value t with P(T <= t) = p for `degreesOfFreedom` >= 1 and 0 < p < 1.
double studentTQuantile(double p, int degreesOfFreedom);

} // namespace tervox::evidence

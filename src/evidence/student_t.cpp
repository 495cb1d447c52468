/*
 * Gives the value below which a Student's t variable falls with probability p, by building a
 * Boost.Math students_t distribution for the degrees of freedom and taking its quantile.
 */
#include "student_t.h"

#include <boost/math/distributions/students_t.hpp>

namespace tervox::evidence {

double studentTQuantile(double p, int degreesOfFreedom)
{
    const boost::math::students_t distribution(degreesOfFreedom);
    return boost::math::quantile(distribution, p);
}

} // namespace tervox::evidence

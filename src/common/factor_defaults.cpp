/*
 * Defines the default technical and environmental factors, each an id, a description and a weight.
 * The array sizes come from kTechnicalFactors and kEnvironmentalFactors, so listing more entries
 * than a count fails to compile, while fewer leave zeroed entries with null texts.
 */
#include "factor_defaults.h"

namespace tervox {

const std::array<FactorDefault, kTechnicalFactors> kTechnicalDefaults = {{
    {"T1", "Distributed System", 2},
    {"T2", "Response Adjectives", 1},
    {"T3", "End User Efficiency", 1},
    {"T4", "Complex Processing", 1},
    {"T5", "Reusable Code", 1},
    {"T6", "Easy to Install", 0.5},
    {"T7", "Easy To Use", 0.5},
    {"T8", "Portable", 2},
    {"T9", "Easy To Change", 1},
    {"T10", "Concurrent", 1},
    {"T11", "Security Features", 1},
    {"T12", "Access for Third Parties", 1},
    {"T13", "Special Training", 1},
}};

// Unlike the technical table, weights here include negative values, which the consumers of this
// table must accept.
const std::array<FactorDefault, kEnvironmentalFactors> kEnvironmentalDefaults = {{
    {"E1", "Familiar With RUP", 1.5},
    {"E2", "Application Experience", 0.5},
    {"E3", "Object Oriented Experience", 1},
    {"E4", "Lead Analyst Capability", 0.5},
    {"E5", "Motivation", 1},
    {"E6", "Stable Requirements", 2},
    {"E7", "Part Time Workers", -1},
    {"E8", "Difficult Programming Language", -1},
}};

} // namespace tervox

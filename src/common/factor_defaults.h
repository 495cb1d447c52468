#pragma once
// The thirteen technical and eight environmental factors with their default
// descriptions and weights. The database is seeded from this table and the
// estimation sheet shows it until it has read the stored weights, so both
// always start from the same set.

#include <QString>
#include <array>

namespace tervox {

struct FactorDefault {
    const char* id;          // "T1" .. "T13", "E1" .. "E8"
    const char* description; // default description
    double weight;           // default weight
};

inline constexpr int kTechnicalFactors = 13;
inline constexpr int kEnvironmentalFactors = 8;

extern const std::array<FactorDefault, kTechnicalFactors> kTechnicalDefaults;
extern const std::array<FactorDefault, kEnvironmentalFactors> kEnvironmentalDefaults;

} // namespace tervox

// Constants shared by the initialisation and the propagation step.
#pragma once

#include <cstdint>

namespace sgp4ephem::detail {

// 2/3 and 1/3 as the 80-bit values nearest to the fractions.
constexpr long double kTwoThirds = 0.666666666666666666684736702875L;
constexpr long double kOneThird = 0.333333333333333333342368351438L;

// Divisor that stands in for 1 + cos i when the inclination is within
// rounding of 180 degrees, where the long-period coefficient is singular.
constexpr long double kSingularDivisor = 1.5e-12L;

// Earth rotation rate, rad/min, advancing the Greenwich sidereal angle.
constexpr long double kEarthRotationRate = 4.37526908801129966e-3L;

// The Sun's and the Moon's orbits as the deep-space model sees them: mean
// motions (rad/min) and eccentricities.
constexpr long double kSolarMeanMotion = 1.19459e-5L;
constexpr long double kLunarMeanMotion = 1.5835218e-4L;
constexpr long double kSolarEccentricity = 0.01675L;
constexpr long double kLunarEccentricity = 0.0549L;

// Truncation toward zero into a 32-bit integer, as a wrapping conversion of
// the 64-bit truncated value. Magnitudes beyond the 64-bit range (only from
// absurd epochs) saturate first so the conversion stays defined.
inline std::int32_t TruncToInt32(long double x) {
  constexpr long double kInt64Limit = 9.2233720368547758e18L;
  std::int64_t whole;
  if (!(x == x)) {
    whole = 0;  // NaN has no integer part
  } else if (x >= kInt64Limit) {
    whole = INT64_MAX;
  } else if (x <= -kInt64Limit) {
    whole = INT64_MIN;
  } else {
    whole = static_cast<std::int64_t>(x);
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

}  // namespace sgp4ephem::detail

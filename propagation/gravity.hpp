// Earth gravity constant sets of the model.
#pragma once

#include <cstdint>

namespace sgp4 {

// The run's choice of constants (console answers 721, 72, 84).
enum class GravityModel : std::uint8_t { Wgs72Old = 0, Wgs72 = 1, Wgs84 = 2 };

// GetGravityConstants
// Given:    model.
// Returned: minutes_per_unit (1/ke, minutes), mu (km^3/s^2), earth_radius
//           (km), ke (Earth radii^1.5 per minute), j2, j3, j4, j3_over_j2.
// Notes:    computed afresh at each call. For a model value outside the three
//           writes "unknown gravity option " and leaves every output as it was.
void GetGravityConstants(GravityModel model, long double& minutes_per_unit, long double& mu,
                         long double& earth_radius, long double& ke, long double& j2,
                         long double& j3, long double& j4, long double& j3_over_j2);

}  // namespace sgp4

// Earth gravity constant sets of the model.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sgp4ephem::detail {

// The run's choice of constants (console answers 721, 72, 84).
enum class GravityModel : std::uint8_t { Wgs72Old = 0, Wgs72 = 1, Wgs84 = 2 };

// The eight constants of one set.
struct GravitySet {
  long double minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2;
};

// GravitySets
// Returned: the three sets, indexed by GravityModel; ke of the current sets
//           is derived from mu and the radius, minutes_per_unit and j3/j2
//           from the values set. Worked out once: every caller, the
//           propagation step included, asks for a set each time and the
//           values never change.
const GravitySet* GravitySets();

// ReportUnknownGravityModel
// Notes:    writes "unknown gravity option " as one console line.
void ReportUnknownGravityModel();

// GetGravityConstants
// Given:    model.
// Returned: minutes_per_unit (1/ke, minutes), mu (km^3/s^2), earth_radius
//           (km), ke (Earth radii^1.5 per minute), j2, j3, j4, j3_over_j2.
// Notes:    for a model value outside the three writes "unknown gravity
//           option " and leaves every output as it was. Inline, so that a
//           caller pays only for the constants it uses.
inline void GetGravityConstants(GravityModel model, long double& minutes_per_unit, long double& mu,
                                long double& earth_radius, long double& ke, long double& j2,
                                long double& j3, long double& j4, long double& j3_over_j2) {
  const auto index = static_cast<std::size_t>(model);
  // Three sets: Wgs72Old, Wgs72, Wgs84.
  if (index > 2) {
    ReportUnknownGravityModel();
    return;
  }
  const GravitySet& set = GravitySets()[index];
  minutes_per_unit = set.minutes_per_unit;
  mu = set.mu;
  earth_radius = set.earth_radius;
  ke = set.ke;
  j2 = set.j2;
  j3 = set.j3;
  j4 = set.j4;
  j3_over_j2 = set.j3_over_j2;
}

}  // namespace sgp4ephem::detail

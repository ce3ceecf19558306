#include "propagation/gravity.hpp"

#include <cstddef>

#include "astro/elementary.hpp"
#include "text/console.hpp"

namespace sgp4ephem::detail {

namespace {

// WGS-72 and WGS-84 values: mu in km^3/s^2, radius in km.
constexpr long double kWgs72OldMu = 398600.79964L;
constexpr long double kWgs72OldKe = 0.0743669161L;  // stored, not derived
constexpr long double kWgs72Mu = 398600.8L;
constexpr long double kWgs72Radius = 6378.135L;
constexpr long double kWgs72J2 = 0.001082616L;
constexpr long double kWgs72J3 = -0.00000253881L;
constexpr long double kWgs72J4 = -0.00000165597L;
constexpr long double kWgs84Mu = 398600.5L;
constexpr long double kWgs84Radius = 6378.137L;
constexpr long double kWgs84J2 = 0.00108262998905L;
constexpr long double kWgs84J3 = -0.00000253215306L;
constexpr long double kWgs84J4 = -0.00000161098761L;

// ke = 60 / sqrt(R^3 / mu): Earth radii^1.5 per minute (60 s per minute).
long double DerivedKe(long double radius, long double mu) {
  return 60.0L / SquareRoot(radius * radius * radius / mu);
}

// ComputeSet
// Given:    model, one of the three sets.
// Returned: its constants; ke of the current sets is derived from mu and
//           the radius, minutes_per_unit and j3/j2 from the values set.
GravitySet ComputeSet(GravityModel model) {
  GravitySet set{};
  switch (model) {
    case GravityModel::Wgs72Old:
      set.mu = kWgs72OldMu;
      set.earth_radius = kWgs72Radius;
      set.ke = kWgs72OldKe;
      set.j2 = kWgs72J2;
      set.j3 = kWgs72J3;
      set.j4 = kWgs72J4;
      break;
    case GravityModel::Wgs72:
      set.mu = kWgs72Mu;
      set.earth_radius = kWgs72Radius;
      set.ke = DerivedKe(set.earth_radius, set.mu);
      set.j2 = kWgs72J2;
      set.j3 = kWgs72J3;
      set.j4 = kWgs72J4;
      break;
    case GravityModel::Wgs84:
      set.mu = kWgs84Mu;
      set.earth_radius = kWgs84Radius;
      set.ke = DerivedKe(set.earth_radius, set.mu);
      set.j2 = kWgs84J2;
      set.j3 = kWgs84J3;
      set.j4 = kWgs84J4;
      break;
  }
  set.minutes_per_unit = 1.0L / set.ke;
  set.j3_over_j2 = set.j3 / set.j2;
  return set;
}

}  // namespace

const GravitySet* GravitySets() {
  static const GravitySet kSets[] = {ComputeSet(GravityModel::Wgs72Old),
                                     ComputeSet(GravityModel::Wgs72),
                                     ComputeSet(GravityModel::Wgs84)};
  return kSets;
}

void ReportUnknownGravityModel() { ConsoleWriteLine("unknown gravity option "); }

}  // namespace sgp4ephem::detail

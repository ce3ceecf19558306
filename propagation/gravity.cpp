#include "propagation/gravity.hpp"

#include "astro/elementary.hpp"
#include "text/console.hpp"

namespace sgp4 {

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

}  // namespace

void GetGravityConstants(GravityModel model, long double& minutes_per_unit, long double& mu,
                         long double& earth_radius, long double& ke, long double& j2,
                         long double& j3, long double& j4, long double& j3_over_j2) {
  switch (model) {
    case GravityModel::Wgs72Old:
      mu = kWgs72OldMu;
      earth_radius = kWgs72Radius;
      ke = kWgs72OldKe;
      minutes_per_unit = 1.0L / ke;
      j2 = kWgs72J2;
      j3 = kWgs72J3;
      j4 = kWgs72J4;
      j3_over_j2 = j3 / j2;
      return;
    case GravityModel::Wgs72:
      mu = kWgs72Mu;
      earth_radius = kWgs72Radius;
      ke = DerivedKe(earth_radius, mu);
      minutes_per_unit = 1.0L / ke;
      j2 = kWgs72J2;
      j3 = kWgs72J3;
      j4 = kWgs72J4;
      j3_over_j2 = j3 / j2;
      return;
    case GravityModel::Wgs84:
      mu = kWgs84Mu;
      earth_radius = kWgs84Radius;
      ke = DerivedKe(earth_radius, mu);
      minutes_per_unit = 1.0L / ke;
      j2 = kWgs84J2;
      j3 = kWgs84J3;
      j4 = kWgs84J4;
      j3_over_j2 = j3 / j2;
      return;
  }
  ConsoleWriteLine("unknown gravity option ");
}

}  // namespace sgp4

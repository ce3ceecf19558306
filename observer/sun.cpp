#include "observer/sun.hpp"

#include "astro/constants.hpp"
#include "observer/geometry.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr long double kJ2000 = 2451545.0L;
// The series' coefficients, degrees and degrees per day: mean longitude
// (aberration included), mean anomaly, the equation of the centre, and the
// obliquity of the ecliptic.
constexpr long double kMeanLongitudeJ2000 = 280.460L;
constexpr long double kMeanLongitudeRate = 0.9856474L;
constexpr long double kMeanAnomalyJ2000 = 357.528L;
constexpr long double kMeanAnomalyRate = 0.9856003L;
constexpr long double kCentre1 = 1.915L;
constexpr long double kCentre2 = 0.020L;
constexpr long double kObliquityJ2000 = 23.439L;
constexpr long double kObliquityRate = -0.0000004L;
// Distance, astronomical units: 1.00014 - 0.01671 cos g - 0.00014 cos 2g.
constexpr long double kDistance0 = 1.00014L;
constexpr long double kDistance1 = -0.01671L;
constexpr long double kDistance2 = -0.00014L;
// The astronomical unit, km (IAU 2012).
constexpr long double kAstronomicalUnit = 149597870.7L;
constexpr long double kDegreesPerTurn = 360.0L;

// ReducedDegrees: an angle in degrees brought into [0, 360), so that the
// sine's argument stays small whatever the date.
long double ReducedDegrees(long double degrees) {
  const long double r = RealMod(degrees, kDegreesPerTurn);
  return r < 0.0L ? r + kDegreesPerTurn : r;
}

}  // namespace

SunPosition SunAt(long double julian_date) {
  const long double n = julian_date - kJ2000;
  const long double mean_longitude = ReducedDegrees(kMeanLongitudeJ2000 + kMeanLongitudeRate * n);
  const long double g = ReducedDegrees(kMeanAnomalyJ2000 + kMeanAnomalyRate * n) * kDegToRad;
  long double sin_g = 0.0L, cos_g = 0.0L;
  SineCosine(g, sin_g, cos_g);
  const long double sin_2g = 2.0L * sin_g * cos_g;
  const long double cos_2g = cos_g * cos_g - sin_g * sin_g;
  const long double longitude = (mean_longitude + kCentre1 * sin_g + kCentre2 * sin_2g) * kDegToRad;
  const long double obliquity = (kObliquityJ2000 + kObliquityRate * n) * kDegToRad;
  const long double distance =
      (kDistance0 + kDistance1 * cos_g + kDistance2 * cos_2g) * kAstronomicalUnit;

  long double sin_l = 0.0L, cos_l = 0.0L, sin_e = 0.0L, cos_e = 0.0L;
  SineCosine(longitude, sin_l, cos_l);
  SineCosine(obliquity, sin_e, cos_e);
  SunPosition sun;
  // The ecliptic latitude is 0: the direction is turned about x by the
  // obliquity.
  sun.position =
      Vector3{distance * cos_l, distance * cos_e * sin_l, distance * sin_e * sin_l, 0.0L};
  sun.right_ascension = AngleIn0To2Pi(FullArcTangent(cos_e * sin_l, cos_l));
  sun.declination =
      FullArcTangent(sin_e * sin_l, SquareRoot(cos_l * cos_l + cos_e * cos_e * sin_l * sin_l));
  sun.distance = distance;
  return sun;
}

}  // namespace sgp4ephem::detail

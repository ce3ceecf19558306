#include "propagation/init_common.hpp"

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"
#include "propagation/propagator.hpp"

namespace sgp4ephem::detail {

namespace {

// The 1970-based sidereal time: days from 1949 December 31 to 1969
// December 31, the daily rate c1 (rad/day), the angle at the 1970 reference
// (rad) and the quadratic rate (rad/day^2), with the digits the mode holds.
constexpr long double kDaysFrom1950To1970 = 7305.0L;
constexpr long double kSiderealRate1970 = 0.0172027916940703638996060459778L;
constexpr long double kSiderealAngle1970 = 1.73213438565093740017283158172L;
constexpr long double kSiderealQuadratic1970 = 5.07551419432269442054260924298e-15L;
// Added before truncating the day count so that an epoch a few roundings
// below a whole day still counts that day.
constexpr long double kWholeDayNudge = 1.0e-8L;

// IAU-82 sidereal time: J2000.0 Julian date, days per Julian century, and
// the polynomial in seconds of time with the digits the formula holds.
constexpr long double kJ2000 = 2451545.0L;
constexpr long double kDaysPerCentury = 36525.0L;
constexpr long double kGmstCubic = -0.00000620000000000000000026611128223L;
constexpr long double kGmstQuadratic = 0.093104L;
constexpr long double kGmstLinear = 3164400184.81286599999293684959L;
constexpr long double kGmstConstant = 67310.5484099999999969554664856L;
// Seconds of time per degree of rotation.
constexpr long double kSecondsPerDegree = 240.0L;
// Seconds per day, to turn the daily rates into rates per second.
constexpr long double kSecondsPerDay = 86400.0L;

}  // namespace

long double GreenwichSiderealTime(long double julian_date) {
  const long double t = (julian_date - kJ2000) / kDaysPerCentury;
  const long double seconds =
      ((kGmstCubic * t * t * t + kGmstQuadratic * t * t) + kGmstLinear * t) + kGmstConstant;
  long double theta = RealMod(seconds * kDegToRad / kSecondsPerDegree, kTwoPi);
  if (theta < 0.0L) theta += kTwoPi;
  return theta;
}

long double SiderealTime1970(long double epoch_since_1950) {
  const long double ts70 = epoch_since_1950 - kDaysFrom1950To1970;
  const long double ds70 = static_cast<long double>(TruncToInt32(ts70 + kWholeDayNudge));
  const long double tfrac = ts70 - ds70;
  const long double c1p2p = kSiderealRate1970 + kTwoPi;
  long double theta = RealMod(kSiderealAngle1970 + kSiderealRate1970 * ds70 + c1p2p * tfrac +
                                  ts70 * ts70 * kSiderealQuadratic1970,
                              kTwoPi);
  if (theta < 0.0L) theta += kTwoPi;
  return theta;
}

long double SiderealRate1970(long double epoch_since_1950) {
  const long double ts70 = epoch_since_1950 - kDaysFrom1950To1970;
  return (kSiderealRate1970 + kTwoPi + 2.0L * ts70 * kSiderealQuadratic1970) / kSecondsPerDay;
}

long double GreenwichSiderealRate(long double julian_date) {
  const long double t = (julian_date - kJ2000) / kDaysPerCentury;
  const long double seconds_per_century =
      3.0L * kGmstCubic * t * t + 2.0L * kGmstQuadratic * t + kGmstLinear;
  return seconds_per_century / (kDaysPerCentury * kSecondsPerDay) * kDegToRad / kSecondsPerDegree;
}

void InitCommon(GravityModel model, char obsmode, long double epoch_since_1950,
                MeanElements& elements, CommonInitValues& common) {
  const long double eccentricity = elements.eccentricity;
  const long double inclination = elements.inclination;
  long double& mean_motion = elements.mean_motion;
  long double& three_cos_sq_minus_one = common.three_cos_sq_minus_one;
  long double& sidereal_time_epoch = common.sidereal_time_epoch;

  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  const long double e = eccentricity;
  common.ecc_sq = e * e;
  common.one_minus_ecc_sq = 1.0L - common.ecc_sq;
  common.sqrt_one_minus_ecc_sq = SquareRoot(common.one_minus_ecc_sq);

  common.cos_incl = Cosine(inclination);
  const long double cos_sq = common.cos_incl * common.cos_incl;
  common.cos_sq_incl = cos_sq;

  // Kozai to Brouwer mean motion (un-Kozai): two passes of the J2 correction
  // of the semi-major axis.
  const long double a1 = Power(ke / mean_motion, kTwoThirds);
  const long double d1 = 0.75L * j2 * (3.0L * cos_sq - 1.0L) /
                         (common.sqrt_one_minus_ecc_sq * common.one_minus_ecc_sq);
  const long double del1 = d1 / (a1 * a1);
  const long double adel =
      a1 * (1.0L - del1 * del1 - del1 * (kOneThird + 134.0L * del1 * del1 / 81.0L));
  const long double del0 = d1 / (adel * adel);
  mean_motion = mean_motion / (1.0L + del0);

  const long double ao = Power(ke / mean_motion, kTwoThirds);
  common.brouwer_semi_major_axis = ao;
  common.sin_incl = Sine(inclination);
  const long double p = ao * common.one_minus_ecc_sq;
  common.one_minus_five_cos_sq = 1.0L - 5.0L * cos_sq;
  three_cos_sq_minus_one = -common.one_minus_five_cos_sq - cos_sq - cos_sq;
  common.inv_semi_major_axis = 1.0L / ao;
  common.semi_latus_sq = p * p;
  common.perigee_radius = (1.0L - e) * ao;

  if (obsmode == 'a') {
    sidereal_time_epoch = SiderealTime1970(epoch_since_1950);
  } else {
    sidereal_time_epoch = GreenwichSiderealTime(epoch_since_1950 + kJulianDate1950);
  }
  if (sidereal_time_epoch < 0.0L) sidereal_time_epoch += kTwoPi;
}

}  // namespace sgp4ephem::detail

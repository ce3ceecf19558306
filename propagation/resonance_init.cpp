/*
 * Works out, for a deep-space orbit, the Sun's and the Moon's secular rates of the five elements
 * from the per-body coefficients that DeepSpaceCommon left in work, and always writes them to
 * rates. It then sorts the orbit by the mean motion and eccentricity held in work into no
 * resonance, the one-day resonance or the half-day resonance. Only for a resonant orbit does it go
 * on to build the geopotential resonance coefficients, the resonance longitude at epoch and its
 * frequency factor, and to start the integrator at the epoch. For kind 0 the coefficients and the
 * integrator keep whatever they held before.
 */
#include "propagation/resonance_init.hpp"

#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"

namespace sgp4ephem::detail {

namespace {

// Mean-motion windows of the resonances, rad/min: one-day (periods of about
// 1200 to 1800 minutes, bounds excluded) and half-day (about 680 to 761
// minutes, bounds included, and only for eccentric orbits).
constexpr long double kOneDayLow = 0.0034906585L;
constexpr long double kOneDayHigh = 0.0052359877L;
constexpr long double kHalfDayLow = 8.26e-3L;
constexpr long double kHalfDayHigh = 9.24e-3L;
// The half-day test at the classification uses >=, so an orbit with e exactly 0.5 inside the
// window is classed half-day.
constexpr long double kHalfDayMinEccentricity = 0.5L;

// Within 3 degrees of an equatorial orbit (direct or retrograde) the node
// rate of the third-body terms is singular and is left out.
constexpr long double kNodeCutLow = 0.052359877L;
constexpr long double kNodeCutHigh = 3.0892327765897932385L;  // pi - 0.052359877

// Geopotential resonance constants.
constexpr long double kQ22 = 1.7891679e-6L;
// kQ22 and kR22 hold the same value; the one-day branch uses the Q constants and the half-day
// branch uses the R constants.
constexpr long double kQ31 = 2.1460748e-6L;
constexpr long double kQ33 = 2.2123015e-7L;
constexpr long double kR22 = 1.7891679e-6L;
constexpr long double kR32 = 3.7393792e-7L;
constexpr long double kR44 = 7.3636953e-9L;
constexpr long double kR52 = 1.1428639e-7L;
constexpr long double kR54 = 2.1765803e-9L;

// Eccentricity functions G of the half-day resonance.
struct HalfDayEccentricityFunctions {
  // Each G feeds exactly one D coefficient, matched by digits: g201 to d2201, g211 to d2211, g310
  // to d3210, g322 to d3222, g410 to d4410, g422 to d4422, g520 to d5220, g532 to d5232, g521 to
  // d5421 and g533 to d5433.
  long double g201, g211, g310, g322, g410, g422, g520, g521, g532, g533;
};

// HalfDayEccentricityFunctionsFor
// Given:    e, e2 = e^2 and e3 = e^3 of the epoch eccentricity.
// Returned: the polynomial fits G for e up to 0.65 / above it, with the
//           second break at 0.7 (and 0.715 for G520).
HalfDayEccentricityFunctions HalfDayEccentricityFunctionsFor(long double e, long double e2,
                                                             long double e3) {
  HalfDayEccentricityFunctions g;
  // G201 is one linear fit with no break; for example, e = 0.7 gives -0.306 - 0.06 * 0.44 =
  // -0.3324.
  g.g201 = -0.306L - (e - 0.64L) * 0.440L;
  // An eccentricity of exactly 0.65 takes the lower fits.
  if (e <= 0.65L) {
    g.g211 = 3.616L - 13.2470L * e + 16.2900L * e2;
    g.g310 = -19.302L + 117.3900L * e - 228.4190L * e2 + 156.5910L * e3;
    g.g322 = -18.9068L + 109.7927L * e - 214.6334L * e2 + 146.5816L * e3;
    g.g410 = -41.122L + 242.6940L * e - 471.0940L * e2 + 313.9530L * e3;
    g.g422 = -146.407L + 841.8800L * e - 1629.014L * e2 + 1083.4350L * e3;
    g.g520 = -532.114L + 3017.977L * e - 5740.032L * e2 + 3708.2760L * e3;
  } else {
    g.g211 = -72.099L + 331.819L * e - 508.738L * e2 + 266.724L * e3;
    g.g310 = -346.844L + 1582.851L * e - 2415.925L * e2 + 1246.113L * e3;
    g.g322 = -342.585L + 1554.908L * e - 2366.899L * e2 + 1215.972L * e3;
    g.g410 = -1052.797L + 4758.686L * e - 7193.992L * e2 + 3651.957L * e3;
    g.g422 = -3581.690L + 16178.110L * e - 24462.770L * e2 + 12422.520L * e3;
    // Only G520 has this second break inside the upper branch: e in (0.65, 0.715] takes the
    // quadratic fit, and e above 0.715 takes the cubic.
    if (e > 0.715L) {
      g.g520 = -5149.66L + 29936.92L * e - 54087.36L * e2 + 31324.56L * e3;
    } else {
      g.g520 = 1464.74L - 4664.75L * e + 3763.64L * e2;
    }
  }
  // This break at 0.7 does not depend on the 0.65 one. For e in (0.65, 0.7), the G211 to G520
  // group uses its upper fits while G521, G532 and G533 still use their lower ones.
  if (e < 0.7L) {
    g.g533 = -919.22770L + 4988.6100L * e - 9064.7700L * e2 + 5542.21L * e3;
    g.g521 = -822.71072L + 4568.6173L * e - 8491.4146L * e2 + 5337.524L * e3;
    g.g532 = -853.66600L + 4690.2500L * e - 8624.7700L * e2 + 5341.4L * e3;
  } else {
    g.g533 = -37995.780L + 161616.52L * e - 229838.20L * e2 + 109377.94L * e3;
    g.g521 = -51752.104L + 218913.95L * e - 309468.16L * e2 + 146349.42L * e3;
    g.g532 = -40023.880L + 170470.89L * e - 242699.48L * e2 + 115605.82L * e3;
  }
  return g;
}

}  // namespace

void DeepSpaceResonanceInit(GravityModel model, const MeanElements& elements,
                            const NearEarthCoefficients& near_earth,
                            long double sidereal_time_epoch, const DeepSpaceWorking& work,
                            LunarSolarRates& rates, ResonanceCoefficients& resonance,
                            ResonanceIntegrator& integrator) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  // Every constant is fetched, but only ke is used below, to form the inverse semi-major axis.
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  // The classification and the F and one-day G functions use the deep-space working values held in
  // work, not the fields of elements.
  const long double n = work.ds_mean_motion;
  const long double cos_i = work.ds_cos_incl;
  const long double sin_i = work.ds_sin_incl;
  const long double e_sq = work.ds_ecc_sq;
  const BodyCoefficients& sun = work.sun;
  const BodyCoefficients& moon = work.moon;
  const long double ns = kSolarMeanMotion;
  const long double nl = kLunarMeanMotion;

  resonance.kind = 0;
  // Example: a period of 1440 minutes gives n = 2pi/1440, about 0.0043633, which is strictly
  // inside the one-day window, so kind 1. The half-day test comes second and would override, but
  // the two windows do not overlap.
  if (n > kOneDayLow && n < kOneDayHigh) resonance.kind = 1;
  if (n >= kHalfDayLow && n <= kHalfDayHigh && work.ds_ecc >= kHalfDayMinEccentricity) {
    resonance.kind = 2;
  }

  // Secular rates from the Sun.
  const long double incl = elements.inclination;
  // The cut is tested on elements.inclination, while the divisions below use work's sine and
  // cosine.
  const bool node_terms_singular = incl < kNodeCutLow || incl > kNodeCutHigh;
  const long double ecc_rate_sun = sun.k1 * ns * sun.k5;
  const long double incl_rate_sun = sun.k2 * ns * (sun.w11 + sun.w13);
  const long double mean_anomaly_rate_sun = -ns * sun.k3 * (sun.w1 + sun.w3 - 14.0L - 6.0L * e_sq);
  const long double perigee_rate_sun = sun.k4 * ns * (sun.w31 + sun.w33 - 6.0L);
  long double node_rate_sun = -ns * sun.k2 * (sun.w21 + sun.w23);
  // The singular case is zeroed before the division, so a near-equatorial orbit never gets a large
  // node rate from a tiny sine.
  if (node_terms_singular) node_rate_sun = 0.0L;
  // An exactly equatorial orbit has no node to divide by; the cut above has
  // already zeroed its node terms.
  if (sin_i != 0.0L) node_rate_sun = node_rate_sun / sin_i;
  // The perigee rate loses cos i times the node rate that has already been divided by sin i, so
  // the solar node rate must be final before this line.
  const long double apsis_rate_sun = perigee_rate_sun - cos_i * node_rate_sun;

  // Add the Moon.
  rates.eccentricity = ecc_rate_sun + moon.k1 * nl * moon.k5;
  rates.inclination = incl_rate_sun + moon.k2 * nl * (moon.w11 + moon.w13);
  rates.mean_anomaly =
      mean_anomaly_rate_sun - nl * moon.k3 * (moon.w1 + moon.w3 - 14.0L - 6.0L * e_sq);
  const long double perigee_rate_moon = moon.k4 * nl * (moon.w31 + moon.w33 - 6.0L);
  long double node_rate_moon = -nl * moon.k2 * (moon.w21 + moon.w23);
  if (node_terms_singular) node_rate_moon = 0.0L;
  rates.argument_of_perigee = apsis_rate_sun + perigee_rate_moon;
  // The node rate starts from the solar value, which is already divided by sin i. The lunar node
  // term is added, and its cos i share is taken out of the perigee rate, only when sin i is
  // non-zero; otherwise it is dropped.
  rates.ascending_node = node_rate_sun;
  if (sin_i != 0.0L) {
    rates.argument_of_perigee = rates.argument_of_perigee - cos_i / sin_i * node_rate_moon;
    rates.ascending_node = rates.ascending_node + node_rate_moon / sin_i;
  }

  // A non-resonant orbit stops here, so its resonance coefficients, frequency factor and
  // integrator are left as they were.
  if (resonance.kind == 0) return;

  // Greenwich sidereal angle at the epoch, reduced to one turn.
  const long double theta = RealMod(sidereal_time_epoch, kTwoPi);
  const long double mean_motion = elements.mean_motion;
  const long double mean_anomaly = elements.mean_anomaly;
  const long double ascending_node = elements.ascending_node;
  // Near-Earth secular rates; the mean-anomaly rate already includes the mean motion, per its
  // field note.
  const long double mean_anomaly_rate = near_earth.mean_anomaly_rate;
  const long double node_rate = near_earth.node_rate;

  // Inverse semi-major axis in Earth radii^-1, (n/ke)^(2/3).
  const long double aonv = Power(n / ke, kTwoThirds);

  if (resonance.kind == 2) {
    const long double cos_sq = cos_i * cos_i;
    const long double e = elements.eccentricity;
    const long double e2 = e_sq;
    const long double e3 = e * e2;
    // The G fits take elements.eccentricity for e, while e2 is work's squared eccentricity, so the
    // powers need not come from one source.
    const HalfDayEccentricityFunctions g = HalfDayEccentricityFunctionsFor(e, e2, e3);

    // Inclination functions F.
    const long double sin_sq = sin_i * sin_i;
    const long double f220 = 0.75L * (1.0L + 2.0L * cos_i + cos_sq);
    const long double f221 = 1.5L * sin_sq;
    const long double f321 = 1.875L * sin_i * (1.0L - 2.0L * cos_i - 3.0L * cos_sq);
    const long double f322 = -1.875L * sin_i * (1.0L + 2.0L * cos_i - 3.0L * cos_sq);
    const long double f441 = 35.0L * sin_sq * f220;
    const long double f442 = 39.3750L * sin_sq * sin_sq;
    const long double f522 = 9.84375L * sin_i *
                             (sin_sq * (1.0L - 2.0L * cos_i - 5.0L * cos_sq) +
                              0.33333333L * (-2.0L + 4.0L * cos_i + 6.0L * cos_sq));
    const long double f523 =
        sin_i * (4.92187512L * sin_sq * (-2.0L - 4.0L * cos_i + 10.0L * cos_sq) +
                 6.56250012L * (1.0L + 2.0L * cos_i - 3.0L * cos_sq));
    const long double f542 =
        29.53125L * sin_i *
        (2.0L - 8.0L * cos_i + cos_sq * (-12.0L + 8.0L * cos_i + 10.0L * cos_sq));
    const long double f543 =
        29.53125L * sin_i *
        (-2.0L - 8.0L * cos_i + cos_sq * (12.0L + 8.0L * cos_i - 10.0L * cos_sq));

    // The common factor is 3 n^2 aonv^2, and it gains one more power of aonv for each degree. The
    // degree-2 terms use aonv^2, degree 3 uses aonv^3, degree 4 uses aonv^4 and degree 5 uses
    // aonv^5. The 44 and 54 terms also carry a factor 2.
    long double t1 = (3.0L * (n * n)) * (aonv * aonv);
    long double temp = t1 * kR22;
    resonance.d2201 = temp * f220 * g.g201;
    resonance.d2211 = temp * f221 * g.g211;
    t1 = t1 * aonv;
    temp = t1 * kR32;
    resonance.d3210 = temp * f321 * g.g310;
    resonance.d3222 = temp * f322 * g.g322;
    t1 = t1 * aonv;
    temp = 2.0L * t1 * kR44;
    resonance.d4410 = temp * f441 * g.g410;
    resonance.d4422 = temp * f442 * g.g422;
    t1 = t1 * aonv;
    temp = t1 * kR52;
    resonance.d5220 = temp * f522 * g.g520;
    resonance.d5232 = temp * f523 * g.g532;
    temp = 2.0L * t1 * kR54;
    resonance.d5421 = temp * f542 * g.g521;
    resonance.d5433 = temp * f543 * g.g533;

    // The half-day resonance longitude is M + 2 node - 2 theta, reduced to one turn.
    resonance.longitude_epoch =
        RealMod(mean_anomaly + ascending_node + ascending_node - theta - theta, kTwoPi);
    // The frequency factor is the secular rate of that longitude (near-Earth plus lunar-solar mean
    // anomaly, plus twice the node rates less the Earth's rotation) minus the mean motion.
    resonance.freq_factor = mean_anomaly_rate + rates.mean_anomaly +
                            2.0L * (node_rate + rates.ascending_node - kEarthRotationRate) -
                            mean_motion;
  } else {
    // One-day resonance: G and F are closed forms in e^2 and cos i, with no eccentricity breaks.
    const long double g200 = 1.0L + e_sq * (-2.5L + 0.8125L * e_sq);
    const long double g310 = 1.0L + 2.0L * e_sq;
    const long double g300 = 1.0L + e_sq * (-6.0L + 6.60937L * e_sq);
    const long double one_plus_cos = 1.0L + cos_i;
    const long double f220 = 0.75L * one_plus_cos * one_plus_cos;
    const long double f311 = 0.9375L * sin_i * sin_i * (1.0L + 3.0L * cos_i) - 0.75L * one_plus_cos;
    const long double f330 = 1.875L * one_plus_cos * one_plus_cos * one_plus_cos;
    const long double d = 3.0L * n * n * aonv * aonv;
    // d already holds aonv^2. The degree-3 terms sync_1 and sync_3 take one more aonv; sync_2
    // takes the factor 2 and sync_3 takes the factor 3.
    resonance.sync_2 = 2.0L * d * f220 * g200 * kQ22;
    resonance.sync_3 = 3.0L * d * f330 * g300 * kQ33 * aonv;
    resonance.sync_1 = d * f311 * g310 * kQ31 * aonv;
    // The one-day resonance longitude is M + node + argument of perigee - theta.
    resonance.longitude_epoch =
        RealMod(mean_anomaly + ascending_node + elements.argument_of_perigee - theta, kTwoPi);
    const long double perigee_node_rate = near_earth.perigee_rate + near_earth.node_rate;
    // As in the half-day case, this is the longitude's total secular rate (near-Earth and
    // lunar-solar) less the Earth's rotation and the mean motion.
    resonance.freq_factor = mean_anomaly_rate + perigee_node_rate - kEarthRotationRate +
                            rates.mean_anomaly + rates.argument_of_perigee + rates.ascending_node -
                            mean_motion;
  }

  // The integrator starts at time 0 from the epoch longitude and elements.mean_motion, the Brouwer
  // mean motion.
  integrator.longitude = resonance.longitude_epoch;
  integrator.mean_motion = mean_motion;
  integrator.time = 0.0L;
}

}  // namespace sgp4ephem::detail

#include "propagation/deep_space_common.hpp"

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"

namespace sgp4ephem::detail {

namespace {

// The Sun's and the Moon's orbits as the deep-space model sees them (their
// eccentricities are shared with the periodic terms).
constexpr long double kSolarPerturbation = 2.9864797e-6L;  // C_sun
constexpr long double kLunarPerturbation = 4.7968065e-7L;  // C_moon
constexpr long double kSinObliquity = 0.39785416L;
constexpr long double kCosObliquity = 0.91744867L;
constexpr long double kCosSunPerigee = 0.1945905L;
constexpr long double kSinSunPerigee = -0.98088458L;
// Days from Julian date 2415020.0 (1900 January 0.5) to 2433281.5.
constexpr long double kDays1900To1950 = 18261.5L;
// Lunar node (rad) at the 1900 reference and its daily rate (rad/day).
constexpr long double kLunarNode1900 = 4.5236020L;
constexpr long double kLunarNodeRate = 9.2422029e-4L;
// Inclination of the lunar orbit to the equator: cos i_m = a - b cos N_m,
// and the factor of the node angle h_m.
constexpr long double kLunarCosInclMean = 0.91375164L;
constexpr long double kLunarCosInclSwing = 0.03568096L;
constexpr long double kLunarNodeAngleFactor = 0.089683511L;
// Lunar perigee angle (rad) at the reference and its daily rate (rad/day).
constexpr long double kLunarPerigee1900 = 5.8351514L;
constexpr long double kLunarPerigeeRate = 0.0019443680L;
// Mean anomalies at the reference (rad) and their daily rates (rad/day).
constexpr long double kLunarMeanAnomaly1900 = 4.7199672L;
constexpr long double kLunarMeanAnomalyRate = 0.22997150L;
constexpr long double kSolarMeanAnomaly1900 = 6.2565837L;
constexpr long double kSolarMeanAnomalyRate = 0.017201977L;

// Orbit of one third body: its argument of perigee g, inclination to the
// equator i and node angle h relative to the satellite's node, by sine and
// cosine, and its perturbation coefficient.
struct BodyOrbit {
  long double cos_g, sin_g, cos_i, sin_i, cos_h, sin_h, coefficient;
};

// BodyCoefficientsFor
// Given:    body, the third body's orbit; sin_incl, cos_incl, sin_perigee,
//           cos_perigee of the satellite; ecc, ecc_sq, beta_sq = 1 - e^2 and
//           beta = sqrt(beta_sq); inv_mean_motion = 1/n (min/rad).
// Returned: the body's k-coefficients and w-weights.
BodyCoefficients BodyCoefficientsFor(const BodyOrbit& body, long double sin_incl,
                                     long double cos_incl, long double sin_perigee,
                                     long double cos_perigee, long double ecc, long double ecc_sq,
                                     long double beta_sq, long double beta,
                                     long double inv_mean_motion) {
  const long double cg = body.cos_g, sg = body.sin_g, ci = body.cos_i, si = body.sin_i;
  const long double ch = body.cos_h, sh = body.sin_h;
  // Direction cosines of the body's orbit in the satellite's node frame.
  const long double d1 = cg * ch + sg * ci * sh;
  const long double d3 = -sg * ch + cg * ci * sh;
  const long double d7 = -cg * sh + sg * ci * ch;
  const long double d8 = sg * si;
  const long double d9 = sg * sh + cg * ci * ch;
  const long double d10 = cg * si;
  const long double d2 = cos_incl * d7 + sin_incl * d8;
  const long double d4 = cos_incl * d9 + sin_incl * d10;
  const long double d5 = -sin_incl * d7 + cos_incl * d8;
  const long double d6 = -sin_incl * d9 + cos_incl * d10;
  // Projections on the satellite's perigee frame.
  const long double p1 = d1 * cos_perigee + d2 * sin_perigee;
  const long double p2 = d3 * cos_perigee + d4 * sin_perigee;
  const long double p3 = -d1 * sin_perigee + d2 * cos_perigee;
  const long double p4 = -d3 * sin_perigee + d4 * cos_perigee;
  const long double p5 = d5 * sin_perigee;
  const long double p6 = d6 * sin_perigee;
  const long double p7 = d5 * cos_perigee;
  const long double p8 = d6 * cos_perigee;

  BodyCoefficients c;
  c.w31 = 12.0L * p1 * p1 - 3.0L * p3 * p3;
  c.w32 = 24.0L * p1 * p2 - 6.0L * p3 * p4;
  c.w33 = 12.0L * p2 * p2 - 3.0L * p4 * p4;
  c.w1 = 3.0L * (d1 * d1 + d2 * d2) + c.w31 * ecc_sq;
  c.w2 = 6.0L * (d1 * d3 + d2 * d4) + c.w32 * ecc_sq;
  c.w3 = 3.0L * (d3 * d3 + d4 * d4) + c.w33 * ecc_sq;
  c.w11 = -6.0L * d1 * d5 + ecc_sq * (-24.0L * p1 * p7 - 6.0L * p3 * p5);
  c.w12 = -6.0L * (d1 * d6 + d3 * d5) +
          ecc_sq * (-24.0L * (p2 * p7 + p1 * p8) - 6.0L * (p3 * p6 + p4 * p5));
  c.w13 = -6.0L * d3 * d6 + ecc_sq * (-24.0L * p2 * p8 - 6.0L * p4 * p6);
  c.w21 = 6.0L * d2 * d5 + ecc_sq * (24.0L * p1 * p5 - 6.0L * p3 * p7);
  c.w22 = 6.0L * (d4 * d5 + d2 * d6) +
          ecc_sq * (24.0L * (p2 * p5 + p1 * p6) - 6.0L * (p4 * p7 + p3 * p8));
  c.w23 = 6.0L * d4 * d6 + ecc_sq * (24.0L * p2 * p6 - 6.0L * p4 * p8);
  c.w1 = c.w1 + c.w1 + beta_sq * c.w31;
  c.w2 = c.w2 + c.w2 + beta_sq * c.w32;
  c.w3 = c.w3 + c.w3 + beta_sq * c.w33;

  c.k3 = body.coefficient * inv_mean_motion;
  c.k2 = -0.5L * c.k3 / beta;
  c.k4 = c.k3 * beta;
  c.k1 = -15.0L * ecc * c.k4;
  c.k5 = p1 * p3 + p2 * p4;
  c.k6 = p2 * p3 + p1 * p4;
  c.k7 = p2 * p4 - p1 * p3;
  return c;
}

// PeriodicsFor
// Given:    c, the body's coefficient set; ecc_sq, the satellite's e^2;
//           body_eccentricity, the body's orbital eccentricity.
// Returned: the body's periodic coefficients (its mean anomaly at epoch
//           left 0).
BodyPeriodics PeriodicsFor(const BodyCoefficients& c, long double ecc_sq,
                           long double body_eccentricity) {
  BodyPeriodics p;
  p.ecc_2 = 2.0L * c.k1 * c.k6;
  p.ecc_3 = 2.0L * c.k1 * c.k7;
  p.incl_2 = 2.0L * c.k2 * c.w12;
  p.incl_3 = 2.0L * c.k2 * (c.w13 - c.w11);
  p.long_2 = -2.0L * c.k3 * c.w2;
  p.long_3 = -2.0L * c.k3 * (c.w3 - c.w1);
  p.long_4 = -2.0L * c.k3 * (-21.0L - 9.0L * ecc_sq) * body_eccentricity;
  p.perigee_2 = 2.0L * c.k4 * c.w32;
  p.perigee_3 = 2.0L * c.k4 * (c.w33 - c.w31);
  p.perigee_4 = -18.0L * c.k4 * body_eccentricity;
  p.node_2 = -2.0L * c.k2 * c.w22;
  p.node_3 = -2.0L * c.k2 * (c.w23 - c.w21);
  return p;
}

}  // namespace

void DeepSpaceCommon(long double epoch_since_1950, const MeanElements& elements,
                     DeepSpaceWorking& work, BodyPeriodics& sun, BodyPeriodics& moon) {
  const long double& eccentricity = elements.eccentricity;
  work.ds_mean_motion = elements.mean_motion;
  work.ds_ecc = eccentricity;
  SineCosine(elements.ascending_node, work.ds_sin_node, work.ds_cos_node);
  SineCosine(elements.argument_of_perigee, work.ds_sin_perigee, work.ds_cos_perigee);
  SineCosine(elements.inclination, work.ds_sin_incl, work.ds_cos_incl);
  work.ds_ecc_sq = eccentricity * eccentricity;
  const long double beta_sq = 1.0L - work.ds_ecc_sq;
  work.ds_beta = SquareRoot(beta_sq);

  const long double day = epoch_since_1950 + kDays1900To1950;
  work.ds_day = day;

  // The lunar orbit: node, inclination to the equator, and the angle
  // between its node and the equinox along the lunar orbit.
  const long double lunar_node = RealMod(kLunarNode1900 - kLunarNodeRate * day, kTwoPi);
  long double sin_node_m, cos_node_m;
  SineCosine(lunar_node, sin_node_m, cos_node_m);
  const long double cos_incl_m = kLunarCosInclMean - kLunarCosInclSwing * cos_node_m;
  const long double sin_incl_m = SquareRoot(1.0L - cos_incl_m * cos_incl_m);
  const long double sin_h_m = kLunarNodeAngleFactor * sin_node_m / sin_incl_m;
  const long double cos_h_m = SquareRoot(1.0L - sin_h_m * sin_h_m);
  const long double gamma = kLunarPerigee1900 + kLunarPerigeeRate * day;
  work.moon_perigee_angle = gamma;
  const long double a_x = kSinObliquity * sin_node_m / sin_incl_m;
  const long double a_y = cos_h_m * cos_node_m + kCosObliquity * sin_h_m * sin_node_m;
  const long double a = ArcTan2(a_x, a_y);
  const long double g_m = gamma + a - lunar_node;
  long double sin_g_m, cos_g_m;
  SineCosine(g_m, sin_g_m, cos_g_m);

  const long double inv_mean_motion = 1.0L / work.ds_mean_motion;
  const long double sin_node = work.ds_sin_node, cos_node = work.ds_cos_node;
  const BodyOrbit sun_orbit{kCosSunPerigee, kSinSunPerigee, kCosObliquity,     kSinObliquity,
                            cos_node,       sin_node,       kSolarPerturbation};
  const BodyOrbit moon_orbit{cos_g_m,
                             sin_g_m,
                             cos_incl_m,
                             sin_incl_m,
                             cos_h_m * cos_node + sin_h_m * sin_node,
                             sin_node * cos_h_m - cos_node * sin_h_m,
                             kLunarPerturbation};
  work.sun = BodyCoefficientsFor(sun_orbit, work.ds_sin_incl, work.ds_cos_incl, work.ds_sin_perigee,
                                 work.ds_cos_perigee, work.ds_ecc, work.ds_ecc_sq, beta_sq,
                                 work.ds_beta, inv_mean_motion);
  work.moon = BodyCoefficientsFor(moon_orbit, work.ds_sin_incl, work.ds_cos_incl,
                                  work.ds_sin_perigee, work.ds_cos_perigee, work.ds_ecc,
                                  work.ds_ecc_sq, beta_sq, work.ds_beta, inv_mean_motion);

  sun = PeriodicsFor(work.sun, work.ds_ecc_sq, kSolarEccentricity);
  moon = PeriodicsFor(work.moon, work.ds_ecc_sq, kLunarEccentricity);
  moon.mean_anomaly_epoch =
      RealMod(kLunarMeanAnomaly1900 + kLunarMeanAnomalyRate * day - gamma, kTwoPi);
  sun.mean_anomaly_epoch = RealMod(kSolarMeanAnomaly1900 + kSolarMeanAnomalyRate * day, kTwoPi);
}

}  // namespace sgp4ephem::detail

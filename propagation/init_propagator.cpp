#include <cmath>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/deep_space_common.hpp"
#include "propagation/init_common.hpp"
#include "propagation/model_constants.hpp"
#include "propagation/propagator.hpp"
#include "propagation/resonance_init.hpp"

namespace sgp4ephem::detail {

namespace {

// Atmosphere model of the drag terms, heights in km: the density parameter
// s sits 78 km above the surface and q0 at 120 km; for perigees below 156 km
// s follows the perigee down (s = h - 78), but not below 20 km (h <= 98).
constexpr long double kAtmosphereS = 78.0L;
constexpr long double kAtmosphereQ0MinusS = 42.0L;  // 120 km - 78 km
constexpr long double kAtmosphereQ0 = 120.0L;
constexpr long double kLowPerigee = 156.0L;
constexpr long double kVeryLowPerigee = 98.0L;
constexpr long double kVeryLowS = 20.0L;
// Perigees below 220 km use the simplified drag model: the higher-order
// drag terms are not valid that low.
constexpr long double kSimpleDragPerigee = 220.0L;
// Orbits of 225 minutes or more feel the Sun and Moon and resonances.
constexpr long double kDeepSpacePeriod = 225.0L;
// Below this eccentricity the C3 drag term and the mean-anomaly drag
// coefficient are left out: they divide by e.
constexpr long double kDragEccentricity = 1.0e-4L;
// 0.2 as the 80-bit value nearest to one fifth.
constexpr long double kOneFifth = 0.200000000000000000002710505431L;

// ResetRecord
// Given:    rec, its element set as read.
// Returned: rec with everything a previous element set derived cleared:
//           control fields, every coefficient part, the integrator and the
//           memos; the element set is kept.
void ResetRecord(SatelliteRecord& rec) {
  rec.error_code = kStepOk;
  rec.method = 'n';
  rec.simple_model = 0;
  rec.time_since_epoch = 0.0L;
  rec.sidereal_time_epoch = 0.0L;
  rec.near_earth = NearEarthCoefficients{};
  rec.sun_periodics = BodyPeriodics{};
  rec.moon_periodics = BodyPeriodics{};
  rec.lunar_solar_rates = LunarSolarRates{};
  rec.resonance = ResonanceCoefficients{};
  rec.integrator = ResonanceIntegrator{};
  rec.resonance_memo.forward.clear();
  rec.resonance_memo.backward.clear();
  rec.step_memo = StepMemo{};
}

// InitDeepSpace
// Given:    model; epoch_since_1950, days; rec with its near-Earth
//           coefficients and sidereal time at epoch.
// Returned: rec's lunar-solar periodic coefficients, secular rates and, for
//           a resonant orbit, its resonance terms and integrator start.
// Notes:    the elements at epoch stay as read: the lunar-solar periodics
//           apply to the elements of a step only.
void InitDeepSpace(GravityModel model, long double epoch_since_1950, SatelliteRecord& rec) {
  DeepSpaceWorking work;
  DeepSpaceCommon(epoch_since_1950, rec, work, rec.sun_periodics, rec.moon_periodics);
  DeepSpaceResonanceInit(model, rec, rec.near_earth, rec.sidereal_time_epoch, work,
                         rec.lunar_solar_rates, rec.resonance, rec.integrator);
}

// HasEllipse
// Given:    eccentricity; mean_motion (Kozai, rad/min); ke.
// Returned: true for mean elements the un-Kozai step of InitCommon can take:
//           an eccentricity of magnitude below 1 (it divides by the square
//           root of 1 - e^2), a positive mean motion (a negative one has no
//           real power 2/3), and a Kozai semi-major axis (ke/n)^(2/3) that is
//           a finite number above zero (it divides by its square; Power
//           gives 0 for ratios up to 1e-11, that is above about 7e9
//           rad/min, and an infinity for subnormal mean motions). Anything
//           else would fill every coefficient with NaN.
bool HasEllipse(long double eccentricity, long double mean_motion, long double ke) {
  if (!(mean_motion > 0.0L) || !(1.0L - eccentricity * eccentricity > 0.0L)) return false;
  const long double kozai_axis = Power(ke / mean_motion, kTwoThirds);
  return kozai_axis > 0.0L && std::isfinite(kozai_axis);
}

// FinishWithStepAtEpoch
// Given:    rec, initialised.
// Returned: rec's error code from one step to the epoch; init_flag 'n'.
void FinishWithStepAtEpoch(GravityModel model, char obsmode, SatelliteRecord& rec) {
  Vector3 position;
  Vector3 velocity;
  Propagate(model, obsmode, rec, 0.0L, position, velocity);
  rec.init_flag = 'n';
}

}  // namespace

void InitPropagator(GravityModel model, char obsmode, long double epoch_since_1950,
                    SatelliteRecord& rec) {
  ResetRecord(rec);

  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  const long double s_default = kAtmosphereS / earth_radius + 1.0L;
  const long double q0_minus_s4_default = Power(kAtmosphereQ0MinusS / earth_radius, 4.0L);

  rec.init_flag = 'y';

  // Elements that describe no ellipse are not initialised: the record keeps
  // them with zero coefficients, and the step at the epoch fails (code 2
  // for a mean motion that is not positive, 1 or 4 for the others).
  if (!HasEllipse(rec.eccentricity, rec.mean_motion, ke)) {
    FinishWithStepAtEpoch(model, obsmode, rec);
    return;
  }

  CommonInitValues common;
  InitCommon(model, obsmode, epoch_since_1950, rec, common);
  NearEarthCoefficients& ne = rec.near_earth;
  ne.three_cos_sq_minus_one = common.three_cos_sq_minus_one;
  rec.sidereal_time_epoch = common.sidereal_time_epoch;

  const long double e = rec.eccentricity;
  const long double n = rec.mean_motion;
  const long double bstar = rec.drag_term;
  const long double ao = common.brouwer_semi_major_axis;
  const long double cos_incl = common.cos_incl;
  const long double cos_sq = common.cos_sq_incl;
  const long double sin_incl = common.sin_incl;
  const long double one_minus_ecc_sq = common.one_minus_ecc_sq;
  const long double c41 = ne.three_cos_sq_minus_one;

  // Only an element set that is hyperbolic and runs backwards at once has
  // nothing to initialise.
  if (one_minus_ecc_sq >= 0.0L || n >= 0.0L) {
    rec.simple_model = 0;
    if (common.perigee_radius < kSimpleDragPerigee / earth_radius + 1.0L) rec.simple_model = 1;

    long double s_star = s_default;
    long double q0_minus_s4 = q0_minus_s4_default;
    const long double perigee_height = (common.perigee_radius - 1.0L) * earth_radius;
    if (perigee_height < kLowPerigee) {
      s_star = perigee_height - kAtmosphereS;
      if (perigee_height <= kVeryLowPerigee) s_star = kVeryLowS;
      q0_minus_s4 = Power((kAtmosphereQ0 - s_star) / earth_radius, 4.0L);
      s_star = s_star / earth_radius + 1.0L;
    }

    const long double inv_p_sq = 1.0L / common.semi_latus_sq;
    const long double xi = 1.0L / (ao - s_star);
    ne.eta_coef = ao * e * xi;
    const long double eta = ne.eta_coef;
    const long double eta_sq = eta * eta;
    const long double e_eta = e * eta;
    const long double psi_sq = std::fabs(1.0L - eta_sq);
    const long double coef = Power(xi, 4.0L) * q0_minus_s4;
    const long double coef1 = coef / Power(psi_sq, 3.5L);
    const long double c2 =
        coef1 * n *
        (ao * (1.0L + 1.5L * eta_sq + e_eta * (4.0L + eta_sq)) +
         0.375L * j2 * xi / psi_sq * c41 * (8.0L + 3.0L * eta_sq * (8.0L + eta_sq)));
    ne.drag_c1 = bstar * c2;
    long double c3 = 0.0L;
    if (e > kDragEccentricity) c3 = -2.0L * coef * xi * j3_over_j2 * n * sin_incl / e;
    ne.one_minus_cos_sq = 1.0L - cos_sq;
    ne.drag_c4 = 2.0L * n * coef1 * ao * one_minus_ecc_sq *
                 (eta * (2.0L + 0.5L * eta_sq) + e * (0.5L + 2.0L * eta_sq) -
                  j2 * xi / (ao * psi_sq) *
                      (-3.0L * c41 * (1.0L - 2.0L * e_eta + eta_sq * (1.5L - 0.5L * e_eta)) +
                       0.75L * ne.one_minus_cos_sq * (2.0L * eta_sq - e_eta * (1.0L + eta_sq)) *
                           Cosine(2.0L * rec.argument_of_perigee)));
    ne.drag_c5 =
        2.0L * coef1 * ao * one_minus_ecc_sq * (1.0L + 2.75L * (eta_sq + e_eta) + e_eta * eta_sq);

    const long double cos_4 = cos_sq * cos_sq;
    const long double t1 = 1.5L * j2 * inv_p_sq * n;
    const long double t2 = 0.5L * t1 * j2 * inv_p_sq;
    const long double t3 = -0.46875L * j4 * inv_p_sq * inv_p_sq * n;
    ne.mean_anomaly_rate =
        n + 0.5L * t1 * common.sqrt_one_minus_ecc_sq * c41 +
        0.0625L * t2 * common.sqrt_one_minus_ecc_sq * (13.0L - 78.0L * cos_sq + 137.0L * cos_4);
    ne.perigee_rate = -0.5L * t1 * common.one_minus_five_cos_sq +
                      0.0625L * t2 * (7.0L - 114.0L * cos_sq + 395.0L * cos_4) +
                      t3 * (3.0L - 36.0L * cos_sq + 49.0L * cos_4);
    const long double h1 = -t1 * cos_incl;
    ne.node_rate =
        h1 + (0.5L * t2 * (4.0L - 19.0L * cos_sq) + 2.0L * t3 * (3.0L - 7.0L * cos_sq)) * cos_incl;
    ne.perigee_drag_coef = bstar * c3 * Cosine(rec.argument_of_perigee);
    ne.mean_anomaly_drag_coef = 0.0L;
    if (e > kDragEccentricity) ne.mean_anomaly_drag_coef = -kTwoThirds * coef * bstar / e_eta;
    ne.node_drag_coef = 3.5L * one_minus_ecc_sq * h1 * ne.drag_c1;
    ne.t2_coef = 1.5L * ne.drag_c1;
    // At i = 180 degrees 1 + cos i vanishes: divide by a small constant.
    const long double divisor =
        std::fabs(1.0L + cos_incl) > kSingularDivisor ? 1.0L + cos_incl : kSingularDivisor;
    ne.long_period_l_coef = -0.25L * j3_over_j2 * sin_incl * (3.0L + 5.0L * cos_incl) / divisor;
    ne.long_period_ay_coef = -0.5L * j3_over_j2 * sin_incl;
    ne.eta_cos_m0_cubed = Power(1.0L + eta * Cosine(rec.mean_anomaly), 3.0L);
    ne.sin_mean_anomaly_epoch = Sine(rec.mean_anomaly);
    ne.seven_cos_sq_minus_one = 7.0L * cos_sq - 1.0L;

    if (kTwoPi / n >= kDeepSpacePeriod) {
      rec.method = 'd';
      rec.simple_model = 1;
      InitDeepSpace(model, epoch_since_1950, rec);
    }

    if (rec.simple_model != 1) {
      const long double c1 = ne.drag_c1;
      const long double c1_sq = c1 * c1;
      ne.drag_d2 = 4.0L * ao * xi * c1_sq;
      const long double w = ne.drag_d2 * xi * c1 / 3.0L;
      ne.drag_d3 = (17.0L * ao + s_star) * w;
      ne.drag_d4 = 0.5L * w * ao * xi * (221.0L * ao + 31.0L * s_star) * c1;
      ne.t3_coef = ne.drag_d2 + 2.0L * c1_sq;
      ne.t4_coef = 0.25L * (3.0L * ne.drag_d3 + c1 * (12.0L * ne.drag_d2 + 10.0L * c1_sq));
      ne.t5_coef = kOneFifth *
                   (3.0L * ne.drag_d4 + 12.0L * c1 * ne.drag_d3 + 6.0L * ne.drag_d2 * ne.drag_d2 +
                    15.0L * c1_sq * (2.0L * ne.drag_d2 + c1_sq));
    }
  }

  FinishWithStepAtEpoch(model, obsmode, rec);
}

}  // namespace sgp4ephem::detail

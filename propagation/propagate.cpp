#include <cmath>
#include <cstring>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/deep_space_secular.hpp"
#include "propagation/lunar_solar_periodics.hpp"
#include "propagation/model_constants.hpp"
#include "propagation/propagator.hpp"

namespace sgp4ephem::detail {

namespace {

// Kepler's equation: corrections below this (rad) end the iteration, larger
// ones than one radian are cut to one radian so a poor start cannot
// overshoot, and at most ten passes are made.
constexpr long double kKeplerTolerance = 1.0e-12L;
constexpr long double kKeplerMaxCorrection = 1.0L;
constexpr int kKeplerMaxPasses = 10;
// The first Kepler correction starts from this so the loop is entered.
constexpr long double kKeplerStart = 9999.9L;

// Range of the mean elements a step can evaluate: eccentricity below 1 and
// not below -0.001 (small negative values come from drag and are rounded
// up), semi-major axis at least 0.95 Earth radii.
constexpr long double kMinEccentricityAllowed = -0.001L;
constexpr long double kMinSemiMajorAxis = 0.95L;
// Eccentricity floor: the short-period terms divide by quantities that
// vanish with e.
constexpr long double kMinEccentricity = 1.0e-6L;
// Seconds per minute, for the velocity unit.
constexpr long double kSecondsPerMinute = 60.0L;

// A step whose arithmetic has no sound result ends with zero vectors.
void ClearState(Vector3& position, Vector3& velocity) {
  position = Vector3{};
  velocity = Vector3{};
}

bool SameBits(long double a, long double b) {
  // The 64-bit mantissa and the sign and exponent: the ten bytes that hold
  // the value (the rest of the 16-byte slot is padding).
  return std::memcmp(&a, &b, 10) == 0;
}

// AxisFactor
// Given:    memo; ke; n, the mean motion, rad/min.
// Returned: Power(ke / n, 2/3), taken from memo when n's quotient is the same
//           as the last time.
long double AxisFactor(StepMemo& memo, long double ke, long double n) {
  const long double base = ke / n;
  if (!memo.has_axis || !SameBits(base, memo.axis_base)) {
    memo.axis_base = base;
    memo.axis_factor = Power(base, kTwoThirds);
    memo.has_axis = true;
  }
  return memo.axis_factor;
}

// AxisPower
// Given:    memo; a, the semi-major axis, Earth radii.
// Returned: Power(a, 1.5), taken from memo for the same a.
long double AxisPower(StepMemo& memo, long double a) {
  if (!memo.has_axis_power || !SameBits(a, memo.axis)) {
    memo.axis = a;
    memo.axis_power = Power(a, 1.5L);
    memo.has_axis_power = true;
  }
  return memo.axis_power;
}

// SineCosineOfInclination
// Given:    memo; incl, rad.
// Returned: sin and cos of incl, taken from memo for the same incl.
void SineCosineOfInclination(StepMemo& memo, long double incl, long double& s, long double& c) {
  if (!memo.has_incl || !SameBits(incl, memo.incl)) {
    memo.incl = incl;
    SineCosine(incl, memo.sin_incl, memo.cos_incl);
    memo.has_incl = true;
  }
  s = memo.sin_incl;
  c = memo.cos_incl;
}

bool IsFiniteState(const Vector3& position, const Vector3& velocity) {
  return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
         std::isfinite(position.magnitude) && std::isfinite(velocity.x) &&
         std::isfinite(velocity.y) && std::isfinite(velocity.z) &&
         std::isfinite(velocity.magnitude);
}

}  // namespace

// Flattened: every routine it calls (sine, cosine, exp, log, the modulus)
// is inlined, so no 80-bit argument or result goes through the stack on a
// call; the arithmetic is the same.
[[gnu::flatten]] void Propagate(GravityModel model, char obsmode, SatelliteRecord& rec,
                                long double t, Vector3& position, Vector3& velocity) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);
  // Earth radii per canonical time unit (1/ke minutes) to km/s.
  const long double velocity_factor = earth_radius * ke / kSecondsPerMinute;

  rec.time_since_epoch = t;
  rec.error_code = kStepOk;

  // Secular gravity and atmospheric drag. (In deep space the step rewrites
  // five of the coefficients below, through rec.)
  const NearEarthCoefficients& ne = rec.near_earth;
  const long double mean_anomaly_df = rec.mean_anomaly + ne.mean_anomaly_rate * t;
  const long double perigee_df = rec.argument_of_perigee + ne.perigee_rate * t;
  const long double node_df = rec.ascending_node + ne.node_rate * t;
  const long double t2 = t * t;
  long double perigee = perigee_df;
  long double mean_anomaly = mean_anomaly_df;
  long double node = node_df + ne.node_drag_coef * t2;
  long double drag_a = 1.0L - ne.drag_c1 * t;
  long double drag_e = rec.drag_term * ne.drag_c4 * t;
  long double drag_l = ne.t2_coef * t2;

  if (rec.simple_model != 1) {
    const long double delta_perigee = ne.perigee_drag_coef * t;
    const long double delta_mean_anomaly =
        ne.mean_anomaly_drag_coef *
        (Power(1.0L + ne.eta_coef * Cosine(mean_anomaly_df), 3.0L) - ne.eta_cos_m0_cubed);
    const long double delta = delta_perigee + delta_mean_anomaly;
    mean_anomaly = mean_anomaly_df + delta;
    perigee = perigee_df - delta;
    const long double t3 = t2 * t;
    const long double t4 = t3 * t;
    drag_a = drag_a - ne.drag_d2 * t2 - ne.drag_d3 * t3 - ne.drag_d4 * t4;
    drag_e = drag_e + rec.drag_term * ne.drag_c5 * (Sine(mean_anomaly) - ne.sin_mean_anomaly_epoch);
    drag_l = drag_l + ne.t3_coef * t3 + t4 * (ne.t4_coef + t * ne.t5_coef);
  }

  long double n = rec.mean_motion;
  long double e = rec.eccentricity;
  long double incl = rec.inclination;

  if (rec.method == 'd') {
    if (rec.resonance.kind != 0 && !(std::fabs(t) <= kMaxResonantMinutes)) {
      // Beyond about 190 years the resonance integration would take
      // millions of steps per call, long after the model has lost meaning:
      // the mean elements are out of reach.
      rec.error_code = kStepEccentricityOrAxisOutOfRange;
      ClearState(position, velocity);
      return;
    }
    // The elements stay locals of the step, which the compiler keeps out of
    // memory; as one struct around the call they cost no 80-bit load or
    // store once the call is inlined (a struct held throughout the step
    // costs one).
    CurrentElements mean{e, incl, node, perigee, mean_anomaly};
    DeepSpaceSecular(rec, ne.perigee_rate, rec.lunar_solar_rates, rec.resonance,
                     rec.sidereal_time_epoch, t, rec.integrator, mean, n, &rec.resonance_memo);
    e = mean.eccentricity;
    incl = mean.inclination;
    node = mean.ascending_node;
    perigee = mean.argument_of_perigee;
    mean_anomaly = mean.mean_anomaly;
  }

  if (!(n > 0.0L)) {
    // No semi-major axis belongs to a mean motion that is not positive (or
    // NaN, from a resonance integration gone wrong): the step ends here
    // rather than divide by zero.
    rec.error_code = kStepMeanMotionNotPositive;
    ClearState(position, velocity);
    return;
  }

  const long double a = AxisFactor(rec.step_memo, ke, n) * drag_a * drag_a;
  if (!std::isfinite(a)) {
    // Drag coefficients that overflowed (a B* of absurd size) make the drag
    // factor infinite, or NaN as infinity times t = 0: no semi-major axis.
    rec.error_code = kStepEccentricityOrAxisOutOfRange;
    ClearState(position, velocity);
    return;
  }
  // Without drag (B* zero, so C1 and every drag term zero) a is the same at
  // every step of an orbit without resonance, and a^1.5 is kept; with drag
  // a changes at every step, and keeping it would only cost.
  n = ke / (ne.drag_c1 == 0.0L ? AxisPower(rec.step_memo, a) : Power(a, 1.5L));
  e = e - drag_e;

  if (e >= 1.0L || e < kMinEccentricityAllowed || a < kMinSemiMajorAxis) {
    rec.error_code = kStepEccentricityOrAxisOutOfRange;
  }
  if (e < kMinEccentricity) e = kMinEccentricity;

  mean_anomaly = mean_anomaly + rec.mean_motion * drag_l;
  long double mean_longitude = mean_anomaly + perigee + node;

  node = RealMod(node, kTwoPi);
  perigee = RealMod(perigee, kTwoPi);
  mean_longitude = RealMod(mean_longitude, kTwoPi);
  mean_anomaly = RealMod(mean_longitude - perigee - node, kTwoPi);

  // Perturbed elements: the mean elements plus, in deep space, the
  // lunar-solar periodics.
  long double e_p = e;
  long double incl_p = incl;
  long double node_p = node;
  long double perigee_p = perigee;
  long double mean_anomaly_p = mean_anomaly;
  // sin and cos of the perturbed inclination: near Earth the mean one, the
  // same at every step; in deep space worked out after the periodics below.
  long double sin_incl_p = 0.0L, cos_incl_p = 0.0L;
  if (rec.method != 'd') SineCosineOfInclination(rec.step_memo, incl_p, sin_incl_p, cos_incl_p);

  if (rec.method == 'd') {
    InclinationTrig trig;
    CurrentElements perturbed{e_p, incl_p, node_p, perigee_p, mean_anomaly_p};
    LunarSolarPeriodics(rec.sun_periodics, rec.moon_periodics, rec.time_since_epoch, obsmode,
                        perturbed, &trig);
    e_p = perturbed.eccentricity;
    incl_p = perturbed.inclination;
    node_p = perturbed.ascending_node;
    perigee_p = perturbed.argument_of_perigee;
    mean_anomaly_p = perturbed.mean_anomaly;
    const bool flipped = incl_p < 0.0L;
    if (flipped) {
      // A negative inclination is the same orbit seen from the other side.
      incl_p = -incl_p;
      node_p = node_p + kPi;
      perigee_p = perigee_p - kPi;
    }
    if (e_p < 0.0L || e_p > 1.0L) rec.error_code = kStepPerturbedEccentricityOutOfRange;
    if (e_p == 1.0L) {
      // The long-period factor 1/(a(1 - e^2)) is infinite for a parabola.
      rec.error_code = kStepPerturbedEccentricityOutOfRange;
      ClearState(position, velocity);
      return;
    }

    if (!flipped) {
      // The periodics took the sine and cosine of this very inclination.
      sin_incl_p = trig.sin_i;
      cos_incl_p = trig.cos_i;
    } else {
      SineCosine(incl_p, sin_incl_p, cos_incl_p);
    }
    rec.near_earth.long_period_ay_coef = -0.5L * j3_over_j2 * sin_incl_p;
    // At i = 180 degrees 1 + cos i vanishes: divide by a small constant.
    const long double divisor =
        std::fabs(1.0L + cos_incl_p) > kSingularDivisor ? 1.0L + cos_incl_p : kSingularDivisor;
    rec.near_earth.long_period_l_coef =
        -0.25L * j3_over_j2 * sin_incl_p * (3.0L + 5.0L * cos_incl_p) / divisor;
  }

  // Long-period periodics.
  long double sin_perigee_p, cos_perigee_p;
  SineCosine(perigee_p, sin_perigee_p, cos_perigee_p);
  const long double a_xn = e_p * cos_perigee_p;
  const long double q = 1.0L / (a * (1.0L - e_p * e_p));
  const long double a_yn = e_p * sin_perigee_p + q * ne.long_period_ay_coef;
  const long double lon = mean_anomaly_p + perigee_p + node_p + q * ne.long_period_l_coef * a_xn;

  // Kepler's equation for E' = E + perigee.
  const long double psi = RealMod(lon - node_p, kTwoPi);
  long double ecc_anom = psi;
  long double correction = kKeplerStart;
  long double sin_e = 0.0L;
  long double cos_e = 0.0L;
  for (int pass = 0; std::fabs(correction) >= kKeplerTolerance && pass < kKeplerMaxPasses; ++pass) {
    SineCosine(ecc_anom, sin_e, cos_e);
    correction =
        (psi - a_yn * cos_e + a_xn * sin_e - ecc_anom) / (1.0L - cos_e * a_xn - sin_e * a_yn);
    if (std::fabs(correction) > kKeplerMaxCorrection) {
      correction = correction / std::fabs(correction);
    }
    ecc_anom = ecc_anom + correction;
  }

  // Short-period preliminaries.
  const long double e_cos_e = a_xn * cos_e + a_yn * sin_e;
  const long double e_sin_e = a_xn * sin_e - a_yn * cos_e;
  const long double e_l_sq = a_xn * a_xn + a_yn * a_yn;
  const long double p_l = a * (1.0L - e_l_sq);
  if (p_l < 0.0L) {
    rec.error_code = kStepNegativeSemiLatusRectum;
    return;
  }
  const long double r = a * (1.0L - e_cos_e);
  const long double r_dot = SquareRoot(a) * e_sin_e / r;
  const long double r_f_dot = SquareRoot(p_l) / r;
  const long double beta_l = SquareRoot(1.0L - e_l_sq);
  const long double w = e_sin_e / (1.0L + beta_l);
  const long double sin_u = a / r * (sin_e - a_yn - a_xn * w);
  const long double cos_u = a / r * (cos_e - a_xn + a_yn * w);
  long double u = ArcTan2(sin_u, cos_u);
  const long double sin_2u = (cos_u + cos_u) * sin_u;
  const long double cos_2u = 1.0L - 2.0L * sin_u * sin_u;
  const long double h = 1.0L / p_l;
  const long double k1 = 0.5L * j2 * h;
  const long double k2 = k1 * h;

  if (rec.method == 'd') {
    const long double cos_sq = cos_incl_p * cos_incl_p;
    rec.near_earth.three_cos_sq_minus_one = 3.0L * cos_sq - 1.0L;
    rec.near_earth.one_minus_cos_sq = 1.0L - cos_sq;
    rec.near_earth.seven_cos_sq_minus_one = 7.0L * cos_sq - 1.0L;
  }

  // Short-period periodics (J2).
  const long double r_k = r * (1.0L - 1.5L * k2 * beta_l * ne.three_cos_sq_minus_one) +
                          0.5L * k1 * ne.one_minus_cos_sq * cos_2u;
  u = u - 0.25L * k2 * ne.seven_cos_sq_minus_one * sin_2u;
  const long double node_k = node_p + 1.5L * k2 * cos_incl_p * sin_2u;
  const long double incl_k = incl_p + 1.5L * k2 * cos_incl_p * sin_incl_p * cos_2u;
  const long double r_dot_k = r_dot - n * k1 * ne.one_minus_cos_sq * sin_2u / ke;
  const long double r_f_dot_k =
      r_f_dot + n * k1 * (ne.one_minus_cos_sq * cos_2u + 1.5L * ne.three_cos_sq_minus_one) / ke;

  // Orientation vectors.
  long double sin_uk, cos_uk, sin_node_k, cos_node_k, sin_incl_k, cos_incl_k;
  SineCosine(u, sin_uk, cos_uk);
  SineCosine(node_k, sin_node_k, cos_node_k);
  SineCosine(incl_k, sin_incl_k, cos_incl_k);
  const long double m_x = -sin_node_k * cos_incl_k;
  const long double m_y = cos_node_k * cos_incl_k;
  const long double u_x = m_x * sin_uk + cos_node_k * cos_uk;
  const long double u_y = m_y * sin_uk + sin_node_k * cos_uk;
  const long double u_z = sin_incl_k * sin_uk;
  const long double v_x = m_x * cos_uk - cos_node_k * sin_uk;
  const long double v_y = m_y * cos_uk - sin_node_k * sin_uk;
  const long double v_z = sin_incl_k * cos_uk;

  position.x = r_k * u_x * earth_radius;
  position.y = r_k * u_y * earth_radius;
  position.z = r_k * u_z * earth_radius;
  velocity.x = (r_dot_k * u_x + r_f_dot_k * v_x) * velocity_factor;
  velocity.y = (r_dot_k * u_y + r_f_dot_k * v_y) * velocity_factor;
  velocity.z = (r_dot_k * u_z + r_f_dot_k * v_z) * velocity_factor;
  Magnitude(position);
  Magnitude(velocity);

  if (position.magnitude < earth_radius) rec.error_code = kStepDecayed;

  if (!IsFiniteState(position, velocity)) {
    // Degenerate coefficients (a perigee exactly at the atmosphere
    // parameter, a vanishing drag factor) reach here as infinities or NaN:
    // report the step as out of range rather than write them.
    if (rec.error_code == kStepOk) rec.error_code = kStepEccentricityOrAxisOutOfRange;
    ClearState(position, velocity);
  }
}

}  // namespace sgp4ephem::detail

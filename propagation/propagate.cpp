#include <cmath>
#include <cstring>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/deep_space_secular.hpp"
#include "propagation/lunar_solar_periodics.hpp"
#include "propagation/model_constants.hpp"
#include "propagation/propagator.hpp"

namespace sgp4 {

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

// The gravity constants a step uses.
struct StepConstants {
  long double earth_radius;  // km
  long double ke;
  long double j2;
  long double j3_over_j2;
  long double velocity_factor;  // Earth radii per canonical time unit to km/s
};

StepConstants ConstantsFor(GravityModel model) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);
  return StepConstants{earth_radius, ke, j2, j3_over_j2, earth_radius * ke / kSecondsPerMinute};
}

// How a step ended.
enum class StepEnd : std::uint8_t {
  kRunning,    // not ended yet
  kState,      // with a state (zero vectors if it had no finite one)
  kCleared,    // early, with zero vectors
  kUntouched,  // early, leaving the caller's vectors as they were
};

// One step being worked out. The step is cut into phases at its sine,
// cosine, power and arc tangent evaluations: a single step runs them in
// turn, and two steps of one near-Earth satellite can run each phase for
// both before the next, so that the processor overlaps their long chains
// of dependent 80-bit operations. The arithmetic of a step is the same
// either way.
struct StepLane {
  long double t;
  std::int16_t error_code = kStepOk;
  StepEnd end = StepEnd::kRunning;
  // Secular and drag terms.
  long double t2, mean_anomaly_df, perigee_df, perigee, mean_anomaly, node;
  long double drag_a, drag_e, drag_l;
  long double cos_mean_anomaly_df, power_of_eta, sin_mean_anomaly;
  // Mean elements with drag, then the perturbed ones.
  long double n, e, incl, a, power_of_a;
  long double e_p, incl_p, node_p, perigee_p, mean_anomaly_p;
  long double sin_incl_p, cos_incl_p, sin_perigee_p, cos_perigee_p;
  // Long-period terms and Kepler's equation.
  long double a_xn, a_yn, psi, ecc_anom, correction, sin_e, cos_e;
  int pass;
  // Short-period terms.
  long double r, r_dot, r_f_dot, beta_l, p_l, sin_u, cos_u, u;
  long double r_k, node_k, incl_k, r_dot_k, r_f_dot_k;
  long double sin_uk, cos_uk, sin_node_k, cos_node_k, sin_incl_k, cos_incl_k;
};

// Each phase below takes the record and one lane; a lane that has ended
// (StepEnd other than kRunning) is not given to later phases.

// Secular gravity and atmospheric drag, up to the cosine of the drag term.
[[gnu::always_inline]] inline void SecularPhase(const SatelliteRecord& rec, StepLane& s) {
  const long double t = s.t;
  s.mean_anomaly_df = rec.mean_anomaly + rec.mean_anomaly_rate * t;
  s.perigee_df = rec.argument_of_perigee + rec.perigee_rate * t;
  const long double node_df = rec.ascending_node + rec.node_rate * t;
  s.perigee = s.perigee_df;
  s.mean_anomaly = s.mean_anomaly_df;
  s.t2 = t * t;
  s.node = node_df + rec.node_drag_coef * s.t2;
  s.drag_a = 1.0L - rec.drag_c1 * t;
  s.drag_e = rec.drag_term * rec.drag_c4 * t;
  s.drag_l = rec.t2_coef * s.t2;
  if (rec.simple_model != 1) s.cos_mean_anomaly_df = Cosine(s.mean_anomaly_df);
}

// The full drag model's power of (1 + eta cos M).
[[gnu::always_inline]] inline void DragPowerPhase(const SatelliteRecord& rec, StepLane& s) {
  if (rec.simple_model != 1) {
    s.power_of_eta = Power(1.0L + rec.eta_coef * s.cos_mean_anomaly_df, 3.0L);
  }
}

// The full drag model's changes to the mean anomaly, perigee and drag
// factors, up to the sine of the new mean anomaly.
[[gnu::always_inline]] inline void DragPhase(const SatelliteRecord& rec, StepLane& s) {
  if (rec.simple_model == 1) return;
  const long double t = s.t;
  const long double delta_perigee = rec.perigee_drag_coef * t;
  const long double delta_mean_anomaly =
      rec.mean_anomaly_drag_coef * (s.power_of_eta - rec.eta_cos_m0_cubed);
  const long double delta = delta_perigee + delta_mean_anomaly;
  s.mean_anomaly = s.mean_anomaly_df + delta;
  s.perigee = s.perigee_df - delta;
  const long double t3 = s.t2 * t;
  const long double t4 = t3 * t;
  s.drag_a = s.drag_a - rec.drag_d2 * s.t2 - rec.drag_d3 * t3 - rec.drag_d4 * t4;
  s.sin_mean_anomaly = Sine(s.mean_anomaly);
  s.drag_e =
      s.drag_e + rec.drag_term * rec.drag_c5 * (s.sin_mean_anomaly - rec.sin_mean_anomaly_epoch);
  s.drag_l = s.drag_l + rec.t3_coef * t3 + t4 * (rec.t4_coef + t * rec.t5_coef);
}

// Ends the lane early with zero vectors and the given code.
[[gnu::always_inline]] inline void EndCleared(StepLane& s, std::int16_t code) {
  s.error_code = code;
  s.end = StepEnd::kCleared;
}

// The mean elements (with the deep-space secular terms), the semi-major
// axis with drag, and its power 1.5.
[[gnu::always_inline]] inline void AxisPhase(const StepConstants& k, SatelliteRecord& rec,
                                             StepLane& s) {
  const long double t = s.t;
  s.n = rec.mean_motion;
  s.e = rec.eccentricity;
  s.incl = rec.inclination;

  if (rec.method == 'd') {
    if (rec.resonance_kind != 0 && !(std::fabs(t) <= kMaxResonantMinutes)) {
      // Beyond about 190 years the resonance integration would take
      // millions of steps per call, long after the model has lost meaning:
      // the mean elements are out of reach.
      EndCleared(s, kStepEccentricityOrAxisOutOfRange);
      return;
    }
    long double mean_motion_rate = 0.0L;  // not used by the step
    DeepSpaceSecular(rec.resonance_kind, rec.res_coef_2201, rec.res_coef_2211, rec.res_coef_3210,
                     rec.res_coef_3222, rec.res_coef_4410, rec.res_coef_4422, rec.res_coef_5220,
                     rec.res_coef_5232, rec.res_coef_5421, rec.res_coef_5433, rec.ds_ecc_rate,
                     rec.sync_coef_1, rec.sync_coef_2, rec.sync_coef_3, rec.ds_incl_rate,
                     rec.ds_mean_anomaly_rate, rec.ds_node_rate, rec.ds_perigee_rate,
                     rec.argument_of_perigee, rec.perigee_rate, t, t, rec.sidereal_time_epoch,
                     rec.res_freq_factor, rec.res_longitude_epoch, rec.mean_motion,
                     rec.res_int_time, s.e, s.perigee, s.incl, rec.res_int_longitude,
                     s.mean_anomaly, rec.res_int_mean_motion, s.node, mean_motion_rate, s.n,
                     &rec.resonance_memo);
  }

  if (!(s.n > 0.0L)) {
    // No semi-major axis belongs to a mean motion that is not positive (or
    // NaN, from a resonance integration gone wrong): the step ends here
    // rather than divide by zero.
    EndCleared(s, kStepMeanMotionNotPositive);
    return;
  }

  s.a = AxisFactor(rec.step_memo, k.ke, s.n) * s.drag_a * s.drag_a;
  if (!std::isfinite(s.a)) {
    // Drag coefficients that overflowed (a B* of absurd size) make the drag
    // factor infinite, or NaN as infinity times t = 0: no semi-major axis.
    EndCleared(s, kStepEccentricityOrAxisOutOfRange);
    return;
  }
  s.power_of_a = Power(s.a, 1.5L);
}

// Mean motion and eccentricity with drag, the angles reduced to one turn,
// the perturbed elements (with the lunar-solar periodics in deep space),
// up to the sine and cosine of the perturbed perigee.
[[gnu::always_inline]] inline void PerturbedPhase(const StepConstants& k, char obsmode,
                                                  SatelliteRecord& rec, StepLane& s) {
  s.n = k.ke / s.power_of_a;
  s.e = s.e - s.drag_e;

  if (s.e >= 1.0L || s.e < kMinEccentricityAllowed || s.a < kMinSemiMajorAxis) {
    s.error_code = kStepEccentricityOrAxisOutOfRange;
  }
  if (s.e < kMinEccentricity) s.e = kMinEccentricity;

  s.mean_anomaly = s.mean_anomaly + rec.mean_motion * s.drag_l;
  long double mean_longitude = s.mean_anomaly + s.perigee + s.node;

  s.node = RealMod(s.node, kTwoPi);
  s.perigee = RealMod(s.perigee, kTwoPi);
  mean_longitude = RealMod(mean_longitude, kTwoPi);
  s.mean_anomaly = RealMod(mean_longitude - s.perigee - s.node, kTwoPi);

  // Perturbed elements: the mean elements plus, in deep space, the
  // lunar-solar periodics.
  s.e_p = s.e;
  s.incl_p = s.incl;
  s.node_p = s.node;
  s.perigee_p = s.perigee;
  s.mean_anomaly_p = s.mean_anomaly;
  SineCosineOfInclination(rec.step_memo, s.incl_p, s.sin_incl_p, s.cos_incl_p);

  if (rec.method == 'd') {
    ApplyLunarSolarPeriodics(rec, 'n', obsmode, s.e_p, s.incl_p, s.node_p, s.perigee_p,
                             s.mean_anomaly_p);
    if (s.incl_p < 0.0L) {
      // A negative inclination is the same orbit seen from the other side.
      s.incl_p = -s.incl_p;
      s.node_p = s.node_p + kPi;
      s.perigee_p = s.perigee_p - kPi;
    }
    if (s.e_p < 0.0L || s.e_p > 1.0L) s.error_code = kStepPerturbedEccentricityOutOfRange;
    if (s.e_p == 1.0L) {
      // The long-period factor 1/(a(1 - e^2)) is infinite for a parabola.
      EndCleared(s, kStepPerturbedEccentricityOutOfRange);
      return;
    }

    SineCosine(s.incl_p, s.sin_incl_p, s.cos_incl_p);
    rec.long_period_ay_coef = -0.5L * k.j3_over_j2 * s.sin_incl_p;
    // At i = 180 degrees 1 + cos i vanishes: divide by a small constant.
    const long double divisor = std::fabs(1.0L + s.cos_incl_p) > kSingularDivisor
                                    ? 1.0L + s.cos_incl_p
                                    : kSingularDivisor;
    rec.long_period_l_coef =
        -0.25L * k.j3_over_j2 * s.sin_incl_p * (3.0L + 5.0L * s.cos_incl_p) / divisor;
  }

  SineCosine(s.perigee_p, s.sin_perigee_p, s.cos_perigee_p);
}

// Long-period periodics and the start of Kepler's equation for
// E' = E + perigee.
[[gnu::always_inline]] inline void LongPeriodPhase(const SatelliteRecord& rec, StepLane& s) {
  s.a_xn = s.e_p * s.cos_perigee_p;
  const long double q = 1.0L / (s.a * (1.0L - s.e_p * s.e_p));
  s.a_yn = s.e_p * s.sin_perigee_p + q * rec.long_period_ay_coef;
  const long double lon =
      s.mean_anomaly_p + s.perigee_p + s.node_p + q * rec.long_period_l_coef * s.a_xn;
  s.psi = RealMod(lon - s.node_p, kTwoPi);
  s.ecc_anom = s.psi;
  s.correction = kKeplerStart;
  s.sin_e = 0.0L;
  s.cos_e = 0.0L;
  s.pass = 0;
}

// KeplerPending
// Returned: whether the lane's Kepler iteration takes another pass.
[[gnu::always_inline]] inline bool KeplerPending(const StepLane& s) {
  return std::fabs(s.correction) >= kKeplerTolerance && s.pass < kKeplerMaxPasses;
}

// One Newton pass of Kepler's equation.
[[gnu::always_inline]] inline void KeplerPass(StepLane& s) {
  SineCosine(s.ecc_anom, s.sin_e, s.cos_e);
  s.correction = (s.psi - s.a_yn * s.cos_e + s.a_xn * s.sin_e - s.ecc_anom) /
                 (1.0L - s.cos_e * s.a_xn - s.sin_e * s.a_yn);
  if (std::fabs(s.correction) > kKeplerMaxCorrection) {
    s.correction = s.correction / std::fabs(s.correction);
  }
  s.ecc_anom = s.ecc_anom + s.correction;
  ++s.pass;
}

// Short-period preliminaries, up to the argument of latitude.
[[gnu::always_inline]] inline void PreliminaryPhase(StepLane& s) {
  const long double e_cos_e = s.a_xn * s.cos_e + s.a_yn * s.sin_e;
  const long double e_sin_e = s.a_xn * s.sin_e - s.a_yn * s.cos_e;
  const long double e_l_sq = s.a_xn * s.a_xn + s.a_yn * s.a_yn;
  s.p_l = s.a * (1.0L - e_l_sq);
  if (s.p_l < 0.0L) {
    s.error_code = kStepNegativeSemiLatusRectum;
    s.end = StepEnd::kUntouched;
    return;
  }
  s.r = s.a * (1.0L - e_cos_e);
  s.r_dot = SquareRoot(s.a) * e_sin_e / s.r;
  s.r_f_dot = SquareRoot(s.p_l) / s.r;
  s.beta_l = SquareRoot(1.0L - e_l_sq);
  const long double w = e_sin_e / (1.0L + s.beta_l);
  s.sin_u = s.a / s.r * (s.sin_e - s.a_yn - s.a_xn * w);
  s.cos_u = s.a / s.r * (s.cos_e - s.a_xn + s.a_yn * w);
  s.u = ArcTan2(s.sin_u, s.cos_u);
}

// Short-period periodics (J2), up to the sines and cosines of the
// osculating argument of latitude, node and inclination.
[[gnu::always_inline]] inline void ShortPeriodPhase(const StepConstants& k, SatelliteRecord& rec,
                                                    StepLane& s) {
  const long double sin_2u = (s.cos_u + s.cos_u) * s.sin_u;
  const long double cos_2u = 1.0L - 2.0L * s.sin_u * s.sin_u;
  const long double h = 1.0L / s.p_l;
  const long double k1 = 0.5L * k.j2 * h;
  const long double k2 = k1 * h;

  if (rec.method == 'd') {
    const long double cos_sq = s.cos_incl_p * s.cos_incl_p;
    rec.three_cos_sq_minus_one = 3.0L * cos_sq - 1.0L;
    rec.one_minus_cos_sq = 1.0L - cos_sq;
    rec.seven_cos_sq_minus_one = 7.0L * cos_sq - 1.0L;
  }

  s.r_k = s.r * (1.0L - 1.5L * k2 * s.beta_l * rec.three_cos_sq_minus_one) +
          0.5L * k1 * rec.one_minus_cos_sq * cos_2u;
  s.u = s.u - 0.25L * k2 * rec.seven_cos_sq_minus_one * sin_2u;
  s.node_k = s.node_p + 1.5L * k2 * s.cos_incl_p * sin_2u;
  s.incl_k = s.incl_p + 1.5L * k2 * s.cos_incl_p * s.sin_incl_p * cos_2u;
  s.r_dot_k = s.r_dot - s.n * k1 * rec.one_minus_cos_sq * sin_2u / k.ke;
  s.r_f_dot_k =
      s.r_f_dot + s.n * k1 * (rec.one_minus_cos_sq * cos_2u + 1.5L * rec.three_cos_sq_minus_one) /
                      k.ke;

  SineCosine(s.u, s.sin_uk, s.cos_uk);
  SineCosine(s.node_k, s.sin_node_k, s.cos_node_k);
  SineCosine(s.incl_k, s.sin_incl_k, s.cos_incl_k);
}

// Orientation vectors, position and velocity (written straight to the
// caller's vectors).
[[gnu::always_inline]] inline void StatePhase(const StepConstants& k, StepLane& s,
                                              Vector3& position, Vector3& velocity) {
  const long double m_x = -s.sin_node_k * s.cos_incl_k;
  const long double m_y = s.cos_node_k * s.cos_incl_k;
  const long double u_x = m_x * s.sin_uk + s.cos_node_k * s.cos_uk;
  const long double u_y = m_y * s.sin_uk + s.sin_node_k * s.cos_uk;
  const long double u_z = s.sin_incl_k * s.sin_uk;
  const long double v_x = m_x * s.cos_uk - s.cos_node_k * s.sin_uk;
  const long double v_y = m_y * s.cos_uk - s.sin_node_k * s.sin_uk;
  const long double v_z = s.sin_incl_k * s.cos_uk;

  position.x = s.r_k * u_x * k.earth_radius;
  position.y = s.r_k * u_y * k.earth_radius;
  position.z = s.r_k * u_z * k.earth_radius;
  velocity.x = (s.r_dot_k * u_x + s.r_f_dot_k * v_x) * k.velocity_factor;
  velocity.y = (s.r_dot_k * u_y + s.r_f_dot_k * v_y) * k.velocity_factor;
  velocity.z = (s.r_dot_k * u_z + s.r_f_dot_k * v_z) * k.velocity_factor;
  Magnitude(position);
  Magnitude(velocity);

  if (position.magnitude < k.earth_radius) s.error_code = kStepDecayed;

  s.end = StepEnd::kState;
  if (!IsFiniteState(position, velocity)) {
    // Degenerate coefficients (a perigee exactly at the atmosphere
    // parameter, a vanishing drag factor) reach here as infinities or NaN:
    // report the step as out of range rather than write them.
    if (s.error_code == kStepOk) s.error_code = kStepEccentricityOrAxisOutOfRange;
    ClearState(position, velocity);
  }
}

// Ended
// Returned: whether the lane has ended.
[[gnu::always_inline]] inline bool Ended(const StepLane& s) { return s.end != StepEnd::kRunning; }

// EndEarly
// Given:    a lane that ended before its state. Returned: position and
//           velocity cleared, or left as they were for code 4.
[[gnu::always_inline]] inline void EndEarly(const StepLane& s, Vector3& position,
                                            Vector3& velocity) {
  if (s.end == StepEnd::kCleared) ClearState(position, velocity);
}

}  // namespace

// Flattened: every routine it calls (sine, cosine, exp, log, the modulus)
// is inlined, so no 80-bit argument or result goes through the stack on a
// call; the arithmetic is the same.
[[gnu::flatten]] void Propagate(GravityModel model, char obsmode, SatelliteRecord& rec,
                                long double t, Vector3& position, Vector3& velocity) {
  const StepConstants k = ConstantsFor(model);
  // The lunar-solar terms read the step's time from the record.
  rec.time_since_epoch = t;
  StepLane s;
  s.t = t;
  SecularPhase(rec, s);
  DragPowerPhase(rec, s);
  DragPhase(rec, s);
  AxisPhase(k, rec, s);
  if (!Ended(s)) PerturbedPhase(k, obsmode, rec, s);
  if (!Ended(s)) {
    LongPeriodPhase(rec, s);
    while (KeplerPending(s)) KeplerPass(s);
    PreliminaryPhase(s);
  }
  if (!Ended(s)) {
    ShortPeriodPhase(k, rec, s);
    StatePhase(k, s, position, velocity);
  } else {
    EndEarly(s, position, velocity);
  }
  rec.error_code = s.error_code;
}

[[gnu::flatten]] bool PropagateNearEarthPair(GravityModel model, char obsmode,
                                             SatelliteRecord& rec, const long double (&t)[2],
                                             Vector3 (&position)[2], Vector3 (&velocity)[2],
                                             std::int16_t (&error_code)[2]) {
  // Only a near-Earth step writes nothing to the record but the memo it
  // shares with the other step, and writes no console line (its powers have
  // a positive base, or a whole exponent).
  if (rec.method == 'd') return false;
  const StepConstants k = ConstantsFor(model);
  StepLane lane[2];
  lane[0].t = t[0];
  lane[1].t = t[1];
  for (StepLane& s : lane) SecularPhase(rec, s);
  for (StepLane& s : lane) DragPowerPhase(rec, s);
  for (StepLane& s : lane) DragPhase(rec, s);
  for (StepLane& s : lane) AxisPhase(k, rec, s);
  // A step that ends early is left to Propagate, which knows how.
  if (Ended(lane[0]) || Ended(lane[1])) return false;
  for (StepLane& s : lane) PerturbedPhase(k, obsmode, rec, s);
  for (StepLane& s : lane) LongPeriodPhase(rec, s);
  // Each step takes its own number of Kepler passes.
  while (KeplerPending(lane[0]) || KeplerPending(lane[1])) {
    for (StepLane& s : lane) {
      if (KeplerPending(s)) KeplerPass(s);
    }
  }
  for (StepLane& s : lane) PreliminaryPhase(s);
  if (Ended(lane[0]) || Ended(lane[1])) return false;
  for (StepLane& s : lane) ShortPeriodPhase(k, rec, s);
  for (int i = 0; i < 2; ++i) StatePhase(k, lane[i], position[i], velocity[i]);
  for (int i = 0; i < 2; ++i) error_code[i] = lane[i].error_code;
  return true;
}

}  // namespace sgp4

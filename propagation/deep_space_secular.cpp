#include "propagation/deep_space_secular.hpp"

#include <cmath>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"

namespace sgp4 {

namespace {

// Phases of the one-day resonance terms, rad.
constexpr long double kSyncPhase1 = 0.13130908L;
constexpr long double kSyncPhase2 = 2.8843198L;
constexpr long double kSyncPhase3 = 0.37448087L;
// Phases of the half-day resonance terms, rad.
constexpr long double kPhase22 = 5.7686396L;
constexpr long double kPhase32 = 0.95240898L;
constexpr long double kPhase44 = 1.8014998L;
constexpr long double kPhase52 = 1.0508330L;
constexpr long double kPhase54 = 4.4108898L;
// Half the square of the integrator step, minutes^2 (720^2 / 2).
constexpr long double kHalfStepSquared = 259200.0L;

}  // namespace

void DeepSpaceSecular(
    std::int16_t resonance_kind, long double res_coef_2201, long double res_coef_2211,
    long double res_coef_3210, long double res_coef_3222, long double res_coef_4410,
    long double res_coef_4422, long double res_coef_5220, long double res_coef_5232,
    long double res_coef_5421, long double res_coef_5433, long double ds_ecc_rate,
    long double sync_coef_1, long double sync_coef_2, long double sync_coef_3,
    long double ds_incl_rate, long double ds_mean_anomaly_rate, long double ds_node_rate,
    long double ds_perigee_rate, long double argument_of_perigee, long double perigee_rate,
    long double t, long double tc, long double sidereal_time_epoch, long double res_freq_factor,
    long double res_longitude_epoch, long double mean_motion, long double& res_int_time,
    long double& e, long double& perigee, long double& incl, long double& res_int_longitude,
    long double& mean_anomaly, long double& res_int_mean_motion, long double& node,
    long double& mean_motion_rate, long double& n) {
  mean_motion_rate = 0.0L;
  const long double theta = RealMod(sidereal_time_epoch + tc * kEarthRotationRate, kTwoPi);

  e = e + ds_ecc_rate * t;
  incl = incl + ds_incl_rate * t;
  perigee = perigee + ds_perigee_rate * t;
  node = node + ds_node_rate * t;
  mean_anomaly = mean_anomaly + ds_mean_anomaly_rate * t;

  if (resonance_kind == 0) return;

  // Start again from the epoch unless t lies farther out on the side the
  // stored state has already reached.
  if (res_int_time == 0.0L || t * res_int_time <= 0.0L ||
      std::fabs(t) < std::fabs(res_int_time)) {
    res_int_time = 0.0L;
    res_int_mean_motion = mean_motion;
    res_int_longitude = res_longitude_epoch;
  }
  const long double step = t > 0.0L ? kResonanceStep : -kResonanceStep;

  long double dot_n = 0.0L;     // d(mean motion)/dt at the stored state
  long double dot_lon = 0.0L;   // d(longitude)/dt
  long double ddot_n = 0.0L;    // d2(mean motion)/dt2
  long double remainder = 0.0L;  // minutes left after the whole steps
  for (;;) {
    const long double lon = res_int_longitude;
    const long double nu = res_int_mean_motion;
    if (resonance_kind != 2) {
      const long double arg1 = lon - kSyncPhase1;
      const long double arg2 = 2.0L * (lon - kSyncPhase2);
      const long double arg3 = 3.0L * (lon - kSyncPhase3);
      dot_n = sync_coef_1 * Sine(arg1) + sync_coef_2 * Sine(arg2) + sync_coef_3 * Sine(arg3);
      dot_lon = nu + res_freq_factor;
      ddot_n = (sync_coef_1 * Cosine(arg1) + 2.0L * sync_coef_2 * Cosine(arg2) +
                3.0L * sync_coef_3 * Cosine(arg3)) *
               dot_lon;
    } else {
      const long double w = argument_of_perigee + perigee_rate * res_int_time;
      const long double two_w = w + w;
      const long double two_lon = lon + lon;
      const long double a2201 = two_w + lon - kPhase22;
      const long double a2211 = lon - kPhase22;
      const long double a3210 = w + lon - kPhase32;
      const long double a3222 = -w + lon - kPhase32;
      const long double a4410 = two_w + two_lon - kPhase44;
      const long double a4422 = two_lon - kPhase44;
      const long double a5220 = w + lon - kPhase52;
      const long double a5232 = -w + lon - kPhase52;
      const long double a5421 = w + two_lon - kPhase54;
      const long double a5433 = -w + two_lon - kPhase54;
      dot_n = res_coef_2201 * Sine(a2201) + res_coef_2211 * Sine(a2211) +
              res_coef_3210 * Sine(a3210) + res_coef_3222 * Sine(a3222) +
              res_coef_4410 * Sine(a4410) + res_coef_4422 * Sine(a4422) +
              res_coef_5220 * Sine(a5220) + res_coef_5232 * Sine(a5232) +
              res_coef_5421 * Sine(a5421) + res_coef_5433 * Sine(a5433);
      dot_lon = nu + res_freq_factor;
      ddot_n = (res_coef_2201 * Cosine(a2201) + res_coef_2211 * Cosine(a2211) +
                res_coef_3210 * Cosine(a3210) + res_coef_3222 * Cosine(a3222) +
                res_coef_5220 * Cosine(a5220) + res_coef_5232 * Cosine(a5232) +
                2.0L * (res_coef_4410 * Cosine(a4410) + res_coef_4422 * Cosine(a4422) +
                        res_coef_5421 * Cosine(a5421) + res_coef_5433 * Cosine(a5433))) *
               dot_lon;
    }
    if (std::fabs(t - res_int_time) >= kResonanceStep) {
      res_int_longitude = lon + dot_lon * step + dot_n * kHalfStepSquared;
      res_int_mean_motion = nu + dot_n * step + ddot_n * kHalfStepSquared;
      res_int_time = res_int_time + step;
    } else {
      remainder = t - res_int_time;
      break;
    }
  }

  // Second-order Taylor step over the remainder from the stored state.
  n = res_int_mean_motion + dot_n * remainder + ddot_n * remainder * remainder * 0.5L;
  const long double lon_t =
      res_int_longitude + dot_lon * remainder + dot_n * remainder * remainder * 0.5L;
  if (resonance_kind == 1) {
    mean_anomaly = lon_t - node - perigee + theta;
  } else {
    mean_anomaly = lon_t - 2.0L * node + 2.0L * theta;
  }
  mean_motion_rate = n - mean_motion;
  n = mean_motion + mean_motion_rate;
}

}  // namespace sgp4

#include "propagation/deep_space_secular.hpp"

#include <cmath>
#include <cstdint>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"

namespace sgp4ephem::detail {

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

// Resonance coefficients of one orbit, as the rates need them. The members
// refer to the caller's values instead of copying them: each copy of an
// 80-bit value is a load and a store, both microcoded, and the sixteen of
// them took about 3% of a resonant step.
struct ResonanceTerms {
  std::int16_t kind;
  const long double &c2201, &c2211, &c3210, &c3222, &c4410, &c4422, &c5220, &c5232, &c5421, &c5433;
  const long double &sync1, &sync2, &sync3;
  const long double &argument_of_perigee, &perigee_rate, &freq_factor;
};

// Rates of the resonance state: d(mean motion)/dt, d(longitude)/dt and
// d2(mean motion)/dt2.
struct ResonanceRates {
  long double dot_n, dot_lon, ddot_n;
};

// RatesAt
// Given:    terms; lon (rad) and nu (rad/min), the state at time (minutes).
// Returned: the rates of the resonance terms there.
ResonanceRates RatesAt(const ResonanceTerms& c, long double lon, long double nu, long double time) {
  ResonanceRates r;
  if (c.kind != 2) {
    long double s1, c1, s2, c2, s3, c3;
    SineCosine(lon - kSyncPhase1, s1, c1);
    SineCosine(2.0L * (lon - kSyncPhase2), s2, c2);
    SineCosine(3.0L * (lon - kSyncPhase3), s3, c3);
    r.dot_n = c.sync1 * s1 + c.sync2 * s2 + c.sync3 * s3;
    r.dot_lon = nu + c.freq_factor;
    r.ddot_n = (c.sync1 * c1 + 2.0L * c.sync2 * c2 + 3.0L * c.sync3 * c3) * r.dot_lon;
    return r;
  }
  const long double w = c.argument_of_perigee + c.perigee_rate * time;
  const long double two_w = w + w;
  const long double two_lon = lon + lon;
  long double s2201, c2201, s2211, c2211, s3210, c3210, s3222, c3222, s4410, c4410;
  long double s4422, c4422, s5220, c5220, s5232, c5232, s5421, c5421, s5433, c5433;
  SineCosine(two_w + lon - kPhase22, s2201, c2201);
  SineCosine(lon - kPhase22, s2211, c2211);
  SineCosine(w + lon - kPhase32, s3210, c3210);
  SineCosine(-w + lon - kPhase32, s3222, c3222);
  SineCosine(two_w + two_lon - kPhase44, s4410, c4410);
  SineCosine(two_lon - kPhase44, s4422, c4422);
  SineCosine(w + lon - kPhase52, s5220, c5220);
  SineCosine(-w + lon - kPhase52, s5232, c5232);
  SineCosine(w + two_lon - kPhase54, s5421, c5421);
  SineCosine(-w + two_lon - kPhase54, s5433, c5433);
  r.dot_n = c.c2201 * s2201 + c.c2211 * s2211 + c.c3210 * s3210 + c.c3222 * s3222 +
            c.c4410 * s4410 + c.c4422 * s4422 + c.c5220 * s5220 + c.c5232 * s5232 +
            c.c5421 * s5421 + c.c5433 * s5433;
  r.dot_lon = nu + c.freq_factor;
  r.ddot_n = (c.c2201 * c2201 + c.c2211 * c2211 + c.c3210 * c3210 + c.c3222 * c3222 +
              c.c5220 * c5220 + c.c5232 * c5232 +
              2.0L * (c.c4410 * c4410 + c.c4422 * c4422 + c.c5421 * c5421 + c.c5433 * c5433)) *
             r.dot_lon;
  return r;
}

// StepFrom
// Given:    state at time, its rates, step (+-720 minutes).
// Returned: the state one step on.
ResonanceState StepFrom(const ResonanceState& state, const ResonanceRates& r, long double step) {
  return {state.longitude + r.dot_lon * step + r.dot_n * kHalfStepSquared,
          state.mean_motion + r.dot_n * step + r.ddot_n * kHalfStepSquared};
}

// WholeStepsTo
// Given:    t, minutes; step, +-720 with the sign of the direction.
// Returned: the number of whole steps the integrator takes from the epoch
//           towards t: the first k with |t - k step| < 720.
std::int64_t WholeStepsTo(long double t, long double step) {
  std::int64_t k = static_cast<std::int64_t>(std::fabs(t) / kResonanceStep);
  // The quotient may round across a whole number; settle k on the test the
  // step loop makes.
  while (k > 0 && std::fabs(t - step * static_cast<long double>(k - 1)) < kResonanceStep) --k;
  while (!(std::fabs(t - step * static_cast<long double>(k)) < kResonanceStep)) ++k;
  return k;
}

}  // namespace

void DeepSpaceSecular(std::int16_t resonance_kind, const long double& res_coef_2201,
                      const long double& res_coef_2211, const long double& res_coef_3210,
                      const long double& res_coef_3222, const long double& res_coef_4410,
                      const long double& res_coef_4422, const long double& res_coef_5220,
                      const long double& res_coef_5232, const long double& res_coef_5421,
                      const long double& res_coef_5433, const long double& ds_ecc_rate,
                      const long double& sync_coef_1, const long double& sync_coef_2,
                      const long double& sync_coef_3, const long double& ds_incl_rate,
                      const long double& ds_mean_anomaly_rate, const long double& ds_node_rate,
                      const long double& ds_perigee_rate, const long double& argument_of_perigee,
                      const long double& perigee_rate, const long double& t, const long double& tc,
                      const long double& sidereal_time_epoch, const long double& res_freq_factor,
                      const long double& res_longitude_epoch, const long double& mean_motion,
                      long double& res_int_time, long double& e, long double& perigee,
                      long double& incl, long double& res_int_longitude, long double& mean_anomaly,
                      long double& res_int_mean_motion, long double& node,
                      long double& mean_motion_rate, long double& n, ResonanceMemo* memo) {
  mean_motion_rate = 0.0L;

  e = e + ds_ecc_rate * t;
  incl = incl + ds_incl_rate * t;
  perigee = perigee + ds_perigee_rate * t;
  node = node + ds_node_rate * t;
  mean_anomaly = mean_anomaly + ds_mean_anomaly_rate * t;

  if (resonance_kind == 0) return;

  // Greenwich sidereal angle at tc: only the resonance terms need it.
  const long double theta = RealMod(sidereal_time_epoch + tc * kEarthRotationRate, kTwoPi);

  const ResonanceTerms terms{resonance_kind, res_coef_2201, res_coef_2211,       res_coef_3210,
                             res_coef_3222,  res_coef_4410, res_coef_4422,       res_coef_5220,
                             res_coef_5232,  res_coef_5421, res_coef_5433,       sync_coef_1,
                             sync_coef_2,    sync_coef_3,   argument_of_perigee, perigee_rate,
                             res_freq_factor};
  const long double step = t > 0.0L ? kResonanceStep : -kResonanceStep;
  ResonanceRates rates;
  long double remainder;

  if (memo != nullptr && std::fabs(t) <= kMaxResonantMinutes) {
    // The chain of states from the epoch in t's direction, extended as far
    // as t needs; restarting or continuing both end on its k-th state.
    std::vector<ResonanceState>& chain = t > 0.0L ? memo->forward : memo->backward;
    if (chain.empty()) chain.push_back({res_longitude_epoch, mean_motion});
    const std::int64_t k = WholeStepsTo(t, step);
    while (static_cast<std::int64_t>(chain.size()) <= k) {
      const ResonanceState& last = chain.back();
      const long double time = step * static_cast<long double>(chain.size() - 1);
      const ResonanceRates last_rates = RatesAt(terms, last.longitude, last.mean_motion, time);
      chain.push_back(StepFrom(last, last_rates, step));
    }
    const ResonanceState& state = chain[static_cast<std::size_t>(k)];
    res_int_time = step * static_cast<long double>(k);
    res_int_longitude = state.longitude;
    res_int_mean_motion = state.mean_motion;
    rates = RatesAt(terms, res_int_longitude, res_int_mean_motion, res_int_time);
    remainder = t - res_int_time;
  } else {
    // Start again from the epoch unless t lies farther out on the side the
    // stored state has already reached.
    if (res_int_time == 0.0L || t * res_int_time <= 0.0L ||
        std::fabs(t) < std::fabs(res_int_time)) {
      res_int_time = 0.0L;
      res_int_mean_motion = mean_motion;
      res_int_longitude = res_longitude_epoch;
    }
    for (;;) {
      rates = RatesAt(terms, res_int_longitude, res_int_mean_motion, res_int_time);
      if (!(std::fabs(t - res_int_time) >= kResonanceStep)) break;
      const ResonanceState next = StepFrom({res_int_longitude, res_int_mean_motion}, rates, step);
      res_int_longitude = next.longitude;
      res_int_mean_motion = next.mean_motion;
      res_int_time = res_int_time + step;
    }
    remainder = t - res_int_time;
  }

  // Second-order Taylor step over the remainder from the stored state.
  n = res_int_mean_motion + rates.dot_n * remainder + rates.ddot_n * remainder * remainder * 0.5L;
  const long double lon_t =
      res_int_longitude + rates.dot_lon * remainder + rates.dot_n * remainder * remainder * 0.5L;
  if (resonance_kind == 1) {
    mean_anomaly = lon_t - node - perigee + theta;
  } else {
    mean_anomaly = lon_t - 2.0L * node + 2.0L * theta;
  }
  mean_motion_rate = n - mean_motion;
  n = mean_motion + mean_motion_rate;
}

}  // namespace sgp4ephem::detail

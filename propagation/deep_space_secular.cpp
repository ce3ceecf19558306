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

// Resonance coefficients of one orbit with the perigee terms the half-day
// rates need. The members refer to the caller's values instead of copying
// them: each copy of an 80-bit value is a load and a store, both microcoded,
// and copies of the sixteen took about 3% of a resonant step.
struct ResonanceTerms {
  const ResonanceCoefficients& c;
  const long double &argument_of_perigee, &perigee_rate;
};

// Rates of the resonance state: d(mean motion)/dt, d(longitude)/dt and
// d2(mean motion)/dt2.
struct ResonanceRates {
  long double dot_n, dot_lon, ddot_n;
};

// RatesAt
// Given:    terms; lon (rad) and nu (rad/min), the state at time (minutes).
// Returned: the rates of the resonance terms there.
ResonanceRates RatesAt(const ResonanceTerms& terms, long double lon, long double nu,
                       long double time) {
  const ResonanceCoefficients& c = terms.c;
  ResonanceRates r;
  if (c.kind != 2) {
    long double s1, c1, s2, c2, s3, c3;
    SineCosine(lon - kSyncPhase1, s1, c1);
    SineCosine(2.0L * (lon - kSyncPhase2), s2, c2);
    SineCosine(3.0L * (lon - kSyncPhase3), s3, c3);
    r.dot_n = c.sync_1 * s1 + c.sync_2 * s2 + c.sync_3 * s3;
    r.dot_lon = nu + c.freq_factor;
    r.ddot_n = (c.sync_1 * c1 + 2.0L * c.sync_2 * c2 + 3.0L * c.sync_3 * c3) * r.dot_lon;
    return r;
  }
  const long double w = terms.argument_of_perigee + terms.perigee_rate * time;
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
  r.dot_n = c.d2201 * s2201 + c.d2211 * s2211 + c.d3210 * s3210 + c.d3222 * s3222 +
            c.d4410 * s4410 + c.d4422 * s4422 + c.d5220 * s5220 + c.d5232 * s5232 +
            c.d5421 * s5421 + c.d5433 * s5433;
  r.dot_lon = nu + c.freq_factor;
  r.ddot_n = (c.d2201 * c2201 + c.d2211 * c2211 + c.d3210 * c3210 + c.d3222 * c3222 +
              c.d5220 * c5220 + c.d5232 * c5232 +
              2.0L * (c.d4410 * c4410 + c.d4422 * c4422 + c.d5421 * c5421 + c.d5433 * c5433)) *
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

void DeepSpaceSecular(const MeanElements& epoch, const long double& perigee_rate,
                      const LunarSolarRates& rates, const ResonanceCoefficients& resonance,
                      const long double& sidereal_time_epoch, const long double& t,
                      ResonanceIntegrator& integrator, CurrentElements& elements, long double& n,
                      ResonanceMemo* memo) {
  long double& e = elements.eccentricity;
  long double& incl = elements.inclination;
  long double& perigee = elements.argument_of_perigee;
  long double& node = elements.ascending_node;
  long double& mean_anomaly = elements.mean_anomaly;
  const long double& mean_motion = epoch.mean_motion;

  e = e + rates.eccentricity * t;
  incl = incl + rates.inclination * t;
  perigee = perigee + rates.argument_of_perigee * t;
  node = node + rates.ascending_node * t;
  mean_anomaly = mean_anomaly + rates.mean_anomaly * t;

  if (resonance.kind == 0) return;

  // Greenwich sidereal angle at t: only the resonance terms need it.
  const long double theta = RealMod(sidereal_time_epoch + t * kEarthRotationRate, kTwoPi);

  const ResonanceTerms terms{resonance, epoch.argument_of_perigee, perigee_rate};
  const long double step = t > 0.0L ? kResonanceStep : -kResonanceStep;
  ResonanceRates state_rates;
  long double remainder;

  if (memo != nullptr && std::fabs(t) <= kMaxResonantMinutes) {
    // The chain of states from the epoch in t's direction, extended as far
    // as t needs; restarting or continuing both end on its k-th state.
    std::vector<ResonanceState>& chain = t > 0.0L ? memo->forward : memo->backward;
    if (chain.empty()) chain.push_back({resonance.longitude_epoch, mean_motion});
    const std::int64_t k = WholeStepsTo(t, step);
    while (static_cast<std::int64_t>(chain.size()) <= k) {
      const ResonanceState& last = chain.back();
      const long double time = step * static_cast<long double>(chain.size() - 1);
      const ResonanceRates last_rates = RatesAt(terms, last.longitude, last.mean_motion, time);
      chain.push_back(StepFrom(last, last_rates, step));
    }
    const ResonanceState& state = chain[static_cast<std::size_t>(k)];
    integrator.time = step * static_cast<long double>(k);
    integrator.longitude = state.longitude;
    integrator.mean_motion = state.mean_motion;
    state_rates = RatesAt(terms, integrator.longitude, integrator.mean_motion, integrator.time);
    remainder = t - integrator.time;
  } else {
    // Start again from the epoch unless t lies farther out on the side the
    // stored state has already reached.
    if (integrator.time == 0.0L || t * integrator.time <= 0.0L ||
        std::fabs(t) < std::fabs(integrator.time)) {
      integrator.time = 0.0L;
      integrator.mean_motion = mean_motion;
      integrator.longitude = resonance.longitude_epoch;
    }
    for (;;) {
      state_rates = RatesAt(terms, integrator.longitude, integrator.mean_motion, integrator.time);
      if (!(std::fabs(t - integrator.time) >= kResonanceStep)) break;
      const ResonanceState next =
          StepFrom({integrator.longitude, integrator.mean_motion}, state_rates, step);
      integrator.longitude = next.longitude;
      integrator.mean_motion = next.mean_motion;
      integrator.time = integrator.time + step;
    }
    remainder = t - integrator.time;
  }

  // Second-order Taylor step over the remainder from the stored state.
  n = integrator.mean_motion + state_rates.dot_n * remainder +
      state_rates.ddot_n * remainder * remainder * 0.5L;
  const long double lon_t = integrator.longitude + state_rates.dot_lon * remainder +
                            state_rates.dot_n * remainder * remainder * 0.5L;
  if (resonance.kind == 1) {
    mean_anomaly = lon_t - node - perigee + theta;
  } else {
    mean_anomaly = lon_t - 2.0L * node + 2.0L * theta;
  }
  // The integrated mean motion as a change from the epoch's, added back.
  const long double mean_motion_rate = n - mean_motion;
  n = mean_motion + mean_motion_rate;
}

}  // namespace sgp4ephem::detail

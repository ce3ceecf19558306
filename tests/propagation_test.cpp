// Initialisation and propagation step of the SGP4/SDP4 model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/constants.hpp"
#include "propagation/deep_space_common.hpp"
#include "propagation/deep_space_secular.hpp"
#include "propagation/init_common.hpp"
#include "propagation/lunar_solar_periodics.hpp"
#include "propagation/propagator.hpp"
#include "propagation/resonance_init.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ElementSet;
using testing::RecordFor;

constexpr long double kRevPerDay = 229.183118052329283506618473609L;  // rev/day per rad/min

long double RelativeError(long double got, long double want) {
  return std::fabs((got - want) / want);
}

// Mean elements with the given eccentricity, inclination (rad) and Kozai
// mean motion (rev/day); the rest zero.
MeanElements ElementsWith(long double eccentricity, long double inclination,
                          long double revs_per_day) {
  MeanElements elements;
  elements.eccentricity = eccentricity;
  elements.inclination = inclination;
  elements.mean_motion = revs_per_day / kRevPerDay;
  return elements;
}

TEST(InitCommon, UnKozaiOfA155RevPerDayOrbit) {
  MeanElements elements = ElementsWith(0.0007L, 51.6L * kDegToRad, 15.5L);
  CommonInitValues common;
  InitCommon(GravityModel::Wgs72, 'i', 7306.0L, elements, common);
  // Values to 10 significant digits.
  EXPECT_LT(RelativeError(elements.mean_motion, 0.06762388943L), 5e-10L);
  EXPECT_LT(RelativeError(common.brouwer_semi_major_axis, 1.065417316L), 5e-10L);
  EXPECT_LT(RelativeError(common.perigee_radius, 1.064671524L), 5e-10L);
  const long double cos_i = std::cos(51.6L * kDegToRad);
  EXPECT_NEAR(static_cast<double>(common.three_cos_sq_minus_one),
              static_cast<double>(3 * cos_i * cos_i - 1), 1e-15);
  EXPECT_EQ(common.inv_semi_major_axis, 1.0L / common.brouwer_semi_major_axis);
}

TEST(SiderealTime, J2000IsTheConstantTermInRadians) {
  EXPECT_NEAR(static_cast<double>(GreenwichSiderealTime(2451545.0L)), 4.894961212823059, 2e-15);
}

// Sidereal time at epoch through InitCommon in either operation mode.
long double SiderealAtEpoch(long double epoch_since_1950, char obsmode) {
  MeanElements elements = ElementsWith(0.001L, 0.9L, 15.5L);
  CommonInitValues common;
  InitCommon(GravityModel::Wgs72, obsmode, epoch_since_1950, elements, common);
  return common.sidereal_time_epoch;
}

TEST(SiderealTime, Epoch1970InBothModes) {
  EXPECT_NEAR(static_cast<double>(SiderealAtEpoch(7306.0L, 'a')), 1.749337177345013, 2e-15);
  EXPECT_NEAR(static_cast<double>(SiderealAtEpoch(7306.0L, 'i')), 1.74933717734501, 1e-14);
  // The two formulas agree there to a few 1e-15 rad, but are not the same.
  EXPECT_LT(std::fabs(SiderealAtEpoch(7306.0L, 'a') - SiderealAtEpoch(7306.0L, 'i')), 1e-14L);
}

// The 1970-based angle is continuous across a whole day: just below it,
// the angle is the angle at the day less the Earth's turn in the gap.
//
// The small nudge that counts an epoch a few roundings below a whole day as
// that day cannot be seen in any printed digit, and this test does not
// claim to see it. Without the nudge the day count is one lower and the
// day fraction one higher; the fraction's rate is the day rate plus 2 pi,
// so the sum differs by exactly 2 pi before rounding, and the reduction to
// 0..2 pi removes it. What remains is a rounding of the sum, about 1e-18
// rad. The angle enters only deep-space orbits (the resonance terms), where
// 1e-18 rad moves a position by about 1e-13 km against the printed 1e-8
// km. The reference runs were tried with the nudge removed: unchanged.
TEST(SiderealTime, AfspcModeIsContinuousAcrossAWholeDay) {
  constexpr long double kGap = 1e-12L;                    // days
  constexpr long double kTurnPerDay = 6.30038809866574L;  // rad/day, 2 pi + day rate
  for (const long double day : {7306.0L, 20000.0L, 27000.0L}) {
    const long double below = SiderealAtEpoch(day - kGap, 'a');
    const long double at = SiderealAtEpoch(day, 'a');
    EXPECT_NEAR(static_cast<double>(at - below), static_cast<double>(kTurnPerDay * kGap), 1e-15)
        << static_cast<double>(day);
  }
}

TEST(SiderealTime, StaysInRangeForEarlyAndLateEpochs) {
  for (const char mode : {'a', 'i'}) {
    for (const long double epoch : {100.0L, 2900.5L, 7000.25L, 18000.75L, 30000.125L}) {
      const long double gst = SiderealAtEpoch(epoch, mode);
      EXPECT_GE(gst, 0.0L) << mode << " " << static_cast<double>(epoch);
      EXPECT_LE(gst, kTwoPi) << mode << " " << static_cast<double>(epoch);
    }
  }
}

// The reals of each deep-space part of a record, to compare them as a whole.
std::vector<long double> PeriodicReals(const BodyPeriodics& p) {
  return {p.ecc_2,
          p.ecc_3,
          p.incl_2,
          p.incl_3,
          p.long_2,
          p.long_3,
          p.long_4,
          p.perigee_2,
          p.perigee_3,
          p.perigee_4,
          p.node_2,
          p.node_3,
          p.mean_anomaly_epoch};
}

std::vector<long double> DeepSpaceReals(const SatelliteRecord& r) {
  std::vector<long double> reals = PeriodicReals(r.sun_periodics);
  const std::vector<long double> moon = PeriodicReals(r.moon_periodics);
  reals.insert(reals.end(), moon.begin(), moon.end());
  const LunarSolarRates& rates = r.lunar_solar_rates;
  const ResonanceCoefficients& res = r.resonance;
  const ResonanceIntegrator& integ = r.integrator;
  reals.insert(reals.end(), {rates.eccentricity,
                             rates.inclination,
                             rates.mean_anomaly,
                             rates.ascending_node,
                             rates.argument_of_perigee,
                             res.d2201,
                             res.d2211,
                             res.d3210,
                             res.d3222,
                             res.d4410,
                             res.d4422,
                             res.d5220,
                             res.d5232,
                             res.d5421,
                             res.d5433,
                             res.sync_1,
                             res.sync_2,
                             res.sync_3,
                             res.freq_factor,
                             res.longitude_epoch,
                             integ.time,
                             integ.longitude,
                             integ.mean_motion});
  return reals;
}

TEST(InitPropagator, RecordInvariantsForEachOrbitClass) {
  struct Case {
    ElementSet set;
    char method;
    short simple_model;
    short resonance_kind;
  };
  const Case cases[] = {
      {testing::kPolarLeo, 'n', 0, 0},  {testing::kLowPerigee, 'n', 1, 0},
      {testing::kDeepSpace, 'd', 1, 0}, {testing::kGeostationary, 'd', 1, 1},
      {testing::kMolniya, 'd', 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set.name);
    const SatelliteRecord rec = RecordFor(c.set);
    EXPECT_EQ(rec.method, c.method);
    EXPECT_EQ(rec.simple_model, c.simple_model);
    EXPECT_EQ(rec.resonance.kind, c.resonance_kind);
    EXPECT_EQ(rec.init_flag, 'n');
    EXPECT_EQ(rec.time_since_epoch, 0.0L);
    EXPECT_EQ(rec.error_code, 0);
    // The period decides deep space.
    EXPECT_EQ(kTwoPi / rec.mean_motion >= 225.0L, rec.method == 'd');
    const NearEarthCoefficients& ne = rec.near_earth;
    if (rec.simple_model == 1) {
      for (const long double v :
           {ne.drag_d2, ne.drag_d3, ne.drag_d4, ne.t3_coef, ne.t4_coef, ne.t5_coef}) {
        EXPECT_EQ(v, 0.0L);
      }
    } else {
      EXPECT_NE(ne.drag_d2, 0.0L);
      EXPECT_NE(ne.t5_coef, 0.0L);
    }
    EXPECT_GE(rec.sidereal_time_epoch, 0.0L);
    EXPECT_LE(rec.sidereal_time_epoch, kTwoPi);
    if (rec.method == 'n') {
      for (const long double v : DeepSpaceReals(rec)) EXPECT_EQ(v, 0.0L);
    } else {
      EXPECT_NE(rec.sun_periodics.long_2, 0.0L);
      EXPECT_NE(rec.moon_periodics.mean_anomaly_epoch, 0.0L);
      EXPECT_NE(rec.lunar_solar_rates.ascending_node, 0.0L);
    }
    if (rec.resonance.kind == 0) {
      EXPECT_EQ(rec.resonance.freq_factor, 0.0L);
      EXPECT_EQ(rec.resonance.sync_1, 0.0L);
      EXPECT_EQ(rec.resonance.d2201, 0.0L);
    } else {
      EXPECT_NE(rec.resonance.freq_factor, 0.0L);
      EXPECT_EQ(rec.integrator.longitude, rec.resonance.longitude_epoch);
    }
  }
}

TEST(InitPropagator, MeanMotionBecomesBrouwerWhileReaderAxisStays) {
  const SatelliteRecord rec = RecordFor(testing::kPolarLeo);
  const long double kozai = 13.76510242L / kRevPerDay;
  EXPECT_NE(rec.mean_motion, kozai);
  EXPECT_LT(RelativeError(rec.mean_motion, kozai), 1e-3L);
  // The reader's semi-major axis comes from the Kozai mean motion.
  long double mpu, mu, r, ke, j2, j3, j4, j3j2;
  GetGravityConstants(GravityModel::Wgs72, mpu, mu, r, ke, j2, j3, j4, j3j2);
  EXPECT_LT(RelativeError(rec.semi_major_axis, std::pow(kozai * mpu, -2.0L / 3.0L)), 1e-15L);
}

// Every real of a record that initialisation derives, to compare two
// records as a whole.
std::vector<long double> AllReals(const SatelliteRecord& r) {
  const NearEarthCoefficients& n = r.near_earth;
  std::vector<long double> reals = {n.long_period_ay_coef,
                                    n.three_cos_sq_minus_one,
                                    n.drag_c1,
                                    n.drag_c4,
                                    n.drag_c5,
                                    n.drag_d2,
                                    n.drag_d3,
                                    n.drag_d4,
                                    n.eta_cos_m0_cubed,
                                    n.eta_coef,
                                    n.perigee_rate,
                                    n.perigee_drag_coef,
                                    n.sin_mean_anomaly_epoch,
                                    n.t2_coef,
                                    n.t3_coef,
                                    n.t4_coef,
                                    n.t5_coef,
                                    n.one_minus_cos_sq,
                                    n.seven_cos_sq_minus_one,
                                    n.mean_anomaly_rate,
                                    n.node_rate,
                                    n.long_period_l_coef,
                                    n.mean_anomaly_drag_coef,
                                    n.node_drag_coef,
                                    r.time_since_epoch,
                                    r.sidereal_time_epoch,
                                    r.mean_motion};
  const std::vector<long double> deep = DeepSpaceReals(r);
  reals.insert(reals.end(), deep.begin(), deep.end());
  return reals;
}

TEST(InitPropagator, NearEarthSetAfterResonantSetLeavesNothingBehind) {
  SatelliteRecord reused = RecordFor(testing::kMolniya);
  Vector3 p, v;
  Propagate(GravityModel::Wgs72, 'i', reused, 5000.0L, p, v);  // moves the integrator
  ASSERT_NE(reused.integrator.time, 0.0L);
  const SatelliteRecord fresh = RecordFor(testing::kPolarLeo);
  // Re-initialise the used record with the near-Earth set's elements.
  reused.drag_term = fresh.drag_term;
  reused.eccentricity = fresh.eccentricity;
  reused.argument_of_perigee = fresh.argument_of_perigee;
  reused.inclination = fresh.inclination;
  reused.mean_anomaly = fresh.mean_anomaly;
  reused.ascending_node = fresh.ascending_node;
  reused.mean_motion = 13.76510242L / kRevPerDay;
  InitPropagator(GravityModel::Wgs72, 'i', fresh.epoch_julian_date - kJulianDate1950, reused);
  EXPECT_EQ(reused.method, 'n');
  EXPECT_EQ(reused.resonance.kind, 0);
  EXPECT_EQ(AllReals(reused), AllReals(fresh));
  EXPECT_TRUE(reused.resonance_memo.forward.empty());
}

TEST(DeepSpaceResonanceInit, WindowBounds) {
  struct Case {
    long double mean_motion;  // rad/min
    long double eccentricity;
    short kind;
  };
  const Case cases[] = {
      {0.0034906585L, 0.01L, 0},  // one-day bounds are excluded
      {0.0034906586L, 0.01L, 1}, {0.0052359876L, 0.01L, 1},
      {0.0052359877L, 0.01L, 0}, {0.00826L, 0.5L, 2},  // half-day bounds are included
      {0.00924L, 0.5L, 2},       {0.00925L, 0.5L, 0},
      {0.0089L, 0.49L, 0},  // a twelve-hour orbit needs e >= 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.mean_motion));
    MeanElements elements;
    elements.eccentricity = c.eccentricity;
    elements.argument_of_perigee = 1.0L;
    elements.inclination = 0.5L;
    elements.mean_anomaly = 2.0L;
    elements.mean_motion = c.mean_motion;
    elements.ascending_node = 3.0L;
    NearEarthCoefficients near_earth;
    near_earth.mean_anomaly_rate = c.mean_motion;
    // What DeepSpaceCommon leaves for these elements, with no third body.
    DeepSpaceWorking work;
    work.ds_cos_incl = std::cos(0.5L);
    work.ds_sin_incl = std::sin(0.5L);
    work.ds_ecc = c.eccentricity;
    work.ds_ecc_sq = c.eccentricity * c.eccentricity;
    work.ds_mean_motion = c.mean_motion;
    LunarSolarRates rates;
    ResonanceCoefficients res;
    res.kind = -1;
    ResonanceIntegrator integ;
    DeepSpaceResonanceInit(GravityModel::Wgs72, elements, near_earth, 1.0L, work, rates, res,
                           integ);
    EXPECT_EQ(res.kind, c.kind);
    if (c.kind == 0) {
      EXPECT_EQ(res.freq_factor, 0.0L);
      EXPECT_EQ(res.longitude_epoch, 0.0L);
      EXPECT_EQ(integ.mean_motion, 0.0L);
    } else {
      EXPECT_EQ(integ.mean_motion, c.mean_motion);  // the integrator starts at the epoch
      EXPECT_EQ(integ.longitude, res.longitude_epoch);
      EXPECT_EQ(integ.time, 0.0L);
      EXPECT_NE(res.freq_factor, 0.0L);
    }
  }
}

// The integrator's place after a sequence of calls on a one-day resonant
// orbit with simple coefficients.
long double IntegratorTimeAfter(std::initializer_list<long double> times) {
  MeanElements epoch;
  epoch.mean_motion = 0.004L;
  const LunarSolarRates no_drift;
  ResonanceCoefficients res;
  res.kind = 1;
  res.sync_1 = res.sync_2 = res.sync_3 = 1e-8L;
  res.freq_factor = 1e-6L;
  res.longitude_epoch = 0.5L;
  ResonanceIntegrator integ;
  for (const long double t : times) {
    CurrentElements elements{0.001L, 0.1L, 0.0L, 0.0L, 0.0L};
    long double n = 0.004L;
    DeepSpaceSecular(epoch, 0.0L, no_drift, res, 1.0L, t, integ, elements, n);
  }
  return integ.time;
}

TEST(DeepSpaceSecular, IntegratorRestartAndContinuation) {
  EXPECT_EQ(IntegratorTimeAfter({719.9L}), 0.0L);
  EXPECT_EQ(IntegratorTimeAfter({720.0L}), 720.0L);
  EXPECT_EQ(IntegratorTimeAfter({1440.0L, -1000.0L}), -720.0L);  // other side: restart
  EXPECT_EQ(IntegratorTimeAfter({2160.0L, 1440.0L}), 1440.0L);   // nearer: restart
  EXPECT_EQ(IntegratorTimeAfter({1440.0L, 3000.0L}), 2880.0L);   // farther: continue
  EXPECT_EQ(IntegratorTimeAfter({1440.0L, 0.0L}), 0.0L);         // the epoch restarts
}

// DeepSpaceSecular on a real resonant record, with or without the memo of
// integrator states; everything it returns, for one call at time t.
struct SecularResult {
  long double e, w, i, m, node, n, int_time, int_lon, int_n;
  bool operator==(const SecularResult&) const = default;
};

SecularResult SecularAt(SatelliteRecord& r, long double t, ResonanceMemo* memo) {
  CurrentElements x{r.eccentricity, r.inclination, r.ascending_node, r.argument_of_perigee,
                    r.mean_anomaly};
  long double n = r.mean_motion;
  DeepSpaceSecular(r, r.near_earth.perigee_rate, r.lunar_solar_rates, r.resonance,
                   r.sidereal_time_epoch, t, r.integrator, x, n, memo);
  return {x.eccentricity,    x.argument_of_perigee,  x.inclination,
          x.mean_anomaly,    x.ascending_node,       n,
          r.integrator.time, r.integrator.longitude, r.integrator.mean_motion};
}

TEST(DeepSpaceSecular, StoredStatesGiveExactlyWhatIntegratingAgainGives) {
  // Forward, backward, across the epoch, back towards it (restarts), at the
  // epoch and on whole steps: the memo must change no bit of any result.
  const std::vector<long double> times = {-1440, -1430, -725.5, -720, -719.9, 0,    10,
                                          719.9, 720,   1440,   3000, 2160,   1440, -1000,
                                          5000,  4999,  20000,  7.25, -20000, -3};
  for (const ElementSet& set : {testing::kGeostationary, testing::kMolniya}) {
    SCOPED_TRACE(set.name);
    SatelliteRecord integrated = RecordFor(set);
    SatelliteRecord memoised = RecordFor(set);
    ResonanceMemo memo;
    for (const long double t : times) {
      SCOPED_TRACE(static_cast<double>(t));
      EXPECT_EQ(SecularAt(memoised, t, &memo), SecularAt(integrated, t, nullptr));
    }
    EXPECT_EQ(memo.forward.size(), 28u);  // states up to 27 x 720 <= 20000
    EXPECT_EQ(memo.backward.size(), 28u);
  }
}

TEST(Propagate, ResonantOrbitBeyondTheIntegrationLimitFails) {
  SatelliteRecord rec = RecordFor(testing::kGeostationary);
  Vector3 p{1, 2, 3, 4}, v{1, 2, 3, 4};
  Propagate(GravityModel::Wgs72, 'i', rec, 1.0e30L, p, v);
  EXPECT_EQ(rec.error_code, 1);
  EXPECT_EQ(p.x, 0.0L);
  EXPECT_EQ(v.magnitude, 0.0L);
  EXPECT_TRUE(rec.resonance_memo.forward.empty());  // nothing was integrated
  Propagate(GravityModel::Wgs72, 'i', rec, -kMaxResonantMinutes, p, v);
  EXPECT_EQ(rec.resonance_memo.backward.size(), 138889u);  // the epoch and 138888 steps
  // A non-resonant deep-space orbit has no integrator to run.
  SatelliteRecord plain = RecordFor(testing::kDeepSpace);
  Propagate(GravityModel::Wgs72, 'i', plain, 1.0e30L, p, v);
  for (const long double x : {p.x, p.y, p.z, v.x, v.y, v.z}) EXPECT_TRUE(std::isfinite(x));
}

TEST(DeepSpaceSecular, NoResonanceOnlyDrifts) {
  MeanElements epoch;
  epoch.argument_of_perigee = 1.0L;
  epoch.mean_motion = 0.01L;
  const LunarSolarRates rates{1e-9L, 2e-9L, 3e-9L, 4e-9L, 5e-9L};
  // Resonance coefficients that would move everything, were the kind not 0.
  ResonanceCoefficients res{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.0L, 1.0L};
  ResonanceIntegrator integ{5.0L, 6.0L, 7.0L};
  CurrentElements x{0.1L, 0.5L, 3.0L, 1.0L, 2.0L};
  long double n = 0.01L;
  DeepSpaceSecular(epoch, 0.0L, rates, res, 1.0L, 100.0L, integ, x, n);
  EXPECT_EQ(x.eccentricity, 0.1L + 1e-9L * 100.0L);
  EXPECT_EQ(x.inclination, 0.5L + 2e-9L * 100.0L);
  EXPECT_EQ(x.mean_anomaly, 2.0L + 3e-9L * 100.0L);
  EXPECT_EQ(x.ascending_node, 3.0L + 4e-9L * 100.0L);
  EXPECT_EQ(x.argument_of_perigee, 1.0L + 5e-9L * 100.0L);
  EXPECT_EQ(n, 0.01L);
  EXPECT_EQ(integ.time, 5.0L);
  EXPECT_EQ(integ.longitude, 6.0L);
  EXPECT_EQ(integ.mean_motion, 7.0L);
}

// The resonance integrator's stored states and the step's memos (axis
// factor, a^1.5, the inclination's sine and cosine) must never make a result
// depend on which steps came before.
TEST(Propagate, ResultDoesNotDependOnCallHistory) {
  for (const ElementSet& set : {testing::kPolarLeo, testing::kLowPerigee, testing::kDeepSpace,
                                testing::kGeostationary, testing::kMolniya}) {
    SCOPED_TRACE(set.name);
    const SatelliteRecord initial = RecordFor(set);
    Vector3 direct_p, direct_v;
    SatelliteRecord direct = initial;
    direct.step_memo = StepMemo{};  // nothing kept from the reader's own steps
    Propagate(GravityModel::Wgs72, 'i', direct, 2000.0L, direct_p, direct_v);
    for (const std::vector<long double>& history : {std::vector<long double>{1440.0L},
                                                    {720.0L, 1440.0L, 1900.0L},
                                                    {5000.0L},
                                                    {-3000.0L},
                                                    {2000.0L}}) {
      SatelliteRecord rec = initial;
      Vector3 p, v;
      for (const long double t : history) Propagate(GravityModel::Wgs72, 'i', rec, t, p, v);
      Propagate(GravityModel::Wgs72, 'i', rec, 2000.0L, p, v);
      EXPECT_EQ(p.x, direct_p.x);
      EXPECT_EQ(p.y, direct_p.y);
      EXPECT_EQ(p.z, direct_p.z);
      EXPECT_EQ(v.x, direct_v.x);
      EXPECT_EQ(v.y, direct_v.y);
      EXPECT_EQ(v.z, direct_v.z);
    }
  }
}

// The lunar-solar periodics can carry the inclination of a (nearly)
// equatorial orbit below zero; the step then turns the orbit over, and the
// long-period coefficients must come from the turned, non-negative
// inclination (their sine is then positive, and j3/j2 < 0 makes the
// coefficient of a_yN positive), not from the one the periodics saw.
TEST(Propagate, InclinationTurnedOverBeforeItsSineIsUsed) {
  SatelliteRecord rec = RecordFor(testing::kGeostationary);
  rec.inclination = -1.0e-3L;  // below the equator by more than the periodics move it
  for (const long double t : {0.0L, 360.0L, 720.0L}) {
    Vector3 p, v;
    Propagate(GravityModel::Wgs72, 'i', rec, t, p, v);
    EXPECT_GT(rec.near_earth.long_period_ay_coef, 0.0L) << t;
  }
}

// Radius range over a day, km.
struct RadiusRange {
  long double low, high;
};

RadiusRange RadiusOverADay(const ElementSet& set, int* failures) {
  SatelliteRecord rec = RecordFor(set);
  RadiusRange range{1e30L, 0.0L};
  for (int minute = -1440; minute <= 1440; minute += 5) {
    Vector3 p, v;
    Propagate(GravityModel::Wgs72, 'i', rec, minute, p, v);
    if (rec.error_code != 0) ++*failures;
    range.low = std::fmin(range.low, p.magnitude);
    range.high = std::fmax(range.high, p.magnitude);
  }
  return range;
}

TEST(Propagate, OrbitsStayWithinTheirPerigeeApogeeBand) {
  struct Case {
    ElementSet set;
    long double mean_motion_rev_per_day;
    long double eccentricity;
    long double margin_km;  // short-period and drag terms over a day
  };
  const Case cases[] = {
      {testing::kPolarLeo, 13.76510242L, 0.0024457L, 30.0L},
      {testing::kDeepSpace, 3.92402209L, 0.0017568L, 60.0L},
      {testing::kMolniya, 2.05871844L, 0.6043564L, 150.0L},
  };
  const long double mu = 398600.8L;  // km^3/s^2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set.name);
    const long double n = c.mean_motion_rev_per_day * kTwoPi / 86400.0L;  // rad/s
    const long double a = std::cbrt(mu / (n * n));
    int failures = 0;
    const RadiusRange range = RadiusOverADay(c.set, &failures);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(range.low, a * (1 - c.eccentricity) - c.margin_km);
    EXPECT_LT(range.high, a * (1 + c.eccentricity) + c.margin_km);
    // The band is actually swept, not a fixed point.
    EXPECT_GT(range.high - range.low, 2 * a * c.eccentricity - 2 * c.margin_km);
  }
}

TEST(Propagate, GeostationaryEpochStateIsAtGeostationaryRadius) {
  SatelliteRecord rec = RecordFor(testing::kGeostationary);
  Vector3 p, v;
  Propagate(GravityModel::Wgs72, 'i', rec, 0.0L, p, v);
  EXPECT_EQ(rec.error_code, 0);
  EXPECT_NEAR(static_cast<double>(p.magnitude), 42164.0, 250.0);
  EXPECT_NEAR(static_cast<double>(v.magnitude), 3.075, 0.02);
}

TEST(Propagate, MagnitudesAndTimeAreSet) {
  SatelliteRecord rec = RecordFor(testing::kPolarLeo);
  Vector3 p, v;
  Propagate(GravityModel::Wgs72, 'i', rec, -123.5L, p, v);
  EXPECT_EQ(rec.time_since_epoch, -123.5L);
  EXPECT_NEAR(static_cast<double>(p.magnitude),
              static_cast<double>(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z)), 1e-9);
  EXPECT_NEAR(static_cast<double>(v.magnitude),
              static_cast<double>(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z)), 1e-12);
}

// Error codes: records edited after initialisation to force each failure.
TEST(Propagate, ErrorCodesAndWhatTheyLeaveInTheVectors) {
  const Vector3 sentinel{1.0L, 2.0L, 3.0L, 4.0L};
  struct Case {
    const char* what;
    ElementSet set;
    void (*edit)(SatelliteRecord&);
    short code;
    bool vectors_untouched;
    bool vectors_zero;
  };
  const Case cases[] = {
      {"mean motion zero", testing::kPolarLeo, [](SatelliteRecord& r) { r.mean_motion = 0; }, 2,
       false, true},
      {"mean motion negative", testing::kDeepSpace,
       [](SatelliteRecord& r) { r.mean_motion = -0.01L; }, 2, false, true},
      // e >= 1 sets code 1, then the semi-latus rectum is negative: code 4,
      // and the caller's vectors are left alone.
      {"hyperbolic", testing::kPolarLeo, [](SatelliteRecord& r) { r.eccentricity = 1.2L; }, 4, true,
       false},
      // a < 0.95 sets code 1, then the position is inside the Earth: code 6.
      {"inside the Earth", testing::kPolarLeo, [](SatelliteRecord& r) { r.mean_motion = 0.085L; },
       6, false, false},
      // Lunar-solar terms that drive e_p below 0: the Sun put at its
      // perigee at the epoch (f = 0, so F2 = -0.25 and F3 = 0) with an
      // eccentricity coefficient that takes 0.5 off, the Moon's left out.
      {"perturbed e negative", testing::kDeepSpace,
       [](SatelliteRecord& r) {
         r.sun_periodics.mean_anomaly_epoch = 0.0L;
         r.sun_periodics.ecc_2 = 2.0L;
         r.moon_periodics.ecc_2 = r.moon_periodics.ecc_3 = 0.0L;
       },
       3, false, false},
      // ... or to exactly 1: the long-period factor would be infinite.
      {"perturbed e one", testing::kDeepSpace,
       [](SatelliteRecord& r) {
         r.moon_periodics.ecc_2 = r.moon_periodics.ecc_3 = 0.0L;
         r.sun_periodics.ecc_2 = r.sun_periodics.ecc_3 = 0.0L;
         r.eccentricity = 1.0L;
         r.lunar_solar_rates.eccentricity = 0.0L;
       },
       3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SatelliteRecord rec = RecordFor(c.set);
    c.edit(rec);
    Vector3 p = sentinel, v = sentinel;
    testing::ConsoleCapture quiet;
    Propagate(GravityModel::Wgs72, 'i', rec, 0.0L, p, v);
    EXPECT_EQ(rec.error_code, c.code);
    if (c.vectors_untouched) {
      EXPECT_EQ(p.x, 1.0L);
      EXPECT_EQ(v.magnitude, 4.0L);
    }
    if (c.vectors_zero) {
      EXPECT_EQ(p.x, 0.0L);
      EXPECT_EQ(p.magnitude, 0.0L);
      EXPECT_EQ(v.z, 0.0L);
    }
    for (const long double x : {p.x, p.y, p.z, v.x, v.y, v.z, p.magnitude, v.magnitude}) {
      EXPECT_TRUE(std::isfinite(x));
    }
    EXPECT_EQ(quiet.text(), "");  // the step itself writes nothing
  }
}

TEST(Propagate, PositionInsideTheEarthIsReportedWithItsState) {
  // The polar orbit made eccentric enough for its perigee to lie 1100 km
  // below the surface: near perigee the step reports decay (code 6) with the
  // computed state; elsewhere the orbit is fine.
  SatelliteRecord rec = testing::RecordFromLines(
      testing::kPolarLeo.line1,
      "2 00900  90.2170  69.6682 3000000 200.0471 222.5878 13.76510242 59057");
  long double mpu, mu, r, ke, j2, j3, j4, j3j2;
  GetGravityConstants(GravityModel::Wgs72, mpu, mu, r, ke, j2, j3, j4, j3j2);
  int decayed = 0;
  for (int minute = 0; minute <= 110; ++minute) {
    Vector3 p, v;
    Propagate(GravityModel::Wgs72, 'i', rec, minute, p, v);
    ASSERT_TRUE(rec.error_code == 0 || rec.error_code == 6) << minute;
    EXPECT_EQ(rec.error_code == 6, p.magnitude < r) << minute;
    EXPECT_GT(p.magnitude, 0.0L);
    if (rec.error_code == 6) ++decayed;
  }
  EXPECT_GT(decayed, 0);
  EXPECT_LT(decayed, 60);
}

// With all coefficients zero only the form of the node update shows.
CurrentElements ZeroPeriodics(CurrentElements x, char obsmode) {
  BodyPeriodics none;
  none.mean_anomaly_epoch = 0.5L;
  LunarSolarPeriodics(none, none, 60.0L, obsmode, x);
  return x;
}

TEST(LunarSolarPeriodics, InclinationOfExactly02TakesTheDirectForm) {
  // The direct form leaves a node beyond 2 pi as it is; the small-
  // inclination form takes it back from the arc tangent.
  EXPECT_EQ(ZeroPeriodics({0.01L, 0.2L, 7.0L, 1.0L, 2.0L}, 'i').ascending_node, 7.0L);
  const CurrentElements small = ZeroPeriodics({0.01L, 0.1999L, 7.0L, 1.0L, 2.0L}, 'i');
  EXPECT_NEAR(static_cast<double>(small.ascending_node), static_cast<double>(7.0L - kTwoPi), 1e-15);
}

TEST(LunarSolarPeriodics, NegativeNodeInSmallInclinationFormByMode) {
  const CurrentElements afspc = ZeroPeriodics({0.01L, 0.05L, -0.1L, 1.0L, 2.0L}, 'a');
  const CurrentElements improved = ZeroPeriodics({0.01L, 0.05L, -0.1L, 1.0L, 2.0L}, 'i');
  EXPECT_NEAR(static_cast<double>(afspc.ascending_node), static_cast<double>(kTwoPi - 0.1L), 1e-15);
  EXPECT_NEAR(static_cast<double>(improved.ascending_node), -0.1, 1e-15);
  // Same orbit either way: the argument of perigee follows from the longitude.
  EXPECT_NEAR(static_cast<double>(afspc.argument_of_perigee), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(improved.argument_of_perigee), 1.0, 1e-12);
}

// The mean elements DeepSpaceCommon reads: e, perigee 1 rad, inclination
// 0.8 rad, node 2 rad, 0.004 rad/min.
MeanElements DeepSpaceElements(long double eccentricity) {
  MeanElements elements;
  elements.eccentricity = eccentricity;
  elements.argument_of_perigee = 1.0L;
  elements.inclination = 0.8L;
  elements.ascending_node = 2.0L;
  elements.mean_motion = 0.004L;
  return elements;
}

TEST(DeepSpaceCommon, CircularOrbitHasNoEccentricityTerms) {
  DeepSpaceWorking work;
  BodyPeriodics sun, moon;
  DeepSpaceCommon(27000.0L, DeepSpaceElements(0.0L), work, sun, moon);
  EXPECT_EQ(work.ds_beta, 1.0L);
  EXPECT_EQ(work.sun.k1, 0.0L);
  EXPECT_EQ(work.moon.k1, 0.0L);
  EXPECT_EQ(moon.ecc_3, 0.0L);
  EXPECT_EQ(moon.ecc_2, 0.0L);
  EXPECT_EQ(sun.ecc_2, 0.0L);
  EXPECT_EQ(sun.ecc_3, 0.0L);
  EXPECT_NE(sun.long_2, 0.0L);  // not an eccentricity term
  EXPECT_EQ(work.ds_day, 27000.0L + 18261.5L);
}

// Angle b - a, reduced to (-pi, pi].
long double AngleStep(long double a, long double b) { return std::remainder(b - a, kTwoPi); }

TEST(DeepSpaceCommon, ADayLaterMovesTheMoonAndTheSunsPhaseOnly) {
  const MeanElements elements = DeepSpaceElements(0.1L);
  DeepSpaceWorking at_epoch, a_day_later;
  BodyPeriodics sun, moon, later_sun, later_moon;
  DeepSpaceCommon(27000.0L, elements, at_epoch, sun, moon);
  DeepSpaceCommon(27001.0L, elements, a_day_later, later_sun, later_moon);
  EXPECT_EQ(a_day_later.ds_day - at_epoch.ds_day, 1.0L);
  // The daily rates of the lunar perigee and of the two mean anomalies (the
  // Moon's counted from its perigee).
  EXPECT_NEAR(static_cast<double>(a_day_later.moon_perigee_angle - at_epoch.moon_perigee_angle),
              0.0019443680, 1e-12);
  EXPECT_NEAR(
      static_cast<double>(AngleStep(moon.mean_anomaly_epoch, later_moon.mean_anomaly_epoch)),
      0.22997150 - 0.0019443680, 1e-12);
  EXPECT_NEAR(static_cast<double>(AngleStep(sun.mean_anomaly_epoch, later_sun.mean_anomaly_epoch)),
              0.017201977, 1e-12);
  // The lunar node moves, and with it the Moon's weights and periodic
  // coefficients; the Sun's orbit is fixed, and so are its.
  for (const auto& [a, b] :
       {std::pair{at_epoch.moon.w2, a_day_later.moon.w2},
        std::pair{at_epoch.moon.w11, a_day_later.moon.w11},
        std::pair{at_epoch.moon.w33, a_day_later.moon.w33}, std::pair{moon.ecc_3, later_moon.ecc_3},
        std::pair{moon.node_2, later_moon.node_2}}) {
    EXPECT_NE(a, b);
  }
  later_sun.mean_anomaly_epoch = sun.mean_anomaly_epoch;
  EXPECT_EQ(PeriodicReals(later_sun), PeriodicReals(sun));
  EXPECT_EQ(a_day_later.sun.k1, at_epoch.sun.k1);
}

}  // namespace
}  // namespace sgp4ephem::detail

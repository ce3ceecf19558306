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

TEST(InitCommon, UnKozaiOfA155RevPerDayOrbit) {
  long double n = 15.5L / kRevPerDay;
  char method = 'x';
  long double c41 = 0.0L, gst = 0.0L;
  CommonInitValues common;
  InitCommon(GravityModel::Wgs72, 'i', 0.0007L, 7306.0L, 51.6L * kDegToRad, n, method, c41, gst,
             common);
  // Values to 10 significant digits.
  EXPECT_LT(RelativeError(n, 0.06762388943L), 5e-10L);
  EXPECT_LT(RelativeError(common.brouwer_semi_major_axis, 1.065417316L), 5e-10L);
  EXPECT_LT(RelativeError(common.perigee_radius, 1.064671524L), 5e-10L);
  EXPECT_EQ(method, 'n');
  const long double cos_i = std::cos(51.6L * kDegToRad);
  EXPECT_NEAR(static_cast<double>(c41), static_cast<double>(3 * cos_i * cos_i - 1), 1e-15);
  EXPECT_EQ(common.inv_semi_major_axis, 1.0L / common.brouwer_semi_major_axis);
}

TEST(SiderealTime, J2000IsTheConstantTermInRadians) {
  EXPECT_NEAR(static_cast<double>(GreenwichSiderealTime(2451545.0L)), 4.894961212823059, 2e-15);
}

// Sidereal time at epoch through InitCommon in either operation mode.
long double SiderealAtEpoch(long double epoch_since_1950, char obsmode) {
  long double n = 15.5L / kRevPerDay;
  char method;
  long double c41, gst;
  CommonInitValues common;
  InitCommon(GravityModel::Wgs72, obsmode, 0.001L, epoch_since_1950, 0.9L, n, method, c41, gst,
             common);
  return gst;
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
    EXPECT_EQ(rec.resonance_kind, c.resonance_kind);
    EXPECT_EQ(rec.init_flag, 'n');
    EXPECT_EQ(rec.time_since_epoch, 0.0L);
    EXPECT_EQ(rec.error_code, 0);
    // The period decides deep space.
    EXPECT_EQ(kTwoPi / rec.mean_motion >= 225.0L, rec.method == 'd');
    if (rec.simple_model == 1) {
      for (const long double v :
           {rec.drag_d2, rec.drag_d3, rec.drag_d4, rec.t3_coef, rec.t4_coef, rec.t5_coef}) {
        EXPECT_EQ(v, 0.0L);
      }
    } else {
      EXPECT_NE(rec.drag_d2, 0.0L);
      EXPECT_NE(rec.t5_coef, 0.0L);
    }
    for (const long double v :
         {rec.periodic_ecc_epoch, rec.periodic_perigee_epoch, rec.periodic_node_epoch,
          rec.periodic_incl_epoch, rec.periodic_long_epoch}) {
      EXPECT_EQ(v, 0.0L);
    }
    EXPECT_GE(rec.sidereal_time_epoch, 0.0L);
    EXPECT_LE(rec.sidereal_time_epoch, kTwoPi);
    if (rec.method == 'n') {
      EXPECT_EQ(rec.sun_long_coef_2, 0.0L);
      EXPECT_EQ(rec.moon_mean_anomaly_epoch, 0.0L);
      EXPECT_EQ(rec.ds_node_rate, 0.0L);
    }
    if (rec.resonance_kind == 0) {
      EXPECT_EQ(rec.res_freq_factor, 0.0L);
      EXPECT_EQ(rec.sync_coef_1, 0.0L);
      EXPECT_EQ(rec.res_coef_2201, 0.0L);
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

// Every real field of a record, to compare two records field by field.
std::vector<long double> AllReals(const SatelliteRecord& r) {
  return {r.long_period_ay_coef,
          r.three_cos_sq_minus_one,
          r.drag_c1,
          r.drag_c4,
          r.drag_c5,
          r.drag_d2,
          r.drag_d3,
          r.drag_d4,
          r.eta_cos_m0_cubed,
          r.eta_coef,
          r.perigee_rate,
          r.perigee_drag_coef,
          r.sin_mean_anomaly_epoch,
          r.time_since_epoch,
          r.t2_coef,
          r.t3_coef,
          r.t4_coef,
          r.t5_coef,
          r.one_minus_cos_sq,
          r.seven_cos_sq_minus_one,
          r.mean_anomaly_rate,
          r.node_rate,
          r.long_period_l_coef,
          r.mean_anomaly_drag_coef,
          r.node_drag_coef,
          r.res_coef_2201,
          r.res_coef_2211,
          r.res_coef_3210,
          r.res_coef_3222,
          r.res_coef_4410,
          r.res_coef_4422,
          r.res_coef_5220,
          r.res_coef_5232,
          r.res_coef_5421,
          r.res_coef_5433,
          r.ds_ecc_rate,
          r.sync_coef_1,
          r.sync_coef_2,
          r.sync_coef_3,
          r.ds_incl_rate,
          r.ds_mean_anomaly_rate,
          r.ds_node_rate,
          r.ds_perigee_rate,
          r.moon_ecc_coef_3,
          r.moon_ecc_coef_2,
          r.periodic_ecc_epoch,
          r.periodic_perigee_epoch,
          r.periodic_node_epoch,
          r.periodic_incl_epoch,
          r.periodic_long_epoch,
          r.sun_ecc_coef_2,
          r.sun_ecc_coef_3,
          r.sun_perigee_coef_2,
          r.sun_perigee_coef_3,
          r.sun_perigee_coef_4,
          r.sun_node_coef_2,
          r.sun_node_coef_3,
          r.sun_incl_coef_2,
          r.sun_incl_coef_3,
          r.sun_long_coef_2,
          r.sun_long_coef_3,
          r.sun_long_coef_4,
          r.sidereal_time_epoch,
          r.res_freq_factor,
          r.moon_perigee_coef_2,
          r.moon_perigee_coef_3,
          r.moon_perigee_coef_4,
          r.moon_node_coef_2,
          r.moon_node_coef_3,
          r.moon_incl_coef_2,
          r.moon_incl_coef_3,
          r.moon_long_coef_2,
          r.moon_long_coef_3,
          r.moon_long_coef_4,
          r.res_longitude_epoch,
          r.moon_mean_anomaly_epoch,
          r.sun_mean_anomaly_epoch,
          r.res_int_time,
          r.res_int_longitude,
          r.res_int_mean_motion,
          r.mean_motion};
}

TEST(InitPropagator, NearEarthSetAfterResonantSetLeavesNothingBehind) {
  SatelliteRecord reused = RecordFor(testing::kMolniya);
  Vector3 p, v;
  Propagate(GravityModel::Wgs72, 'i', reused, 5000.0L, p, v);  // moves the integrator
  ASSERT_NE(reused.res_int_time, 0.0L);
  const SatelliteRecord fresh = RecordFor(testing::kPolarLeo);
  // Re-initialise the used record with the near-Earth set's elements.
  reused.drag_term = fresh.drag_term;
  reused.eccentricity = fresh.eccentricity;
  reused.argument_of_perigee = fresh.argument_of_perigee;
  reused.inclination = fresh.inclination;
  reused.mean_anomaly = fresh.mean_anomaly;
  reused.ascending_node = fresh.ascending_node;
  reused.mean_motion = 13.76510242L / kRevPerDay;
  InitPropagator(GravityModel::Wgs72, 'i', fresh.epoch_julian_date - kJulianDate1950,
                 reused.drag_term, reused.eccentricity, reused.argument_of_perigee,
                 reused.inclination, reused.mean_anomaly, reused.mean_motion, reused.ascending_node,
                 reused);
  EXPECT_EQ(reused.method, 'n');
  EXPECT_EQ(reused.resonance_kind, 0);
  EXPECT_EQ(AllReals(reused), AllReals(fresh));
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
  const BodyCoefficients zero;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.mean_motion));
    long double ds_ecc = c.eccentricity, ds_perigee = 0, ds_incl = 0.5L, ds_ma = 0,
                ds_n = c.mean_motion, ds_node = 0;
    std::int16_t kind = -1;
    long double res[10] = {};
    long double rates[6] = {};
    long double sync[3] = {};
    long double freq = 0, lon = 0, int_time = 0, int_lon = 0, int_n = 0;
    DeepSpaceResonanceInit(
        GravityModel::Wgs72, std::cos(0.5L), c.eccentricity * c.eccentricity, 1.0L, zero,
        std::sin(0.5L), zero, 0.0L, 0.0L, 1.0L, 2.0L, c.mean_motion, c.mean_motion, 3.0L, 0.0L,
        0.0L, c.eccentricity, c.eccentricity * c.eccentricity, ds_ecc, ds_perigee, ds_incl, ds_ma,
        ds_n, ds_node, kind, int_time, res[0], res[1], res[2], res[3], res[4], res[5], res[6],
        res[7], res[8], res[9], rates[0], rates[1], rates[2], rates[3], rates[4], rates[5], sync[0],
        sync[1], sync[2], freq, lon, int_lon, int_n);
    EXPECT_EQ(kind, c.kind);
    if (c.kind == 0) {
      EXPECT_EQ(freq, 0.0L);
      EXPECT_EQ(lon, 0.0L);
      EXPECT_EQ(int_n, 0.0L);
    } else {
      EXPECT_EQ(int_n, c.mean_motion);  // the integrator starts at the epoch
      EXPECT_EQ(int_lon, lon);
      EXPECT_EQ(int_time, 0.0L);
      EXPECT_NE(freq, 0.0L);
    }
  }
}

// The integrator's place after a sequence of calls on a one-day resonant
// orbit with simple coefficients.
long double IntegratorTimeAfter(std::initializer_list<long double> times) {
  long double int_time = 0.0L, int_lon = 0.0L, int_n = 0.0L;
  for (const long double t : times) {
    long double e = 0.001L, w = 0.0L, i = 0.1L, m = 0.0L, node = 0.0L, ndot = 0.0L, n = 0.004L;
    DeepSpaceSecular(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0L, 1e-8L, 1e-8L, 1e-8L, 0.0L, 0.0L, 0.0L,
                     0.0L, 0.0L, 0.0L, t, t, 1.0L, 1e-6L, 0.5L, 0.004L, int_time, e, w, i, int_lon,
                     m, int_n, node, ndot, n);
  }
  return int_time;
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
  long double e, w, i, m, node, ndot, n, int_time, int_lon, int_n;
  bool operator==(const SecularResult&) const = default;
};

SecularResult SecularAt(SatelliteRecord& r, long double t, ResonanceMemo* memo) {
  SecularResult x{r.eccentricity,
                  r.argument_of_perigee,
                  r.inclination,
                  r.mean_anomaly,
                  r.ascending_node,
                  0.0L,
                  r.mean_motion,
                  0,
                  0,
                  0};
  DeepSpaceSecular(r.resonance_kind, r.res_coef_2201, r.res_coef_2211, r.res_coef_3210,
                   r.res_coef_3222, r.res_coef_4410, r.res_coef_4422, r.res_coef_5220,
                   r.res_coef_5232, r.res_coef_5421, r.res_coef_5433, r.ds_ecc_rate, r.sync_coef_1,
                   r.sync_coef_2, r.sync_coef_3, r.ds_incl_rate, r.ds_mean_anomaly_rate,
                   r.ds_node_rate, r.ds_perigee_rate, r.argument_of_perigee, r.perigee_rate, t, t,
                   r.sidereal_time_epoch, r.res_freq_factor, r.res_longitude_epoch, r.mean_motion,
                   r.res_int_time, x.e, x.w, x.i, r.res_int_longitude, x.m, r.res_int_mean_motion,
                   x.node, x.ndot, x.n, memo);
  x.int_time = r.res_int_time;
  x.int_lon = r.res_int_longitude;
  x.int_n = r.res_int_mean_motion;
  return x;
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
  long double int_time = 5.0L, int_lon = 6.0L, int_n = 7.0L;
  long double e = 0.1L, w = 1.0L, i = 0.5L, m = 2.0L, node = 3.0L, ndot = 9.0L, n = 0.01L;
  DeepSpaceSecular(0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1e-9L, 1, 1, 1, 2e-9L, 3e-9L, 4e-9L, 5e-9L,
                   1.0L, 0.0L, 100.0L, 100.0L, 1.0L, 1.0L, 1.0L, 0.01L, int_time, e, w, i, int_lon,
                   m, int_n, node, ndot, n);
  EXPECT_EQ(e, 0.1L + 1e-9L * 100.0L);
  EXPECT_EQ(i, 0.5L + 2e-9L * 100.0L);
  EXPECT_EQ(m, 2.0L + 3e-9L * 100.0L);
  EXPECT_EQ(node, 3.0L + 4e-9L * 100.0L);
  EXPECT_EQ(w, 1.0L + 5e-9L * 100.0L);
  EXPECT_EQ(n, 0.01L);
  EXPECT_EQ(ndot, 0.0L);
  EXPECT_EQ(int_time, 5.0L);
  EXPECT_EQ(int_lon, 6.0L);
  EXPECT_EQ(int_n, 7.0L);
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
    EXPECT_GT(rec.long_period_ay_coef, 0.0L) << t;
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
      // Lunar-solar terms that drive e_p below 0.
      {"perturbed e negative", testing::kDeepSpace,
       [](SatelliteRecord& r) { r.periodic_ecc_epoch = 0.5L; }, 3, false, false},
      // ... or to exactly 1: the long-period factor would be infinite.
      {"perturbed e one", testing::kDeepSpace,
       [](SatelliteRecord& r) {
         r.periodic_ecc_epoch = 0.0L;
         r.moon_ecc_coef_2 = r.moon_ecc_coef_3 = r.sun_ecc_coef_2 = r.sun_ecc_coef_3 = 0.0L;
         r.eccentricity = 1.0L;
         r.ds_ecc_rate = 0.0L;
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

TEST(LunarSolarPeriodics, InitialisationFlagChangesNothing) {
  long double e = 0.3L, i = 0.1L, node = -0.7L, w = 8.0L, m = 1.0L;
  LunarSolarPeriodics(1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 100.0L, 1, 1, 1, 1,
                      1, 1, 1, 1, 1, 1, 0.5L, 0.5L, 'y', 'a', e, i, node, w, m);
  EXPECT_EQ(e, 0.3L);
  EXPECT_EQ(i, 0.1L);
  EXPECT_EQ(node, -0.7L);
  EXPECT_EQ(w, 8.0L);
  EXPECT_EQ(m, 1.0L);
}

// With all coefficients zero only the form of the node update shows.
struct Elements5 {
  long double e, i, node, w, m;
};

Elements5 ZeroPeriodics(Elements5 x, char obsmode) {
  LunarSolarPeriodics(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60.0L, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0.5L, 0.5L, 'n', obsmode, x.e, x.i, x.node, x.w, x.m);
  return x;
}

TEST(LunarSolarPeriodics, InclinationOfExactly02TakesTheDirectForm) {
  // The direct form leaves a node beyond 2 pi as it is; the small-
  // inclination form takes it back from the arc tangent.
  EXPECT_EQ(ZeroPeriodics({0.01L, 0.2L, 7.0L, 1.0L, 2.0L}, 'i').node, 7.0L);
  const Elements5 small = ZeroPeriodics({0.01L, 0.1999L, 7.0L, 1.0L, 2.0L}, 'i');
  EXPECT_NEAR(static_cast<double>(small.node), static_cast<double>(7.0L - kTwoPi), 1e-15);
}

TEST(LunarSolarPeriodics, NegativeNodeInSmallInclinationFormByMode) {
  const Elements5 afspc = ZeroPeriodics({0.01L, 0.05L, -0.1L, 1.0L, 2.0L}, 'a');
  const Elements5 improved = ZeroPeriodics({0.01L, 0.05L, -0.1L, 1.0L, 2.0L}, 'i');
  EXPECT_NEAR(static_cast<double>(afspc.node), static_cast<double>(kTwoPi - 0.1L), 1e-15);
  EXPECT_NEAR(static_cast<double>(improved.node), -0.1, 1e-15);
  // Same orbit either way: the argument of perigee follows from the longitude.
  EXPECT_NEAR(static_cast<double>(afspc.w), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(improved.w), 1.0, 1e-12);
}

TEST(DeepSpaceCommon, CircularOrbitHasNoEccentricityTerms) {
  DeepSpaceWorking work;
  long double out[31];
  DeepSpaceCommon(27000.0L, 0.0L, 1.0L, 0.0L, 0.8L, 2.0L, 0.004L, work, out[0], out[1], out[2],
                  out[3], out[4], out[5], out[6], out[7], out[8], out[9], out[10], out[11], out[12],
                  out[13], out[14], out[15], out[16], out[17], out[18], out[19], out[20], out[21],
                  out[22], out[23], out[24], out[25], out[26], out[27], out[28], out[29], out[30]);
  EXPECT_EQ(work.ds_beta, 1.0L);
  EXPECT_EQ(work.sun.k1, 0.0L);
  EXPECT_EQ(work.moon.k1, 0.0L);
  EXPECT_EQ(out[0], 0.0L);   // moon_ecc_coef_3
  EXPECT_EQ(out[1], 0.0L);   // moon_ecc_coef_2
  EXPECT_EQ(out[7], 0.0L);   // sun_ecc_coef_2
  EXPECT_EQ(out[8], 0.0L);   // sun_ecc_coef_3
  EXPECT_NE(out[15], 0.0L);  // sun_long_coef_2 is not an eccentricity term
  EXPECT_EQ(work.ds_day, 27000.0L + 18261.5L);
}

TEST(DeepSpaceCommon, TimeOffsetMovesTheDayAndTheLunarNode) {
  DeepSpaceWorking at_epoch, a_day_later;
  long double a[31], b[31];
  DeepSpaceCommon(27000.0L, 0.1L, 1.0L, 0.0L, 0.8L, 2.0L, 0.004L, at_epoch, a[0], a[1], a[2], a[3],
                  a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15],
                  a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23], a[24], a[25], a[26],
                  a[27], a[28], a[29], a[30]);
  DeepSpaceCommon(27000.0L, 0.1L, 1.0L, 1440.0L, 0.8L, 2.0L, 0.004L, a_day_later, b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                  b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23], b[24], b[25],
                  b[26], b[27], b[28], b[29], b[30]);
  EXPECT_EQ(a_day_later.ds_day - at_epoch.ds_day, 1.0L);
  EXPECT_NEAR(static_cast<double>(a_day_later.moon_perigee_angle - at_epoch.moon_perigee_angle),
              0.0019443680, 1e-12);
  EXPECT_NE(a[0], b[0]);  // the lunar geometry has moved

  // The lunar node is not handed back; what depends on it is. A day of
  // offset must move it exactly as a day later epoch does (the same day
  // count, 45262.5, exact in 80 bits): the Moon's weights, which the
  // node's sine and cosine enter through the lunar orbit's inclination and
  // its angle to the equinox, and all periodic coefficients must then be
  // the same to the bit, and differ from those at the epoch.
  DeepSpaceWorking later_epoch;
  long double c[31];
  DeepSpaceCommon(27001.0L, 0.1L, 1.0L, 0.0L, 0.8L, 2.0L, 0.004L, later_epoch, c[0], c[1], c[2],
                  c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14],
                  c[15], c[16], c[17], c[18], c[19], c[20], c[21], c[22], c[23], c[24], c[25],
                  c[26], c[27], c[28], c[29], c[30]);
  ASSERT_EQ(later_epoch.ds_day, a_day_later.ds_day);
  const long double* moved[] = {&a_day_later.moon.w2, &a_day_later.moon.w11, &a_day_later.moon.w1,
                                &a_day_later.moon.w22, &a_day_later.moon.w33};
  const long double* same_day[] = {&later_epoch.moon.w2, &later_epoch.moon.w11,
                                   &later_epoch.moon.w1, &later_epoch.moon.w22,
                                   &later_epoch.moon.w33};
  const long double* unmoved[] = {&at_epoch.moon.w2, &at_epoch.moon.w11, &at_epoch.moon.w1,
                                  &at_epoch.moon.w22, &at_epoch.moon.w33};
  for (std::size_t i = 0; i < std::size(moved); ++i) {
    EXPECT_EQ(*moved[i], *same_day[i]) << i;
    EXPECT_NE(*moved[i], *unmoved[i]) << i;
  }
  for (int i = 0; i < 31; ++i) EXPECT_EQ(b[i], c[i]) << i;
  // The Sun's set does not depend on the day at all.
  EXPECT_EQ(a_day_later.sun.k1, at_epoch.sun.k1);
}

}  // namespace
}  // namespace sgp4ephem::detail

// Classical orbital elements from a state vector, and the mean anomaly from
// the true anomaly.
//
// States are built from chosen elements with the perifocal-to-inertial
// rotation, and the expected anomalies come from the half-angle forms of the
// anomaly relations (tan(E/2) = sqrt((1-e)/(1+e)) tan(nu/2) and its
// hyperbolic twin), which the routines under test do not use.

#include "astro/classical_elements.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "tests/astro_test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using astro_test::NearL;
using astro_test::Vec;

// WGS-72 gravitational parameter, km^3/s^2.
constexpr long double kMu = 398600.8L;

struct State {
  Vector3 r, v;
};

// Position and velocity of an orbit with semi-latus rectum p (km),
// eccentricity e, inclination i, node raan, argument of perigee w and true
// anomaly nu (rad). An inclination of exactly 0 or pi keeps z exactly 0.
State FromElements(long double p, long double e, long double i, long double raan, long double w,
                   long double nu) {
  const long double radius = p / (1.0L + e * std::cos(nu));
  const long double rx = radius * std::cos(nu);  // perifocal frame
  const long double ry = radius * std::sin(nu);
  const long double k = std::sqrt(kMu / p);
  const long double vx = -k * std::sin(nu);
  const long double vy = k * (e + std::cos(nu));

  const long double ci = (i == kPi) ? -1.0L : std::cos(i);
  const long double si = (i == 0.0L || i == kPi) ? 0.0L : std::sin(i);
  const long double co = std::cos(raan), so = std::sin(raan);
  const long double cw = std::cos(w), sw = std::sin(w);
  // Columns of R3(-raan) R1(-i) R3(-w): the perigee and the in-plane normal.
  const long double px = co * cw - so * sw * ci, py = so * cw + co * sw * ci, pz = sw * si;
  const long double qx = -co * sw - so * cw * ci, qy = -so * sw + co * cw * ci, qz = cw * si;

  State s;
  s.r = Vec(px * rx + qx * ry, py * rx + qy * ry, pz * rx + qz * ry);
  s.v = Vec(px * vx + qx * vy, py * vx + qy * vy, pz * vx + qz * vy);
  return s;
}

long double Wrap2Pi(long double angle) {
  long double a = std::fmod(angle, kTwoPi);
  if (a < 0.0L) a += kTwoPi;
  return a;
}

// Mean anomaly of an ellipse at true anomaly nu, in [0, 2pi).
long double EllipseMeanAnomaly(long double e, long double nu) {
  const long double ea = Wrap2Pi(2.0L * std::atan2(std::sqrt(1.0L - e) * std::sin(nu / 2),
                                                   std::sqrt(1.0L + e) * std::cos(nu / 2)));
  return Wrap2Pi(ea - e * std::sin(ea));
}

// Hyperbolic anomaly and mean anomaly at true anomaly nu.
void HyperbolaAnomalies(long double e, long double nu, long double& f, long double& m) {
  f = 2.0L * std::atanh(std::sqrt((e - 1.0L) / (e + 1.0L)) * std::tan(nu / 2));
  m = e * std::sinh(f) - f;
}

struct Elements {
  long double p, a, ecc, incl, node, arg_perigee, true_anomaly, mean_anomaly, arg_latitude,
      true_longitude, lon_perigee;
};

Elements Convert(const State& s, long double mu = kMu) {
  Elements el;
  StateToElements(s.r, s.v, mu, el.p, el.a, el.ecc, el.incl, el.node, el.arg_perigee,
                  el.true_anomaly, el.mean_anomaly, el.arg_latitude, el.true_longitude,
                  el.lon_perigee);
  return el;
}

// An expected angle of kUndefined / kInfinite must match exactly; anything
// else within the tolerance.
::testing::AssertionResult AngleIs(long double actual, long double expected,
                                   long double tolerance) {
  if (expected == kUndefined || expected == kInfinite) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected the marker " << static_cast<double>(expected)
                                         << ", got " << static_cast<double>(actual);
  }
  return NearL(actual, expected, tolerance);
}

// ---------------------------------------------------------------- the branches of StateToElements

// What a conversion must give for one of its outputs: a marker exactly, a
// value within a tolerance (0: exactly), or nothing in particular.
struct Want {
  long double value = std::numeric_limits<long double>::quiet_NaN();  // NaN: not checked
  long double tolerance = 0.0L;
};
const Want kIsUndefined{kUndefined, 0.0L};
const Want kIsInfinite{kInfinite, 0.0L};

// A state and what StateToElements must make of it.
struct BranchCase {
  std::string what;
  State state;
  Want p{}, a{}, ecc{}, incl{}, node{}, arg_perigee{}, true_anomaly{}, mean_anomaly{},
      arg_latitude{}, true_longitude{}, lon_perigee{};
};

std::vector<BranchCase> BranchCases() {
  std::vector<BranchCase> cases;

  // Elliptical and inclined: every element comes back, no marker but the
  // three angles of the special orbits.
  struct Inclined {
    const char* what;
    long double p, e, i, raan, w, nu;
  };
  const Inclined inclined[] = {
      {"low eccentric", 7000.0L, 0.1L, 0.9L, 1.2L, 0.7L, 0.5L},
      // Node past pi (n_y < 0), perigee south (e_z < 0), moving inward.
      {"all reflected", 9000.0L, 0.3L, 1.4L, 4.5L, 5.5L, 4.0L},
      {"retrograde", 12000.0L, 0.7L, 2.5L, 3.0L, 2.0L, 1.0L},
      {"nearly circular", 7200.0L, 0.0005L, 0.5L, 0.2L, 3.3L, 2.9L},
      // Inclination 3e-4 rad: cos i is 4.5e-8 below 1, so it is not taken
      // as equatorial.
      {"slightly inclined", 8000.0L, 0.2L, 3e-4L, 2.0L, 1.0L, 0.3L},
  };
  for (const Inclined& c : inclined) {
    // Angles near 1e-13 relative error; a small eccentricity spreads the
    // errors of the eccentricity vector over the perigee direction.
    const long double tol = 1e-14L / c.e;
    cases.push_back({.what = std::string("elliptical inclined: ") + c.what,
                     .state = FromElements(c.p, c.e, c.i, c.raan, c.w, c.nu),
                     .p = {c.p, c.p * 1e-15L},
                     .a = {c.p / (1.0L - c.e * c.e), c.p * 1e-14L},
                     .ecc = {c.e, 1e-15L},
                     .incl = {c.i, c.i < 1e-3L ? 1e-12L : 1e-15L},
                     .node = {c.raan, 1e-14L},
                     .arg_perigee = {c.w, tol},
                     .true_anomaly = {c.nu, tol},
                     .mean_anomaly = {EllipseMeanAnomaly(c.e, c.nu), tol},
                     .arg_latitude = kIsUndefined,
                     .true_longitude = kIsUndefined,
                     .lon_perigee = kIsUndefined});
  }

  long double f = 0.0L, m = 0.0L;
  HyperbolaAnomalies(1.5L, 1.2L, f, m);
  cases.push_back({.what = "hyperbolic inclined",
                   .state = FromElements(20000.0L, 1.5L, 0.4L, 0.3L, 1.0L, 1.2L),
                   .a = {20000.0L / (1.0L - 1.5L * 1.5L), 1e-9L},  // -16000 km
                   .ecc = {1.5L, 1e-15L},
                   .true_anomaly = {1.2L, 1e-14L},
                   .mean_anomaly = {m, 1e-13L}});
  // nu = -0.8 is reported as 2pi - 0.8, which lies beyond the asymptote
  // test on |nu|: the mean anomaly is the marker.
  cases.push_back({.what = "hyperbola before perigee has no mean anomaly",
                   .state = FromElements(20000.0L, 1.5L, 0.4L, 0.3L, 1.0L, -0.8L),
                   .true_anomaly = {kTwoPi - 0.8L, 1e-14L},
                   .mean_anomaly = kIsInfinite});
  // Magnitude zeroes a vector whose squared length is below 1e-12, so an
  // eccentricity vector shorter than 1e-6 has length 0: the orbit is
  // classed circular, with the argument of latitude (w + nu) in place of
  // the perigee angles.
  cases.push_back({.what = "eccentricity below one millionth comes out exactly zero",
                   .state = FromElements(7000.0L, 5e-7L, 0.9L, 1.0L, 2.0L, 3.0L),
                   .ecc = {0.0L, 0.0L},
                   .arg_perigee = kIsUndefined,
                   .true_anomaly = kIsUndefined,
                   .mean_anomaly = kIsUndefined,
                   .arg_latitude = {5.0L, 1e-14L}});
  // Just above 1e-6 the orbit is elliptical with all its angles.
  cases.push_back({.what = "eccentricity just above one millionth",
                   .state = FromElements(7000.0L, 2e-6L, 0.9L, 1.0L, 2.0L, 3.0L),
                   .ecc = {2e-6L, 1e-17L},
                   .arg_perigee = {2.0L, 1e-10L},
                   .true_anomaly = {3.0L, 1e-10L},
                   .mean_anomaly = {EllipseMeanAnomaly(2e-6L, 3.0L), 1e-10L},
                   .arg_latitude = kIsUndefined});
  // e = 1: zero energy to rounding, so a is the marker; the mean anomaly is
  // Barker's tan(nu/2) + tan^3(nu/2)/3 = 0.6006498288743455724 at nu = 1.
  cases.push_back({.what = "parabola has an infinite semi-major axis",
                   .state = FromElements(10000.0L, 1.0L, 0.5L, 1.0L, 1.0L, 1.0L),
                   .p = {10000.0L, 1e-10L},
                   .a = kIsInfinite,
                   .ecc = {1.0L, 1e-15L},
                   .true_anomaly = {1.0L, 1e-14L},
                   .mean_anomaly = {0.600649828874345572427025979044L, 1e-14L}});

  // Equatorial. At apsis e = |r v^2 / mu - 1|; here r v^2 < mu, so
  // (7000, 0, 0) is apogee and perigee lies along -x.
  const long double apogee_e = 1.0L - 7000.0L * 7.5L * 7.5L / kMu;  // 0.01217
  const long double apogee_p = 52500.0L * 52500.0L / kMu;
  cases.push_back({.what = "apogee of an equatorial ellipse",
                   .state = {Vec(7000, 0, 0), Vec(0, 7.5L, 0)},
                   .p = {apogee_p, 1e-12L},
                   .a = {apogee_p / (1.0L - apogee_e * apogee_e), 1e-11L},
                   .ecc = {apogee_e, 1e-17L},
                   .incl = {0.0L, 0.0L},
                   .node = kIsUndefined,
                   .arg_perigee = kIsUndefined,
                   .true_anomaly = {kPi, 1e-18L},
                   .mean_anomaly = {kPi, 1e-18L},
                   .arg_latitude = kIsUndefined,
                   .true_longitude = kIsUndefined,
                   .lon_perigee = {kPi, 1e-18L}});
  // With the node at 0 the perigee lies at inertial angle w (prograde) or -w
  // (retrograde, i = pi). A retrograde orbit counts the longitude the other
  // way round, so there it comes back as w again.
  struct Equatorial {
    const char* what;
    long double i, w, nu, lon_perigee;
  };
  const Equatorial equatorial[] = {
      {"prograde", 0.0L, 1.0L, 0.5L, 1.0L},
      {"prograde, perigee below x axis", 0.0L, 4.0L, 2.0L, 4.0L},
      {"prograde, moving inward", 0.0L, 2.5L, 5.0L, 2.5L},
      {"retrograde, perigee below x axis", kPi, 1.0L, 0.5L, 1.0L},
      {"retrograde, perigee above x axis", kPi, 4.0L, 3.5L, 4.0L},
  };
  for (const Equatorial& c : equatorial) {
    cases.push_back({.what = std::string("elliptical equatorial: ") + c.what,
                     .state = FromElements(8000.0L, 0.2L, c.i, 0.0L, c.w, c.nu),
                     .incl = {c.i, 0.0L},
                     .node = kIsUndefined,
                     .arg_perigee = kIsUndefined,
                     .true_anomaly = {c.nu, 1e-14L},
                     .mean_anomaly = {EllipseMeanAnomaly(0.2L, c.nu), 1e-14L},
                     .arg_latitude = kIsUndefined,
                     .true_longitude = kIsUndefined,
                     .lon_perigee = {c.lon_perigee, 1e-14L}});
  }
  // cos(1e-5) is within 1e-8 of 1: the inclination is taken as exactly 0 and
  // the orbit as equatorial, but the node vector (|h| sin i, about 0.5) is
  // long enough for the node to be reported. The longitude of perigee is
  // node + argument of perigee to O(i^2).
  cases.push_back({.what = "tiny inclination is equatorial yet keeps its node",
                   .state = FromElements(8000.0L, 0.2L, 1e-5L, 1.0L, 2.0L, 0.7L),
                   .incl = {0.0L, 0.0L},
                   .node = {1.0L, 1e-10L},
                   .arg_perigee = kIsUndefined,
                   .true_anomaly = {0.7L, 1e-14L},
                   .arg_latitude = kIsUndefined,
                   .true_longitude = kIsUndefined,
                   .lon_perigee = {3.0L, 1e-9L}});

  // Circular and equatorial: the true longitude alone places the satellite.
  struct CircularEquatorial {
    const char* what;
    long double theta;  // inertial angle of the position
    bool retrograde;
    long double true_longitude;
  };
  const CircularEquatorial circular_equatorial[] = {
      {"prograde", 2.5L, false, 2.5L},
      {"prograde, below x axis", 4.0L, false, 4.0L},
      {"retrograde, counted the other way", 2.5L, true, kTwoPi - 2.5L},
      {"retrograde, below x axis", 4.0L, true, kTwoPi - 4.0L},
  };
  for (const CircularEquatorial& c : circular_equatorial) {
    const long double radius = 7000.0L;
    const long double speed = std::sqrt(kMu / radius) * (c.retrograde ? -1.0L : 1.0L);
    cases.push_back({.what = std::string("circular equatorial: ") + c.what,
                     .state = {Vec(radius * std::cos(c.theta), radius * std::sin(c.theta), 0),
                               Vec(-speed * std::sin(c.theta), speed * std::cos(c.theta), 0)},
                     .p = {radius, 1e-10L},
                     .a = {radius, 1e-10L},
                     .ecc = {0.0L, 1e-8L},
                     .incl = {c.retrograde ? kPi : 0.0L, 0.0L},
                     .node = kIsUndefined,
                     .arg_perigee = kIsUndefined,
                     .true_anomaly = kIsUndefined,
                     .mean_anomaly = kIsUndefined,  // the marker passes through
                     .arg_latitude = kIsUndefined,
                     .true_longitude = {c.true_longitude, 1e-17L},
                     .lon_perigee = kIsUndefined});
  }
  // Circular and inclined: a circle has e = 0 and argument of perigee 0, so
  // nu is the argument of latitude.
  struct CircularInclined {
    const char* what;
    long double i, raan, u;
  };
  const CircularInclined circular_inclined[] = {
      {"ascending half", 0.9L, 1.2L, 0.4L},
      {"south of the equator, node past pi", 0.9L, 5.0L, 4.0L},
      {"retrograde", 2.0L, 0.5L, 2.5L},
  };
  for (const CircularInclined& c : circular_inclined) {
    cases.push_back({.what = std::string("circular inclined: ") + c.what,
                     .state = FromElements(7000.0L, 0.0L, c.i, c.raan, 0.0L, c.u),
                     .ecc = {0.0L, 1e-8L},
                     .incl = {c.i, 1e-15L},
                     .node = {c.raan, 1e-15L},
                     .arg_perigee = kIsUndefined,
                     .true_anomaly = kIsUndefined,
                     .mean_anomaly = kIsUndefined,
                     .arg_latitude = {c.u, 1e-15L},
                     .true_longitude = kIsUndefined,
                     .lon_perigee = kIsUndefined});
  }

  // No angular momentum: eleven markers.
  const std::pair<const char*, State> no_momentum[] = {
      {"radial, outward", {Vec(1000, 2000, 3000), Vec(1, 2, 3)}},
      {"radial, inward", {Vec(7000, 0, 0), Vec(-3, 0, 0)}},
      {"at rest", {Vec(7000, 100, 0), Vec(0, 0, 0)}},
      {"at the centre", {Vec(0, 0, 0), Vec(0, 7.5L, 0)}},
  };
  for (const auto& [what, state] : no_momentum) {
    cases.push_back({std::string("no angular momentum: ") + what, state, kIsUndefined, kIsUndefined,
                     kIsUndefined, kIsUndefined, kIsUndefined, kIsUndefined, kIsUndefined,
                     kIsUndefined, kIsUndefined, kIsUndefined, kIsUndefined});
  }
  return cases;
}

TEST(StateToElements, EveryBranchGivesItsElementsAndMarkers) {
  for (const BranchCase& c : BranchCases()) {
    SCOPED_TRACE(c.what);
    const Elements el = Convert(c.state);
    const std::pair<const char*, std::pair<long double, Want>> outputs[] = {
        {"p", {el.p, c.p}},
        {"a", {el.a, c.a}},
        {"ecc", {el.ecc, c.ecc}},
        {"incl", {el.incl, c.incl}},
        {"node", {el.node, c.node}},
        {"arg_perigee", {el.arg_perigee, c.arg_perigee}},
        {"true_anomaly", {el.true_anomaly, c.true_anomaly}},
        {"mean_anomaly", {el.mean_anomaly, c.mean_anomaly}},
        {"arg_latitude", {el.arg_latitude, c.arg_latitude}},
        {"true_longitude", {el.true_longitude, c.true_longitude}},
        {"lon_perigee", {el.lon_perigee, c.lon_perigee}},
    };
    for (const auto& [name, output] : outputs) {
      const auto& [actual, want] = output;
      if (std::isnan(want.value)) continue;
      EXPECT_TRUE(AngleIs(actual, want.value, want.tolerance)) << name;
    }
  }
}

// ---------------------------------------------------------------- AnomaliesFromTrueAnomaly

TEST(AnomaliesFromTrueAnomaly, EllipseRoundTripsThroughTheHalfAngleForm) {
  for (long double e : {0.01L, 0.3L, 0.9L, 0.998L}) {
    for (long double ea : {0.3L, 2.0L, 3.5L, 5.9L}) {
      // True anomaly from the eccentric anomaly by the half-angle form.
      const long double nu = Wrap2Pi(2.0L * std::atan2(std::sqrt(1.0L + e) * std::sin(ea / 2),
                                                       std::sqrt(1.0L - e) * std::cos(ea / 2)));
      long double e0 = 0.0L, m = 0.0L;
      AnomaliesFromTrueAnomaly(e, nu, e0, m);
      // Near e = 1 the map from nu to E is steep: allow for it.
      const long double tol = 1e-17L / (1.0L - e);
      EXPECT_TRUE(NearL(e0, ea, tol)) << "e " << e << " E " << ea;
      EXPECT_TRUE(NearL(m, ea - e * std::sin(ea), tol)) << "e " << e << " E " << ea;
    }
  }
}

TEST(AnomaliesFromTrueAnomaly, HyperbolaRoundTripsThroughTheHalfAngleForm) {
  for (long double e : {1.0002L, 1.5L, 3.0L}) {
    for (long double f : {-1.5L, -0.2L, 0.7L, 2.0L}) {
      const long double nu =
          2.0L * std::atan(std::sqrt((e + 1.0L) / (e - 1.0L)) * std::tanh(f / 2));
      long double e0 = 0.0L, m = 0.0L;
      AnomaliesFromTrueAnomaly(e, nu, e0, m);
      // The mean anomaly of a hyperbola is not wrapped: negative stays.
      EXPECT_TRUE(NearL(e0, f, 1e-13L)) << "e " << e << " F " << f;
      EXPECT_TRUE(NearL(m, e * std::sinh(f) - f, 1e-13L)) << "e " << e << " F " << f;
    }
  }
}

TEST(AnomaliesFromTrueAnomaly, BranchesAndLimits) {
  const long double b = 0.54630248984379051325517946578L;  // tan(0.5)
  const long double barker = b + b * b * b / 3.0L;         // at nu = 1
  struct Case {
    const char* what;
    long double e, nu, e0, m, tol;
  };
  const Case cases[] = {
      {"ellipse at apoapsis", 0.5L, kPi, kPi, kPi, 4e-19L},
      {"circular: all anomalies equal", 5e-7L, 1.234L, 1.234L, 1.234L, 0.0L},
      {"circular: marker passes through", 0.0L, kUndefined, kUndefined, kUndefined, 0.0L},
      // The closing wrap of a negative M applies to every e < 1, the circular
      // branch included; E is never wrapped.
      {"circular: negative M wrapped", 0.0L, -0.5L, -0.5L, kTwoPi - 0.5L, 4e-19L},
      // 0.999 and 1.0001 themselves belong to the near-parabolic branch.
      {"parabola", 1.0L, 1.0L, b, barker, 1e-18L},
      {"parabola at 0.999", 0.999L, 1.0L, b, barker, 1e-18L},
      {"parabola at 1.0001", 1.0001L, 1.0L, b, barker, 1e-18L},
      // e < 1 wraps a negative M into [0, 2pi); e >= 1 does not.
      {"parabola e < 1, before perigee", 0.9995L, -1.0L, -b, kTwoPi - barker, 1e-17L},
      {"parabola e > 1, before perigee", 1.00005L, -1.0L, -b, -barker, 1e-18L},
      {"parabola beyond 168 deg", 0.9995L, 3.0L, kInfinite, kInfinite, 0.0L},
      {"parabola beyond 168 deg, negative", 1.0L, -2.9322L, kInfinite, kInfinite, 0.0L},
      // pi - arccos(1/2) = 2.0944: 2.1 is beyond the asymptote.
      {"hyperbola beyond asymptote", 2.0L, 2.1L, kInfinite, kInfinite, 0.0L},
      {"hyperbola beyond asymptote, negative", 2.0L, -2.1L, kInfinite, kInfinite, 0.0L},
      {"hyperbola inside the margin", 2.0L, 2.094390L, kInfinite, kInfinite, 0.0L},
  };
  for (const Case& c : cases) {
    long double e0 = 0.0L, m = 0.0L;
    AnomaliesFromTrueAnomaly(c.e, c.nu, e0, m);
    EXPECT_TRUE(AngleIs(e0, c.e0, c.tol)) << c.what;
    EXPECT_TRUE(AngleIs(m, c.m, c.tol)) << c.what;
  }
}

TEST(AnomaliesFromTrueAnomaly, HyperbolaJustInsideTheAsymptoteMarginIsComputed) {
  // 2.0944 - 2.09437 = 2.0e-5 > 1e-5 margin.
  long double e0 = 0.0L, m = 0.0L;
  AnomaliesFromTrueAnomaly(2.0L, 2.09437L, e0, m);
  long double f, mean;
  HyperbolaAnomalies(2.0L, 2.09437L, f, mean);
  EXPECT_TRUE(NearL(e0, f, 1e-9L));
  EXPECT_TRUE(NearL(m, mean, 1e-6L));
}

TEST(AnomaliesFromTrueAnomaly, ParabolaJustInsideTheLimitIsComputed) {
  long double e0 = 0.0L, m = 0.0L;
  AnomaliesFromTrueAnomaly(1.0L, 2.9321L, e0, m);
  const long double b = std::tan(2.9321L / 2);
  EXPECT_TRUE(NearL(e0, b, 1e-15L));
  EXPECT_TRUE(NearL(m, b + b * b * b / 3.0L, 1e-12L));
}

}  // namespace
}  // namespace sgp4ephem::detail

// Properties of the ephemeris that need no recorded reference, checked on
// the bundled catalogue slice (tests/reference/slice.tle):
// - the velocity is the time derivative of the position;
// - the element columns of each step line are the elements of the printed
//   state, worked out here by other formulas (energy, angular momentum and
//   the eccentricity components along and across the radius);
// - the three constant sets and the two modes each give a different
//   ephemeris, and the answers 721, 72 and 84 each select their own set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail::testing {
namespace {

const std::string kReferenceDir = SGP4_REFERENCE_DIR;

struct SliceSet {
  std::string line1, line2;
  std::string Number() const { return line1.substr(2, 5); }
  // Minutes per revolution, from the mean motion in revolutions per day.
  double Period() const { return 1440.0 / std::stod(line2.substr(52, 11)); }
};

std::vector<SliceSet> LoadSlice() {
  std::vector<SliceSet> sets;
  std::ifstream in(kReferenceDir + "/slice.tle");
  std::string line, first;
  while (std::getline(in, line)) {
    if (line.rfind("1 ", 0) == 0) first = line;
    if (line.rfind("2 ", 0) == 0) sets.push_back({first, line});
  }
  return sets;
}

long double Distance(const Vector3& a, const Vector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

TEST(EphemerisProperties, SliceIsBundled) { EXPECT_GE(LoadSlice().size(), 100u); }

// The velocity against the central difference of positions one second
// either side, over two weeks. The difference quotient itself is off by
// (1 s)^2 / 6 times the third derivative of the position, about 2e-6 km/s
// at a low perigee; but the model's velocity leaves out the rates of its
// short-period node and inclination terms, of drag and of the slow
// periodics, so it is the derivative of its position only to a part in a
// thousand or so. Measured on the slice, as a fraction of the speed: deep
// space below e = 0.5 at most 3e-5; eccentricity 0.5 and above (apogee
// speeds are small) 2.1e-3; near-Earth 3.2e-4 in the first day and 1.8e-3
// after it (low perigees where drag grows fast). The tolerances below are
// those with a margin; a wrong sign or term of the velocity, or a wrong
// anomaly, is off by far more.
TEST(EphemerisProperties, VelocityIsTheDerivativeOfThePosition) {
  constexpr long double kHalfSpanMinutes = 1.0L / 60.0L;
  constexpr long double kSecondsSpan = 2.0L;
  constexpr long double kDeepSpacePeriod = 225.0L;  // minutes
  constexpr long double kHighEccentricity = 0.5L;
  constexpr long double kOneDay = 1440.0L;  // minutes
  constexpr long double kDeepSpaceTolerance = 1.0e-4L;
  constexpr long double kEccentricTolerance = 5.0e-3L;
  constexpr long double kNearEarthFirstDayTolerance = 1.0e-3L;
  constexpr long double kNearEarthTolerance = 5.0e-3L;
  const long double times[] = {0.0L, 97.0L, 1440.0L, 4321.5L, 10080.0L, 20160.0L};
  int checked = 0;
  for (const SliceSet& set : LoadSlice()) {
    const bool deep_space = set.Period() >= kDeepSpacePeriod;
    const bool eccentric = std::stod("0." + set.line2.substr(26, 7)) >= kHighEccentricity;
    for (const long double t : times) {
      const long double tolerance = eccentric      ? kEccentricTolerance
                                    : deep_space   ? kDeepSpaceTolerance
                                    : t <= kOneDay ? kNearEarthFirstDayTolerance
                                                   : kNearEarthTolerance;
      SatelliteRecord rec = RecordFromLines(set.line1, set.line2);
      Vector3 before, after, position, velocity, unused;
      Propagate(GravityModel::Wgs72, 'i', rec, t - kHalfSpanMinutes, before, unused);
      Propagate(GravityModel::Wgs72, 'i', rec, t + kHalfSpanMinutes, after, unused);
      Propagate(GravityModel::Wgs72, 'i', rec, t, position, velocity);
      if (rec.error_code != 0) break;  // decayed: nothing more to compare
      Vector3 difference;
      difference.x = (after.x - before.x) / kSecondsSpan;
      difference.y = (after.y - before.y) / kSecondsSpan;
      difference.z = (after.z - before.z) / kSecondsSpan;
      EXPECT_LT(Distance(velocity, difference) / velocity.magnitude, tolerance)
          << "satellite " << set.Number() << " at t = " << static_cast<double>(t) << " min";
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

// One step line of an ephemeris, as printed.
struct StepLine {
  long double t, x, y, z, xdot, ydot, zdot, a, e, incl, node, perigee, true_anomaly, mean_anomaly;
};

// The step lines of an ephemeris with all their elements defined, with the
// satellite each belongs to.
std::vector<std::pair<std::string, StepLine>> StepLines(const std::string& ephemeris) {
  constexpr const char* kMarker = "57295727.94688";
  std::vector<std::pair<std::string, StepLine>> lines;
  std::string satellite;
  for (const std::string& line : CrLfLines(ephemeris)) {
    if (line.find(" xx") != std::string::npos) satellite = line.substr(0, 6);
    if (line.size() < 150 || line.find(kMarker) != std::string::npos) continue;
    std::istringstream fields(line);
    StepLine s;
    if (fields >> s.t >> s.x >> s.y >> s.z >> s.xdot >> s.ydot >> s.zdot >> s.a >> s.e >> s.incl >>
        s.node >> s.perigee >> s.true_anomaly >> s.mean_anomaly)
      lines.push_back({satellite, s});
  }
  return lines;
}

// The difference of two angles in degrees, in -180..180.
long double AngleDifference(long double a, long double b) {
  long double d = std::fmod(a - b, 360.0L);
  if (d > 180.0L) d -= 360.0L;
  if (d < -180.0L) d += 360.0L;
  return d;
}

// The element columns of each step line of a verification run over the
// slice (WGS-72, mu = 398600.8 km^3/s^2) against the elements of the
// printed position and velocity:
//   a from the energy v^2/2 - mu/r; e from e^2 = 1 + 2 energy h^2 / mu^2;
//   i and the node from the angular momentum h = r x v; the true anomaly
//   from e cos nu = h^2 / (mu r) - 1 and e sin nu = h (r . v) / (mu r);
//   the argument of perigee as the argument of latitude less nu, and the
//   mean anomaly from the eccentric anomaly by tan(E/2) =
//   sqrt((1 - e)/(1 + e)) tan(nu/2).
// The printed state carries 8 decimals of km and 9 of km/s. Its rounding
// moves a by well under 1e-4 km and e by under 1e-8, but the angles
// measured from perigee by about 1e-9 / e rad: the tolerances are half a
// unit of the last printed digit plus that.
TEST(EphemerisProperties, StepLineElementsAgreeWithThePrintedState) {
  constexpr long double kMu = 398600.8L;  // km^3/s^2, WGS-72
  constexpr long double kDegrees = 57.2957795130823208767981548141051703L;
  constexpr long double kStateNoise = 2.0e-9L;  // rad per unit of eccentricity
  ScratchDir dir;
  std::ifstream in(kReferenceDir + "/verify.tle", std::ios::binary);
  dir.Write("verify.tle", std::string(std::istreambuf_iterator<char>(in), {}));
  const ProgramRun run = RunInDir(dir, "i\nv\n72\nverify.tle\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;

  const auto lines = StepLines(dir.Read("ephmver.out"));
  ASSERT_GT(lines.size(), 2000u);
  for (const auto& [satellite, s] : lines) {
    SCOPED_TRACE("satellite " + satellite + " t = " + std::to_string(static_cast<double>(s.t)));
    const long double r = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    const long double v2 = s.xdot * s.xdot + s.ydot * s.ydot + s.zdot * s.zdot;
    const long double hx = s.y * s.zdot - s.z * s.ydot;
    const long double hy = s.z * s.xdot - s.x * s.zdot;
    const long double hz = s.x * s.ydot - s.y * s.xdot;
    const long double h = std::sqrt(hx * hx + hy * hy + hz * hz);
    const long double energy = v2 / 2.0L - kMu / r;
    const long double a = -kMu / (2.0L * energy);
    const long double e = std::sqrt(std::max(0.0L, 1.0L + 2.0L * energy * h * h / (kMu * kMu)));
    const long double incl = std::acos(hz / h) * kDegrees;
    const long double node = std::atan2(hx, -hy) * kDegrees;
    const long double r_dot_v = s.x * s.xdot + s.y * s.ydot + s.z * s.zdot;
    const long double nu = std::atan2(h * r_dot_v / (kMu * r), h * h / (kMu * r) - 1.0L);
    // Argument of latitude: the angle from the node to the position in the
    // orbit plane.
    const long double node_rad = node / kDegrees;
    const long double u = std::atan2(s.z / std::sin(incl / kDegrees),
                                     s.x * std::cos(node_rad) + s.y * std::sin(node_rad));
    const long double ecc_anomaly =
        2.0L * std::atan(std::sqrt((1.0L - e) / (1.0L + e)) * std::tan(nu / 2.0L));
    const long double mean_anomaly = ecc_anomaly - e * std::sin(ecc_anomaly);

    const long double perigee_tolerance = 0.5e-5L + kStateNoise / e * kDegrees;
    EXPECT_NEAR(s.a, a, 0.5e-4L + 1e-4L * a / 42164.0L);
    EXPECT_NEAR(s.e, e, 0.5e-6L + 1e-8L);
    EXPECT_NEAR(s.incl, incl, 0.6e-5L);
    EXPECT_NEAR(AngleDifference(s.node, node), 0.0L,
                0.5e-5L + kStateNoise / std::sin(incl / kDegrees) * kDegrees);
    EXPECT_NEAR(AngleDifference(s.true_anomaly, nu * kDegrees), 0.0L, perigee_tolerance);
    EXPECT_NEAR(AngleDifference(s.perigee, (u - nu) * kDegrees), 0.0L, perigee_tolerance);
    EXPECT_NEAR(AngleDifference(s.mean_anomaly, mean_anomaly * kDegrees), 0.0L, perigee_tolerance);
  }
}

}  // namespace
}  // namespace sgp4ephem::detail::testing

namespace sgp4ephem::detail::testing {
namespace {

struct PrintedState {
  std::string satellite;
  long double t, x, y, z;
};

// The time and position of every epoch and step line of an ephemeris.
std::vector<PrintedState> PrintedStates(const std::string& ephemeris) {
  std::vector<PrintedState> states;
  std::string satellite;
  for (const std::string& line : CrLfLines(ephemeris)) {
    if (line.find(" xx") != std::string::npos) {
      satellite = line.substr(0, 6);
      continue;
    }
    std::istringstream fields(line);
    PrintedState s{satellite, 0, 0, 0, 0};
    if (fields >> s.t >> s.x >> s.y >> s.z) states.push_back(s);
  }
  return states;
}

// Each constant set and each mode gives its own ephemeris, and the answer
// to the constants question selects the set the table below names: the
// printed positions are those of the model run here with that set, to the
// printed half unit (5e-9 km), and more than a millimetre from those of the
// other two sets. Every tenth set of the slice, two weeks every day (the
// modes differ only in deep space, by the sidereal time and the node of
// low inclinations, which takes days to reach a printed digit).
TEST(EphemerisProperties, EachConstantSetAndModeGivesItsOwnEphemeris) {
  struct Choice {
    const char* answer;
    GravityModel model;
  };
  const Choice choices[] = {
      {"721", GravityModel::Wgs72Old}, {"72", GravityModel::Wgs72}, {"84", GravityModel::Wgs84}};
  constexpr long double kPrintedHalfUnit = 0.6e-8L;  // km, with a margin for the decimal read
  constexpr long double kDistinct = 1.0e-6L;         // km
  constexpr std::size_t kStates = 15;                // epoch and 14 days

  std::vector<SliceSet> sets;
  std::string input;
  const std::vector<SliceSet> slice = LoadSlice();
  for (std::size_t i = 0; i < slice.size(); i += 10) {
    sets.push_back(slice[i]);
    input += slice[i].line1 + "\n" + slice[i].line2 + " 0 20160 1440\n";
  }

  std::vector<std::string> ephemerides;
  for (const char mode : {'a', 'i'}) {
    for (const Choice& choice : choices) {
      SCOPED_TRACE(std::string("mode ") + mode + ", constants " + choice.answer);
      ScratchDir dir;
      dir.Write("sets.tle", input);
      const ProgramRun run =
          RunInDir(dir, std::string(1, mode) + "\nv\n" + choice.answer + "\nsets.tle\n");
      ASSERT_EQ(run.exit_code, 0) << run.errors;
      ephemerides.push_back(dir.Read("ephmver.out"));
      const std::vector<PrintedState> printed = PrintedStates(ephemerides.back());
      ASSERT_EQ(printed.size(), kStates * sets.size());

      for (const Choice& model : choices) {
        long double largest = 0.0L;
        for (std::size_t k = 0; k < printed.size(); ++k) {
          SatelliteRecord rec =
              RecordFromLines(sets[k / kStates].line1, sets[k / kStates].line2, model.model, mode);
          Vector3 position, velocity;
          Propagate(model.model, mode, rec, printed[k].t, position, velocity);
          largest = std::max({largest, std::fabs(position.x - printed[k].x),
                              std::fabs(position.y - printed[k].y),
                              std::fabs(position.z - printed[k].z)});
        }
        if (model.model == choice.model)
          EXPECT_LT(largest, kPrintedHalfUnit) << "the model with constants " << model.answer;
        else
          EXPECT_GT(largest, kDistinct) << "the model with constants " << model.answer;
      }
    }
  }
  for (std::size_t i = 0; i < ephemerides.size(); ++i)
    for (std::size_t j = i + 1; j < ephemerides.size(); ++j)
      EXPECT_TRUE(ephemerides[i] != ephemerides[j]) << "runs " << i << " and " << j;
}

}  // namespace
}  // namespace sgp4ephem::detail::testing

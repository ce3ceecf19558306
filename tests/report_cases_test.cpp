// The two test cases published with the model's 1980 report: a near-Earth
// set (88888) and a twelve-hour eccentric deep-space set (11801), run as
// the report ran them (old WGS-72 constants, mode a, verification run,
// 0 to 1440 minutes every 360), against the report's positions and
// velocities. The report computed in single precision, so the program's
// 80-bit values lie near its figures, not on them: within 20 m and 2 cm/s
// near-Earth, 50 m and 2 cm/s in deep space (the report's own rounding is
// about 10 m and 30 m).

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "program_test_support.hpp"

namespace sgp4ephem::detail::testing {
namespace {

struct ReportState {
  double t, x, y, z, xdot, ydot, zdot;  // minutes; km; km/s
};

struct ReportCase {
  const char* name;
  const char* line1;
  const char* line2;
  double position_tolerance;  // km
  double velocity_tolerance;  // km/s
  std::vector<ReportState> states;
};

const ReportCase kReportCases[] = {
    {"88888 near-Earth",
     "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87",
     "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058",
     0.020,
     0.00002,
     {{0, 2328.97048951, -5995.22076416, 1719.97067261, 2.91207230, -0.98341546, -7.09081703},
      {360, 2456.10705566, -6071.93853760, 1222.89727783, 2.67938992, -0.44829041, -7.22879231},
      {720, 2567.56195068, -6112.50384522, 713.96397400, 2.44024599, 0.09810869, -7.31995916},
      {1080, 2663.09078980, -6115.48229980, 196.39640427, 2.19611958, 0.65241995, -7.36282432},
      {1440, 2742.55133057, -6079.67144775, -326.38095856, 1.94850229, 1.21106251, -7.35619372}}},
    {"11801 deep space, twelve-hour eccentric",
     "1 11801U          80230.29629788  .01431103  00000-0  14311-1 0    13",
     "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848     6",
     0.050,
     0.00002,
     {{0, 7473.37066650, 428.95261765, 5828.74786377, 5.10715413, 6.44468284, -0.18613096},
      {360, -3305.22537232, 32410.86328125, -24697.17675781, -1.30113538, -1.15131518, -0.28333528},
      {720, 14271.28759766, 24110.46411133, -4725.76837158, -0.32050445, 2.67984074, -2.08405289},
      {1080, -9990.05883789, 22717.35522461, -23616.89062501, -1.01667246, -2.29026759, 0.72892364},
      {1440, 9787.86975097, 33753.34667969, -15030.81176758, -1.09425966, 0.92358845,
       -1.52230928}}},
};

// The first seven fields (time, position, velocity) of each epoch and step
// line of an ephemeris.
std::vector<ReportState> States(const std::string& ephemeris) {
  std::vector<ReportState> states;
  for (const std::string& line : CrLfLines(ephemeris)) {
    std::istringstream fields(line);
    ReportState s;
    if (fields >> s.t >> s.x >> s.y >> s.z >> s.xdot >> s.ydot >> s.zdot) states.push_back(s);
  }
  return states;
}

// Test names in ctest's list show the case, not its bytes.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class ReportCaseTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportCaseTest, AgreesWithTheReport) {
  const ReportCase& c = GetParam();
  ScratchDir dir;
  dir.Write("report.tle", std::string(c.line1) + "\n" + c.line2 + " 0 1440 360\n");
  const ProgramRun run = RunInDir(dir, "a\nv\n721\nreport.tle\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.console.find("Error"), std::string::npos) << run.console;

  const std::vector<ReportState> got = States(dir.Read("ephmver.out"));
  ASSERT_EQ(got.size(), c.states.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const ReportState& want = c.states[i];
    const ReportState& have = got[i];
    SCOPED_TRACE(std::string(c.name) + ", t = " + std::to_string(want.t));
    EXPECT_EQ(have.t, want.t);
    EXPECT_NEAR(have.x, want.x, c.position_tolerance);
    EXPECT_NEAR(have.y, want.y, c.position_tolerance);
    EXPECT_NEAR(have.z, want.z, c.position_tolerance);
    EXPECT_NEAR(have.xdot, want.xdot, c.velocity_tolerance);
    EXPECT_NEAR(have.ydot, want.ydot, c.velocity_tolerance);
    EXPECT_NEAR(have.zdot, want.zdot, c.velocity_tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Report, ReportCaseTest, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) {
                           return "set_" + std::string(info.param.name).substr(0, 5);
                         });

}  // namespace
}  // namespace sgp4ephem::detail::testing

// The console program end to end: dialogue, element-set file, run loop and
// ephemeris file, run as a separate process in a scratch directory.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::CrLfLines;
using testing::LineTime;
using testing::ProgramRun;
using testing::RunInDir;
using testing::ScratchDir;

const std::string kLine1 = testing::kPolarLeo.line1;
const std::string kLine2 = testing::kPolarLeo.line2;
const std::string kDeep1 = testing::kDeepSpace.line1;
const std::string kDeep2 = testing::kDeepSpace.line2;

// A verification set: the second line carries the window after column 70.
std::string VerificationSet(const std::string& window) {
  return kLine1 + "\n" + kLine2 + " " + window + "\n";
}

std::string VerificationAnswers() { return "i\nv\n72\nsets.tle\n"; }

std::vector<double> StepTimes(const std::vector<std::string>& lines) {
  std::vector<double> times;
  for (std::size_t i = 2; i < lines.size(); ++i) times.push_back(LineTime(lines[i]));
  return times;
}

TEST(Program, CatalogueRunWritesEveryLineWithCrLf) {
  ScratchDir dir;
  dir.Write("sample.tle", testing::ReadDataFile("sample.tle"));
  const ProgramRun run = RunInDir(dir, "i\nc\n72\nsample.tle\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string ephemeris = dir.Read("ephmall.out");
  const std::vector<std::string> lines = CrLfLines(ephemeris);
  // 7 sets, each a satellite line, an epoch line and 289 steps from -1440
  // to +1440 minutes every 10 minutes.
  EXPECT_EQ(lines.size(), 7u * 291u);
  EXPECT_EQ(ephemeris.substr(ephemeris.size() - 2), "\r\n");
  std::size_t bare_line_feeds = 0;
  for (std::size_t i = 0; i < ephemeris.size(); ++i) {
    if (ephemeris[i] == '\n' && (i == 0 || ephemeris[i - 1] != '\r')) ++bare_line_feeds;
  }
  EXPECT_EQ(bare_line_feeds, 0u);
  EXPECT_TRUE(dir.Exists("ephm.dbg"));
  EXPECT_EQ(dir.Read("ephm.dbg"), "");
  EXPECT_EQ(lines[0], "   900 xx");
  EXPECT_EQ(lines[1].substr(0, 17), "       0.00000000");
  EXPECT_EQ(lines[1].size(), 112u);
  EXPECT_EQ(LineTime(lines[2]), -1440.0);
  EXPECT_EQ(LineTime(lines[290]), 1440.0);
  EXPECT_EQ(lines[2].size(), 216u);
  // Epoch 2026 day 78.25058051 is 19 March 06:00:50.156; a day earlier:
  EXPECT_EQ(lines[2].substr(191), " 2026  18   3  6:00:50.16");
  // The satellite numbers are echoed, six wide, before anything else.
  EXPECT_NE(run.console.find("Input infilename \r\n   900\r\n  2826\r\n"), std::string::npos);
}

TEST(Program, WindowStepTimes) {
  struct Case {
    const char* window;
    std::vector<double> times;  // epoch line first
  };
  const Case cases[] = {
      {"0 100 30", {0, 30, 60, 90, 100}},  // the last step is clamped to the stop
      {"60 180 60", {0, 60, 120, 180}},    // the first step lands on the start
      {"100 95 10", {0, 95}},              // 90 < 95: one step, clamped
      {"100 50 10", {0}},                  // starts beyond the stop: none
      {"-20 10 10", {0, -20, -10, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ScratchDir dir;
    dir.Write("sets.tle", VerificationSet(c.window));
    const ProgramRun run = RunInDir(dir, VerificationAnswers());
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = CrLfLines(dir.Read("ephmver.out"));
    ASSERT_GE(lines.size(), 2u);
    std::vector<double> times = {LineTime(lines[1])};
    for (const double t : StepTimes(lines)) times.push_back(t);
    EXPECT_EQ(times, c.times);
  }
}

TEST(Program, StartWithinTheEpochToleranceStepsFromTheEpoch) {
  ScratchDir dir;
  dir.Write("sets.tle", VerificationSet("5e-9 30 10"));
  ASSERT_EQ(RunInDir(dir, VerificationAnswers()).exit_code, 0);
  const std::vector<std::string> lines = CrLfLines(dir.Read("ephmver.out"));
  ASSERT_EQ(lines.size(), 5u);  // epoch, ~10, ~20, 30
  EXPECT_NEAR(LineTime(lines[2]), 10.0, 1e-8);
  EXPECT_EQ(LineTime(lines[4]), 30.0);
}

TEST(Program, VerificationLineWithoutNumbersReadsZeros) {
  // The first set has no window; its zeros must not come from the next
  // set's lines, which still form the second satellite.
  ScratchDir dir;
  dir.Write("sets.tle", kLine1 + "\n" + kLine2 + "\n" + kDeep1 + "\n" + kDeep2 + " 0 20 10\n");
  const ProgramRun run = RunInDir(dir, VerificationAnswers());
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> lines = CrLfLines(dir.Read("ephmver.out"));
  ASSERT_EQ(lines.size(), 2u + 4u);
  EXPECT_EQ(lines[0], "   900 xx");
  EXPECT_EQ(lines[2], " 26857 xx");
  EXPECT_EQ(LineTime(lines[5]), 20.0);
}

TEST(Program, CommentsAndShortFiles) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> satellite_lines;
  };
  const Case cases[] = {
      {"only comments", "# one\n# two\n", {}},
      {"empty file", "", {}},
      {"comments before and between sets",
       "# catalogue\n" + kLine1 + "\n" + kLine2 + " 0 10 10\n#\n# more\n" + kDeep1 + "\n" + kDeep2 +
           " 0 10 10\n",
       {"   900 xx", " 26857 xx"}},
      {"a first line with no second line is ignored",
       kLine1 + "\n" + kLine2 + " 0 10 10\n" + kDeep1 + "\n",
       {"   900 xx"}},
      {"a trailing comment is ignored",
       kLine1 + "\n" + kLine2 + " 0 10 10\n# end\n",
       {"   900 xx"}},
      // A comment where the second line is due is no second line: the first
      // line is skipped, and the second line after the comment belongs to no
      // set.
      {"a comment as second line", kLine1 + "\n# note\n" + kLine2 + " 0 10 10\n", {}},
      {"Ctrl-Z ends the file",
       kLine1 + "\n" + kLine2 + " 0 10 10\n\x1a" + kDeep1 + "\n" + kDeep2 + " 0 10 10\n",
       {"   900 xx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("sets.tle", c.file);
    const ProgramRun run = RunInDir(dir, VerificationAnswers());
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    std::vector<std::string> satellite_lines;
    for (const std::string& line : CrLfLines(dir.Read("ephmver.out"))) {
      if (line.size() < 17) satellite_lines.push_back(line);
    }
    EXPECT_EQ(satellite_lines, c.satellite_lines);
    EXPECT_EQ(dir.Read("ephm.dbg"), "");
  }
}

TEST(Program, LineEndsOfTheElementSetFileDoNotMatter) {
  const std::string sets =
      kLine1 + "\n" + kLine2 + " 0 30 10\n" + kDeep1 + "\n" + kDeep2 + " -10 10 10\n";
  std::string reference;
  for (const std::string& line_end : {std::string("\n"), std::string("\r\n"), std::string("\r")}) {
    SCOPED_TRACE(line_end == "\n" ? "LF" : line_end == "\r" ? "CR" : "CR LF");
    std::string file;
    for (const char ch : sets) file += ch == '\n' ? line_end : std::string(1, ch);
    ScratchDir dir;
    dir.Write("sets.tle", file);
    ASSERT_EQ(RunInDir(dir, VerificationAnswers()).exit_code, 0);
    const std::string ephemeris = dir.Read("ephmver.out");
    EXPECT_EQ(CrLfLines(ephemeris).size(), 2u + 3u + 2u + 3u);
    if (reference.empty()) reference = ephemeris;
    EXPECT_EQ(ephemeris, reference);
  }
}

TEST(Program, ThreeLineCatalogueGivesTheSameEphemerisAsTwoLine) {
  ScratchDir two, three;
  two.Write("sets.tle", testing::ReadDataFile("sample.tle"));
  three.Write("sets.tle", testing::ReadDataFile("sample-3le.txt"));
  ASSERT_EQ(RunInDir(two, "i\nc\n72\nsets.tle\n").exit_code, 0);
  ASSERT_EQ(RunInDir(three, "i\nc\n72\nsets.tle\n").exit_code, 0);
  const std::string expected = two.Read("ephmall.out");
  EXPECT_EQ(CrLfLines(expected).size(), 7u * 291u);
  EXPECT_EQ(three.Read("ephmall.out"), expected);
}

// Sets whose steps fail: the failure is reported on the console after the
// satellite's echo, the failed step's line is the satellite's last, and
// the run goes on with the next set.
TEST(Program, FailingSetsAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* what;
    std::string sets;
    // The echo and error line the console must hold (a regular expression);
    // empty: no error line at all.
    std::string report;
    std::size_t failing_lines;  // the failing satellite's lines; 0: up to its failed step
    std::size_t next_lines;     // the lines of the set after it, if there is one
  };
  // Eccentric enough for the perigee to lie below the surface: the first
  // step near perigee fails with code 6 (decayed).
  const std::string sunk2 = "2 00900  90.2170  69.6682 3000000 200.0471 222.5878 13.76510242 59057";
  // Perigee 214 km and a heavy drag term (B* 0.07): by 360 minutes drag has
  // pushed the mean eccentricity below -0.001 while the satellite is still
  // above the surface, so the step fails with code 1.
  std::string heavy_drag1 = testing::kLowPerigee.line1;
  heavy_drag1.replace(53, 8, " 70000-1");
  // A garbled mean motion field reads as 0: the step at the epoch fails.
  const std::string zero2 = "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 xx.76510242 59057";
  const Case cases[] = {
      {"perigee below the surface",
       kLine1 + "\n" + sunk2 + " 0 120 1\n" + kDeep1 + "\n" + kDeep2 + " 0 20 10\n",
       R"(   900\r\n\*\*\* Error: t:= [ -]\d\.\d{14}E[+-]\d{4}\*\*\* code =   6\r\n)", 0, 4},
      // The error line's fixed format, at 360 minutes.
      {"heavy drag", heavy_drag1 + "\n" + testing::kLowPerigee.line2 + " 0 360 360\n",
       R"( 45756\r\n\*\*\* Error: t:=  3\.60000000000000E\+0002\*\*\* code =   1\r\n)", 3, 0},
      // A failure at the epoch is reported as a failed step at 0; the epoch
      // line is the satellite's last.
      {"no mean motion", kLine1 + "\n" + zero2 + " 0 360 360\n",
       R"(   900\r\n\*\*\* Error: t:=  0\.00000000000000E\+0000\*\*\* code =   2\r\n)", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("sets.tle", c.sets);
    const ProgramRun run = RunInDir(dir, VerificationAnswers());
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> lines = CrLfLines(dir.Read("ephmver.out"));
    // The failing satellite's lines: up to the next satellite line.
    std::size_t next_satellite = 1;
    while (next_satellite < lines.size() && lines[next_satellite].size() >= 17) ++next_satellite;
    ASSERT_GE(next_satellite, 2u);
    if (c.failing_lines != 0) {
      EXPECT_EQ(next_satellite, c.failing_lines);
    }
    EXPECT_EQ(lines.size() - next_satellite, c.next_lines);
    if (c.next_lines != 0) {
      EXPECT_EQ(lines[next_satellite], " 26857 xx");
    }
    if (c.report.empty()) {
      EXPECT_EQ(run.console.find("*** Error"), std::string::npos) << run.console;
      continue;
    }
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.console, match, std::regex(c.report))) << run.console;
    // The time of the failed step, after "t:=": the satellite's last line.
    const std::string report = match.str();
    const double failed_at = std::stod(report.substr(report.find("t:= ") + 4, 23));
    EXPECT_EQ(LineTime(lines[next_satellite - 1]), failed_at);
  }
}

TEST(Program, ConsoleLinesKeepTheOrderOfTheSatellites) {
  // Each satellite's echo comes before its failure line, and both before
  // the next satellite's echo, however the work is shared out.
  const std::string sunk2 = "2 00900  90.2170  69.6682 3000000 200.0471 222.5878 13.76510242 59057";
  std::string sets;
  for (int i = 0; i < 6; ++i) {
    sets += kLine1 + "\n" + sunk2 + " 0 120 1\n" + kDeep1 + "\n" + kDeep2 + " 0 2000 1\n";
  }
  ScratchDir dir;
  dir.Write("sets.tle", sets);
  const ProgramRun run = RunInDir(dir, VerificationAnswers());
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string after_prompts = run.console.substr(run.console.find("\r\n") + 2);
  const std::regex one_pair(
      R"(   900\r\n\*\*\* Error: t:= [ -]\d\.\d{14}E[+-]\d{4}\*\*\* code =   6\r\n 26857\r\n)");
  std::string rest = after_prompts;
  int pairs = 0;
  std::smatch match;
  while (std::regex_search(rest, match, one_pair) && match.position() == 0) {
    rest = match.suffix();
    ++pairs;
  }
  EXPECT_EQ(pairs, 6) << run.console;
  EXPECT_EQ(rest, "");
}

TEST(Program, VerificationRunEqualsTheSameWindowsTypedIn) {
  // The same sets and windows as a verification run and as a manual run
  // ('V') give the same ephemeris, including a set whose step at the epoch
  // fails with code 4 and so shows no state (zeros), never the vectors the
  // set before left.
  const std::string parabolic2 =
      "2 00900  45.0000  69.6682 9999999 200.0471 222.5878 13.76510242 59057";
  const std::string sets = kLine1 + "\n" + kLine2 + " 0 30 10\n" + kLine1 + "\n" + parabolic2 +
                           " 0 30 10\n" + kDeep1 + "\n" + kDeep2 + " -30 90 7\n";
  ScratchDir dir;
  dir.Write("sets.tle", sets);
  ASSERT_EQ(RunInDir(dir, VerificationAnswers()).exit_code, 0);
  ASSERT_EQ(RunInDir(dir, "i\nV\nm\n72\nsets.tle\n0 30 10\n0 30 10\n-30 90 7\n").exit_code, 0);
  const std::string verification = dir.Read("ephmver.out");
  EXPECT_EQ(dir.Read("ephm.out"), verification);
  const std::vector<std::string> lines = CrLfLines(verification);
  ASSERT_GE(lines.size(), 7u);
  // The code 4 set: its epoch line holds zeros, not the last state of the
  // set before.
  EXPECT_EQ(lines[5], "   900 xx");
  EXPECT_EQ(lines[6],
            "       0.00000000       0.00000000       0.00000000       0.00000000   0.000000000"
            "    0.000000000    0.000000000");
  EXPECT_EQ(lines[7], " 26857 xx");
}

TEST(Program, ManualRunAsksForEachWindow) {
  ScratchDir dir;
  dir.Write("sets.tle", kLine1 + "\n" + kLine2 + "\n" + kDeep1 + "\n" + kDeep2 + "\n");
  // 'V' is not 'v': a manual run, whose windows are typed per satellite.
  const ProgramRun run = RunInDir(dir, "i\nV\nm\n72\nsets.tle\n0 20 10\n-10 0 5 trailing words\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_FALSE(dir.Exists("ephmver.out"));
  const std::vector<std::string> lines = CrLfLines(dir.Read("ephm.out"));
  ASSERT_EQ(lines.size(), 4u + 5u);
  EXPECT_EQ(LineTime(lines[3]), 20.0);
  EXPECT_EQ(LineTime(lines[6]), -10.0);
  EXPECT_EQ(LineTime(lines[8]), 0.0);
  const std::string expected_console =
      " Input obsmode afspc a, improved i  Input type run v, c, m"
      "input mfe, epoch (YMDHMS), or dayofyr approach, m,e,d Input constants 721 72 84"
      "Input infilename \r\n"
      "   900\r\ninput start stop and delta min from epoch "
      " 26857\r\ninput start stop and delta min from epoch ";
  EXPECT_EQ(run.console, expected_console);
}

TEST(Program, ManualWindowByDateAndByDayOfYear) {
  ScratchDir dir;
  dir.Write("sets.tle", kLine1 + "\n" + kLine2 + "\n");
  // Epoch 2026 day 78.25058051 = 19 March 2026 06:00:50.156064.
  const ProgramRun by_date = RunInDir(
      dir, "i\nm\ne\n72\nsets.tle\n2026 3 19 6 0 50.156064\n2026 3 19 6 30 50.156064\n15\n");
  ASSERT_EQ(by_date.exit_code, 0) << by_date.errors;
  std::vector<std::string> lines = CrLfLines(dir.Read("ephm.out"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(LineTime(lines[2]), 15.0, 1e-6);
  EXPECT_NEAR(LineTime(lines[3]), 30.0, 1e-6);
  EXPECT_NE(by_date.console.find("input start y m d h m s input stop  y m d h m s input time step "
                                 "in minutes "),
            std::string::npos);

  const ProgramRun by_day =
      RunInDir(dir, "i\nm\nd\n72\nsets.tle\n2026 78.25058051\n2026 79.25058051\n720\n");
  ASSERT_EQ(by_day.exit_code, 0) << by_day.errors;
  lines = CrLfLines(dir.Read("ephm.out"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(LineTime(lines[3]), 1440.0, 1e-6);
}

TEST(Program, ConsoleAnswersWithAnyLineEnd) {
  for (const std::string& answers :
       {std::string("i\r\nc\r\n72\r\nsets.tle\r\n"), std::string("i\rc\r72\rsets.tle\r"),
        std::string("i\nc\n\n  72\nsets.tle"),
        // An empty one-character answer consumes only its own line.
        std::string("\nc\n72\nsets.tle\n")}) {
    ScratchDir dir;
    dir.Write("sets.tle", kLine1 + "\n" + kLine2 + "\n");
    const ProgramRun run = RunInDir(dir, answers);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(CrLfLines(dir.Read("ephmall.out")).size(), 291u);
  }
}

TEST(Program, FileNameIsTheWholeTypedLine) {
  ScratchDir dir;
  const std::string long_name = std::string(80, 'n') + " with blanks.tle";
  dir.Write(long_name, kLine1 + "\n" + kLine2 + "\n");
  const ProgramRun run = RunInDir(dir, "i\nc\n72\n" + long_name + "\n");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(CrLfLines(dir.Read("ephmall.out")).size(), 291u);
}

// Windows the run refuses: a step of zero, a negative one, one too small
// to move the time, and more than ten million steps (far more, and twice
// as many). Each is reported on
// the console, its satellite gets its satellite and epoch lines only, and
// the run goes on with the next set.
//
// The too-small step: 1e-8 minutes is under half the spacing of 80-bit
// numbers at 2^40 minutes (2^-23), while the window, one spacing long, is
// only about 12 such steps (well under the step limit). Were a refusal
// missing, the program would write step lines for ever: the file size and
// processor time limits turn that into a failure within seconds.
TEST(Program, RefusedWindowsAreReportedAndGetNoSteps) {
  struct Case {
    std::string line1, line2;
    const char* window;
    const char* report;
  };
  const Case cases[] = {
      {kLine1, kLine2, "0 100 0",
       "   900\r\n*** Error: time step 0.00000000000000E+0000 minutes never reaches the stop "
       "time; no steps for this satellite\r\n"},
      {kDeep1, kDeep2, "10 100 -5",
       " 26857\r\n*** Error: time step-5.00000000000000E+0000 minutes never reaches the stop "
       "time; no steps for this satellite\r\n"},
      {kLine1, kLine2, "1099511627776 1099511627776.0000001 0.00000001",
       "   900\r\n*** Error: time step 1.00000000000000E-0008 minutes never reaches the stop "
       "time; no steps for this satellite\r\n"},
      {kLine1, kLine2, "0 1e30 1",
       "   900\r\n*** Error: window of 1.00000000000000E+0030 steps is more than 10000000; no "
       "steps for this satellite\r\n"},
      // Twice the limit: refused, not run (a limit set too high would write
      // gigabytes here, stopped by the file size limit).
      {kLine1, kLine2, "0 20000000 1",
       "   900\r\n*** Error: window of 2.00000000000000E+0007 steps is more than 10000000; no "
       "steps for this satellite\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ScratchDir dir;
    dir.Write("sets.tle", c.line1 + "\n" + c.line2 + " " + c.window + "\n" + kDeep1 + "\n" +
                              kDeep2 + " 0 20 10\n");
    dir.Write(".answers", VerificationAnswers());
    const std::string command = "ulimit -f 20000; ulimit -t 60; cd '" + dir.path().string() +
                                "' && '" SGP4_PROGRAM_PATH "' < .answers > .console 2> .errors";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.Read(".errors");
    const std::string console = dir.Read(".console");
    EXPECT_NE(console.find(std::string(c.report) + " 26857\r\n"), std::string::npos) << console;
    // Satellite and epoch lines for the refused set; the next set runs.
    EXPECT_EQ(CrLfLines(dir.Read("ephmver.out")).size(), 2u + 4u);
  }
}

TEST(Program, UnderAMemoryLimitRunsFullyOrReportsError203) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves far more address space than the limits here";
#else
  // Small address-space limits: too small for the workers' stacks the run
  // goes on on the calling thread, with the same output (that this path
  // runs is shown by WorkerFallback); smaller still, memory runs out and the
  // run reports it. Never an abort.
  ScratchDir dir;
  dir.Write("sets.tle", testing::ReadDataFile("sample.tle"));
  ASSERT_EQ(RunInDir(dir, "i\nc\n72\nsets.tle\n").exit_code, 0);
  const std::string expected = dir.Read("ephmall.out");
  int complete = 0;
  for (const int kilobytes : {8000, 10000, 12000, 14000, 16000, 24000, 32000}) {
    SCOPED_TRACE(kilobytes);
    const std::string command = "cd '" + dir.path().string() + "' && rm -f ephmall.out && " +
                                "ulimit -v " + std::to_string(kilobytes) + " && '" +
                                SGP4_PROGRAM_PATH "' < .answers > .console 2> .errors";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == 0) {
      EXPECT_EQ(dir.Read("ephmall.out"), expected);
      ++complete;
    } else {
      EXPECT_EQ(code, 203);
      EXPECT_EQ(dir.Read(".errors"), "Runtime error 203: out of memory\n");
    }
  }
  EXPECT_GT(complete, 0);
#endif
}

TEST(Program, RunTimeErrors) {
  struct Case {
    const char* what;
    std::string answers;
    std::string file_name;  // the element-set file to provide, if any
    std::string file;
    int exit_code;
    bool output_files_created;
  };
  const std::string good = kLine1 + "\n" + kLine2 + "\n";
  const Case cases[] = {
      {"constants answer not a number", "i\nc\nx\nsets.tle\n", "sets.tle", good, 106, false},
      {"constants answer not offered", "i\nc\n73\nsets.tle\n", "sets.tle", good, 201, false},
      {"input ends in the dialogue", "i\nc\n", "sets.tle", good, 100, false},
      {"input ends before the file name", "i\nc\n72\n", "sets.tle", good, 100, false},
      {"input ends in a manual window", "i\nm\nm\n72\nsets.tle\n0 10\n", "sets.tle", good, 100,
       true},
      {"window answer not a number", "i\nm\nm\n72\nsets.tle\n0 ten 1\n", "sets.tle", good, 106,
       true},
      {"window year out of range", "i\nm\nd\n72\nsets.tle\n99999 1\n", "sets.tle", good, 201, true},
      {"verification window not a number", "i\nv\n72\nsets.tle\n", "sets.tle",
       kLine1 + "\n" + kLine2 + " 0 1O0 10\n", 106, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (!c.file_name.empty()) dir.Write(c.file_name, c.file);
    const ProgramRun run = RunInDir(dir, c.answers);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.errors.rfind("Runtime error " + std::to_string(c.exit_code) + ": ", 0), 0u)
        << run.errors;
    EXPECT_EQ(dir.Exists("ephm.dbg"), c.output_files_created);
  }
}

}  // namespace
}  // namespace sgp4ephem::detail

// Runs spread over several worker threads: the ephemeris and the console are
// the same byte for byte whatever the number of threads, also when the run
// fails part-way. The runs are made in process, with the thread count set
// in the run settings; these tests are also built with ThreadSanitizer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "driver/dialogue.hpp"
#include "driver/element_source.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/output_file.hpp"
#include "driver/run_loop.hpp"
#include "program_test_support.hpp"
#include "test_support.hpp"
#include "text/console.hpp"
#include "text/console_input.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ScratchDir;

struct RunResult {
  std::string ephemeris;
  std::string console;
  int error_code = 0;  // the run-time error that ended the run, 0 for none
};

// RunWithThreads
// Given:    dir holding "sets.tle"; the run settings (the file name is set
//           here); windows, the console input after the dialogue (the
//           windows of a manual run); threads.
// Returned: the ephemeris and console of the run, as the program keeps them
//           when it fails: the lines written before the failure.
RunResult RunWithThreads(const ScratchDir& dir, RunSettings settings, const std::string& windows,
                         unsigned threads) {
  settings.threads = threads;
  std::istringstream in(windows);
  std::ostringstream out;
  ConsoleInput console{&in, &out};
  std::ostream& previous = SetConsoleStream(out);
  RunResult result;
  const std::string name = (dir.path() / "run.out").string();
  {
    ElementSource elements = OpenElementSource((dir.path() / "sets.tle").string());
    OutputFile ephemeris = CreateOutputFile(name);
    try {
      RunElementSets(settings, elements, ephemeris, console);
    } catch (const IoError& error) {
      result.error_code = error.code;
    }
    try {
      CloseOutputFile(ephemeris);
    } catch (const IoError& error) {
      if (result.error_code == 0) result.error_code = error.code;
    }
  }
  SetConsoleStream(previous);
  result.ephemeris = dir.Read("run.out");
  result.console = out.str();
  return result;
}

// The thread counts every run is checked with: one, two, three, eight and
// more than the processors there are.
std::vector<unsigned> ThreadCounts() { return {1u, 2u, 3u, 8u, 2u * ProcessorsAvailable() + 1u}; }

RunSettings Settings(char obsmode, char run_type, char time_input, std::int16_t constants) {
  RunSettings settings;
  settings.obsmode = obsmode;
  settings.run_type = run_type;
  settings.time_input = time_input;
  settings.constants_choice = constants;
  return settings;
}

const std::string kPolar1 = testing::kPolarLeo.line1;
const std::string kPolar2 = testing::kPolarLeo.line2;
// Perigee below the surface: a step near perigee fails (code 6).
const std::string kSunk2 = "2 00900  90.2170  69.6682 3000000 200.0471 222.5878 13.76510242 59057";
// Eccentricity of nearly 1: the step at the epoch fails with code 4; the
// epoch line holds zeros, whatever satellite went before on any thread.
const std::string kParabolic2 =
    "2 00900  45.0000  69.6682 9999999 200.0471 222.5878 13.76510242 59057";

// The sample sets (near-Earth and deep-space) several times over, with a
// verification window after each second line, and among them a failing
// satellite, a satellite failing at its epoch after each kind of satellite
// before it, a window too long to be held in memory, a step that never
// arrives and a window of too many steps.
std::string MixedSets() {
  const std::vector<std::string> sample = [] {
    std::vector<std::string> lines;
    std::istringstream in(testing::ReadDataFile("sample.tle"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }();
  const char* const windows[] = {"0 1440 10", "-1440 1440 7.5", "0 4320 20", "-60 60 1"};
  std::string sets;
  for (int round = 0; round < 4; ++round) {
    for (std::size_t i = 0; i + 1 < sample.size(); i += 2) {
      sets += sample[i] + "\n" + sample[i + 1] + " " + windows[(i / 2 + round) % 4] + "\n";
      if (i / 2 == static_cast<std::size_t>(round)) {
        sets += kPolar1 + "\n" + kParabolic2 + " 0 30 10\n";
      }
    }
    sets += kPolar1 + "\n" + kSunk2 + " 0 120 1\n";
  }
  sets += kPolar1 + "\n" + kPolar2 + " 0 5000 1\n";        // 5000 steps
  sets += kPolar1 + "\n" + kPolar2 + " 10 20 0\n";         // never reaches the stop
  sets += kPolar1 + "\n" + kPolar2 + " 0 100000 0.001\n";  // too many steps
  sets += kPolar1 + "\n" + kParabolic2 + " 0 30 10\n";
  sets += kPolar1 + "\n" + kPolar2 + " -30 30 7\n";
  return sets;
}

// The manual windows of MixedSets, typed in: minutes from the epoch.
std::string MixedWindows() {
  std::string windows;
  std::istringstream in(MixedSets());
  for (std::string line1, line2; std::getline(in, line1) && std::getline(in, line2);) {
    windows += line2.substr(70) + "\n";
  }
  return windows;
}

void ExpectSameRun(const RunResult& run, const RunResult& reference) {
  EXPECT_EQ(run.error_code, reference.error_code);
  EXPECT_EQ(run.ephemeris.size(), reference.ephemeris.size());
  EXPECT_TRUE(run.ephemeris == reference.ephemeris) << "the ephemerides differ";
  EXPECT_EQ(run.console, reference.console);
}

TEST(ParallelRun, SameOutputForEveryThreadCount) {
  struct Case {
    const char* what;
    RunSettings settings;
    std::string windows;
  };
  const Case cases[] = {
      {"catalogue, improved, WGS-72", Settings('i', 'c', 'e', 72), ""},
      {"catalogue, afspc, WGS-84", Settings('a', 'c', 'e', 84), ""},
      {"verification", Settings('i', 'v', 'e', 721), ""},
      {"manual, minutes", Settings('a', 'm', 'm', 72), MixedWindows()},
  };
  ScratchDir dir;
  dir.Write("sets.tle", MixedSets());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult reference = RunWithThreads(dir, c.settings, c.windows, 1);
    ASSERT_EQ(reference.error_code, 0);
    ASSERT_FALSE(reference.ephemeris.empty());
    for (const unsigned threads : ThreadCounts()) {
      SCOPED_TRACE(threads);
      ExpectSameRun(RunWithThreads(dir, c.settings, c.windows, threads), reference);
    }
  }
}

TEST(ParallelRun, VerificationAndManualRunsAgree) {
  // The same windows read from the file and typed in give the same
  // ephemeris, and the manual run's console keeps the dialogue's order: each
  // window question comes after the console lines of the satellite before.
  ScratchDir dir;
  dir.Write("sets.tle", MixedSets());
  const RunResult verification = RunWithThreads(dir, Settings('i', 'v', 'e', 72), "", 3);
  const RunResult manual = RunWithThreads(dir, Settings('i', 'V', 'm', 72), MixedWindows(), 3);
  ASSERT_EQ(manual.error_code, 0);
  EXPECT_TRUE(manual.ephemeris == verification.ephemeris) << "the ephemerides differ";
  const std::string question = "input start stop and delta min from epoch";
  const std::size_t error_line = manual.console.find("*** Error: t:=");
  ASSERT_NE(error_line, std::string::npos);
  const std::size_t next_question = manual.console.find(question, error_line);
  ASSERT_NE(next_question, std::string::npos);
  // The failed satellite's echo and question precede its error line.
  EXPECT_LT(manual.console.rfind(question, error_line), error_line);
}

TEST(ParallelRun, InputEndingInAManualRunKeepsTheSatellitesBefore) {
  // Windows for the first five satellites only: the sixth question finds
  // the input at its end. The five are written whole, nothing after them.
  ScratchDir dir;
  dir.Write("sets.tle", MixedSets());
  const RunSettings settings = Settings('i', 'm', 'm', 72);
  const std::string all_windows = MixedWindows();
  std::size_t cut = 0;
  for (int i = 0; i < 5; ++i) cut = all_windows.find('\n', cut) + 1;
  const RunResult whole = RunWithThreads(dir, settings, all_windows, 1);
  const RunResult reference = RunWithThreads(dir, settings, all_windows.substr(0, cut), 1);
  EXPECT_EQ(reference.error_code, kIoReadFailed);
  // The five satellites' lines, then the sixth satellite's line.
  std::size_t sixth = 0;
  for (int i = 0; i < 6; ++i) sixth = whole.ephemeris.find(" xx\r\n", sixth) + 1;
  sixth = whole.ephemeris.rfind("\r\n", sixth) + 2;
  EXPECT_TRUE(reference.ephemeris == whole.ephemeris.substr(0, sixth));
  for (const unsigned threads : ThreadCounts()) {
    SCOPED_TRACE(threads);
    ExpectSameRun(RunWithThreads(dir, settings, all_windows.substr(0, cut), threads), reference);
  }
}

TEST(ParallelRun, BadVerificationWindowKeepsTheSatellitesBefore) {
  // A window that is not a number, after eleven good sets: the run stops
  // there, with the eleven satellites written whole and their console text,
  // although later sets could have been read and stepped already.
  const std::string sets = MixedSets();
  std::size_t cut = 0;
  for (int i = 0; i < 22; ++i) cut = sets.find('\n', cut) + 1;
  ScratchDir good;
  good.Write("sets.tle", sets.substr(0, cut));
  ScratchDir bad;
  bad.Write("sets.tle",
            sets.substr(0, cut) + kPolar1 + "\n" + kPolar2 + " 0 1O0 10\n" + sets.substr(cut));
  const RunSettings settings = Settings('i', 'v', 'e', 72);
  const RunResult before = RunWithThreads(good, settings, "", 1);
  for (const unsigned threads : ThreadCounts()) {
    SCOPED_TRACE(threads);
    const RunResult run = RunWithThreads(bad, settings, "", threads);
    EXPECT_EQ(run.error_code, kIoInvalidNumber);
    EXPECT_TRUE(run.ephemeris == before.ephemeris) << "the ephemerides differ";
    EXPECT_EQ(run.console, before.console);
  }
}

TEST(ParallelRun, WriteErrorKeepsEveryLineBeforeIt) {
  // The file may not grow past a limit: the write that crosses it fails.
  // Everything up to the limit is written, for any number of threads, and
  // the console has the text of the satellites up to the failing write.
  ScratchDir dir;
  dir.Write("sets.tle", MixedSets());
  const RunSettings settings = Settings('i', 'c', 'e', 72);
  const RunResult whole = RunWithThreads(dir, settings, "", 1);
  ASSERT_EQ(whole.error_code, 0);

  constexpr rlim_t kLimitBytes = 700000;  // several writes, some way into the run
  ASSERT_GT(whole.ephemeris.size(), 2 * kLimitBytes);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Past the limit a write fails with EFBIG instead of the process being
  // stopped by a signal.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = kLimitBytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::vector<RunResult> runs;
  for (const unsigned threads : ThreadCounts()) {
    runs.push_back(RunWithThreads(dir, settings, "", threads));
  }
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  ASSERT_EQ(runs.front().error_code, kIoWriteFailed);
  EXPECT_EQ(runs.front().ephemeris.size(), kLimitBytes);
  EXPECT_TRUE(runs.front().ephemeris == whole.ephemeris.substr(0, kLimitBytes));
  EXPECT_EQ(whole.console.rfind(runs.front().console, 0), 0u) << "not the start of the console";
  EXPECT_LT(runs.front().console.size(), whole.console.size());
  for (std::size_t i = 1; i < runs.size(); ++i) {
    SCOPED_TRACE(ThreadCounts()[i]);
    ExpectSameRun(runs[i], runs.front());
  }
}

}  // namespace
}  // namespace sgp4ephem::detail

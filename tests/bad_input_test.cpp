// Bad input: element sets that describe no orbit the model can follow,
// element-set files that hold no element sets at all, and the faults of
// files and the console. Nothing may crash, hang or write a non-finite
// number; an element set the model cannot follow ends in a non-zero step
// code, and every I/O fault ends the run with its run-time error number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "output_checks.hpp"
#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::CrLfLines;
using testing::HasNonFinite;
using testing::ProgramRun;
using testing::RunInDir;
using testing::ScratchDir;

const std::string kLeo1 = testing::kPolarLeo.line1;
const std::string kLeo2 = testing::kPolarLeo.line2;
const std::string kGeo1 = testing::kGeostationary.line1;
const std::string kGeo2 = testing::kGeostationary.line2;
const std::string kMolniya1 = testing::kMolniya.line1;
const std::string kMolniya2 = testing::kMolniya.line2;

// line with the columns from first_column (from 1) replaced by field.
std::string WithField(std::string line, std::size_t first_column, const std::string& field) {
  line.replace(first_column - 1, field.size(), field);
  return line;
}

// Line 2 fields: inclination 9-16, eccentricity 27-33, mean motion 53-63.
// Line 1 fields: epoch day 21-32, B* 54-61.
std::string MeanMotion(const std::string& line2, const std::string& field) {
  return WithField(line2, 53, field);
}
std::string Eccentricity(const std::string& line2, const std::string& field) {
  return WithField(line2, 27, field);
}
std::string Inclination(const std::string& line2, const std::string& field) {
  return WithField(line2, 9, field);
}
std::string EpochDay(const std::string& line1, const std::string& field) {
  return WithField(line1, 21, field);
}
std::string DragTerm(const std::string& line1, const std::string& field) {
  return WithField(line1, 54, field);
}

bool AllFinite(std::initializer_list<long double> values) {
  for (const long double x : values) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

// What a catalogue run makes of one element set: the step code at the
// epoch, then the code and time of the first failed step from -1440 to
// 1440 minutes every 10 (the run loop's window), and whether every number
// of every line was finite.
struct SetOutcome {
  int epoch_code = 0;
  int window_code = 0;  // 0 when every step succeeded
  long double failed_at = 0.0L;
  bool all_finite = true;
  std::string console;
};

SetOutcome RunSet(const std::string& line1, const std::string& line2,
                  GravityModel model = GravityModel::Wgs72, char obsmode = 'i') {
  SetOutcome outcome;
  testing::ConsoleCapture console;
  long double minutes_per_unit = 0, mu = 0, earth_radius = 0, ke = 0, j2 = 0, j3 = 0, j4 = 0,
              j3_over_j2 = 0;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);
  // Read as a verification run would: the reader and the initialisation
  // write to the captured console too.
  SatelliteRecord rec = testing::ReadVerificationSet(line1, line2, model, obsmode);
  Vector3 position, velocity;
  Propagate(model, obsmode, rec, 0.0L, position, velocity);
  outcome.epoch_code = rec.error_code;
  outcome.all_finite =
      AllFinite({rec.epoch_julian_date, rec.semi_major_axis, rec.perigee_altitude,
                 rec.apogee_altitude, position.x, position.y, position.z, position.magnitude,
                 velocity.x, velocity.y, velocity.z, velocity.magnitude});
  for (long double t = -1440.0L; rec.error_code == 0 && t <= 1440.0L; t += 10.0L) {
    Propagate(model, obsmode, rec, t, position, velocity);
    long double p, a, ecc, incl, node, argp, nu, m, u, lon, lonp;
    StateToElements(position, velocity, mu, p, a, ecc, incl, node, argp, nu, m, u, lon, lonp);
    std::int16_t year, month, day, hour, minute;
    long double seconds;
    JulianDateToCalendar(rec.epoch_julian_date + t / 1440.0L, year, month, day, hour, minute,
                         seconds);
    outcome.all_finite =
        outcome.all_finite &&
        AllFinite({position.x, position.y, position.z, position.magnitude, velocity.x, velocity.y,
                   velocity.z, velocity.magnitude, a, ecc, incl, node, argp, nu, m, seconds});
    if (rec.error_code != 0) {
      outcome.window_code = rec.error_code;
      outcome.failed_at = t;
    }
  }
  outcome.console = console.text();
  return outcome;
}

// Element sets the reader accepts but that describe no orbit the model can
// follow, or that sit on a singularity of its formulas.
struct BadSet {
  const char* what;
  std::string line1;
  std::string line2;
  int epoch_code;   // step code at the epoch
  int window_code;  // first failure in the catalogue window; -1: none expected
};

std::vector<BadSet> BadSets() {
  return {
      // Mean motion: no orbit at all.
      {"mean motion 0", kLeo1, MeanMotion(kLeo2, " 0.00000000"), 2, -1},
      {"mean motion field cut off", kLeo1, kLeo2.substr(0, 52), 2, -1},
      {"two empty lines", "", "", 2, -1},
      // ... where the reader's perigee altitude of a parabola takes 4/n^2.
      {"mean motion 0 at the parabola", kLeo1,
       Eccentricity(MeanMotion(kLeo2, " 0.00000000"), "9999999"), 2, -1},
      {"negative mean motion", kLeo1, MeanMotion(kLeo2, "-13.7651024"), 2, -1},
      {"negative deep-space mean motion", kGeo1, MeanMotion(kGeo2, "-1.00272995"), 2, -1},
      // So small that ke/n overflows 80 bits: the Kozai axis is infinite.
      {"subnormal mean motion", kLeo1, MeanMotion(kLeo2, "    1e-4940"), 1, -1},
      // So large that (ke/n)^(2/3) is a base Power takes as zero.
      {"mean motion 6.46e60 rev/day", kLeo1, MeanMotion(kLeo2, "    6.46E60"), 1, -1},
      // Eccentricity: no ellipse, or on the edge of one.
      {"eccentricity exactly 1", kLeo1, Eccentricity(kLeo2, "1.0e+07"), 1, -1},
      {"hyperbolic eccentricity 2", kLeo1, Eccentricity(kLeo2, "2.0e+07"), 4, -1},
      {"eccentricity -1.2", kLeo1, Eccentricity(kLeo2, "-1.2e07"), 1, -1},
      {"eccentricity 0.9999999 near the Earth", kLeo1, Eccentricity(kLeo2, "9999999"), 4, -1},
      {"eccentricity 0.9999999 in deep space", kMolniya1, Eccentricity(kMolniya2, "9999999"), 4,
       -1},
      // Perigee 2100 km below the surface: the satellite is inside the
      // Earth before it reaches perigee.
      {"perigee below the surface", kLeo1, Eccentricity(kLeo2, "3000000"), 0, 6},
      // Drag: B* of 1e9 per Earth radius stops the satellite within hours;
      // 7e3756 makes the drag coefficients overflow 80 bits.
      {"B* of 1e9", DragTerm(kLeo1, " 99999+9"), kLeo2, 0, 4},
      {"B* of 7e3756", DragTerm(kLeo1, "7E3755 6"), kLeo2, 1, -1},
      // Inclination 180 degrees: 1 + cos i vanishes in the long-period
      // coefficient; the orbit itself is sound.
      {"inclination 180 near the Earth", kLeo1, Inclination(kLeo2, "180.0000"), 0, 0},
      {"inclination 180 geostationary", kGeo1, Inclination(kGeo2, "180.0000"), 0, 0},
      {"equatorial circular geostationary", kGeo1,
       Eccentricity(Inclination(kGeo2, "  0.0000"), "0000000"), 0, 0},
      // Epochs that are no dates: the calendar wraps, the orbit is sound.
      {"epoch day 1e4900", EpochDay(kLeo1, "      1e4900"), kLeo2, 0, 0},
      {"epoch day -1e9 geostationary", EpochDay(kGeo1, "-1.00000e+09"), kGeo2, 0, 0},
      // Beyond -1.4e4927 days the time of day overflows 80 bits.
      {"epoch day -1e4930", EpochDay(kLeo1, "     -1e4930"), kLeo2, 0, 0},
      {"epoch day -1e4930 geostationary", EpochDay(kGeo1, "     -1e4930"), kGeo2, 0, 0},
  };
}

TEST(BadElementSets, EndInAStepCodeWithFiniteNumbers) {
  for (const BadSet& set : BadSets()) {
    SCOPED_TRACE(set.what);
    for (const GravityModel model : {GravityModel::Wgs72, GravityModel::Wgs84}) {
      for (const char obsmode : {'i', 'a'}) {
        const SetOutcome outcome = RunSet(set.line1, set.line2, model, obsmode);
        EXPECT_EQ(outcome.epoch_code, set.epoch_code);
        if (set.window_code >= 0) {
          EXPECT_EQ(outcome.window_code, set.window_code);
        }
        EXPECT_TRUE(outcome.all_finite);
        EXPECT_FALSE(HasNonFinite(outcome.console)) << outcome.console;
      }
    }
  }
}

TEST(BadDates, HaveAFiniteTimeOfDay) {
  // Days and Julian dates so far out that the time-of-day products (x 86400)
  // leave the 80-bit range.
  for (const long double day_of_year : {-1.0e4930L, -1.4e4927L, 1.0e4930L, -1.1e4932L}) {
    SCOPED_TRACE(static_cast<double>(day_of_year / 1e4900L));
    std::int16_t month, day, hour, minute;
    long double seconds = 0.0L, julian_date = 0.0L;
    DayOfYearToDate(2026, day_of_year, month, day, hour, minute, seconds);
    EXPECT_TRUE(std::isfinite(seconds));
    JulianDate(2026, month, day, hour, minute, seconds, julian_date);
    EXPECT_TRUE(std::isfinite(julian_date));
  }
  for (const long double julian_date : {-1.0e4929L, 6.9e4927L, -6.9e4927L}) {
    SCOPED_TRACE(static_cast<double>(julian_date / 1e4900L));
    std::int16_t year, month, day, hour, minute;
    long double seconds = 0.0L;
    JulianDateToCalendar(julian_date, year, month, day, hour, minute, seconds);
    EXPECT_TRUE(std::isfinite(seconds));
  }
}

// The blocks of an ephemeris file, one per satellite: its satellite line
// (shorter than any epoch or step line) and the lines after it.
std::vector<std::size_t> BlockSizes(const std::vector<std::string>& lines) {
  std::vector<std::size_t> sizes;
  for (const std::string& line : lines) {
    if (line.size() < 17) {
      sizes.push_back(1);
    } else if (!sizes.empty()) {
      ++sizes.back();
    }
  }
  return sizes;
}

TEST(BadElementSets, WholeProgramWritesEveryBlockWithFiniteNumbers) {
  // The run loop skips blank lines where a first line is due: a set of two
  // empty lines is no set in a file.
  std::vector<BadSet> sets;
  for (const BadSet& set : BadSets()) {
    if (!set.line1.empty()) sets.push_back(set);
  }
  std::string file;
  for (const BadSet& set : sets) file += set.line1 + "\n" + set.line2 + "\n";
  struct Dialogue {
    const char* answers;
    GravityModel model;
    char obsmode;
  };
  for (const Dialogue& dialogue : {Dialogue{"i\nc\n72\nsets.tle\n", GravityModel::Wgs72, 'i'},
                                   Dialogue{"a\nc\n84\nsets.tle\n", GravityModel::Wgs84, 'a'}}) {
    SCOPED_TRACE(dialogue.answers);
    ScratchDir dir;
    dir.Write("sets.tle", file);
    const ProgramRun run = RunInDir(dir, dialogue.answers);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::string ephemeris = dir.Read("ephmall.out");
    EXPECT_FALSE(HasNonFinite(ephemeris));
    const std::size_t dialogue_end = run.console.find("Input infilename \r\n");
    ASSERT_NE(dialogue_end, std::string::npos);
    EXPECT_FALSE(HasNonFinite(run.console.substr(dialogue_end + 19))) << run.console;

    // Each set gets its satellite and epoch lines; a failure at the epoch
    // ends it there, a failed step after its own line.
    const std::vector<std::size_t> blocks = BlockSizes(CrLfLines(ephemeris));
    ASSERT_EQ(blocks.size(), sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
      SCOPED_TRACE(sets[i].what);
      const SetOutcome outcome =
          RunSet(sets[i].line1, sets[i].line2, dialogue.model, dialogue.obsmode);
      std::size_t expected = 2 + 289;
      if (outcome.epoch_code != 0) {
        expected = 2;
      } else if (outcome.window_code != 0) {
        expected = 2 + static_cast<std::size_t>((outcome.failed_at + 1440.0L) / 10.0L) + 1;
        EXPECT_NE(run.console.find("*** code =   " + std::to_string(outcome.window_code)),
                  std::string::npos);
      }
      EXPECT_EQ(blocks[i], expected);
    }
  }
}

TEST(BadWindows, VerificationWindowsAtTheEndsOfTheRangeWriteFiniteLines) {
  // Windows of a few steps each, at times whose dates leave every calendar.
  // The sets are not resonant: their steps take no time at any distance.
  const char* const windows[] = {
      "-1e4931 1e4931 1e4931",  // the first step's date overflows the time of day
      "1e4000 2e4000 1e4000",   // t^2 overflows in the drag terms
      "-1e30 1e30 5e29",
  };
  const std::string deep1 = testing::kDeepSpace.line1;
  const std::string deep2 = testing::kDeepSpace.line2;
  for (const char* window : windows) {
    SCOPED_TRACE(window);
    ScratchDir dir;
    dir.Write("sets.tle", kLeo1 + "\n" + kLeo2 + " " + window + "\n" + deep1 + "\n" + deep2 + " " +
                              window + "\n");
    const ProgramRun run = RunInDir(dir, "i\nv\n72\nsets.tle\n");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::string ephemeris = dir.Read("ephmver.out");
    EXPECT_FALSE(HasNonFinite(ephemeris));
    EXPECT_FALSE(HasNonFinite(run.console.substr(run.console.find("Input infilename \r\n") + 19)));
    EXPECT_EQ(BlockSizes(CrLfLines(ephemeris)).size(), 2u);
  }
}

// ---------------------------------------------------------------------------
// Files that hold no element sets.

// Peak resident memory (kB) and exit code of one run of the program in dir
// with answers on its standard input; the console goes to files there.
struct MeasuredRun {
  int exit_code = -1;
  long max_rss_kb = 0;
};

MeasuredRun RunMeasured(const ScratchDir& dir, const std::string& answers) {
  dir.Write(".answers", answers);
  const pid_t pid = testing::StartInDir(dir, ".answers");
  MeasuredRun run;
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.max_rss_kb = usage.ru_maxrss;
  }
  return run;
}

// Deterministic bytes of every value, line ends included, except the
// Ctrl-Z that would end the file early.
std::string Garbage(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
    if (c == 26) c = 27;
  }
  return bytes;
}

TEST(BadFiles, AreReadToTheEndWithoutCrashOrNonFiniteOutput) {
  const std::string good = kLeo1 + "\n" + kLeo2 + "\n";
  struct Case {
    const char* what;
    std::string file;
    int satellites_with_steps;  // blocks with all 291 lines; -1: any number
  };
  // Bytes that are no digits in a field make it read as 0: here the sign of
  // the mean motion derivative and the node.
  const std::string non_ascii1 = WithField(kLeo1, 34, "\xe9");
  const std::string non_ascii2 = WithField(kLeo2, 18, "\xc3\xa9\xe2\x82\xac.66");
  const Case cases[] = {
      // A random line now and then holds a number in a field (a short
      // second line ending in a digit where the mean motion begins).
      {"binary garbage", Garbage(1 << 20, 1), -1},
      {"garbage, then a good set", Garbage(1 << 16, 2) + "\n" + good, 1},
      {"NUL bytes only", std::string(1 << 16, '\0'), 0},
      {"Latin-1 and UTF-8 bytes in the fields", non_ascii1 + "\n" + non_ascii2 + "\n" + good, 2},
      // The 2 MB line is kept to its start: all 1s, a B* of 1.1e11 that
      // ends the set at its first step.
      {"a first line of 2 MB before a good set",
       std::string(2 << 20, '1') + "\n" + kLeo2 + "\n" + good, 1},
      {"a set whose lines end in the middle of a field",
       kLeo1.substr(0, 30) + "\n" + kLeo2.substr(0, 40) + "\n" + good, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("sets.tle", c.file);
    const ProgramRun run = RunInDir(dir, "i\nc\n72\nsets.tle\n");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::string ephemeris = dir.Read("ephmall.out");
    EXPECT_FALSE(HasNonFinite(ephemeris));
    EXPECT_FALSE(HasNonFinite(run.console.substr(run.console.find("Input infilename \r\n") + 19)));
    std::size_t with_steps = 0;
    for (const std::size_t size : BlockSizes(CrLfLines(ephemeris))) {
      EXPECT_GE(size, 2u);  // every set has its satellite and epoch lines
      if (size == 291) ++with_steps;
    }
    if (c.satellites_with_steps >= 0) {
      EXPECT_EQ(with_steps, static_cast<std::size_t>(c.satellites_with_steps));
    }
  }
}

TEST(BadFiles, AnEndlessLineKeepsMemoryFlat) {
  // 64 MB without a line end, or of nothing but line ends: the reader keeps
  // only the start of a line, and reads blanks on only so far to tell the
  // file's form, so the run needs no more memory than one on a file of a
  // few bytes.
  ScratchDir small;
  small.Write("sets.tle", "x\n");
  const MeasuredRun baseline = RunMeasured(small, "i\nc\n72\nsets.tle\n");
  ASSERT_EQ(baseline.exit_code, 0);

  for (const char c : {'1', '\n'}) {
    SCOPED_TRACE(c == '1' ? "one line of 1s" : "line ends only");
    // Written in pieces: a forked child counts the test's own resident
    // memory in its peak until it starts the program, so the test must not
    // hold the file itself.
    ScratchDir huge;
    {
      const std::string piece(1 << 20, c);
      std::ofstream out(huge.path() / "sets.tle", std::ios::binary);
      for (int i = 0; i < 64; ++i) out << piece;
    }
    const MeasuredRun run = RunMeasured(huge, "i\nc\n72\nsets.tle\n");
    ASSERT_EQ(run.exit_code, 0) << huge.Read(".errors");
    EXPECT_EQ(huge.Read("ephmall.out"), "");
    // Far below the 64 MB the file would take if it were kept.
    EXPECT_LT(run.max_rss_kb - baseline.max_rss_kb, 16 * 1024);
  }
}

// ---------------------------------------------------------------------------
// Faults of files and the console. Each ends the run with its run-time error
// number, a "Runtime error N: " line naming what failed, and never exit 0.

// The program as a shell word.
const std::string kProgram = std::string("'") + SGP4_PROGRAM_PATH + "'";

// The usual redirections: answers in, console and errors to files.
constexpr const char* kRedirections = " < .answers > .console 2> .errors";

// Runs command through the shell in dir, with the answers in .answers; the
// command sends the console to .console and .errors.
ProgramRun RunShell(const ScratchDir& dir, const std::string& answers, const std::string& command) {
  dir.Write(".answers", answers);
  const int status = std::system(("cd '" + dir.path().string() + "' && " + command).c_str());
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = dir.Read(".console");
  run.errors = dir.Read(".errors");
  return run;
}

void ExpectRunTimeError(const ProgramRun& run, int code, const std::string& named) {
  EXPECT_EQ(run.exit_code, code);
  EXPECT_EQ(run.errors.rfind("Runtime error " + std::to_string(code) + ": ", 0), 0u) << run.errors;
  EXPECT_NE(run.errors.find(named), std::string::npos) << run.errors;
}

// The shell prefix under which file permissions hold: root reads and writes
// anything, so it runs the program without the capabilities that let it.
std::string WithoutPermissionOverride() {
  if (::geteuid() != 0) return "";
  return "setpriv --bounding-set=-dac_override,-dac_read_search ";
}

// Whether file permissions can be made to hold for the program here.
bool PermissionsHold() {
  return ::geteuid() != 0 || std::system("command -v setpriv > /dev/null 2>&1") == 0;
}

TEST(IoFaults, FilesThatCannotBeUsed) {
  struct Case {
    const char* what;
    std::string file_name;  // the element-set file's name, as typed
    void (*prepare)(const ScratchDir&);
    int code;
    const char* named;    // what the report names
    bool before_outputs;  // the failure comes before any output file exists
    bool permissions;     // needs file permissions to hold
    const char* subdir;   // where the program runs, if not in the scratch directory
  };
  // The element-set file's first block is read when it is opened (its
  // content tells its form), so a read error, too, comes before any output
  // file exists.
  const std::string long_name = std::string(300, 'n') + ".tle";
  const auto nothing = [](const ScratchDir&) {};
  const Case cases[] = {
      // The element-set file.
      {"missing element-set file", "none.tle", nothing, 2, "element-set file", true, false,
       nullptr},
      {"missing directory", "none/sets.tle", nothing, 2, "element-set file", true, false, nullptr},
      {"directory as element-set file", ".", nothing, 2, "element-set file", true, false, nullptr},
      {"a file used as a directory", "plain/sets.tle",
       [](const ScratchDir& d) { d.Write("plain", "x"); }, 3, "element-set file", true, false,
       nullptr},
      {"a name longer than the system allows", long_name, nothing, 3, "element-set file", true,
       false, nullptr},
      // Reading the process's own memory at address 0 fails with EIO.
      {"read error", "sets.tle",
       [](const ScratchDir& d) {
         std::filesystem::remove(d.path() / "sets.tle");
         std::filesystem::create_symlink("/proc/self/mem", d.path() / "sets.tle");
       },
       100, "element-set file", true, false, nullptr},
      {"element-set file not readable", "sets.tle",
       [](const ScratchDir& d) {
         std::filesystem::permissions(d.path() / "sets.tle", std::filesystem::perms::none);
       },
       5, "sets.tle", true, true, nullptr},
      // The output files.
      {"working directory not writable", "sets.tle",
       [](const ScratchDir& d) {
         std::filesystem::create_directory(d.path() / "ro");
         d.Write("ro/sets.tle", testing::ReadDataFile("sample.tle"));
         std::filesystem::permissions(d.path() / "ro", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
       },
       5, "ephmall.out", false, true, "ro"},
      {"ephemeris file name taken by a directory", "sets.tle",
       [](const ScratchDir& d) { std::filesystem::create_directory(d.path() / "ephmall.out"); }, 5,
       "ephmall.out", false, false, nullptr},
      {"debug file name taken by a directory", "sets.tle",
       [](const ScratchDir& d) { std::filesystem::create_directory(d.path() / "ephm.dbg"); }, 5,
       "ephm.dbg", false, false, nullptr},
      {"ephemeris file on a full disk", "sets.tle",
       [](const ScratchDir& d) {
         std::filesystem::create_symlink("/dev/full", d.path() / "ephmall.out");
       },
       101, "ephmall.out", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.permissions && !PermissionsHold()) {
      std::printf("skipped (running as root without setpriv): %s\n", c.what);
      continue;
    }
    ScratchDir dir;
    dir.Write("sets.tle", testing::ReadDataFile("sample.tle"));
    c.prepare(dir);
    const std::string program = (c.permissions ? WithoutPermissionOverride() : "") + kProgram;
    const std::string command = c.subdir == nullptr
                                    ? program + kRedirections
                                    : std::string("cd ") + c.subdir + " && " + program +
                                          " < ../.answers > ../.console 2> ../.errors";
    const ProgramRun run = RunShell(dir, "i\nc\n72\n" + c.file_name + "\n", command);
    ExpectRunTimeError(run, c.code, c.named);
    if (c.before_outputs) {
      EXPECT_FALSE(dir.Exists("ephmall.out"));
      EXPECT_FALSE(dir.Exists("ephm.dbg"));
    }
    // Writable again, so that the scratch directory can be removed.
    if (c.subdir != nullptr) {
      std::filesystem::permissions(dir.path() / c.subdir, std::filesystem::perms::owner_all);
    }
  }
}

TEST(IoFaults, TooManyOpenFiles) {
  // Too few file descriptors for the three files. How many the runtime
  // needs varies with the build, so the limit rises until the run
  // succeeds: every run before must fail with error 4. The limit is set
  // after the shell's redirections, which need descriptors of their own,
  // and after closing what the test runner may have left open below 10.
  // The sanitizers need two free descriptors at start-up: hence 5.
  ScratchDir dir;
  dir.Write("sets.tle", kLeo1 + "\n" + kLeo2 + "\n");
  int failures = 0;
  for (int limit = 5; limit <= 16; ++limit) {
    SCOPED_TRACE(limit);
    const ProgramRun run =
        RunShell(dir, "i\nc\n72\nsets.tle\n",
                 "sh -c 'exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && ulimit -n " +
                     std::to_string(limit) + " && exec \"$0\"' " + kProgram + kRedirections);
    if (run.exit_code == 0) break;
    ExpectRunTimeError(run, 4, "Too many open files");
    ++failures;
  }
  EXPECT_GT(failures, 0);
}

TEST(IoFaults, ConsoleFaults) {
  const std::string good = kLeo1 + "\n" + kLeo2 + "\n";
  struct Case {
    const char* what;
    std::string answers;
    std::string command;
    int code;
    const char* named;
  };
  const Case cases[] = {
      {"standard input closed", "", kProgram + " <&- > .console 2> .errors", 100, "standard input"},
      // The writer of a pipe ends after part of the answers.
      {"a pipe that closes in the dialogue", "i\nc\n",
       "cat .answers | " + kProgram + " > .console 2> .errors", 100, "standard input ended"},
      {"a pipe that closes in a manual window", "i\nm\nm\n72\nsets.tle\n0 10",
       "cat .answers | " + kProgram + " > .console 2> .errors", 100, "time step"},
      {"console on a full disk", "i\nc\n72\nsets.tle\n",
       kProgram + " < .answers > /dev/full 2> .errors", 101, "console"},
      {"console closed", "i\nc\n72\nsets.tle\n", kProgram + " < .answers >&- 2> .errors", 101,
       "console"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("sets.tle", good);
    ExpectRunTimeError(RunShell(dir, c.answers, c.command), c.code, c.named);
  }
}

}  // namespace
}  // namespace sgp4ephem::detail

// Reference runs: the program over a bundled slice of the public catalogue
// (tests/reference/), in catalogue, verification and manual runs, both
// modes and all three constant sets. The ephemeris and the console of each
// run must equal the recorded ones byte for byte; on a difference the test
// names the satellite, the line and the field.
//
// The recorded outputs were made by this program when its ephemeris was
// identical, line by line, to an independent implementation on the whole
// catalogue. A change that is meant to alter a printed digit or the
// console text re-records them and says so in its commit:
//
//   cmake --build build && tests/reference/record.sh build/sgp4ephem
//
// (runs.txt lists the runs; <name>.answers holds each run's answers.)

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_test_support.hpp"

namespace sgp4ephem::detail::testing {
namespace {

const std::string kReferenceDir = SGP4_REFERENCE_DIR;

struct ReferenceRun {
  std::string name;       // also the stem of its answers and expected files
  std::string ephemeris;  // the file the run writes
  std::string input;      // the element-set file it reads
};

std::vector<ReferenceRun> LoadRuns() {
  std::vector<ReferenceRun> runs;
  std::ifstream in(kReferenceDir + "/runs.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReferenceRun run;
    fields >> run.name >> run.ephemeris >> run.input;
    runs.push_back(run);
  }
  return runs;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a gzip file (gzip is part of every Debian system).
std::string Decompress(const std::string& path, const ScratchDir& dir, const std::string& name) {
  const std::string target = (dir.path() / name).string();
  const std::string command = "gzip -dc '" + path + "' > '" + target + "'";
  if (std::system(command.c_str()) != 0) return "(could not decompress " + path + ")";
  return ReadFile(target);
}

// Lines split at LF, each keeping any CR before it, so that a changed line
// end is a difference too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

// The fields of an epoch or step line, in order, with their widths. An
// angle the orbit leaves undefined is printed as 57295727.94688, three
// columns wider than its field.
struct Field {
  const char* name;
  std::size_t width;
};
constexpr Field kFields[] = {{"time since epoch", 17},
                             {"x", 17},
                             {"y", 17},
                             {"z", 17},
                             {"x velocity", 14},
                             {"y velocity", 15},
                             {"z velocity", 15},
                             {"semi-major axis", 15},
                             {"eccentricity", 9},
                             {"inclination", 11},
                             {"right ascension of the node", 11},
                             {"argument of perigee", 11},
                             {"true anomaly", 11},
                             {"mean anomaly", 11},
                             {"year", 5},
                             {"day", 4},
                             {"month", 4},
                             {"hour", 3},
                             {"first colon", 1},
                             {"minute", 2},
                             {"second colon", 1},
                             {"seconds", 5}};
constexpr std::size_t kFirstAngle = 9, kLastAngle = 13;
constexpr std::size_t kMarkerWidth = 14;

// The name of the field of an ephemeris line that holds column `column`.
std::string FieldAt(const std::string& line, std::size_t column) {
  if (line.find(" xx") != std::string::npos) return "satellite line";
  std::size_t start = 0;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    std::size_t width = kFields[i].width;
    if (i >= kFirstAngle && i <= kLastAngle && start < line.size() && line[start] != ' ')
      width = kMarkerWidth;
    if (column < start + width) return kFields[i].name;
    start += width;
  }
  return "line end";
}

// The satellite a line belongs to: the number on the last satellite line
// of the ephemeris, or the last number the console echoed.
std::string SatelliteOf(const std::vector<std::string>& lines, std::size_t index, bool ephemeris) {
  for (std::size_t i = index + 1; i-- > 0;) {
    std::istringstream words(lines[i]);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;
    if (ephemeris) {
      if (tokens.size() == 2 && tokens[1] == "xx") return tokens[0];
    } else if (lines[i][0] != '*' &&
               tokens.back().find_first_not_of("0123456789") == std::string::npos) {
      return tokens.back();
    }
  }
  return "(none yet)";
}

// A line as shown in a message: without its LF, a CR shown as <CR>.
std::string Shown(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  for (std::size_t at = line.find('\r'); at != std::string::npos; at = line.find('\r', at))
    line.replace(at, 1, "<CR>");
  return line;
}

// FirstDifference
// Given:    the expected and the actual text of an ephemeris or console
//           output.
// Returned: "" when they are equal; else where they first differ: the
//           satellite, the line number (from 1), the field (ephemeris) or
//           column (console) and both lines.
std::string FirstDifference(const std::string& expected, const std::string& actual,
                            bool ephemeris) {
  if (expected == actual) return "";
  const std::vector<std::string> want = Lines(expected), got = Lines(actual);
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  std::ostringstream out;
  if (i == want.size() || i == got.size()) {
    const bool missing = i == got.size();
    out << (missing ? "missing" : "extra") << " lines from line " << i + 1 << " (expected "
        << want.size() << " lines, got " << got.size() << "), satellite "
        << SatelliteOf(missing ? want : got, i == 0 ? 0 : i - 1, ephemeris) << "\n  first "
        << (missing ? "missing" : "extra") << ": " << Shown(missing ? want[i] : got[i]);
    return out.str();
  }
  std::size_t column = 0;
  while (column < want[i].size() && column < got[i].size() && want[i][column] == got[i][column])
    ++column;
  out << "satellite " << SatelliteOf(want, i, ephemeris) << ", line " << i + 1 << ", ";
  if (ephemeris)
    out << "field " << FieldAt(want[i], column) << " (column " << column + 1 << ")";
  else
    out << "column " << column + 1;
  out << "\n  expected: " << Shown(want[i]) << "\n  actual:   " << Shown(got[i]);
  return out.str();
}

// Test names in ctest's list show the run's name, not its bytes.
void PrintTo(const ReferenceRun& run, std::ostream* out) { *out << run.name; }

class ReferenceRunTest : public ::testing::TestWithParam<ReferenceRun> {};

TEST_P(ReferenceRunTest, EphemerisAndConsoleAsRecorded) {
  const ReferenceRun& run = GetParam();
  ScratchDir dir;
  dir.Write(run.input, ReadFile(kReferenceDir + "/" + run.input));
  const ProgramRun result = RunInDir(dir, ReadFile(kReferenceDir + "/" + run.name + ".answers"));
  EXPECT_EQ(result.exit_code, 0) << result.errors;

  const std::string expected_dir = kReferenceDir + "/expected/" + run.name;
  const std::string ephemeris_diff =
      FirstDifference(Decompress(expected_dir + ".ephemeris.gz", dir, ".expected-ephemeris"),
                      dir.Read(run.ephemeris), true);
  EXPECT_EQ(ephemeris_diff, "") << run.name << " " << run.ephemeris << ": " << ephemeris_diff
                                << "\n(if the change is meant, re-record with "
                                   "tests/reference/record.sh)";
  const std::string console_diff = FirstDifference(
      Decompress(expected_dir + ".console.gz", dir, ".expected-console"), result.console, false);
  EXPECT_EQ(console_diff, "") << run.name << " console: " << console_diff
                              << "\n(if the change is meant, re-record with "
                                 "tests/reference/record.sh)";
}

INSTANTIATE_TEST_SUITE_P(Runs, ReferenceRunTest, ::testing::ValuesIn(LoadRuns()),
                         [](const ::testing::TestParamInfo<ReferenceRun>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The list of runs is read from a file: an empty or unreadable list would
// leave the runs above with nothing to check. It must hold both modes, all
// three constant sets and the three run types.
TEST(ReferenceRunListTest, CoversModesConstantsAndRunTypes) {
  const std::vector<ReferenceRun> runs = LoadRuns();
  ASSERT_FALSE(runs.empty());
  std::string modes, types;
  std::vector<std::string> constants;
  for (const ReferenceRun& run : runs) {
    std::istringstream answers(ReadFile(kReferenceDir + "/" + run.name + ".answers"));
    std::string mode, type, approach, constant;
    std::getline(answers, mode);
    std::getline(answers, type);
    if (type == "m") std::getline(answers, approach);
    std::getline(answers, constant);
    modes += mode;
    types += type;
    constants.push_back(constant);
  }
  for (char mode : {'a', 'i'}) EXPECT_NE(modes.find(mode), std::string::npos) << mode;
  for (char type : {'c', 'v', 'm'}) EXPECT_NE(types.find(type), std::string::npos) << type;
  for (const char* constant : {"721", "72", "84"})
    EXPECT_NE(std::find(constants.begin(), constants.end(), constant), constants.end()) << constant;
}

// The comparator itself: it must see a changed last digit and name where.
TEST(ReferenceComparatorTest, NamesSatelliteLineAndField) {
  const std::string satellite = " 25544 xx\r\n";
  const std::string epoch =
      "       0.00000000    1208.37126270    3189.93432219    6523.71830406  -2.254183126   "
      "-6.120397938    3.389870354\r\n";
  const std::string step =
      "     720.00000000    2433.08534898    6544.46957157    2367.84100174  -0.797552006   "
      "-2.229503218    6.953685410      7358.5503 0.002278   90.21689   69.67956  166.35157  "
      "212.38187  212.52189 2026  19   3 18:00:50.16\r\n";
  const std::string marker_step =
      "   27360.00000000  -37665.29585105   18973.34002316      -4.39529635  -1.383371741   "
      "-2.745136791    0.000100603     42166.1395 0.000249    0.00000  225.8219857295727.94688  "
      "140.10888  140.09059 2026   7   4  3:39:20.73\r\n";
  const std::string expected = satellite + epoch + step + marker_step;
  EXPECT_EQ(FirstDifference(expected, expected, true), "");

  struct Case {
    std::string from, to;  // a change of the expected text
    std::string names;     // what the message must say
  };
  const Case cases[] = {
      {"6523.71830406", "6523.71830407", "line 2, field z "},
      {"3.389870354\r", "3.389870355\r", "line 2, field z velocity"},
      {"0.002278", "0.002279", "line 3, field eccentricity"},
      {"212.52189", "212.52188", "line 3, field mean anomaly"},
      {"18:00:50.16", "18:00:50.17", "line 3, field seconds"},
      {"18:00:50.16", "18:01:50.16", "line 3, field minute"},
      {"140.10888", "140.10887", "line 4, field true anomaly"},
      {"57295727.94688", "57295727.94689", "line 4, field argument of perigee"},
      {"50.16\r\n", "50.16\n", "line 3, field line end"},
  };
  for (const Case& c : cases) {
    std::string actual = expected;
    actual.replace(actual.find(c.from), c.from.size(), c.to);
    const std::string message = FirstDifference(expected, actual, true);
    EXPECT_NE(message.find("satellite 25544, " + c.names), std::string::npos)
        << c.from << " -> " << c.to << ": " << message;
  }
  EXPECT_NE(FirstDifference(expected, satellite + epoch, true).find("missing lines from line 3"),
            std::string::npos);
  EXPECT_NE(FirstDifference(" 1 Input\n   900\n   902\n", " 1 Input\n   900\n   903\n", false)
                .find("satellite 902, line 3, column 6"),
            std::string::npos);
}

}  // namespace
}  // namespace sgp4ephem::detail::testing

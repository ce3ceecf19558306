// The public library against the program: a catalogue slice propagated
// through <sgp4ephem/sgp4ephem.hpp> must give the program's ephemeris byte
// for byte; element sets that cannot be read must say which field failed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"
#include "tests/library/library_test_support.hpp"
#include "tests/program_test_support.hpp"

namespace {

using sgp4ephem::testing::Lines;
using sgp4ephem::testing::ReadFile;
using sgp4ephem::testing::SetEphemeris;

using sgp4ephem::detail::testing::RunInDir;
using sgp4ephem::detail::testing::ScratchDir;

// SplitLines: a text into its lines, each with its CR LF.
std::vector<std::string> SplitLines(const std::string& text) {
  // Each piece runs up to and including its '\n', so a CR before it stays in the line and line
  // endings take part in every comparison. For example, "a\r\nb" gives "a\r\n" and "b". An empty
  // text gives no lines.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // With no further '\n' the last piece is the rest of the text. Otherwise end + 1 moves past
    // the newline so that it ends this line, not the next one.
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// CatalogueEphemeris: SetEphemeris for each set of the lines, in order.
std::string CatalogueEphemeris(const std::vector<std::string>& lines, sgp4ephem::Gravity gravity,
                               sgp4ephem::Mode mode) {
  std::string text;
  // Writing the bound as i + 1 < size avoids size - 1 wrapping round on an empty vector. A last
  // line with no partner is skipped, since only whole pairs are read.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(lines[i], lines[i + 1]);
    // A set that cannot be read fails the test here but is then skipped, so the sets after it
    // still add their ephemeris; the text comes out short and the caller's size check reports it.
    EXPECT_TRUE(read) << read.error.message;
    if (!read) continue;
    text += SetEphemeris(*read.element_set, gravity, mode);
  }
  return text;
}

// KvnRecords: the records of an OMM file in KVN form as keyword maps, a
// record beginning at each CCSDS_OMM_VERS; COMMENT lines are left out.
std::vector<std::map<std::string, std::string>> KvnRecords(const std::string& text) {
  // The keys of one record go into one map, so a keyword repeated in a record keeps its last
  // value.
  std::vector<std::map<std::string, std::string>> records;
  for (const std::string& line : Lines(text)) {
    const std::size_t equals = line.find('=');
    // Only lines with '=' can hold a keyword and value; the rest are passed over.
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    // The version keyword opens a new map and is stored in it as well. Keywords that come before
    // the first version line have no record and are dropped.
    if (key == "CCSDS_OMM_VERS") records.emplace_back();
    // The key has its trailing blanks trimmed, but the value is everything after '='. So "BSTAR =
    // x" stores key "BSTAR" with value " x", keeping the leading blank.
    if (!records.empty()) records.back()[key] = line.substr(equals + 1);
  }
  return records;
}

// One run, described twice: the answers typed at the program's prompts for mode and constants, and
// the library's matching Mode and Gravity.
struct RunCase {
  const char* mode_answer;
  const char* constants_answer;
  sgp4ephem::Mode mode;
  sgp4ephem::Gravity gravity;
};

// gtest calls this to name a failing parameter, so a failure reads "mode a, constants 84" and not
// as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) {
  *out << "mode " << c.mode_answer << ", constants " << c.constants_answer;
}

class LibraryAgainstProgram : public ::testing::TestWithParam<RunCase> {};

TEST_P(LibraryAgainstProgram, CatalogueSliceGivesTheProgramsEphemerisByteForByte) {
  const RunCase& c = GetParam();
  // The test-data directory macro is pasted to the file name by string-literal concatenation.
  const std::string slice = ReadFile(SGP4_TEST_DATA_DIR "/catalogue-slice.tle");
  ASSERT_FALSE(slice.empty());
  ScratchDir dir;
  dir.Write("slice.tle", slice);
  // The program's standard input has one answer per line: the mode, "c", the constants, then the
  // file name. The program then writes ephmall.out in the scratch directory.
  const auto run =
      RunInDir(dir, std::string(c.mode_answer) + "\nc\n" + c.constants_answer + "\nslice.tle\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<std::string> expected = SplitLines(dir.Read("ephmall.out"));
  const std::vector<std::string> actual =
      SplitLines(CatalogueEphemeris(Lines(slice), c.gravity, c.mode));
  // Requiring a large output keeps the test from passing when the program and the library both
  // give nothing.
  ASSERT_GT(expected.size(), 50000u);
  // The counts are checked first, so a missing or extra line is reported once instead of the loop
  // reading past the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // ASSERT stops at the first line that differs, and reports its number counted from 1.
    ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndGravity, LibraryAgainstProgram,
    ::testing::Values(RunCase{"a", "84", sgp4ephem::Mode::Afspc, sgp4ephem::Gravity::Wgs84},
                      RunCase{"i", "72", sgp4ephem::Mode::Improved, sgp4ephem::Gravity::Wgs72},
                      RunCase{"i", "721", sgp4ephem::Mode::Improved, sgp4ephem::Gravity::Wgs72Old}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
      // The test names join the two answers, for example "a84", "i72" and "i721".
      return std::string(info.param.mode_answer) + info.param.constants_answer;
    });

// Every ReadTwoLineElementSet test starts from a copy of this pair and changes single characters
// or columns.
const char kLine1[] = "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991";
const char kLine2[] = "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057";
// A geostationary set: deep space with the one-day resonance.
const char kGeoLine1[] = "1 36744U 10032A   26078.30031743 -.00000339  00000+0  00000+0 0  9998";
const char kGeoLine2[] = "2 36744   4.5715  76.6336 0000747 292.8403  43.6400  1.00270195 50181";

TEST(ReadTwoLineElementSet, ReadsTheValuesAsTheLinesStateThem) {
  // A CR LF left on the lines and a verification window after column 69 are
  // not part of the set.
  const auto read = sgp4ephem::ReadTwoLineElementSet(std::string(kLine1) + "\r\n",
                                                     std::string(kLine2) + " 0 120 30\r");
  ASSERT_TRUE(read) << read.error.message;
  const sgp4ephem::ElementSet& set = *read.element_set;
  EXPECT_EQ(set.catalogue_number, 900);
  // Exact equality means the reader must give the same long double as the compiler gives for the
  // decimal text.
  EXPECT_EQ(set.elements.inclination, 90.2170L);
  EXPECT_EQ(set.elements.ascending_node, 69.6682L);
  // The eccentricity with its implied decimal point: digits over 10^7, as
  // the two-line set's own arithmetic gives it.
  EXPECT_EQ(set.elements.eccentricity, 24457.0L / 10000000.0L);
  // The drag term is compared as a double within 1e-18, not exactly.
  EXPECT_NEAR(static_cast<double>(set.elements.drag_term), 0.58848e-3, 1e-18);
  EXPECT_EQ(set.elements.mean_motion_dot, 0.00000586L);
  EXPECT_EQ(set.elements.mean_motion_ddot, 0.0L);
  EXPECT_EQ(set.elements.argument_of_perigee, 200.0471L);
  EXPECT_EQ(set.elements.mean_anomaly, 222.5878L);
  EXPECT_EQ(set.elements.mean_motion, 13.76510242L);
  // 2026 March 19, 6h 0m 50.156 s.
  EXPECT_NEAR(static_cast<double>(set.epoch_julian_date), 2461118.75058051, 1e-8);
}

TEST(ReadTwoLineElementSet, NamesTheFieldThatIsNotANumber) {
  struct Case {
    std::size_t column;  // from 1; the character there is replaced
    char replacement;
    int line;
    const char* field;
    int first_column;
  };
  const Case cases[] = {
      {5, 'X', 1, "catalogue number", 2},
      {20, 'O', 1, "epoch year", 19},
      {32, ' ', 1, "epoch day", 21},  // a trailing blank is not a number
      {40, ',', 1, "first derivative of the mean motion", 34},
      {52, 'x', 1, "second derivative of the mean motion (exponent)", 51},
      {57, '+', 1, "B* drag term (mantissa)", 54},
      {12, 'l', 2, "inclination", 9},
      {30, 'O', 2, "eccentricity", 27},
      {60, '\xb0', 2, "mean motion", 53},
  };
  // Each case starts again from the unchanged lines, so only one character is ever wrong.
  for (const Case& c : cases) {
    std::string line1 = kLine1, line2 = kLine2;
    (c.line == 1 ? line1 : line2)[c.column - 1] = c.replacement;
    const auto read = sgp4ephem::ReadTwoLineElementSet(line1, line2);
    ASSERT_FALSE(read) << "column " << c.column;
    EXPECT_EQ(read.error.line, c.line);
    EXPECT_EQ(read.error.field, c.field);
    EXPECT_EQ(read.error.first_column, c.first_column);
    // The message has to name the field in its own words as well as in error.field.
    EXPECT_NE(read.error.message.find(c.field), std::string::npos) << read.error.message;
  }
}

TEST(ReadTwoLineElementSet, RefusesShortLinesAndSwappedLines) {
  const auto short_line = sgp4ephem::ReadTwoLineElementSet(kLine1, std::string(kLine2, 40));
  ASSERT_FALSE(short_line);
  EXPECT_EQ(short_line.error.field, "mean anomaly");
  EXPECT_NE(short_line.error.message.find("missing"), std::string::npos);

  const auto swapped = sgp4ephem::ReadTwoLineElementSet(kLine2, kLine1);
  ASSERT_FALSE(swapped);
  EXPECT_EQ(swapped.error.field, "line number");
  EXPECT_EQ(swapped.error.line, 1);
}

TEST(ReadTwoLineElementSet, ReadsAlpha5CatalogueNumbersAsTheProgramDoes) {
  // The lowest and highest alpha-5 numbers and one past the letters I and
  // O (which are not used, so J follows H and P follows N).
  struct Case {
    const char* field;  // columns 3-7
    std::int32_t number;
  };
  const Case cases[] = {{"A0000", 100000},
                        {"H9999", 179999},
                        {"J0000", 180000},
                        {"P1234", 231234},
                        {"Z9999", 339999}};
  std::string file;
  std::vector<std::string> lines;
  for (const Case& c : cases) {
    std::string line1 = kLine1, line2 = kLine2;
    // Index 2 with count 5 covers columns 3 to 7. Both lines get the same number so that the pair
    // still matches.
    line1.replace(2, 5, c.field);
    line2.replace(2, 5, c.field);
    const auto read = sgp4ephem::ReadTwoLineElementSet(line1, line2);
    ASSERT_TRUE(read) << c.field << ": " << read.error.message;
    EXPECT_EQ(read.element_set->catalogue_number, c.number) << c.field;
    lines.push_back(line1);
    lines.push_back(line2);
    file += line1 + "\n" + line2 + "\n";
  }
  ScratchDir dir;
  dir.Write("alpha5.tle", file);
  // The same alpha-5 sets, run through the program with the Improved and WGS-72 answers, must give
  // the library's ephemeris text exactly.
  const auto run = RunInDir(dir, "i\nc\n72\nalpha5.tle\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(CatalogueEphemeris(lines, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved),
            dir.Read("ephmall.out"));

  // Letters I and O, a lower-case letter, a non-blank column 2 and a short
  // digit group are not alpha-5 numbers, and not numbers either.
  for (const char* bad : {"1 I0000U", "1 O1234U", "1 a0000U", "10A0000U", "1 A000 U"}) {
    // Each bad prefix overwrites the first 8 characters: the line number, column 2, the catalogue
    // number and the column after it.
    std::string line1 = kLine1;
    line1.replace(0, 8, bad);
    const auto read = sgp4ephem::ReadTwoLineElementSet(line1, kLine2);
    ASSERT_FALSE(read) << bad;
    EXPECT_EQ(read.error.field, "catalogue number") << bad;
  }
}

TEST(ReadOmmElementSet, EachRecordGivesItsTwoLineSetsEphemeris) {
  // tests/data/omm holds the same sets as two lines and as OMM records
  // with the same digits.
  const auto records = KvnRecords(ReadFile(SGP4_TEST_DATA_DIR "/omm/sets.kvn"));
  const std::vector<std::string> lines = Lines(ReadFile(SGP4_TEST_DATA_DIR "/omm/sets.tle"));
  ASSERT_GE(records.size(), 10u);
  ASSERT_EQ(lines.size(), 2 * records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto from_omm = sgp4ephem::ReadOmmElementSet(records[i]);
    ASSERT_TRUE(from_omm) << from_omm.error.message;
    const auto from_lines = sgp4ephem::ReadTwoLineElementSet(lines[2 * i], lines[2 * i + 1]);
    ASSERT_TRUE(from_lines) << from_lines.error.message;
    const sgp4ephem::ElementSet& omm = *from_omm.element_set;
    const sgp4ephem::ElementSet& tle = *from_lines.element_set;
    EXPECT_EQ(omm.catalogue_number, tle.catalogue_number);
    // The epoch and drag term must be exactly equal, so the OMM reader has to give the same long
    // doubles as the two-line reader.
    EXPECT_EQ(omm.epoch_julian_date, tle.epoch_julian_date) << omm.catalogue_number;
    EXPECT_EQ(omm.elements.drag_term, tle.elements.drag_term) << omm.catalogue_number;
    EXPECT_EQ(SetEphemeris(omm, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved),
              SetEphemeris(tle, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved))
        << "catalogue number " << omm.catalogue_number;
  }
}

TEST(ReadOmmElementSet, NamesTheKeywordThatCannotBeRead) {
  const auto records = KvnRecords(ReadFile(SGP4_TEST_DATA_DIR "/omm/sets.kvn"));
  ASSERT_FALSE(records.empty());
  struct Case {
    const char* keyword;
    const char* value;  // nullptr: the keyword is removed
    const char* what;   // in the message
  };
  const Case cases[] = {
      {"BSTAR", nullptr, "missing"},
      {"NORAD_CAT_ID", nullptr, "missing"},
      {"EPOCH", "2026-03-19 06:52", "not a date"},
      {"ECCENTRICITY", "0.00113O2", "not a number"},
      {"MEAN_MOTION", "", "not a number"},
      {"MEAN_MOTION_DDOT", "1e", "not a number"},
      {"NORAD_CAT_ID", "25544A", "not a catalogue number"},
      {"MEAN_ELEMENT_THEORY", "SGP8", "not SGP4"},
      {"EPHEMERIS_TYPE", "2", "not 0"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the first record, so only its one keyword is changed.
    std::map<std::string, std::string> record = records.front();
    if (c.value == nullptr) {
      record.erase(c.keyword);
    } else {
      record[c.keyword] = c.value;
    }
    const auto read = sgp4ephem::ReadOmmElementSet(record);
    ASSERT_FALSE(read) << c.keyword;
    EXPECT_EQ(read.error.field, c.keyword);
    // error.text holds the value as it was given, or is empty when the keyword was removed.
    EXPECT_EQ(read.error.text, c.value == nullptr ? "" : c.value);
    EXPECT_NE(read.error.message.find(c.keyword), std::string::npos) << read.error.message;
    EXPECT_NE(read.error.message.find(c.what), std::string::npos) << read.error.message;
  }
  // Both names the theory goes by, in either case, and no theory at all.
  for (const char* theory : {"SGP4", "sgp/sgp4", static_cast<const char*>(nullptr)}) {
    std::map<std::string, std::string> record = records.front();
    if (theory == nullptr) {
      record.erase("MEAN_ELEMENT_THEORY");
    } else {
      record["MEAN_ELEMENT_THEORY"] = theory;
    }
    const auto read = sgp4ephem::ReadOmmElementSet(record);
    EXPECT_TRUE(read) << read.error.message;
  }
}

TEST(Satellite, AStateDoesNotDependOnTheStepsBeforeIt) {
  const auto read = sgp4ephem::ReadTwoLineElementSet(kGeoLine1, kGeoLine2);
  ASSERT_TRUE(read) << read.error.message;
  sgp4ephem::Satellite direct(*read.element_set, sgp4ephem::Gravity::Wgs84, sgp4ephem::Mode::Afspc);
  // The copy is taken before any step. It is then run through 12 earlier times, from -3000 to 4700
  // in steps of 700, and must still give the same line at 4321 minutes as the copy that took no
  // steps.
  sgp4ephem::Satellite stepped = direct;
  for (long double t = -3000.0L; t < 5000.0L; t += 700.0L) stepped.Propagate(t);
  const sgp4ephem::State a = direct.Propagate(4321.0L);
  const sgp4ephem::State b = stepped.Propagate(4321.0L);
  EXPECT_EQ(a.error, sgp4ephem::StepError::None);
  EXPECT_EQ(sgp4ephem::StepLine(a, sgp4ephem::Gravity::Wgs84),
            sgp4ephem::StepLine(b, sgp4ephem::Gravity::Wgs84));
  // By Julian date: the same instant.
  const sgp4ephem::State c = direct.PropagateToJulianDate(a.julian_date);
  EXPECT_NEAR(static_cast<double>(c.position.x), static_cast<double>(a.position.x), 1e-6);
}

TEST(Satellite, OneSatellitePerThreadGivesTheSingleThreadResults) {
  const std::string slice = ReadFile(SGP4_TEST_DATA_DIR "/catalogue-slice.tle");
  const std::vector<std::string> lines = Lines(slice);
  // At least 40 lines keeps the first 20 and the last 20, ten sets each, from sharing any set.
  ASSERT_GE(lines.size(), 40u);
  const std::vector<std::string> first(lines.begin(), lines.begin() + 20);
  const std::vector<std::string> second(lines.end() - 20, lines.end());
  const std::string first_alone =
      CatalogueEphemeris(first, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  const std::string second_alone =
      CatalogueEphemeris(second, sgp4ephem::Gravity::Wgs84, sgp4ephem::Mode::Afspc);
  std::string first_threaded, second_threaded;
  // The two threads run at the same time with different gravity and mode, and must still match the
  // strings made on one thread.
  std::thread a([&] {
    first_threaded =
        CatalogueEphemeris(first, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  });
  std::thread b([&] {
    second_threaded = CatalogueEphemeris(second, sgp4ephem::Gravity::Wgs84, sgp4ephem::Mode::Afspc);
  });
  a.join();
  b.join();
  EXPECT_EQ(first_threaded, first_alone);
  EXPECT_EQ(second_threaded, second_alone);
}

}  // namespace

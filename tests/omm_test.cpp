// Element sets as OMM (JSON, XML, CSV, KVN): the same digits give the same
// record, ephemeris and console as the two-line set; bad sets and damaged
// files are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "elements/element_fields.hpp"
#include "elements/omm_fields.hpp"
#include "elements/omm_file.hpp"
#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ConsoleAfterDialogue;
using testing::CrLfLines;
using testing::ProgramRun;
using testing::ReadDataFile;
using testing::RunInDir;
using testing::ScratchDir;

// Runs the tool in dir: writes the file "out" in format from the file "in".
void Convert(const ScratchDir& dir, const std::string& format, const std::string& in,
             const std::string& out) {
  // The tool writes its result to standard output, which the shell redirects into out; the
  // directory and the tool path are single-quoted, while format, in and out are passed bare.
  const std::string command = "cd '" + dir.path().string() + "' && '" SGP4_TLE_TO_OMM_PATH "' " +
                              format + " " + in + " > " + out;
  // A nonzero status from std::system means the shell or the tool failed; the command text is
  // printed with the failure so the failing conversion can be rerun by hand.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// One program run together with the text its ephemeris file held right after that run.
struct Output {
  ProgramRun run;
  std::string ephemeris;
};

// One run over file in dir with the given answers before the file name and
// after it (a manual run's windows).
Output Run(const ScratchDir& dir, const std::string& before, const std::string& file,
           const std::string& after, const char* ephemeris_name) {
  // The program reads its dialogue from this input: the answers up to the file prompt, the file
  // name on its own line, then the answers that come after the file.
  Output output{RunInDir(dir, before + file + "\n" + after), ""};
  // The file is read straight after the run, before a later run in the same directory writes a
  // file of the same name.
  output.ephemeris = dir.Read(ephemeris_name);
  return output;
}

// Every run kind the byte-for-byte comparison covers.
struct RunKind {
  // The answers typed before the element-set file name: mode, run type, time input if any, and the
  // constants choice.
  std::string before;
  std::string after;  // per set, in a manual run
  // Name of the ephemeris file this run kind writes: ephmall.out for catalogue runs, ephm.out for
  // manual runs.
  const char* ephemeris;
};

// Builds 2 modes × 3 constants choices × 2 run types, giving 12 kinds. The catalogue kinds have no
// answers after the file; each manual kind answers every set's window with -30 400 17.5.
std::vector<RunKind> RunKinds() {
  std::vector<RunKind> kinds;
  for (const char* mode : {"i", "a"}) {
    for (const char* constants : {"72", "721", "84"}) {
      kinds.push_back({std::string(mode) + "\nc\n" + constants + "\n", "", "ephmall.out"});
      kinds.push_back(
          {std::string(mode) + "\nm\nm\n" + constants + "\n", "-30 400 17.5\n", "ephm.out"});
    }
  }
  return kinds;
}

// Counts second lines, meaning lines that begin with "2 ". For "1 a\n2 b\n1 c\n2 d\n" the loop
// finds "\n2 " once, and the text also begins with no "2 ", so the count is 1 + 0... which gives 2
// once the second "\n2 " is counted.
std::size_t SetCount(const std::string& two_line_file) {
  std::size_t count = 0;
  // Advancing at past each match makes the next find start after it, so no line is counted twice.
  for (std::size_t at = 0; (at = two_line_file.find("\n2 ", at)) != std::string::npos; ++at) {
    ++count;
  }
  // A file whose very first line is a second line has no newline before it, so rfind(.., 0) == 0
  // is used as a starts-with test to add that line.
  return count + (two_line_file.rfind("2 ", 0) == 0 ? 1 : 0);
}

// ExpectSameAsTwoLine
// Given:    dir holding "sets.tle" and the OMM files named.
// Returned: a failure for every OMM file and run kind whose ephemeris or
//           console differs from the two-line file's.
void ExpectSameAsTwoLine(const ScratchDir& dir, const std::vector<std::string>& omm_files) {
  const std::size_t sets = SetCount(dir.Read("sets.tle"));
  // With no sets, the loops below would compare nothing and pass for no reason.
  ASSERT_GT(sets, 0u);
  for (const RunKind& kind : RunKinds()) {
    std::string windows;
    // A manual run asks for one window per set, so the answer is repeated once per set. For
    // catalogue kinds the answer is empty and windows stays empty.
    for (std::size_t i = 0; i < sets; ++i) windows += kind.after;
    // The two-line file gives the reference, and each OMM file must reproduce it exactly.
    const Output expected = Run(dir, kind.before, "sets.tle", windows, kind.ephemeris);
    ASSERT_EQ(expected.run.exit_code, 0);
    // Requiring more than two lines per set shows that the reference run did produce ephemeris
    // steps, not only a header for each set.
    ASSERT_GT(CrLfLines(expected.ephemeris).size(), 2 * sets);
    for (const std::string& omm : omm_files) {
      SCOPED_TRACE(omm + ", answers " + kind.before);
      const Output got = Run(dir, kind.before, omm, windows, kind.ephemeris);
      ASSERT_EQ(got.run.exit_code, 0) << got.run.errors;
      // A plain == inside EXPECT_TRUE keeps a failure from printing both ephemerides in full, as
      // EXPECT_EQ would.
      EXPECT_TRUE(got.ephemeris == expected.ephemeris);
      EXPECT_EQ(got.run.console, expected.run.console);
    }
  }
}

// Compares the stored sample OMM files (JSON with numbers and with strings, XML, CSV and KVN)
// against the two-line file that holds the same sets.
TEST(Omm, CatalogueSamplesGiveTheTwoLineEphemerisByteForByte) {
  ScratchDir dir;
  const std::vector<std::string> files = {"numbers.json", "strings.json", "sets.xml", "sets.csv",
                                          "sets.kvn"};
  dir.Write("sets.tle", ReadDataFile("omm/sets.tle"));
  for (const std::string& file : files) dir.Write(file, ReadDataFile("omm/" + file));
  ExpectSameAsTwoLine(dir, files);
}

TEST(Omm, ConvertedActiveSubsetGivesTheTwoLineEphemerisByteForByte) {
  // Near-Earth, deep-space, one-day and half-day resonant sets with names,
  // second derivatives and negative B* terms.
  ScratchDir dir;
  dir.Write("sets.tle", ReadDataFile("active-subset-3le.txt"));
  // Each name is the tool's format argument, and the output file is named after it.
  const std::vector<std::string> formats = {"json-numbers", "json-strings", "xml", "csv", "kvn"};
  std::vector<std::string> files;
  for (const std::string& format : formats) {
    Convert(dir, format, "sets.tle", format + ".omm");
    files.push_back(format + ".omm");
  }
  ExpectSameAsTwoLine(dir, files);
}

TEST(Omm, SingleObjectAndSingleOmmRootGiveTheFirstSet) {
  ScratchDir dir;
  const std::string subset = ReadDataFile("active-subset-3le.txt");
  // The first set: a name and its two lines.
  std::size_t end = 0;
  // Each find moves end just past the next newline, so after three passes it stops past the name
  // line and both element lines.
  for (int i = 0; i < 3; ++i) end = subset.find('\n', end) + 1;
  dir.Write("sets.tle", subset.substr(0, end));
  // A JSON file holding a single object, and an XML file whose root is a single omm element, must
  // each read as one set.
  Convert(dir, "json-object", "sets.tle", "object.json");
  Convert(dir, "xml-omm", "sets.tle", "omm.xml");
  ExpectSameAsTwoLine(dir, {"object.json", "omm.xml"});
}

// ---- values ----

OmmText TextOf(const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
  // Pairs are set in order, so a keyword listed twice reaches SetOmmValue twice.
  OmmText text;
  for (const auto& [name, value] : pairs) SetOmmValue(text, name, value);
  return text;
}

using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;

// pairs with keyword's value replaced by value (added if pairs lack it, left
// out if value is "-"): each keyword given once.
Pairs PairsWith(Pairs pairs, std::string_view keyword, std::string_view value) {
  // pairs is taken by value, so kLeoPairs and the other callers' lists are left unchanged.
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    if (it->first != keyword) continue;
    if (value == "-") {
      // erase invalidates it, so the function returns at once instead of letting the loop go on.
      pairs.erase(it);
    } else {
      it->second = value;
    }
    return pairs;
  }
  // A keyword not yet present is appended, unless the request was to remove it.
  if (value != "-") pairs.emplace_back(keyword, value);
  return pairs;
}

// The polar LEO set written as OMM keywords. Later tests check that its record equals the one
// built from testing::kPolarLeo, and they vary one keyword at a time from it.
const std::vector<std::pair<std::string_view, std::string_view>> kLeoPairs = {
    {"NORAD_CAT_ID", "900"},           {"EPOCH", "2026-03-19T06:00:50.156064"},
    {"MEAN_MOTION", "13.76510242"},    {"ECCENTRICITY", "0.0024457"},
    {"INCLINATION", "90.2170"},        {"RA_OF_ASC_NODE", "69.6682"},
    {"ARG_OF_PERICENTER", "200.0471"}, {"MEAN_ANOMALY", "222.5878"},
    {"BSTAR", "0.00058848"},           {"MEAN_MOTION_DOT", "0.00000586"},
    {"MEAN_MOTION_DDOT", "0"}};

// Exact equality on every field, so a difference in the last bit fails. This is stricter than
// comparing printed ephemerides.
void ExpectSameRecord(const SatelliteRecord& a, const SatelliteRecord& b) {
  EXPECT_EQ(a.satellite_number, b.satellite_number);
  EXPECT_EQ(a.epoch_year, b.epoch_year);
  EXPECT_EQ(a.epoch_day, b.epoch_day);
  EXPECT_EQ(a.epoch_julian_date, b.epoch_julian_date);
  EXPECT_EQ(a.mean_motion, b.mean_motion);
  EXPECT_EQ(a.eccentricity, b.eccentricity);
  EXPECT_EQ(a.inclination, b.inclination);
  EXPECT_EQ(a.ascending_node, b.ascending_node);
  EXPECT_EQ(a.argument_of_perigee, b.argument_of_perigee);
  EXPECT_EQ(a.mean_anomaly, b.mean_anomaly);
  EXPECT_EQ(a.drag_term, b.drag_term);
  EXPECT_EQ(a.mean_motion_dot, b.mean_motion_dot);
  EXPECT_EQ(a.mean_motion_ddot, b.mean_motion_ddot);
  EXPECT_EQ(a.semi_major_axis, b.semi_major_axis);
}

TEST(Omm, EveryWritingOfTheSameDigitsGivesTheTwoLineRecord) {
  SatelliteRecord expected;
  TwoLineToRecord(GravityModel::Wgs72, testing::kPolarLeo.line1, testing::kPolarLeo.line2,
                  expected);
  struct Case {
    std::string_view keyword, value;
  };
  // Each case rewrites one keyword with the same value spelled another way; for example 58848E-8 =
  // 0.00058848, and day 078 is the month-03 day-19 date, since 31 + 28 + 19 = 78. The theory and
  // ephemeris-type keywords are added with values that must be accepted.
  const Case cases[] = {
      {"BSTAR", "5.8848E-4"},
      {"BSTAR", "5.8848e-04"},
      {"BSTAR", "58848E-8"},
      {"BSTAR", "+0.000588480"},
      {"BSTAR", ".00058848"},
      {"ECCENTRICITY", "2.4457E-3"},
      {"ECCENTRICITY", ".00244570"},
      {"MEAN_MOTION_DOT", "5.86e-6"},
      {"MEAN_MOTION_DDOT", "0.0"},
      {"MEAN_MOTION_DDOT", "0E+0"},
      {"EPOCH", "2026-078T06:00:50.156064"},
      {"EPOCH", "2026-03-19T06:00:50.156064Z"},
      {"EPOCH", "2026-03-19T06:00:50.15606400000"},
      {"NORAD_CAT_ID", "00900"},
      {"MEAN_ELEMENT_THEORY", "SGP4"},
      {"MEAN_ELEMENT_THEORY", "SGP/SGP4"},
      {"EPHEMERIS_TYPE", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.value));
    const OmmText text = TextOf(PairsWith(kLeoPairs, c.keyword, c.value));
    SatelliteRecord rec;
    std::string problem;
    // OmmToRecord returns false and puts a report in problem when the set cannot run. The report
    // is streamed with the failure.
    ASSERT_TRUE(OmmToRecord(GravityModel::Wgs72, text, rec, problem)) << problem;
    ExpectSameRecord(rec, expected);
  }
}

// The two-line sets of a file, as records.
std::vector<SatelliteRecord> TwoLineRecords(const std::string& file) {
  // Pairs each line that begins with "2 " with the last line that began with "1 ". Other lines,
  // such as names, are skipped.
  std::vector<SatelliteRecord> records;
  std::string line1;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    start = end + 1;
    // Dropping a trailing CR lets CR LF files split the same way as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("1 ", 0) == 0) line1 = line;
    if (line.rfind("2 ", 0) == 0) {
      // The record is added first and then filled in place by TwoLineToRecord.
      records.emplace_back();
      TwoLineToRecord(GravityModel::Wgs72, line1, line, records.back());
    }
  }
  return records;
}

// Reads OMM files converted by the tool from the active subset, and the stored samples. Each set's
// fields are turned into a record and compared field by field with the matching two-line set.
TEST(Omm, EverySetGivesTheTwoLineRecordToTheLastBit) {
  // Stronger than the ephemeris, whose printed digits hide a last-bit
  // difference in B* or the epoch.
  ScratchDir dir;
  dir.Write("sets.tle", ReadDataFile("active-subset-3le.txt"));
  std::vector<std::pair<std::string, std::string>> files;  // name, content
  for (const char* format : {"json-numbers", "json-strings", "xml", "csv", "kvn"}) {
    // Every conversion reuses out.omm, so its content is copied right away, before the next format
    // overwrites it.
    Convert(dir, format, "sets.tle", "out.omm");
    files.emplace_back(format, dir.Read("out.omm"));
  }
  for (const char* name : {"numbers.json", "strings.json", "sets.xml", "sets.csv", "sets.kvn"}) {
    files.emplace_back(std::string("omm/") + name, ReadDataFile(std::string("omm/") + name));
  }
  const std::vector<SatelliteRecord> subset = TwoLineRecords(dir.Read("sets.tle"));
  const std::vector<SatelliteRecord> samples = TwoLineRecords(ReadDataFile("omm/sets.tle"));
  for (auto& [name, content] : files) {
    SCOPED_TRACE(name);
    // Entries named with the omm/ prefix are the stored samples and are checked against the sample
    // two-line file. The others are checked against the converted subset.
    const std::vector<SatelliteRecord>& expected = name.rfind("omm/", 0) == 0 ? samples : subset;
    // The format comes from the content alone. An empty damage and empty per-set problems mean
    // that every set was read.
    const OmmFile file = ReadOmmFile(DetectElementFileFormat(content), content);
    ASSERT_EQ(file.damage, "");
    ASSERT_EQ(file.sets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(file.sets[i].problem, "");
      SatelliteRecord rec;
      FieldsToRecord(MinutesPerUnit(GravityModel::Wgs72), file.sets[i].fields, rec);
      ExpectSameRecord(rec, expected[i]);
    }
  }
}

// Checks that the extra digits are kept through the same scaling the two-line fields use, instead
// of being cut to the two-line field widths.
TEST(Omm, DigitsBeyondTheTwoLineFieldsTakeTheSamePath) {
  // Eleven eccentricity digits: over 10^7 as a two-line field of that many
  // digits would be; a B* with eight digits likewise.
  const OmmText text = TextOf(
      PairsWith(PairsWith(kLeoPairs, "ECCENTRICITY", "0.00244571234"), "BSTAR", "0.00058848123"));
  SatelliteRecord rec;
  std::string problem;
  ASSERT_TRUE(OmmToRecord(GravityModel::Wgs72, text, rec, problem)) << problem;
  // 0.00244571234 equals 24457.1234 / 10^7, whereas the seven two-line digits would give 24457 /
  // 10^7, which the next check rules out.
  EXPECT_EQ(rec.eccentricity, 24457.1234L / 10000000.0L);
  EXPECT_NE(rec.eccentricity, 24457.0L / 10000000.0L);
  EXPECT_NE(rec.drag_term, 0.0L);
  EXPECT_NEAR(static_cast<double>(rec.drag_term), 0.00058848123, 1e-18);
}

// OmmEpochDay returns whether the epoch is valid, along with the year and the fractional day of
// the year. Times with an offset other than Z, with a two-digit year, or with no time part are
// rejected.
TEST(Omm, EpochDays) {
  struct Case {
    const char* epoch;
    bool valid;
    int year;
    const char* day;  // the day of the year as decimal text
  };
  // Worked case: 06:52:15.976992 is 24735.976992 s, and 24735.976992 / 86400 = 0.28629603. So day
  // 78 gives 78.28629603. Day 366 is valid only in a leap year, hence the rejected 2025 cases.
  const Case cases[] = {
      {"2026-03-19T06:52:15.976992", true, 2026, "78.28629603"},
      {"2026-078T06:52:15.976992", true, 2026, "78.28629603"},
      {"2000-06-27T18:50:19.733568", true, 2000, "179.78495062"},
      {"2024-12-31T00:00:00", true, 2024, "366"},
      {"2024-366T12:00:00", true, 2024, "366.5"},
      // A time that no eight-decimal day gives: the exact quotient.
      {"2026-01-01T00:00:01", true, 2026, "1.0000115740740740740740740740740740740740"},
      {"2026-01-01T00:00:00.5", true, 2026, "1.000005787037037037037037037037037"},
      {"2026-01-01T00:00:00Z", true, 2026, "1"},
      {"2025-366T00:00:00", false, 0, ""},
      {"2025-02-29T00:00:00", false, 0, ""},
      {"2026-13-01T00:00:00", false, 0, ""},
      {"2026-01-01T24:00:00", false, 0, ""},
      {"2026-01-01T00:60:00", false, 0, ""},
      {"2026-01-01", false, 0, ""},
      {"2026-01-01T00:00:00.", false, 0, ""},
      {"2026-01-01T00:00:00+01:00", false, 0, ""},
      {"26-078T00:00:00", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.epoch);
    std::int16_t year = 0;
    long double day = 0.0L;
    ASSERT_EQ(OmmEpochDay(c.epoch, year, day), c.valid);
    // For a rejected epoch, only the return value is checked.
    if (!c.valid) continue;
    EXPECT_EQ(year, c.year);
    // The expected day is compared exactly with the long double parsed from its text. For example,
    // one second past midnight must give 1 + 1/86400 to the last bit.
    EXPECT_EQ(day, std::strtold(c.day, nullptr));
  }
}

// Each case changes one keyword of the LEO set and checks the exact report. While NORAD_CAT_ID is
// missing or not a catalogue number, the report carries no "(catalogue number 900)".
TEST(Omm, SetsThatCannotRunAreReported) {
  struct Case {
    std::string_view keyword, value;  // value "-" removes the keyword, "twice" repeats it
    const char* report;
  };
  const Case cases[] = {
      {"MEAN_MOTION", "-", "OMM set 1 (catalogue number 900): MEAN_MOTION is missing, set skipped"},
      {"BSTAR", "-", "OMM set 1 (catalogue number 900): BSTAR is missing, set skipped"},
      {"ECCENTRICITY", "0.00x",
       "OMM set 1 (catalogue number 900): ECCENTRICITY \"0.00x\" is "
       "not a number, set skipped"},
      {"INCLINATION", "NaN",
       "OMM set 1 (catalogue number 900): INCLINATION \"NaN\" is not a "
       "number, set skipped"},
      {"MEAN_ANOMALY", "1e99999",
       "OMM set 1 (catalogue number 900): MEAN_ANOMALY \"1e99999\" "
       "is not a number, set skipped"},
      {"ECCENTRICITY", "1e4931",
       "OMM set 1 (catalogue number 900): ECCENTRICITY \"1e4931\" is "
       "out of range, set skipped"},
      {"EPOCH", "2026-03-19 06:00:50",
       "OMM set 1 (catalogue number 900): EPOCH "
       "\"2026-03-19 06:00:50\" is not a date, set skipped"},
      {"NORAD_CAT_ID", "-", "OMM set 1: NORAD_CAT_ID is missing, set skipped"},
      {"NORAD_CAT_ID", "1234567890",
       "OMM set 1: NORAD_CAT_ID \"1234567890\" is not a "
       "catalogue number, set skipped"},
      {"NORAD_CAT_ID", "25544.0",
       "OMM set 1: NORAD_CAT_ID \"25544.0\" is not a catalogue "
       "number, set skipped"},
      {"MEAN_ELEMENT_THEORY", "DSST",
       "OMM set 1 (catalogue number 900): MEAN_ELEMENT_THEORY "
       "is \"DSST\", not SGP4, set skipped"},
      {"EPHEMERIS_TYPE", "2",
       "OMM set 1 (catalogue number 900): EPHEMERIS_TYPE is \"2\", not "
       "0, set skipped"},
      {"MEAN_MOTION", "twice",
       "OMM set 1 (catalogue number 900): MEAN_MOTION is given twice, set skipped"},
      {"NORAD_CAT_ID", "twice", "OMM set 1: NORAD_CAT_ID is given twice, set skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.value));
    // "twice" first removes the keyword through PairsWith and then sets it again twice below.
    const bool twice = c.value == "twice";
    OmmText text = TextOf(PairsWith(kLeoPairs, c.keyword, twice ? "-" : c.value));
    if (twice) {
      // The keyword's value given twice, the same both times: still no
      // single value.
      const auto same = std::find_if(kLeoPairs.begin(), kLeoPairs.end(),
                                     [&](const auto& pair) { return pair.first == c.keyword; });
      SetOmmValue(text, c.keyword, same->second);
      SetOmmValue(text, c.keyword, same->second);
    }
    SatelliteRecord rec;
    std::string problem;
    // Only the return value and the report are checked; what rec holds after a failure is not
    // checked.
    EXPECT_FALSE(OmmToRecord(GravityModel::Wgs72, text, rec, problem));
    EXPECT_EQ(problem, c.report);
  }
}

// ---- files ----

std::string Leo(const std::string& id) {
  // The members of the LEO set with no braces around them, and the catalogue number given as a
  // JSON string. Callers wrap the result in {} and may append more members.
  return "\"NORAD_CAT_ID\":\"" + id +
         "\",\"EPOCH\":\"2026-03-19T06:00:50.156064\",\"MEAN_MOTION\":13.76510242,"
         "\"ECCENTRICITY\":0.0024457,\"INCLINATION\":90.2170,\"RA_OF_ASC_NODE\":69.6682,"
         "\"ARG_OF_PERICENTER\":200.0471,\"MEAN_ANOMALY\":222.5878,\"BSTAR\":0.00058848,"
         "\"MEAN_MOTION_DOT\":0.00000586,\"MEAN_MOTION_DDOT\":0";
}

// Content that matches no OMM shape is taken as two-line: a name line with a comma, a bracket with
// no OMM keywords, '<' with no omm element, and empty text.
TEST(Omm, FormatIsRecognisedFromTheContent) {
  struct Case {
    const char* what;
    std::string start;
    ElementFileFormat format;
  };
  const Case cases[] = {
      {"JSON array", " \r\n[{" + Leo("900") + "}]", ElementFileFormat::kOmmJson},
      {"JSON object after a byte-order mark", "\xEF\xBB\xBF{" + Leo("900") + "}",
       ElementFileFormat::kOmmJson},
      {"XML", "<?xml version=\"1.0\"?><ndm><omm>", ElementFileFormat::kOmmXml},
      {"XML with prefixes", "<n:ndm xmlns:n=\"x\"><n:omm>", ElementFileFormat::kOmmXml},
      {"KVN", "CCSDS_OMM_VERS = 2.0\r\n", ElementFileFormat::kOmmKvn},
      {"CSV with quoted names", "\"OBJECT_NAME\",\"NORAD_CAT_ID\",\"EPOCH\"\n",
       ElementFileFormat::kOmmCsv},
      {"two-line", std::string(testing::kPolarLeo.line1) + "\n", ElementFileFormat::kTwoLine},
      {"three-line", "ISS (ZARYA)\n1 25544U", ElementFileFormat::kTwoLine},
      {"a name with a comma", "TITLE, WITH COMMA\n1 25544U", ElementFileFormat::kTwoLine},
      {"a bracket without keywords", "[1, 2, 3]", ElementFileFormat::kTwoLine},
      {"a '<' without an omm element", "<garbage", ElementFileFormat::kTwoLine},
      {"empty", "", ElementFileFormat::kTwoLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DetectElementFileFormat(c.start), c.format);
  }
}

// set with its mean motion null: absent.
std::string NullMeanMotion(std::string set) {
  const std::string number = "\"MEAN_MOTION\":13.76510242";
  // The number text is replaced by JSON null, which the program treats as if the keyword were
  // absent, as set 2's report below shows.
  return set.replace(set.find(number), number.size(), "\"MEAN_MOTION\":null");
}

// Answers for mode i, a catalogue run, constants 72, then the file name.
std::string CatalogueAnswers(const std::string& file) { return "i\nc\n72\n" + file + "\n"; }

// Set 3 carries an unknown member holding nested JSON, which must be ignored. Set 4 lacks several
// keywords and has a string MEAN_MOTION; its report names MEAN_MOTION_DOT.
TEST(Omm, BadSetsAreReportedAndTheRestRuns) {
  ScratchDir dir;
  // Sets 2 and 4 cannot run; 1, 3 and 5 can (5 with a nine-digit number).
  const std::string json =
      "[{" + Leo("11") + "},\n{" + NullMeanMotion(Leo("12")) + "}," + "{" + Leo("13") +
      ",\"EXTRA\":[1,{\"a\":2}]},{\"NORAD_CAT_ID\":14,\"EPOCH\":\"2026-03-19T06:00:50\","
      "\"MEAN_MOTION\":\"x\"},{" +
      Leo("123456789") + "}]";
  dir.Write("sets.json", json);
  const ProgramRun run = RunInDir(dir, CatalogueAnswers("sets.json"));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // Each catalogue number is right-aligned in six columns, and 123456789 is wider, so it is
  // printed in full. Skipped sets print their report in place of their number.
  EXPECT_EQ(ConsoleAfterDialogue(run),
            "    11\r\n"
            "OMM set 2 (catalogue number 12): MEAN_MOTION is missing, set skipped\r\n"
            "    13\r\n"
            "OMM set 4 (catalogue number 14): MEAN_MOTION_DOT is missing, set skipped\r\n"
            "123456789\r\n");
  const std::vector<std::string> lines = CrLfLines(dir.Read("ephmall.out"));
  // Each of the three sets that run gives a block of 291 lines, and each block starts with the
  // number followed by " xx".
  ASSERT_EQ(lines.size(), 3u * 291u);
  EXPECT_EQ(lines[0], "    11 xx");
  EXPECT_EQ(lines[291], "    13 xx");
  EXPECT_EQ(lines[582], "123456789 xx");
  // Sets 11 and 13 share every element, so the first line after each header must be the same.
  EXPECT_EQ(lines[1], lines[292]);  // the same elements
}

// The whole file is read before any set runs, so a damaged file gives error 100 with no ephemeris
// file and no console lines after the dialogue.
TEST(Omm, DamagedFilesStopBeforeAnyOutput) {
  ScratchDir source;
  source.Write("sets.tle", ReadDataFile("omm/sets.tle"));
  struct Case {
    const char* what;
    std::string file;
    const char* damage;  // in the run-time error line
  };
  const std::string json = ReadDataFile("omm/numbers.json");
  const std::string xml = ReadDataFile("omm/sets.xml");
  const std::string csv = ReadDataFile("omm/sets.csv");
  const Case cases[] = {
      {"truncated JSON", json.substr(0, json.size() / 2), "JSON error"},
      {"JSON cut inside a string", json.substr(0, json.find("EDRS") + 2), "JSON error"},
      {"JSON with text after its end", json + "\n{}", "JSON"},
      {"JSON array holding a number", "[{" + Leo("5") + "}, 7]", "is not an object"},
      {"unclosed XML", xml.substr(0, xml.size() - 10), "XML error"},
      {"XML of another kind", "<?xml version=\"1.0\"?><omm-list><omm/></omm-list>",
       "no <ndm> or <omm>"},
      {"unclosed CSV quote", csv + "99999,\"NAME,2026-03-19T00:00:00\n", "not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case, so the check that ephmall.out is absent concerns only this
    // run.
    ScratchDir dir;
    dir.Write("sets.omm", c.file);
    const ProgramRun run = RunInDir(dir, CatalogueAnswers("sets.omm"));
    EXPECT_EQ(run.exit_code, 100);
    // rfind(prefix, 0) == 0 checks that the error text starts with the fixed prefix. The damage
    // detail follows it.
    EXPECT_EQ(run.errors.rfind("Runtime error 100: the element-set file \"sets.omm\" cannot be "
                               "read to its end: ",
                               0),
              0u)
        << run.errors;
    EXPECT_NE(run.errors.find(c.damage), std::string::npos) << run.errors;
    EXPECT_FALSE(dir.Exists("ephmall.out"));
    EXPECT_EQ(ConsoleAfterDialogue(run), "");
  }
}

TEST(Omm, FileShapesCatalogueServersUse) {
  ScratchDir dir;
  // The polar set is written twice, matching the two sets each OMM file below holds.
  dir.Write("sets.tle", testing::kPolarLeo.line1 + std::string("\n") + testing::kPolarLeo.line2 +
                            "\n" + testing::kPolarLeo.line1 + "\n" + testing::kPolarLeo.line2 +
                            "\n");
  // CSV: quoted names with commas and doubled quotes, CR LF, a blank line,
  // columns in another order, an empty column for an unused keyword.
  dir.Write("a.csv",
            "\"MEAN_MOTION\",OBJECT_NAME,NORAD_CAT_ID,EPOCH,ECCENTRICITY,INCLINATION,"
            "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR,MEAN_MOTION_DOT,"
            "MEAN_MOTION_DDOT,DECAY_DATE\r\n"
            "13.76510242,\"CALSPHERE 1, \"\"THE FIRST\"\"\",900,2026-03-19T06:00:50.156064,"
            "0.0024457,90.2170,69.6682,200.0471,222.5878,0.00058848,0.00000586,0,\r\n\r\n"
            "13.76510242,\"A\nNAME ON TWO LINES\",900,2026-078T06:00:50.156064,.0024457,90.217,"
            "69.6682,200.0471,222.5878,5.8848E-4,5.86E-6,0.0,\r\n");
  // KVN: CR LF, units, comments, a USER_DEFINED keyword.
  std::string kvn;
  // Two identical KVN sets, each opened by its own CCSDS_OMM_VERS line. They carry units in
  // brackets, comments, blank lines and an unknown keyword between the element lines.
  for (int i = 0; i < 2; ++i) {
    kvn +=
        "CCSDS_OMM_VERS = 3.0\r\nCOMMENT one\r\n\r\nNORAD_CAT_ID = 900\r\n"
        "EPOCH = 2026-03-19T06:00:50.156064\r\nMEAN_MOTION = 13.76510242 [rev/day]\r\n"
        "ECCENTRICITY = 0.0024457\r\nINCLINATION = 90.2170 [deg]\r\nRA_OF_ASC_NODE = 69.6682 "
        "[deg]\r\nARG_OF_PERICENTER = 200.0471 [deg]\r\nMEAN_ANOMALY = 222.5878 [deg]\r\n"
        "USER_DEFINED_X = 1\r\nBSTAR = 0.00058848 [1/ER]\r\nMEAN_MOTION_DOT = 0.00000586 "
        "[rev/day**2]\r\nMEAN_MOTION_DDOT = 0 [rev/day**3]\r\n";
  }
  dir.Write("a.kvn", kvn);
  // XML: namespace prefixes, attributes, comments, CR LF, values padded.
  std::string xml = "<?xml version=\"1.0\"?>\r\n<n:ndm xmlns:n=\"urn:x\">\r\n";
  // Each omm element carries an attribute and a comment before it, its EPOCH padded with spaces,
  // and values split between the meanElements and tleParameters blocks.
  for (int i = 0; i < 2; ++i) {
    xml +=
        "<!-- a set --><n:omm id=\"CCSDS_OMM_VERS\" version=\"3.0\"><n:body><n:segment>"
        "<n:metadata><n:MEAN_ELEMENT_THEORY>SGP4</n:MEAN_ELEMENT_THEORY></n:metadata><n:data>"
        "<n:meanElements><n:EPOCH> 2026-03-19T06:00:50.156064 </n:EPOCH>\r\n"
        "<n:MEAN_MOTION units=\"rev/day\">13.76510242</n:MEAN_MOTION><n:ECCENTRICITY>0.0024457"
        "</n:ECCENTRICITY><n:INCLINATION>90.2170</n:INCLINATION><n:RA_OF_ASC_NODE>69.6682"
        "</n:RA_OF_ASC_NODE><n:ARG_OF_PERICENTER>200.0471</n:ARG_OF_PERICENTER><n:MEAN_ANOMALY>"
        "222.5878</n:MEAN_ANOMALY></n:meanElements><n:tleParameters><n:NORAD_CAT_ID>900"
        "</n:NORAD_CAT_ID><n:BSTAR>0.00058848</n:BSTAR><n:MEAN_MOTION_DOT>0.00000586"
        "</n:MEAN_MOTION_DOT><n:MEAN_MOTION_DDOT>0</n:MEAN_MOTION_DDOT></n:tleParameters>"
        "</n:data></n:segment></n:body></n:omm>\r\n";
  }
  // The root is closed only after both omm elements.
  dir.Write("a.xml", xml + "</n:ndm>\r\n");
  ExpectSameAsTwoLine(dir, {"a.csv", "a.kvn", "a.xml"});
}

// OMM sets hold no verification window, so each set writes only its epoch line. The test checks
// this against a two-line file whose lines carry no window numbers.
TEST(Omm, VerificationRunGivesEachSetItsEpochLine) {
  ScratchDir dir;
  dir.Write("sets.json", ReadDataFile("omm/numbers.json"));
  dir.Write("sets.tle", ReadDataFile("omm/sets.tle"));
  const ProgramRun run = RunInDir(dir, "i\nv\n72\nsets.json\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // The content is copied now, because the two-line run below rewrites ephmver.out.
  const std::string ephemeris = dir.Read("ephmver.out");
  // The two-line sets without window numbers give the same: 0 to 0.
  ASSERT_EQ(RunInDir(dir, "i\nv\n72\nsets.tle\n").exit_code, 0);
  EXPECT_EQ(ephemeris, dir.Read("ephmver.out"));
  // Twelve sets, each giving two lines.
  EXPECT_EQ(CrLfLines(ephemeris).size(), 12u * 2u);
  EXPECT_EQ(
      ConsoleAfterDialogue(run).rfind("OMM sets carry no verification window: each gives its epoch "
                                      "line only\r\n 16908\r\n",
                                      0),
      0u);
}

}  // namespace
}  // namespace sgp4ephem::detail

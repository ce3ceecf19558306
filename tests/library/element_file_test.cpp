// The library's whole-file readers against the program: for each file of a
// table (the test data and files as they come off the web), the sets
// ReadElementFile gives are those the program runs, to the last bit (the
// ephemeris of a catalogue run made from them is the program's, byte for
// byte), and its reports are the lines the program prints, in the same
// order. ReadElementText reads the same text the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"
#include "tests/library/library_test_support.hpp"
#include "tests/program_test_support.hpp"

namespace {

using sgp4ephem::ElementFile;
using sgp4ephem::ElementFileEntry;
using sgp4ephem::ElementFileFormat;
using sgp4ephem::RecordReport;
using sgp4ephem::detail::testing::ConsoleAfterDialogue;
using sgp4ephem::detail::testing::ProgramRun;
using sgp4ephem::detail::testing::RunInDir;
using sgp4ephem::detail::testing::ScratchDir;
using sgp4ephem::testing::ReadFile;
using sgp4ephem::testing::SetEphemeris;

const std::string kLeo1 = "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991";
const std::string kLeo2 = "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057";
const std::string kGeo1 = "1 36744U 10032A   26078.30031743 -.00000339  00000+0  00000+0 0  9998";
const std::string kGeo2 = "2 36744   4.5715  76.6336 0000747 292.8403  43.6400  1.00270195 50181";
const std::string kLeo = kLeo1 + "\n" + kLeo2 + "\n";
const std::string kGeo = kGeo1 + "\n" + kGeo2 + "\n";

// The answers of a catalogue run (improved mode, WGS-72) over "sets.in".
constexpr const char* kCatalogueAnswers = "i\nc\n72\nsets.in\n";

std::string DataFile(const std::string& name) { return ReadFile(SGP4_TEST_DATA_DIR "/" + name); }

// line with the columns from first_column (from 1) replaced by field.
std::string WithField(std::string line, std::size_t first_column, const std::string& field) {
  line.replace(first_column - 1, field.size(), field);
  return line;
}

std::string WithLineEnds(const std::string& text, const std::string& line_end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? line_end : std::string(1, c);
  return out;
}

// One OMM record of the polar LEO set, as JSON; drop leaves that keyword
// out, extra is put first.
std::string LeoJson(const std::string& drop = "", const std::string& extra = "") {
  const std::vector<std::pair<std::string, std::string>> keywords = {
      {"OBJECT_NAME", "CALSPHERE 1"},
      {"NORAD_CAT_ID", "900"},
      {"EPOCH", "2026-03-19T06:00:50.156064"},
      {"MEAN_MOTION", "13.76510242"},
      {"ECCENTRICITY", "0.0024457"},
      {"INCLINATION", "90.2170"},
      {"RA_OF_ASC_NODE", "69.6682"},
      {"ARG_OF_PERICENTER", "200.0471"},
      {"MEAN_ANOMALY", "222.5878"},
      {"BSTAR", "0.00058848"},
      {"MEAN_MOTION_DOT", "0.00000586"},
      {"MEAN_MOTION_DDOT", "0"}};
  std::string json = "{" + extra;
  for (const auto& [name, value] : keywords) {
    if (name == drop) continue;
    if (json.size() > 1) json += ",";
    json += "\"" + name + "\":\"" + value + "\"";
  }
  return json + "}";
}

struct FileCase {
  const char* what;
  std::string text;
};

// text with the first occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::vector<FileCase> FileCases() {
  const std::string kvn = DataFile("omm/sets.kvn");
  const std::string xml = DataFile("omm/sets.xml");
  const std::string csv = DataFile("omm/sets.csv");
  return {
      {"OMM KVN with a record that is skipped",
       Replaced(Replaced(kvn, "MEAN_MOTION          = 1.00271196", "MEAN_MOTION_X = 1"),
                "EPOCH                = 2026-03-19T06", "EPOCH = 2026-13-19T06")},
      {"OMM XML with a record that is skipped", Replaced(xml, "<ECCENTRICITY>", "<ECCENTRICITY>x")},
      {"OMM CSV with a record that is skipped", Replaced(csv, ",1.00271196,", ",1.00271196 1,")},
      {"two-line sets", DataFile("sample.tle")},
      {"three-line sets", DataFile("sample-3le.txt")},
      {"three-line sets of the active catalogue", DataFile("active-subset-3le.txt")},
      {"a catalogue slice", DataFile("catalogue-slice.tle")},
      {"OMM KVN", DataFile("omm/sets.kvn")},
      {"OMM XML", DataFile("omm/sets.xml")},
      {"OMM CSV", DataFile("omm/sets.csv")},
      {"OMM JSON of numbers", DataFile("omm/numbers.json")},
      {"OMM JSON of strings", DataFile("omm/strings.json")},
      {"headers, names and a name at the end", "Active sats\nSource: x\n0 CALSPHERE 1\n" + kLeo +
                                                   "# comment\nSYNCOM\n\n" + kGeo +
                                                   "ISS (ZARYA)\n"},
      {"sets that are skipped", kLeo1 + "\n# note\n" + kLeo2 + "\n" + kLeo1 + "\n" + kGeo2 + "\n" +
                                    WithField(kGeo1, 63, "4") + "\n" + kGeo2 + "\n" + kGeo + kGeo2 +
                                    "\n" + kLeo1 + "\n"},
      {"CR line ends, a byte-order mark and blank lines",
       "\xEF\xBB\xBF\n  \n" + WithLineEnds("NAME ONE  \n" + kLeo + "\n\t\n" + kGeo, "\r")},
      {"a field that is not a number",
       kLeo1 + "\n" + WithField(kLeo2, 9, "  x.yz  ") + "\n" + kGeo},
      {"OMM records that are skipped", "[" + LeoJson("MEAN_MOTION") + "," +
                                           LeoJson("", "\"EPOCH\":\"2026-03-20T00:00:00\"") + "," +
                                           LeoJson() + "," + LeoJson("BSTAR") + "]"},
      {"nothing readable", "\xFF\xFE" + WithLineEnds(kLeo, std::string("\0\n", 2))},
      {"an empty file", ""},
  };
}

// The console lines of the program's element-set reading, made from what
// the library's reader gives: the reports and an echo of each set's
// catalogue number, merged in the order of their lines (records).
std::string ConsoleOf(const ElementFile& file) {
  struct Event {
    std::size_t at;
    std::string text;
  };
  std::vector<Event> events;
  const bool two_line = file.format == ElementFileFormat::kTwoLine;
  for (const RecordReport& report : file.reports) {
    events.push_back({two_line ? report.line : report.record, report.message});
  }
  for (const ElementFileEntry& entry : file.entries) {
    char echo[16];
    std::snprintf(echo, sizeof echo, "%6d", static_cast<int>(entry.element_set.catalogue_number));
    events.push_back({two_line ? entry.line : entry.record, echo});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
  std::string console;
  for (const Event& event : events) console += event.text + "\r\n";
  return console;
}

// The program's console after the dialogue without the model's own lines
// (a step that fails), which are no part of the reading.
std::string ReadingLines(const std::string& console) {
  std::string kept;
  std::size_t start = 0;
  while (start < console.size()) {
    std::size_t end = console.find('\n', start);
    end = end == std::string::npos ? console.size() : end + 1;
    const std::string line = console.substr(start, end - start);
    if (line.rfind("***", 0) != 0) kept += line;
    start = end;
  }
  return kept;
}

void ExpectSameFile(const ElementFile& a, const ElementFile& b) {
  EXPECT_EQ(a.format, b.format);
  EXPECT_EQ(a.error, b.error);
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    const ElementFileEntry& x = a.entries[i];
    const ElementFileEntry& y = b.entries[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.line, y.line);
    EXPECT_EQ(x.record, y.record);
    EXPECT_EQ(x.fault.message, y.fault.message);
    EXPECT_EQ(x.element_set.catalogue_number, y.element_set.catalogue_number);
    EXPECT_EQ(x.element_set.epoch_julian_date, y.element_set.epoch_julian_date);
    EXPECT_EQ(x.element_set.elements.mean_motion, y.element_set.elements.mean_motion);
    EXPECT_EQ(x.element_set.elements.drag_term, y.element_set.elements.drag_term);
  }
  ASSERT_EQ(a.reports.size(), b.reports.size());
  for (std::size_t i = 0; i < a.reports.size(); ++i) {
    EXPECT_EQ(a.reports[i].message, b.reports[i].message);
    EXPECT_EQ(a.reports[i].line, b.reports[i].line);
    EXPECT_EQ(a.reports[i].record, b.reports[i].record);
    EXPECT_EQ(a.reports[i].field, b.reports[i].field);
  }
}

TEST(ElementFileAgainstProgram, SetsAndReportsAreThoseTheProgramRunsAndPrints) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("sets.in", c.text);
    const ProgramRun run = RunInDir(dir, kCatalogueAnswers);
    ASSERT_EQ(run.exit_code, 0) << run.errors;

    const ElementFile file = sgp4ephem::ReadElementFile((dir.path() / "sets.in").string());
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.error_code, 0);
    // The files made to be skipped in part give reports.
    if (std::string(c.what).find("skipped") != std::string::npos) {
      EXPECT_FALSE(file.reports.empty());
    }
    EXPECT_EQ(ConsoleOf(file), ReadingLines(ConsoleAfterDialogue(run)));
    std::string ephemeris;
    for (const ElementFileEntry& entry : file.entries) {
      ephemeris +=
          SetEphemeris(entry.element_set, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
    }
    EXPECT_TRUE(ephemeris == dir.Read("ephmall.out")) << "the ephemeris differs";

    ExpectSameFile(sgp4ephem::ReadElementText(c.text), file);
  }
}

// The forms are told from the content, names come from the name lines and
// OBJECT_NAME, and each report says where it is and which field is at fault.
TEST(ElementFile, FormsNamesAndWhereEachReportIs) {
  struct FormCase {
    const char* file;
    ElementFileFormat format;
    const char* first_name;
  };
  const FormCase forms[] = {
      {"sample.tle", ElementFileFormat::kTwoLine, ""},
      {"sample-3le.txt", ElementFileFormat::kTwoLine, "CALSPHERE 1"},
      {"omm/sets.kvn", ElementFileFormat::kOmmKvn, "AJISAI (EGS)"},
      {"omm/sets.xml", ElementFileFormat::kOmmXml, "AJISAI (EGS)"},
      {"omm/sets.csv", ElementFileFormat::kOmmCsv, "AJISAI (EGS)"},
      {"omm/strings.json", ElementFileFormat::kOmmJson, "AJISAI (EGS)"},
  };
  for (const FormCase& c : forms) {
    SCOPED_TRACE(c.file);
    const ElementFile file =
        sgp4ephem::ReadElementFile(SGP4_TEST_DATA_DIR "/" + std::string(c.file));
    EXPECT_EQ(file.format, c.format);
    ASSERT_FALSE(file.entries.empty());
    EXPECT_EQ(file.entries.front().name, c.first_name);
    const bool two_line = c.format == ElementFileFormat::kTwoLine;
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
      EXPECT_EQ(file.entries[i].record, two_line ? 0 : i + 1);
      EXPECT_EQ(file.entries[i].line == 0, !two_line);
    }
  }

  // Two-line files: a name with "0 " and trailing blanks, lines skipped,
  // sets skipped, and a set with a field that is not a number.
  const ElementFile two_line = sgp4ephem::ReadElementText(
      "Header\nSource\n0 CALSPHERE 1   \n" + kLeo + kLeo1 + "\n" + kGeo2 + "\n" +
      WithField(kGeo1, 63, "4") + "\n" + kGeo2 + "\n" + kLeo1 + "\nSYNCOM\n" + kGeo1 + "\n" +
      WithField(kGeo2, 27, "00x0747") + "\n" + kLeo);
  ASSERT_EQ(two_line.entries.size(), 3u);
  EXPECT_EQ(two_line.entries[0].name, "CALSPHERE 1");
  EXPECT_EQ(two_line.entries[0].line, 4u);
  EXPECT_EQ(two_line.entries[0].fault.message, "");
  EXPECT_EQ(two_line.entries[1].name, "SYNCOM");
  EXPECT_EQ(two_line.entries[1].line, 12u);
  EXPECT_EQ(two_line.entries[1].fault.field, "eccentricity");
  EXPECT_EQ(two_line.entries[1].fault.line, 2);
  // A set without a name line has no name, whatever came before it.
  EXPECT_EQ(two_line.entries[2].name, "");
  EXPECT_EQ(two_line.entries[2].line, 14u);
  struct Where {
    std::size_t line;
    const char* field;
    const char* message;
  };
  const Where expected[] = {
      {1, "", "Lines 1-2: not part of an element set, skipped"},
      {6, "catalogue number", "Satellite 900: second line is of satellite 36744, set skipped"},
      {8, "ephemeris type",
       "Satellite 36744: ephemeris type 4 is for another theory (SGP4-XP), set skipped"},
      {10, "second line", "Satellite 900: second line missing, first line skipped"},
  };
  ASSERT_EQ(two_line.reports.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(two_line.reports[i].line, expected[i].line) << i;
    EXPECT_EQ(two_line.reports[i].record, 0u) << i;
    EXPECT_EQ(two_line.reports[i].field, expected[i].field) << i;
    EXPECT_EQ(two_line.reports[i].message, expected[i].message) << i;
  }

  // OMM: the record and the keyword; the records that are read keep their
  // numbers.
  const ElementFile omm =
      sgp4ephem::ReadElementText("[" + LeoJson() + "," + LeoJson("ECCENTRICITY") + "," +
                                 LeoJson("", "\"NORAD_CAT_ID\":\"x9\"") + "," + LeoJson() + "]");
  ASSERT_EQ(omm.entries.size(), 2u);
  EXPECT_EQ(omm.entries[0].record, 1u);
  EXPECT_EQ(omm.entries[1].record, 4u);
  EXPECT_EQ(omm.entries[1].name, "CALSPHERE 1");
  ASSERT_EQ(omm.reports.size(), 2u);
  EXPECT_EQ(omm.reports[0].record, 2u);
  EXPECT_EQ(omm.reports[0].line, 0u);
  EXPECT_EQ(omm.reports[0].field, "ECCENTRICITY");
  EXPECT_EQ(omm.reports[0].message,
            "OMM set 2 (catalogue number 900): ECCENTRICITY is missing, set skipped");
  EXPECT_EQ(omm.reports[1].record, 3u);
  EXPECT_EQ(omm.reports[1].field, "NORAD_CAT_ID");
  EXPECT_EQ(omm.reports[1].message, "OMM set 3: NORAD_CAT_ID is given twice, set skipped");
}

// Files that cannot be read at all: the error and its number are those the
// program stops with (its "Runtime error N: message" line and exit code).
TEST(ElementFileAgainstProgram, FilesThatCannotBeReadGiveTheProgramsError) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "a-directory");
  const std::string json = "[" + LeoJson() + "," + LeoJson();
  dir.Write("truncated.json", json);
  dir.Write("unclosed.xml", "<?xml version=\"1.0\"?>\n<ndm><omm><body>");
  dir.Write("unclosed.csv", "NORAD_CAT_ID,OBJECT_NAME\n900,\"CALSPHERE 1\n");
  struct Case {
    const char* file;
    int code;
  };
  const Case cases[] = {{"no-such-file", 2},
                        {"a-directory", 2},
                        {"truncated.json", 100},
                        {"unclosed.xml", 100},
                        {"unclosed.csv", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The test does not run in dir: the file by its full path.
    const ElementFile here = sgp4ephem::ReadElementFile((dir.path() / c.file).string());
    EXPECT_EQ(here.error_code, c.code);
    EXPECT_TRUE(here.entries.empty());
    EXPECT_TRUE(here.reports.empty());
    const ProgramRun run = RunInDir(dir, std::string("i\nc\n72\n") + c.file + "\n");
    EXPECT_EQ(run.exit_code, c.code);
    const std::string message = (dir.path() / c.file).string();
    ASSERT_FALSE(here.error.empty());
    // The same message, the file named as it was given.
    std::string named = here.error;
    named.replace(named.find(message), message.size(), c.file);
    EXPECT_NE(run.errors.find("Runtime error " + std::to_string(c.code) + ": " + named),
              std::string::npos)
        << run.errors << "\n"
        << named;
  }
  // Text in memory that is damaged: the same damage, no sets.
  const ElementFile text = sgp4ephem::ReadElementText(json);
  EXPECT_EQ(text.format, ElementFileFormat::kOmmJson);
  EXPECT_EQ(text.error_code, 100);
  EXPECT_EQ(text.error.rfind("the element-set text cannot be read to its end: JSON error", 0), 0u)
      << text.error;
  EXPECT_TRUE(text.entries.empty());
}

}  // namespace

// The sgp4passes program: its command line, its exit codes, and its three
// output forms against the library's pass search.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "passes/pass_report.hpp"
#include "passes/passes_command_line.hpp"
#include "passes/passes_run.hpp"
#include "program_test_support.hpp"
#include "sgp4ephem/element_file.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ScratchDir;
using testing::ShellWord;

struct PassesRun {
  int exit_code;
  std::string out, err;
};

// RunPassesProgram: the built program with arguments (each one word), its
// standard output to the file out_name of dir (or /dev/full).
PassesRun RunPassesProgram(const ScratchDir& dir, const std::vector<std::string>& arguments,
                           const std::string& out_name = ".out") {
  std::string words;
  for (const std::string& argument : arguments) words += " " + ShellWord(argument);
  const std::string target = out_name.front() == '/' ? out_name : "'" + out_name + "'";
  const std::string command = "cd '" + dir.path().string() + "' && '" SGP4_PASSES_PATH "'" + words +
                              " > " + target + " 2> .err < /dev/null";
  const int status = std::system(command.c_str());
  PassesRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = out_name.front() == '/' ? "" : dir.Read(out_name);
  run.err = dir.Read(".err");
  return run;
}

std::string DataPath(const std::string& name) {
  return std::string(SGP4_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::string> Base(const std::string& file) {
  return {"--site", "48.85",           "2.35", "35", "--start", "2026-03-19", "--days",
          "1",      "--min-elevation", "10",   file};
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end() - 1, more.begin(), more.end());
  return args;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every bad command line is a usage error: exit 64, one line on standard
// error that names the option, nothing on standard output.
TEST(PassesProgram, UsageErrors) {
  const ScratchDir dir;
  const std::string file = DataPath("sample.tle");
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  const Case cases[] = {
      {{"--start", "2026-03-19", "--days", "1", file}, "--site"},
      {{"--site", "48", "2", "0", "--days", "1", file}, "--start"},
      {{"--site", "48", "2", "0", "--start", "2026-03-19", file}, "--days"},
      {{"--site", "48", "2", "0", "--start", "2026-03-19", "--days", "1"}, "ELEMENT-FILE"},
      {{"--site", "91", "2", "0", "--start", "2026-03-19", "--days", "1", file}, "--site"},
      {{"--site", "48", "2", "--start", "2026-03-19", "--days", "1", file}, "--site"},
      {{"--site", "48", "x", "0", "--start", "2026-03-19", "--days", "1", file}, "--site"},
      {With(Base(file), {"--start", "2026-02-30"}), "--start"},
      {With(Base(file), {"--start", "2026-03-19T24:00"}), "--start"},
      {With(Base(file), {"--start", "1899-12-31"}), "--start"},
      {With(Base(file), {"--days", "0"}), "--days"},
      {With(Base(file), {"--days", "-1"}), "--days"},
      {With(Base(file), {"--min-elevation", "91"}), "--min-elevation"},
      {With(Base(file), {"--constants", "73"}), "--constants"},
      {With(Base(file), {"--mode", "x"}), "--mode"},
      {With(Base(file), {"--format", "xml"}), "--format"},
      {With(Base(file), {"--threads", "0"}), "--threads"},
      {With(Base(file), {"--track-step", "10"}), "--track-step"},
      {With(Base(file), {"--format", "json", "--track-step", "0"}), "--track-step"},
      {With(Base(file), {"--colour"}), "--colour"},
      {With(Base(file), {"second-file"}), "was not expected"},
      // A line end or a terminal escape typed into a value stays one line
      // of plain text on the console.
      {{"--site", "48", "2", "0", "--start", "2026-03-19", "--days", "1", "--min-elevation", "1\n2",
        file},
       "--min-elevation"},
      {{"--site", "48", "2", "0", "--start", "\x1b[2J", "--days", "1", file}, "--start"},
  };
  for (const Case& c : cases) {
    const PassesRun run = RunPassesProgram(dir, c.args);
    EXPECT_EQ(run.exit_code, 64) << c.named;
    EXPECT_EQ(run.out, "") << c.named;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("sgp4passes: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  }
}

TEST(PassesProgram, HelpAndVersion) {
  const ScratchDir dir;
  const PassesRun help = RunPassesProgram(dir, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: sgp4passes --site", 0), 0u);
  for (const char* option : {"--site", "--start", "--days", "--min-elevation", "--visible-only",
                             "--constants", "--mode", "--format", "--threads", "--track-step"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const PassesRun version = RunPassesProgram(dir, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("sgp4passes ") + SGP4_PROJECT_VERSION + "\n");
}

// File faults keep the program's run-time error numbers; a report that
// cannot be written is error 101.
TEST(PassesProgram, FileFaults) {
  const ScratchDir dir;
  const PassesRun missing = RunPassesProgram(dir, Base("no-such-file.tle"));
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("Runtime error 2"), std::string::npos) << missing.err;
  const PassesRun directory = RunPassesProgram(dir, Base("."));
  EXPECT_EQ(directory.exit_code, 2);
  const PassesRun full = RunPassesProgram(dir, Base(DataPath("passes-slice.tle")), "/dev/full");
  EXPECT_EQ(full.exit_code, 101);
  EXPECT_NE(full.err.find("Runtime error 101"), std::string::npos) << full.err;
}

// The CSV rows are the library's passes, in the file's order, their times
// to the millisecond; the three forms are the same bytes whatever the
// number of threads.
TEST(PassesProgram, ReportsTheLibrarysPassesOnAnyNumberOfThreads) {
  const ScratchDir dir;
  const std::string file = DataPath("passes-slice.tle");
  const PassesRun csv =
      RunPassesProgram(dir, With(Base(file), {"--format", "csv", "--threads", "1"}));
  ASSERT_EQ(csv.exit_code, 0) << csv.err;

  PassesSettings settings = ParsePassesCommandLine(Base(file)).settings;
  std::vector<std::string> expected;
  for (const sgp4ephem::ElementFileEntry& named : sgp4ephem::ReadElementFile(file).entries) {
    std::string console;
    const SatellitePasses found = SatelliteFound(settings, named, console);
    for (const sgp4ephem::Pass& p : found.passes) {
      expected.push_back(
          std::to_string(found.catalogue_number) + ",," + UtcText(p.rise.julian_date, 'T') + "Z," +
          UtcText(p.culmination.julian_date, 'T') + "Z," + UtcText(p.set.julian_date, 'T') + "Z");
    }
  }
  std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::vector<std::string> fields;
    std::istringstream in(rows[i + 1]);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 17u) << rows[i + 1];
    EXPECT_EQ(fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[6] + "," + fields[12],
              expected[i]);
  }
  for (const char* format : {"text", "csv", "json"}) {
    const PassesRun one =
        RunPassesProgram(dir, With(Base(file), {"--format", format, "--threads", "1"}));
    const PassesRun three =
        RunPassesProgram(dir, With(Base(file), {"--format", format, "--threads", "3"}));
    EXPECT_EQ(one.exit_code, 0);
    EXPECT_EQ(one.out, three.out) << format;
  }
}

// Names of three-line sets appear in the table and the JSON; the visible-
// only run keeps exactly the visible passes; a set that cannot be read is
// named on standard error and the others still run.
TEST(PassesProgram, NamesVisibilityAndSkippedSets) {
  const ScratchDir dir;
  const std::string file = DataPath("active-subset-3le.txt");
  const PassesRun text = RunPassesProgram(dir, Base(file));
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_NE(text.out.find("\n900 CALSPHERE 1\n"), std::string::npos);
  const PassesRun json = RunPassesProgram(dir, With(Base(file), {"--format", "json"}));
  EXPECT_NE(json.out.find("\"name\":\"CALSPHERE 1\""), std::string::npos);

  const PassesRun all = RunPassesProgram(dir, With(Base(file), {"--format", "csv"}));
  const PassesRun seen =
      RunPassesProgram(dir, With(Base(file), {"--format", "csv", "--visible-only"}));
  std::size_t visible_rows = 0;
  for (const std::string& row : Lines(all.out)) visible_rows += row.back() == '1' ? 1 : 0;
  const std::vector<std::string> seen_rows = Lines(seen.out);
  EXPECT_GT(visible_rows, 0u);
  EXPECT_EQ(seen_rows.size(), visible_rows + 1);
  for (std::size_t i = 1; i < seen_rows.size(); ++i) EXPECT_EQ(seen_rows[i].back(), '1');

  const std::string sets = testing::ReadDataFile("sample.tle");
  std::string damaged = sets;
  damaged.replace(damaged.find("\n2 ") + 10, 4, "x.yz");
  dir.Write("damaged.tle", damaged);
  const PassesRun run = RunPassesProgram(dir, With(Base("damaged.tle"), {"--format", "csv"}));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.err.find("sgp4passes: damaged.tle, set at line 1: line 2, columns 9-16: "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("set skipped"), std::string::npos) << run.err;
  // Lines and sets the reader skips are named as the console program
  // reports them; the sets around them still run.
  dir.Write("messy.tle", "Header\n# a comment: the header names no set\n" + sets + "SYNCOM\n");
  const PassesRun messy = RunPassesProgram(dir, With(Base("messy.tle"), {"--format", "csv"}));
  EXPECT_EQ(messy.exit_code, 0);
  EXPECT_EQ(messy.err,
            "sgp4passes: messy.tle: Line 1: not part of an element set, skipped\n"
            "sgp4passes: messy.tle: Line " +
                std::to_string(Lines(sets).size() + 3) + ": not part of an element set, skipped\n");
  EXPECT_EQ(messy.out,
            RunPassesProgram(dir, With(Base(DataPath("sample.tle")), {"--format", "csv"})).out);
}

// OMM records are named by their OBJECT_NAME, as the name lines of the same
// sets in three-line form name them.
TEST(PassesProgram, OmmRecordsAreNamed) {
  const ScratchDir dir;
  for (const char* file : {"omm/sets.kvn", "omm/sets.xml", "omm/sets.csv", "omm/strings.json"}) {
    SCOPED_TRACE(file);
    const PassesRun json = RunPassesProgram(dir, With(Base(DataPath(file)), {"--format", "json"}));
    ASSERT_EQ(json.exit_code, 0) << json.err;
    EXPECT_NE(json.out.find("\"name\":\"AJISAI (EGS)\""), std::string::npos);
    EXPECT_EQ(json.out.find("\"name\":\"\""), std::string::npos) << "a record without its name";
  }
}

// Dates of the start option: their forms, and the Julian dates they give.
TEST(PassesCommandLine, UtcDates) {
  struct Case {
    const char* text;
    bool accepted;
    long double julian_date;
  };
  const Case cases[] = {
      {"2026-03-19", true, 2461118.5L},
      {"2026-03-19T00:00", true, 2461118.5L},
      {"2026-03-19T12:00:00Z", true, 2461119.0L},
      {"2026-03-19 18:00:00.000", true, 2461119.25L},
      {"2000-01-01T12:00:00", true, 2451545.0L},
      {"2024-02-29", true, 2460369.5L},
      {"2025-02-29", false, 0.0L},
      {"2026-3-19", false, 0.0L},
      {"2026-03-19T", false, 0.0L},
      {"2026-03-19T12", false, 0.0L},
      {"2026-03-19T12:60", false, 0.0L},
      {"2026-03-19T12:00:60", false, 0.0L},
      {"2026-03-19T12:00:5", false, 0.0L},
      {"2026-03-19T12:00:05e1", false, 0.0L},
      {"2100-03-01", false, 0.0L},
      {"", false, 0.0L},
  };
  for (const Case& c : cases) {
    long double jd = 0.0L;
    EXPECT_EQ(ParseUtc(c.text, jd), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(jd, c.julian_date) << c.text;
    }
  }
}

// The time text rounds to the millisecond, carrying into the seconds,
// minutes, hours and days.
TEST(PassesReport, UtcText) {
  EXPECT_EQ(UtcText(2461118.5L, 'T'), "2026-03-19T00:00:00.000");
  EXPECT_EQ(UtcText(2461119.0L - 0.0004L / 86400.0L, ' '), "2026-03-19 12:00:00.000");
  EXPECT_EQ(UtcText(2461119.5L - 0.0004L / 86400.0L, ' '), "2026-03-20 00:00:00.000");
  EXPECT_EQ(UtcText(2461119.5L - 0.0006L / 86400.0L, ' '), "2026-03-19 23:59:59.999");
  EXPECT_EQ(UtcText(2451545.0L + 1.2344L / 86400.0L, 'T'), "2000-01-01T12:00:01.234");
  EXPECT_EQ(UtcText(2415385.5L, ' '), "1901-01-01 00:00:00.000");
}

}  // namespace
}  // namespace sgp4ephem::detail

// Numbers are read the same way whatever the process's locale: a program
// (or a library user) that sets a German locale, whose decimal point is a
// comma, must still read "51.6416" as 51.6416, not as 51.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "locale_support.hpp"
#include "program_test_support.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::CommaDecimalLocale;
using testing::ScratchDir;

struct RunOutput {
  int exit_code = 0;
  std::string console;
  std::string ephemeris;
};

// A whole program run in process, with its answers typed after the
// dialogue and its element-set file given.
RunOutput RunProgramOn(const ScratchDir& dir, const std::string& set_file, char run_type,
                       char time_input, const std::string& answers) {
  GivenSettings given;
  given.obsmode = 'i';
  given.run_type = run_type;
  given.time_input = time_input;
  given.constants_choice = 72;
  given.infilename = (dir.path() / set_file).string();
  given.output_dir = (dir.path() / "out").string();
  given.threads = 1;
  std::istringstream in(answers);
  std::ostringstream out, err;
  RunOutput run;
  run.exit_code = RunProgram(given, in, out, err);
  run.console = out.str();
  std::ifstream ephemeris(dir.path() / "out" / EphemerisFileName(run_type), std::ios::binary);
  run.ephemeris.assign(std::istreambuf_iterator<char>(ephemeris), std::istreambuf_iterator<char>());
  return run;
}

TEST(Locale, NumbersAreReadWithADecimalPointInACommaLocale) {
  const CommaDecimalLocale comma;
  if (!comma.available()) GTEST_SKIP() << "no locale with a decimal comma, and none can be made";
  struct Case {
    const char* text;
    long double value;
  };
  const Case cases[] = {{"51.6416", 51.6416L},
                        {"15.72125391", 15.72125391L},
                        {".00000586", 5.86e-6L},
                        {"-1.5e-3", -1.5e-3L},
                        {"26078.25058051", 26078.25058051L}};
  for (const Case& c : cases) {
    long double value = 0.0L;
    EXPECT_EQ(ParseDecimalReal(c.text, value), ParseStatus::kOk) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // The locale's own form is no number here.
  long double value = 0.0L;
  EXPECT_EQ(ParseDecimalReal("51,6416", value), ParseStatus::kMalformed);
}

// The program's runs, two-line and OMM files and numbers typed at the
// window questions, give the same bytes under the comma locale as under
// "C".
TEST(Locale, ProgramRunsGiveTheSameBytesInACommaLocale) {
  ScratchDir dir;
  dir.Write("sets.tle", testing::ReadDataFile("sample.tle"));
  dir.Write("sets.kvn", testing::ReadDataFile("omm/sets.kvn"));
  std::string windows;
  for (int i = 0; i < 7; ++i) windows += "2026 70.5\n2026 85.25\n13.5\n";
  struct Case {
    const char* file;
    char run_type;
    char time_input;
    std::string answers;
  };
  const Case cases[] = {
      {"sets.tle", 'c', 'e', ""}, {"sets.kvn", 'c', 'e', ""}, {"sets.tle", 'm', 'd', windows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " run type " + c.run_type);
    const RunOutput in_c = RunProgramOn(dir, c.file, c.run_type, c.time_input, c.answers);
    ASSERT_EQ(in_c.exit_code, 0) << in_c.console;
    ASSERT_GT(in_c.ephemeris.size(), 10000u);
    RunOutput in_comma;
    {
      const CommaDecimalLocale comma;
      if (!comma.available())
        GTEST_SKIP() << "no locale with a decimal comma, and none can be made";
      in_comma = RunProgramOn(dir, c.file, c.run_type, c.time_input, c.answers);
    }
    EXPECT_EQ(in_comma.exit_code, 0);
    EXPECT_EQ(in_comma.console, in_c.console);
    EXPECT_TRUE(in_comma.ephemeris == in_c.ephemeris) << "the ephemeris differs";
  }
}

}  // namespace
}  // namespace sgp4ephem::detail

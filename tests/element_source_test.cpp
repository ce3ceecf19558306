// Taking element sets from a two-line file: title lines that begin with '1',
// first lines without their second line, and alpha-5 catalogue numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/element_fields.hpp"
#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ConsoleAfterDialogue;
using testing::CrLfLines;
using testing::ProgramRun;
using testing::RunInDir;
using testing::ScratchDir;

// Three element sets whose first lines carry catalogue numbers 900, 26857 and 19548; the tests
// join them into files with "\n" line ends.
const std::string kLeo1 = testing::kPolarLeo.line1;
const std::string kLeo2 = testing::kPolarLeo.line2;
const std::string kDeep1 = testing::kDeepSpace.line1;
const std::string kDeep2 = testing::kDeepSpace.line2;
const std::string kGeo1 = testing::kGeostationary.line1;
const std::string kGeo2 = testing::kGeostationary.line2;

// The console after the dialogue (the echoes and reports of the run).
struct CatalogueRun {
  ProgramRun run;
  // The whole text of ephmall.out as the run left it.
  std::string ephemeris;
};

// Writes file as sets.tle in a fresh scratch directory, runs the program there with four dialogue
// answers ending in that file name, and reads ephmall.out from the same directory.
CatalogueRun RunCatalogue(const std::string& file) {
  ScratchDir dir;
  dir.Write("sets.tle", file);
  CatalogueRun result{RunInDir(dir, "i\nc\n72\nsets.tle\n"), ""};
  result.ephemeris = dir.Read("ephmall.out");
  return result;
}

TEST(ElementSource, TitlesBeginningWithOneAreNotFirstLines) {
  const CatalogueRun two = RunCatalogue(kLeo1 + "\n" + kLeo2 + "\n" + kDeep1 + "\n" + kDeep2 +
                                        "\n" + kGeo1 + "\n" + kGeo2 + "\n");
  ASSERT_EQ(two.run.exit_code, 0);
  // Each set writes 291 CRLF lines to the ephemeris, so three sets give 873.
  ASSERT_EQ(CrLfLines(two.ephemeris).size(), 3u * 291u);
  // A title line starting with '1', even a lone "1", must be skipped, so the output and console
  // match the run without titles exactly.
  const CatalogueRun three =
      RunCatalogue("1HOPSAT\n" + kLeo1 + "\n" + kLeo2 + "\n1ST STAGE DEB\n" + kDeep1 + "\n" +
                   kDeep2 + "\n1\n" + kGeo1 + "\n" + kGeo2 + "\n");
  ASSERT_EQ(three.run.exit_code, 0);
  EXPECT_EQ(three.ephemeris, two.ephemeris);
  EXPECT_EQ(ConsoleAfterDialogue(three.run), ConsoleAfterDialogue(two.run));
}

TEST(ElementSource, FirstLineWithoutSecondLineIsReportedAndSkipped) {
  // Each processed set echoes its catalogue number right-aligned in six columns, followed by CRLF.
  const std::string expected_console = "   900\r\n 19548\r\n";
  const CatalogueRun reference =
      RunCatalogue(kLeo1 + "\n" + kLeo2 + "\n" + kGeo1 + "\n" + kGeo2 + "\n");
  ASSERT_EQ(reference.run.exit_code, 0);
  ASSERT_EQ(ConsoleAfterDialogue(reference.run), expected_console);
  const std::string missing = "Satellite 26857: second line missing, first line skipped\r\n";
  struct Case {
    const char* what;
    std::string file;
    std::string console;
  };
  // The first line of 26857 appears without its second line; each orphan gets one report and is
  // skipped, while the sets around it still write the reference ephemeris. In the character 26
  // case, reading stops there, so the kLeo1 after it is never echoed.
  const Case cases[] = {
      {"in the middle", kLeo1 + "\n" + kLeo2 + "\n" + kDeep1 + "\n" + kGeo1 + "\n" + kGeo2 + "\n",
       "   900\r\n" + missing + " 19548\r\n"},
      {"two in a row",
       kLeo1 + "\n" + kLeo2 + "\n" + kDeep1 + "\n" + kDeep1 + "\n" + kGeo1 + "\n" + kGeo2 + "\n",
       "   900\r\n" + missing + missing + " 19548\r\n"},
      {"at the end", kLeo1 + "\n" + kLeo2 + "\n" + kGeo1 + "\n" + kGeo2 + "\n" + kDeep1 + "\n",
       expected_console + missing},
      {"at the end, without a line end",
       kLeo1 + "\n" + kLeo2 + "\n" + kGeo1 + "\n" + kGeo2 + "\n" + kDeep1,
       expected_console + missing},
      {"before a character 26",
       kLeo1 + "\n" + kLeo2 + "\n" + kGeo1 + "\n" + kGeo2 + "\n" + kDeep1 + "\n\x1a" + kLeo1,
       expected_console + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CatalogueRun run = RunCatalogue(c.file);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.errors;
    EXPECT_EQ(run.ephemeris, reference.ephemeris);
    EXPECT_EQ(ConsoleAfterDialogue(run.run), c.console);
  }
}

TEST(ElementSource, Alpha5CatalogueNumbers) {
  struct Case {
    const char* field;  // columns 1-7 of the first line
    std::int32_t number;
  };
  const Case cases[] = {
      {"1 A0000", 100000},
      {"1 A0001", 100001},
      {"1 H9999", 179999},
      {"1 J0000", 180000},
      {"1 N9999", 229999},
      {"1 P0000", 230000},
      {"1 Z9999", 339999},
      {"1 00005", 5},
      {"1 99999", 99999},
      // Not the alpha-5 form: read as an integer field, as ever (0).
      {"1 I0001", 0},
      {"1 O0001", 0},
      {"1 a0001", 0},
      {"1 A001 ", 0},
      {"1 AA001", 0},
      {"1A00001", 0},
      {"1 A00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Keeps kLeo1 from column 8 on, so only the catalogue field differs.
    const std::string line1 = std::string(c.field) + kLeo1.substr(7);
    EXPECT_EQ(CatalogueNumberField(line1), c.number);
  }
  // Echoed and written like any number.
  const CatalogueRun run =
      RunCatalogue("1 Z9999" + kLeo1.substr(7) + "\n2 Z9999" + kLeo2.substr(7) + "\n1 A0001" +
                   kGeo1.substr(7) + "\n2 A0001" + kGeo2.substr(7) + "\n");
  ASSERT_EQ(run.run.exit_code, 0);
  // Alpha-5 numbers are echoed as their six-digit values.
  EXPECT_EQ(ConsoleAfterDialogue(run.run), "339999\r\n100001\r\n");
  const std::vector<std::string> lines = CrLfLines(run.ephemeris);
  // The second set's first line sits at index 291.
  ASSERT_EQ(lines.size(), 2u * 291u);
  EXPECT_EQ(lines[0], "339999 xx");
  EXPECT_EQ(lines[291], "100001 xx");
}

}  // namespace
}  // namespace sgp4ephem::detail

// The element-set reader: columns, conversions, epoch and run window.
#include "elements/element_set_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "astro/constants.hpp"
#include "test_support.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem::detail {
namespace {

const std::string kLine1 = testing::kPolarLeo.line1;
const std::string kLine2 = testing::kPolarLeo.line2;

// The distance of got from want in units of the last place of want's
// 64-bit significand.
long double UlpsFrom(long double got, long double want) {
  int exponent = 0;
  std::frexp(want, &exponent);
  return std::fabs(got - want) / std::ldexp(1.0L, exponent - 64);
}

// Replaces the text of line starting at column first (from 1).
std::string WithField(std::string line, std::size_t first, const std::string& text) {
  line.replace(first - 1, text.size(), text);
  return line;
}

struct Window {
  long double start = 11, stop = 22, step = 33;  // what the caller held before
};

struct ReadResult {
  SatelliteRecord rec;
  Window window;
  std::string console;
  std::string prompts;
};

ReadResult Read(const std::string& line1, const std::string& line2, char run_type = 'v',
                char time_input = 'e', const std::string& answers = "") {
  ReadResult r;
  testing::ConsoleCapture capture;
  std::istringstream in(answers);
  std::ostringstream prompts;
  ConsoleInput console{&in, &prompts};
  ReadElementSet(GravityModel::Wgs72, 'i', r.window.start, r.window.stop, r.window.step, line1,
                 line2, run_type, time_input, r.rec, console);
  r.console = capture.text();
  r.prompts = prompts.str();
  return r;
}

TEST(FieldConversion, NumbersAndMalformedFields) {
  struct Case {
    const char* text;
    long double real;
  };
  const Case cases[] = {
      {" 00005", 5},  {"  .00000176", 0.00000176L},
      {"-.5", -0.5L}, {"5.", 5},
      {"1e3", 1000},  {"-11606", -11606},
      {"12 ", 0},     {"1 2", 0},
      {"", 0},        {"   ", 0},
      {".", 0},       {"+", 0},
      {"1e", 0},      {"0x10", 0},
      {"12a", 0},     {"1e99999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string line = std::string("X") + c.text;
    EXPECT_EQ(RealField(line, 2, 20), c.real);
  }
  EXPECT_EQ(IntegerField(" 00005", 1, 6), 5);
  EXPECT_EQ(IntegerField("-0", 1, 2), 0);
  EXPECT_EQ(IntegerField("-4", 1, 2), -4);
  EXPECT_EQ(IntegerField("4.", 1, 2), 0);  // an integer field takes digits only
  // A field is cut at its length, and shortened by the end of the line.
  EXPECT_EQ(RealField("123456789", 3, 4), 3456);
  EXPECT_EQ(RealField("12345", 3, 10), 345);
  EXPECT_EQ(RealField("12", 5, 3), 0);
}

TEST(ElementSetReader, FieldsOfARealSet) {
  const ReadResult r = Read(kLine1, kLine2);
  EXPECT_EQ(r.rec.satellite_number, 900);
  EXPECT_EQ(r.console, "   900\r\n");
  EXPECT_EQ(r.rec.epoch_year, 26);
  EXPECT_EQ(r.rec.epoch_day, 78.25058051L);
  // Expected values worked out to 50 digits from the decimal fields (pi to
  // 50 digits, 2 pi / 1440 radians per minute per revolution per day), not
  // with the reader's constants. The reader rounds its constant and then
  // its product or quotient: within an ulp and a half of the exact value.
  EXPECT_LE(UlpsFrom(r.rec.inclination, 1.5745836912717243144132461006073717316867557316857L),
            1.5L);
  EXPECT_LE(UlpsFrom(r.rec.ascending_node, 1.215939473937913518310350731972183682426806873053L),
            1.5L);
  EXPECT_EQ(r.rec.eccentricity, 0.0024457L);  // one correctly rounded division
  EXPECT_LE(
      UlpsFrom(r.rec.argument_of_perigee, 3.4914805540663484830781125953291835634737753697429L),
      1.5L);
  EXPECT_LE(UlpsFrom(r.rec.mean_anomaly, 3.8848899847706343300237509603818962893727927935234L),
            1.5L);
  // 0.00000586 rev/day^2 in rad/min^2.
  EXPECT_LE(UlpsFrom(r.rec.mean_motion_dot, 1.77563010706367557652306039988598446194014396994e-11L),
            1.5L);
  EXPECT_EQ(r.rec.mean_motion_ddot, 0.0L);
  // B* 58848-3 is 0.58848e-3, formed through the power routine.
  EXPECT_NEAR(static_cast<double>(r.rec.drag_term), 0.58848e-3, 1e-18);
  // A verification run leaves the window to the caller.
  EXPECT_EQ(r.window.start, 11.0L);
  EXPECT_EQ(r.prompts, "");
  // 19 March 2026, 06:00:50.156 UT.
  EXPECT_NEAR(static_cast<double>(r.rec.epoch_julian_date), 2461118.75058051, 1e-9);
}

TEST(ElementSetReader, MantissaAndExponentFields) {
  // B* of -11606-4 is -0.11606e-4; a second derivative of " 00000-0" is 0.
  const std::string line1 = WithField(WithField(kLine1, 45, " 00000-0"), 54, "-11606-4");
  const ReadResult r = Read(line1, kLine2);
  EXPECT_NEAR(static_cast<double>(r.rec.drag_term), -0.000011606, 1e-20);
  EXPECT_EQ(r.rec.mean_motion_ddot, 0.0L);
  const ReadResult ddot = Read(WithField(kLine1, 45, " 12345-5"), kLine2);
  // 0.12345e-5 rev/day^3 in rad/min^3, worked out to 50 digits. The reader
  // takes six rounded steps (mantissa scale, power of ten, product, the
  // constant and two products of the divisor, the division): a few ulps.
  EXPECT_LE(
      UlpsFrom(ddot.rec.mean_motion_ddot, 2.5976670543824747573209590250038488555473878115412e-15L),
      6.0L);
}

TEST(ElementSetReader, TwoDigitYears) {
  struct Case {
    const char* year;
    double jan1_julian_date;  // 1 January of the full year, 0 h
  };
  const Case cases[] = {{"56", 2471998.5}, {"57", 2435839.5}, {"00", 2451544.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const ReadResult r = Read(WithField(WithField(kLine1, 19, c.year), 21, "001.00000000"), kLine2);
    EXPECT_EQ(static_cast<double>(r.rec.epoch_julian_date), c.jan1_julian_date);
  }
}

TEST(ElementSetReader, EpochWithTimeOfDay) {
  // Year 2000, day 179.78495062: 27 June 2000 at 18:50:19.73.
  const ReadResult r = Read(WithField(kLine1, 19, "00179.78495062"), kLine2);
  EXPECT_NEAR(static_cast<double>(r.rec.epoch_julian_date), 2451723.28495062, 1e-9);
}

TEST(ElementSetReader, ShortSecondLineLeavesMeanMotionZeroAndStillInitialises) {
  const ReadResult r = Read(kLine1, kLine2.substr(0, 52));
  EXPECT_EQ(r.rec.semi_major_axis, 0.0L);  // the power of a zero base is 0
  EXPECT_EQ(r.rec.init_flag, 'n');         // InitPropagator ran
  EXPECT_NE(r.rec.error_code, 0);
  // A line that ends inside the field reads the digits present ("13.").
  const ReadResult partial = Read(kLine1, kLine2.substr(0, 55));
  const double n = 13.0 / 229.183118052329283506618473609;  // rad/min
  const double ke = 0.0743669161331734;                     // WGS-72
  EXPECT_NEAR(static_cast<double>(partial.rec.semi_major_axis), std::pow(ke / n, 2.0 / 3.0), 1e-14);
}

TEST(ElementSetReader, NearParabolicEccentricity) {
  const ReadResult r = Read(kLine1, WithField(kLine2, 27, "9999999"));
  EXPECT_EQ(r.rec.eccentricity, 0.9999999L);
  EXPECT_EQ(r.rec.apogee_altitude, 999999.9L);
  const ReadResult e = Read(kLine1, WithField(kLine2, 27, "0001234"));
  EXPECT_EQ(e.rec.eccentricity, 0.0001234L);
  EXPECT_EQ(e.rec.perigee_altitude, e.rec.semi_major_axis * (1.0L - 0.0001234L) - 1.0L);
}

TEST(RunWindow, CatalogueWindowIsForcedAfterTheQuestions) {
  const ReadResult r = Read(kLine1, kLine2, 'C', 'm', "1 2 3\n");
  EXPECT_EQ(r.prompts, "input start stop and delta min from epoch ");
  EXPECT_EQ(r.window.start, -1440.0L);
  EXPECT_EQ(r.window.stop, 1440.0L);
  EXPECT_EQ(r.window.step, 10.0L);
  const ReadResult c = Read(kLine1, kLine2, 'c', 'm', "");
  EXPECT_EQ(c.prompts, "");
  EXPECT_EQ(c.window.step, 10.0L);
}

TEST(RunWindow, ManualWindows) {
  // An epoch at noon exactly, so the typed instant equals it to the bit.
  const std::string noon = WithField(kLine1, 19, "26078.50000000");
  const ReadResult by_date =
      Read(noon, kLine2, 'm', 'e', "2026 3 19 12 0 0\n2026 3 20 12 0 0.0 extra\n7.5\n");
  EXPECT_EQ(by_date.window.start, 0.0L);
  EXPECT_EQ(by_date.window.stop, 1440.0L);
  EXPECT_EQ(by_date.window.step, 7.5L);
  EXPECT_EQ(by_date.prompts,
            "input start y m d h m s input stop  y m d h m s input time step in minutes ");

  const ReadResult by_day = Read(noon, kLine2, 'm', 'd', "2026 78.5\n2026 77.5\n-2\n");
  EXPECT_EQ(by_day.window.start, 0.0L);
  EXPECT_EQ(by_day.window.stop, -1440.0L);
  EXPECT_EQ(by_day.window.step, -2.0L);
  EXPECT_EQ(by_day.prompts,
            "input start y dayofyr input stop  y dayofyr input time step in minutes ");

  // Numbers may be spread over lines.
  const ReadResult minutes = Read(noon, kLine2, 'm', 'm', "-5\n\n 5\n0.5\n");
  EXPECT_EQ(minutes.window.start, -5.0L);
  EXPECT_EQ(minutes.window.stop, 5.0L);
  EXPECT_EQ(minutes.window.step, 0.5L);

  // Any other time input asks nothing and keeps the window.
  const ReadResult other = Read(noon, kLine2, 'm', 'x', "");
  EXPECT_EQ(other.prompts, "");
  EXPECT_EQ(other.window.start, 11.0L);
}

TEST(RunWindow, BadAnswersStopTheRun) {
  struct Case {
    const char* answers;
    int code;
  };
  const Case cases[] = {{"0 x 1\n", 106}, {"0 10\n", 100}, {"", 100}, {"1e99999 1 1\n", 106}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    try {
      Read(kLine1, kLine2, 'm', 'm', c.answers);
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.code, c.code);
    }
  }
}

}  // namespace
}  // namespace sgp4ephem::detail

// What the library refuses and reports rather than passing on a wrong
// value: two-line sets whose lines disagree or whose epoch day lies outside
// its year, dates that do not exist, satellites that cannot be made, and
// console lines nobody asked for. Numbers are read the same in any locale.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"
#include "tests/locale_support.hpp"

namespace {

// A two-line set of catalogue number 900 whose epoch is 2026, day 78.25058051; the tests change a
// few of its columns with WithText and read it again.
const char kLine1[] = "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991";
const char kLine2[] = "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057";
// Long double, as the library's times and elements are, so these can be put straight into a
// CalendarTime, an epoch or an element.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// Replaces the text of line from column first (from 1).
std::string WithText(std::string line, std::size_t first, const std::string& text) {
  // Exactly text.size() characters are overwritten, so the line keeps its length: WithText(kLine2,
  // 3, "25544") turns columns 3 to 7, "00900", into "25544". A first of 0 wraps round to a huge
  // position, and replace then throws std::out_of_range, as it does for any first past the end
  // plus one.
  line.replace(first - 1, text.size(), text);
  return line;
}

// Each case changes one or both lines. A line of 0 means the set must be read; otherwise the error
// must name that line, column and field and contain the given words.
TEST(ReadTwoLineElementSet, RefusesLinesOfTwoSatellitesAndEpochDaysOutsideTheYear) {
  struct Case {
    const char* what;
    std::string line1, line2;
    int line;  // of the error; 0: the set is read
    int first_column;
    const char* field;
    const char* says;  // in the message
  };
  // The epoch cases write over columns 19 to 32. The two-digit year comes first, so the error
  // points at column 21, where the day begins. A day may run from 1 to below the count of days
  // plus one: 2023 takes 365.99999999 and refuses 366.0, and leap 2024 takes 366.5 and refuses
  // 367.0. For alpha-5 numbers the expected message gives A0900 as 100900.
  const Case cases[] = {
      {"second line of another satellite", kLine1, WithText(kLine2, 3, "25544"), 2, 3,
       "catalogue number", "is not the first line's, 900"},
      {"second line's number not a number", kLine1, WithText(kLine2, 3, "0X900"), 2, 3,
       "catalogue number", "is not a number"},
      {"alpha-5 numbers that differ", WithText(kLine1, 3, "A0900"), WithText(kLine2, 3, "B0900"), 2,
       3, "catalogue number", "is not the first line's, 100900"},
      {"alpha-5 numbers that agree", WithText(kLine1, 3, "A0900"), WithText(kLine2, 3, "A0900"), 0,
       0, "", ""},
      {"epoch day 0", WithText(kLine1, 19, "26000.50000000"), kLine2, 1, 21, "epoch day",
       "is not 1 to below 366 in 2026"},
      {"epoch day 999", WithText(kLine1, 19, "26999.00000000"), kLine2, 1, 21, "epoch day",
       "is not 1 to below 366 in 2026"},
      {"day 366 of a common year", WithText(kLine1, 19, "23366.00000000"), kLine2, 1, 21,
       "epoch day", "is not 1 to below 366 in 2023"},
      {"the last minute of a common year", WithText(kLine1, 19, "23365.99999999"), kLine2, 0, 0, "",
       ""},
      {"day 366 of a leap year", WithText(kLine1, 19, "24366.50000000"), kLine2, 0, 0, "", ""},
      {"day 367 of a leap year", WithText(kLine1, 19, "24367.00000000"), kLine2, 1, 21, "epoch day",
       "is not 1 to below 367 in 2024"},
      {"the first instant of a year", WithText(kLine1, 19, "26001.00000000"), kLine2, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    // Every case runs the same assertions, so the trace is what tells which case failed.
    SCOPED_TRACE(c.what);
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(c.line1, c.line2);
    if (c.line == 0) {
      // The message is streamed only when the set is refused, to show why.
      EXPECT_TRUE(read) << read.error.message;
      continue;
    }
    // ASSERT returns from the whole test, so a set that is read when it should be refused also
    // ends the cases after it. It guards the error fields below, which say nothing when the read
    // succeeds.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error.line, c.line);
    EXPECT_EQ(read.error.first_column, c.first_column);
    EXPECT_EQ(read.error.field, c.field);
    // Only a fragment of the message is checked, with find, so the rest of the wording may change.
    EXPECT_NE(read.error.message.find(c.says), std::string::npos) << read.error.message;
  }
}

// Each int is narrowed to the int16_t fields of CalendarTime. Hour, minute and seconds default to
// midnight, so Date(2026, 1, 1) is the first instant of 2026.
sgp4ephem::CalendarTime Date(int year, int month, int day, int hour = 0, int minute = 0,
                             long double seconds = 0.0L) {
  return sgp4ephem::CalendarTime{
      static_cast<std::int16_t>(year),   static_cast<std::int16_t>(month),
      static_cast<std::int16_t>(day),    static_cast<std::int16_t>(hour),
      static_cast<std::int16_t>(minute), seconds};
}

TEST(Calendar, JulianDateRefusesDatesThatDoNotExist) {
  struct Case {
    sgp4ephem::CalendarTime time;
    const char* says;  // in the error
  };
  // Each fragment must be found in the error. Some, such as "month 0" or "hour -1", check only the
  // opening of the message, so its range part is free to change.
  const Case cases[] = {
      {Date(2023, 12, 32), "day 32 is not in 2023-12 (1 to 31)"},
      {Date(2026, 1, 0), "day 0 is not in 2026-1"},
      {Date(2026, 13, 1), "month 13 is not 1 to 12"},
      {Date(2026, 0, 1), "month 0"},
      {Date(2023, 2, 29), "day 29 is not in 2023-2 (1 to 28)"},
      {Date(2026, 4, 31), "day 31 is not in 2026-4 (1 to 30)"},
      {Date(2026, 1, 1, 24), "hour 24 is not 0 to 23"},
      {Date(2026, 1, 1, -1), "hour -1"},
      {Date(2026, 1, 1, 0, 60), "minute 60 is not 0 to 59"},
      {Date(2026, 1, 1, 0, 0, 60.0L), "seconds 60.000000 are not 0 to below 60"},
      {Date(2026, 1, 1, 0, 0, -0.5L), "seconds -0.500000"},
      {Date(2026, 1, 1, 0, 0, kNaN), "seconds NaN"},
      {Date(2026, 1, 1, 0, 0, kInfinity), "seconds infinity"},
      // The every-fourth-year rule is the Gregorian calendar's only from
      // 1901 to February 2100.
      {Date(1900, 3, 1), "year 1900 is outside the dates kept"},
      {Date(2100, 2, 29), "2100-2-29 is outside the dates kept"},
      {Date(2100, 3, 1), "2100-3-1 is outside the dates kept"},
  };
  // There is no SCOPED_TRACE here; the expected fragment streamed with each failure names the
  // case.
  for (const Case& c : cases) {
    const sgp4ephem::Checked<long double> julian_date = sgp4ephem::JulianDate(c.time);
    EXPECT_FALSE(julian_date) << c.says;
    EXPECT_NE(julian_date.error.find(c.says), std::string::npos) << julian_date.error;
  }
  // The edges that exist.
  for (const sgp4ephem::CalendarTime& time :
       {Date(1901, 1, 1), Date(2024, 2, 29), Date(2100, 2, 28, 23, 59, 59.999L),
        Date(2000, 12, 31, 23, 59, 0.0L)}) {
    // The first day kept, a leap day, the last millisecond before the end of the range, and the
    // end of 2000, which is a leap year although it is a century year.
    const sgp4ephem::Checked<long double> julian_date = sgp4ephem::JulianDate(time);
    EXPECT_TRUE(julian_date) << julian_date.error;
  }
  // Noon of 2000-01-01 is Julian date 2451545 exactly. This pins the scale and not just the
  // validity, and it is compared with ==, with no tolerance.
  EXPECT_EQ(*sgp4ephem::JulianDate(Date(2000, 1, 1, 12)), 2451545.0L);
}

TEST(Calendar, CalendarOfRefusesNaNAndDatesOutsideThoseKept) {
  // The kept range is half-open: first is 1901-01-01 00:00, and end is midnight of 2100-02-28 plus
  // one day, the first instant refused.
  const long double first = *sgp4ephem::JulianDate(Date(1901, 1, 1));
  const long double end = *sgp4ephem::JulianDate(Date(2100, 2, 28)) + 1.0L;
  // first - 1e-6 lies about 0.09 s before the range, end is the first instant refused, and 0.0 is
  // far before 1901.
  for (const long double julian_date :
       {kNaN, kInfinity, -kInfinity, first - 1e-6L, end, end + 1.0L, 0.0L}) {
    const sgp4ephem::Checked<sgp4ephem::CalendarTime> calendar = sgp4ephem::CalendarOf(julian_date);
    EXPECT_FALSE(calendar) << static_cast<double>(julian_date);
    EXPECT_NE(calendar.error.find("outside the dates kept"), std::string::npos) << calendar.error;
  }
  struct DayCase {
    int year;
    long double day;
  };
  // Day numbers start at 1, so 0.5 is refused. 366.0 is the start of a day that does not exist in
  // common 2026, and 367.0 the same in leap 2024. In 1900 and 2100, day 60 is outside the range:
  // 1900 is before 1901, and 2100 ends after its 59th day, February 28.
  for (const DayCase& c :
       {DayCase{2026, 0.5L}, DayCase{2026, 366.0L}, DayCase{2024, 367.0L}, DayCase{2026, kNaN},
        DayCase{2026, -kInfinity}, DayCase{1900, 60.0L}, DayCase{2100, 60.0L}}) {
    const auto calendar = sgp4ephem::CalendarOfDayOfYear(static_cast<std::int16_t>(c.year), c.day);
    EXPECT_FALSE(calendar) << c.year << " " << static_cast<double>(c.day);
  }
  // 2024 is a leap year, so the 366th day is December 31, and the half day puts it at noon.
  const auto leap_day = sgp4ephem::CalendarOfDayOfYear(2024, 366.5L);
  ASSERT_TRUE(leap_day) << leap_day.error;
  EXPECT_EQ(leap_day->month, 12);
  EXPECT_EQ(leap_day->day, 31);
  EXPECT_EQ(leap_day->hour, 12);
}

TEST(Calendar, EveryDayKeptComesBackFromItsJulianDate) {
  // Every day from 1901 to February 2100, at three times of day.
  int checked = 0;
  // Day 31 is tried in every month, and JulianDate must refuse exactly the days that do not exist.
  // The count at the end fails if it refuses a real one, and the day check fails if it takes a
  // false one.
  for (int year = 1901; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        for (const int hour : {0, 11, 23}) {
          // 59:30 in the hour makes minute and seconds come back without carrying into the next
          // hour.
          const sgp4ephem::CalendarTime time = Date(year, month, day, hour, 59, 30.0L);
          const sgp4ephem::Checked<long double> julian_date = sgp4ephem::JulianDate(time);
          if (!julian_date) continue;  // no such day
          const auto back = sgp4ephem::CalendarOf(*julian_date);
          ASSERT_TRUE(back) << back.error;
          ASSERT_EQ(back->year, year);
          ASSERT_EQ(back->month, month);
          ASSERT_EQ(back->day, day);
          ASSERT_EQ(back->hour, hour);
          ASSERT_EQ(back->minute, 59);
          // The seconds pass through a fractional Julian date, so they only have to come back
          // within 0.1 ms.
          ASSERT_NEAR(static_cast<double>(back->seconds), 30.0, 1e-4);
          ++checked;
        }
      }
    }
  }
  // 199 years and two months, 49 of them leap years (1904 to 2096).
  EXPECT_EQ(checked, 3 * (199 * 365 + 49 + 31 + 28));
}

TEST(Calendar, TheLastTenthOfAMillisecondOfAYearIsTheNextYear) {
  // 2023-12-31 23:59:59.99995: the seconds round to the next minute. The
  // program's step line stops that carry at the day and shows 2023-12-32;
  // the calendar functions carry it on into 2024-01-01.
  const long double julian_date = *sgp4ephem::JulianDate(Date(2023, 12, 31, 23, 59, 59.99995L));
  // In CalendarOf the carry runs through minute, hour, day, month and year.
  const auto calendar = sgp4ephem::CalendarOf(julian_date);
  ASSERT_TRUE(calendar) << calendar.error;
  EXPECT_EQ(calendar->year, 2024);
  EXPECT_EQ(calendar->month, 1);
  EXPECT_EQ(calendar->day, 1);
  EXPECT_EQ(calendar->hour, 0);
  EXPECT_EQ(calendar->minute, 0);
  // Compared exactly: after the carry no small remainder of a second is left.
  EXPECT_EQ(calendar->seconds, 0.0L);
  // 1 − 0.9999999995 = 5e-10 day, about 43 microseconds before 2024 begins, so the day-of-year
  // form rounds into 2024, day 1 as well.
  const auto by_day = sgp4ephem::CalendarOfDayOfYear(2023, 365.9999999995L);
  ASSERT_TRUE(by_day) << by_day.error;
  EXPECT_EQ(by_day->year, 2024);
  EXPECT_EQ(by_day->day, 1);

  // A state made by hand at that Julian date: 7000 km out and 7.5 km/s at a right angle to it,
  // roughly a circular low orbit.
  sgp4ephem::State state;
  state.julian_date = julian_date;
  state.position = sgp4ephem::Vector{7000.0L, 0.0L, 0.0L};
  state.velocity = sgp4ephem::Vector{0.0L, 7.5L, 0.0L};
  const std::string line = sgp4ephem::StepLine(state, sgp4ephem::Gravity::Wgs72);
  // The fragment ends in "\r\n", so it must be the end of the line, which ends in a carriage
  // return and a line feed.
  EXPECT_NE(line.find(" 2023  32  12  0:00: 0.00\r\n"), std::string::npos) << line;
}

// EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void. If
// the set is refused, a default ElementSet comes back, and the caller's own checks fail on it.
sgp4ephem::ElementSet ReadSet(const std::string& line1, const std::string& line2) {
  const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(line1, line2);
  EXPECT_TRUE(read) << read.error.message;
  return read ? *read.element_set : sgp4ephem::ElementSet{};
}

TEST(Satellite, SaysWhenItIsMadeWhyItCannotBePropagated) {
  const sgp4ephem::ElementSet good = ReadSet(kLine1, kLine2);
  struct Case {
    const char* what;
    sgp4ephem::ElementSet set;
    sgp4ephem::Gravity gravity;
    sgp4ephem::Mode mode;
    sgp4ephem::SatelliteStatus status;
    sgp4ephem::StepError epoch_error;
    const char* says;
  };
  // Copies of the good set, each broken in a single field.
  sgp4ephem::ElementSet no_motion = good, hyperbolic = good, not_a_number = good,
                        infinite_epoch = good;
  no_motion.elements.mean_motion = 0.0L;
  // With e = 1.5, 1 − e² = −1.25. The semi-latus rectum a(1 − e²) is negative, and the step at the
  // epoch reports that.
  hyperbolic.elements.eccentricity = 1.5L;
  not_a_number.elements.inclination = kNaN;
  infinite_epoch.epoch_julian_date = kInfinity;
  const auto improved = sgp4ephem::Mode::Improved;
  const auto wgs72 = sgp4ephem::Gravity::Wgs72;
  // Only Ready and EpochStepFailed reach the model's step at the epoch. For the other statuses the
  // satellite is refused before it, and epoch_error stays None.
  const Case cases[] = {
      {"a set that can be followed", good, wgs72, improved, sgp4ephem::SatelliteStatus::Ready,
       sgp4ephem::StepError::None, ""},
      {"no mean motion", no_motion, wgs72, improved, sgp4ephem::SatelliteStatus::EpochStepFailed,
       sgp4ephem::StepError::MeanMotionNotPositive, "mean motion not positive"},
      {"a hyperbolic orbit", hyperbolic, wgs72, improved,
       sgp4ephem::SatelliteStatus::EpochStepFailed, sgp4ephem::StepError::NegativeSemiLatusRectum,
       "the step at the epoch fails"},
      {"an inclination that is NaN", not_a_number, wgs72, improved,
       sgp4ephem::SatelliteStatus::NotFinite, sgp4ephem::StepError::None,
       "inclination is not a finite number"},
      {"an infinite epoch", infinite_epoch, wgs72, improved, sgp4ephem::SatelliteStatus::NotFinite,
       sgp4ephem::StepError::None, "epoch_julian_date is not a finite number"},
      {"gravity value 7", good, static_cast<sgp4ephem::Gravity>(7), improved,
       sgp4ephem::SatelliteStatus::UnknownGravity, sgp4ephem::StepError::None, "gravity value 7"},
      {"mode value 9", good, wgs72, static_cast<sgp4ephem::Mode>(9),
       sgp4ephem::SatelliteStatus::UnknownMode, sgp4ephem::StepError::None, "mode value 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The constructor's outcome is read through status, ok, epoch_error and error_message, not
    // through an exception.
    sgp4ephem::Satellite satellite(c.set, c.gravity, c.mode);
    EXPECT_EQ(satellite.status(), c.status);
    EXPECT_EQ(satellite.ok(), c.status == sgp4ephem::SatelliteStatus::Ready);
    EXPECT_EQ(satellite.epoch_error(), c.epoch_error);
    // The message is empty exactly when the case expects no words, which is only the Ready case.
    EXPECT_EQ(satellite.error_message().empty(), *c.says == '\0');
    // find("") returns 0, so this check passes for the Ready case whatever the message is.
    EXPECT_NE(satellite.error_message().find(c.says), std::string::npos)
        << satellite.error_message();
    // Propagate takes minutes from the epoch, so 0.0 asks for the state at the epoch itself.
    const sgp4ephem::State state = satellite.Propagate(0.0L);
    switch (c.status) {
      case sgp4ephem::SatelliteStatus::Ready:
      case sgp4ephem::SatelliteStatus::EpochStepFailed:
        // The model's own answer at the epoch.
        EXPECT_EQ(state.error, c.epoch_error);
        break;
      // NotFinite, UnknownGravity and UnknownMode.
      default:
        // Not initialised: nothing the model would make of it.
        EXPECT_EQ(state.error, sgp4ephem::StepError::NotInitialised);
        // Zeros show that the state is the default one and not partly computed.
        EXPECT_EQ(state.position.x, 0.0L);
        EXPECT_EQ(state.velocity.z, 0.0L);
    }
  }
}

// Takes what is written to std::cout while it lives.
class StdoutCapture {
 public:
  // captured_ is declared before previous_, so it is built first, and its buffer exists when the
  // initializer hands it to std::cout. Only the std::cout object is redirected, and for the whole
  // process, so a thread writing to it is captured too; C stdio writes are not.
  StdoutCapture() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
  // The old buffer is put back, so std::cout works again after the capture ends.
  ~StdoutCapture() { std::cout.rdbuf(previous_); }
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* previous_;
};

TEST(Console, NothingIsWrittenUnlessTheCallerAsks) {
  sgp4ephem::ElementSet backwards = ReadSet(kLine1, kLine2);
  // A negative mean motion: its semi-major axis is a power of a negative
  // number, which the model reports on the console.
  backwards.elements.mean_motion = -13.76510242L;
  // Cast from 3, which the calls below take as an unknown gravity.
  const auto unknown = static_cast<sgp4ephem::Gravity>(3);
  sgp4ephem::State state;
  state.position = sgp4ephem::Vector{7000.0L, 0.0L, 0.0L};
  state.velocity = sgp4ephem::Vector{0.0L, 7.5L, 0.0L};
  state.julian_date = 2461118.75L;
  // Each call can report to the console: two bad constructions, a step of the impossible
  // satellite, ElementsOf and StepLine with an unknown gravity. Captured by reference, so it can
  // run on this thread and on another.
  const auto make_everything = [&] {
    sgp4ephem::Satellite invalid_gravity(backwards, unknown, sgp4ephem::Mode::Improved);
    sgp4ephem::Satellite impossible(backwards, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Afspc);
    impossible.Propagate(10.0L);
    const sgp4ephem::ClassicalElements elements =
        sgp4ephem::ElementsOf(state.position, state.velocity, unknown);
    // The refused ElementsOf gives 999999.9 times the degrees-per-radian factor for its
    // inclination, not a computed angle.
    EXPECT_EQ(elements.inclination, 999999.9L * 57.2957795130823208766546184022L);
    sgp4ephem::StepLine(state, unknown);
  };
  {
    const StdoutCapture stdout_text;
    make_everything();
    // The thread is joined before the text is read, so everything it could have written is already
    // in the capture.
    std::thread other(make_everything);
    other.join();
    EXPECT_EQ(stdout_text.text(), "");
  }
  // Asked for, the report comes: on the thread that asked only.
  std::ostringstream asked;
  // SetConsoleStream returns the stream that was set before. nullptr shows this thread had none.
  EXPECT_EQ(sgp4ephem::SetConsoleStream(&asked), nullptr);
  // The only call made while asked is set, so its report is the one that must land there.
  sgp4ephem::Satellite impossible(backwards, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Afspc);
  const std::string own = asked.str();
  std::thread other(make_everything);
  other.join();
  // Setting nullptr again returns &asked, which shows the library held it, and it no longer points
  // at the stream when asked goes out of scope.
  EXPECT_EQ(sgp4ephem::SetConsoleStream(nullptr), &asked);
  // rfind with position 0 can match only at the start, so this is a starts-with check.
  EXPECT_EQ(own.rfind("Error in POWER with base = -", 0), 0u) << own;
  EXPECT_EQ(asked.str(), own);
}

TEST(Locale, ReadersTakeADecimalPointInACommaLocale) {
  // The OMM keys, with every value written with a decimal point.
  const std::map<std::string, std::string> record = {
      {"NORAD_CAT_ID", "900"},           {"EPOCH", "2026-03-19T06:00:50.156064"},
      {"MEAN_MOTION", "13.76510242"},    {"ECCENTRICITY", "0.0024457"},
      {"INCLINATION", "90.2170"},        {"RA_OF_ASC_NODE", "69.6682"},
      {"ARG_OF_PERICENTER", "200.0471"}, {"MEAN_ANOMALY", "222.5878"},
      {"BSTAR", "0.00058848"},           {"MEAN_MOTION_DOT", "0.00000586"},
      {"MEAN_MOTION_DDOT", "0"}};
  // The fields in declaration order: catalogue number, epoch, the two mean-motion derivatives, B*,
  // inclination, node, eccentricity, argument of perigee, mean anomaly and mean motion. The epoch
  // is in year-day form, and 5.8848e-4 is the two-line "58848-3", that is 0.58848e-3.
  const sgp4ephem::ElementSetText text{"900",        "2026-078T06:00:50.156064",
                                       "0.00000586", "0",
                                       "5.8848e-4",  "90.2170",
                                       "69.6682",    "0.0024457",
                                       "200.0471",   "222.5878",
                                       "13.76510242"};
  // Builds the three sets in one call, so the same readers run once under the starting locale and
  // once under the comma locale.
  const auto read_all = [&] {
    return std::vector<sgp4ephem::ReadResult>{sgp4ephem::ReadTwoLineElementSet(kLine1, kLine2),
                                              sgp4ephem::ReadOmmElementSet(record),
                                              sgp4ephem::ElementSetFromText(text)};
  };
  const std::vector<sgp4ephem::ReadResult> in_c = read_all();
  std::vector<sgp4ephem::ReadResult> in_comma;
  {
    // The comma locale lasts only while comma lives, so the comparisons below run after it has
    // ended. If it is not available, the test is skipped, not failed; GTEST_SKIP returns from the
    // test.
    const sgp4ephem::detail::testing::CommaDecimalLocale comma;
    if (!comma.available()) GTEST_SKIP() << "no locale with a decimal comma, and none can be made";
    in_comma = read_all();
  }
  for (std::size_t i = 0; i < in_c.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(in_c[i]) << in_c[i].error.message;
    ASSERT_TRUE(in_comma[i]) << in_comma[i].error.message;
    const sgp4ephem::ElementSet& c = *in_c[i].element_set;
    const sgp4ephem::ElementSet& comma = *in_comma[i].element_set;
    // Exact equality with the literals: reading "90.2170" must round to the same long double as
    // the compiler does.
    EXPECT_EQ(comma.elements.inclination, 90.2170L);
    EXPECT_EQ(comma.elements.mean_motion, 13.76510242L);
    // Epoch, B* and eccentricity are compared with the set read under the starting locale, not
    // with literals.
    EXPECT_EQ(comma.epoch_julian_date, c.epoch_julian_date);
    EXPECT_EQ(comma.elements.drag_term, c.elements.drag_term);
    EXPECT_EQ(comma.elements.eccentricity, c.elements.eccentricity);
    // And the three forms give one set, to the last bit.
    EXPECT_EQ(c.epoch_julian_date, in_c[0].element_set->epoch_julian_date);
    EXPECT_EQ(c.elements.drag_term, in_c[0].element_set->elements.drag_term);
  }
}

// The whole-file readers, every form of file: the same sets to the last
// bit and the same reports under the comma locale as under "C".
TEST(Locale, FileReadersTakeADecimalPointInACommaLocale) {
  // Every form of element file the library reads, from the directory the build gives as
  // SGP4_TEST_DATA_DIR.
  const char* const files[] = {"sample-3le.txt", "omm/sets.kvn",     "omm/sets.xml",
                               "omm/sets.csv",   "omm/numbers.json", "omm/strings.json"};
  const auto read_all = [&] {
    std::vector<sgp4ephem::ElementFile> read;
    for (const char* file : files) {
      // The macro is a string literal, so it joins with "/" at compile time before the file name
      // is appended.
      read.push_back(sgp4ephem::ReadElementFile(SGP4_TEST_DATA_DIR "/" + std::string(file)));
    }
    // Reports too: a value that is no number in either locale.
    read.push_back(sgp4ephem::ReadElementText(
        "NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
        "900,2026-03-19T06:00:50.156064,\"13,76510242\",0.0024457,90.2170,69.6682,200.0471,"
        "222.5878,0.00058848,0.00000586,0\n"
        "900,2026-03-19T06:00:50.156064,13.76510242,0.0024457,90.2170,69.6682,200.0471,"
        "222.5878,0.00058848,0.00000586,0\n"));
    // Six files and one text, each an ElementFile with its entries and reports.
    return read;
  };
  const std::vector<sgp4ephem::ElementFile> in_c = read_all();
  std::vector<sgp4ephem::ElementFile> in_comma;
  {
    const sgp4ephem::detail::testing::CommaDecimalLocale comma;
    if (!comma.available()) GTEST_SKIP() << "no locale with a decimal comma, and none can be made";
    in_comma = read_all();
  }
  for (std::size_t i = 0; i < in_c.size(); ++i) {
    SCOPED_TRACE(i);
    const sgp4ephem::ElementFile& c = in_c[i];
    const sgp4ephem::ElementFile& comma = in_comma[i];
    // Under the starting locale, every file must read with no error for the whole file and with at
    // least one entry, so the comparisons below do not pass on empty results.
    ASSERT_EQ(c.error, "");
    ASSERT_FALSE(c.entries.empty());
    ASSERT_EQ(comma.entries.size(), c.entries.size());
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
      const sgp4ephem::ElementSet& x = c.entries[k].element_set;
      const sgp4ephem::ElementSet& y = comma.entries[k].element_set;
      EXPECT_EQ(y.catalogue_number, x.catalogue_number);
      EXPECT_EQ(y.epoch_julian_date, x.epoch_julian_date);
      EXPECT_EQ(y.elements.mean_motion, x.elements.mean_motion);
      EXPECT_EQ(y.elements.eccentricity, x.elements.eccentricity);
      EXPECT_EQ(y.elements.inclination, x.elements.inclination);
      EXPECT_EQ(y.elements.drag_term, x.elements.drag_term);
      EXPECT_EQ(y.elements.mean_motion_dot, x.elements.mean_motion_dot);
      // Fault messages are compared too: a field refused in one locale must be refused in the same
      // words in the other.
      EXPECT_EQ(comma.entries[k].fault.message, c.entries[k].fault.message);
    }
    // The report counts and their texts must match, including the one report for the decimal
    // comma.
    ASSERT_EQ(comma.reports.size(), c.reports.size());
    for (std::size_t k = 0; k < c.reports.size(); ++k) {
      EXPECT_EQ(comma.reports[k].message, c.reports[k].message);
    }
  }
  // The value with a decimal comma is no number, in either locale.
  ASSERT_EQ(in_c.back().reports.size(), 1u);
  // MEAN_MOTION is the field whose quoted "13,76510242" is refused.
  EXPECT_EQ(in_c.back().reports[0].field, "MEAN_MOTION");
  // The front entry holds exactly the good row's 13.76510242, so no partly read value, such as 13
  // cut off at the comma, sits ahead of it.
  EXPECT_EQ(in_c.back().entries.front().element_set.elements.mean_motion, 13.76510242L);
}

}  // namespace

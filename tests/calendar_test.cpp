// Calendar and Julian-date conversions.
//
// Reference dates come from the proleptic Gregorian calendar of <chrono>,
// which agrees with the every-fourth-year rule from 1 March 1900 to
// 28 February 2100, and from the Julian dates of well-known epochs.

#include "astro/calendar.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "tests/astro_test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using astro_test::NearL;
namespace chr = std::chrono;

struct Fields {
  int month, day, hour, minute;
  long double seconds;
};

// JD of 1899 December 31, 0 h: day 0 of 1900.
constexpr long double kJd1899Dec31 = 2415019.5L;

// Julian date at 0 h of a Gregorian date, counted in whole days from
// 1899 December 31 by <chrono>.
long double JulianDateAt0h(const chr::year_month_day& date) {
  const auto days = (chr::sys_days(date) - chr::sys_days(chr::year{1899} / 12 / 31)).count();
  return kJd1899Dec31 + static_cast<long double>(days);
}

// ---------------------------------------------------------------- DayOfYearToDate

TEST(DayOfYearToDate, MonthDayAndTimeOfDay) {
  struct Case {
    std::int16_t year;
    long double day_of_year;
    Fields expected;
  };
  const Case cases[] = {
      {2004, 1.0L, {1, 1, 0, 0, 0.0L}},
      {2000, 60.0L, {2, 29, 0, 0, 0.0L}},
      {2001, 60.0L, {3, 1, 0, 0, 0.0L}},
      {2000, 366.5L, {12, 31, 12, 0, 0.0L}},
      {2001, 365.75L, {12, 31, 18, 0, 0.0L}},
      {2001, 31.0L, {1, 31, 0, 0, 0.0L}},
      {2001, 32.0L, {2, 1, 0, 0, 0.0L}},
      {2001, 334.0L, {11, 30, 0, 0, 0.0L}},
      {2001, 335.0L, {12, 1, 0, 0, 0.0L}},
      // Every year divisible by 4 is a leap year, centuries included.
      {1900, 60.0L, {2, 29, 0, 0, 0.0L}},
      {2100, 60.0L, {2, 29, 0, 0, 0.0L}},
      {1999, 59.0L, {2, 28, 0, 0, 0.0L}},
      // December takes every day beyond November, however many.
      {2001, 366.0L, {12, 32, 0, 0, 0.0L}},
      {2001, 400.25L, {12, 66, 6, 0, 0.0L}},
      // A day below 1 is not corrected: day 0 of January.
      {2001, 0.5L, {1, 0, 12, 0, 0.0L}},
      // Integer parts are truncated toward zero, not floored: -0.25 is day 0
      // of January at -6 h (a floor would give day -1 at 18 h).
      {2001, -0.25L, {1, 0, -6, 0, 0.0L}},
      // 0.78495062 d = 67819.733568 s = 18 h 50 min 19.733568 s.
      {2000, 179.78495062L, {6, 27, 18, 50, 19.733568L}},
      // 0.123456 d = 10666.5984 s = 2 h 57 min 46.5984 s.
      {2001, 45.123456L, {2, 14, 2, 57, 46.5984L}},
  };
  for (const Case& c : cases) {
    std::int16_t month = -1, day = -1, hour = -1, minute = -1;
    long double seconds = -1.0L;
    DayOfYearToDate(c.year, c.day_of_year, month, day, hour, minute, seconds);
    EXPECT_EQ(month, c.expected.month) << c.year << " " << c.day_of_year;
    EXPECT_EQ(day, c.expected.day) << c.year << " " << c.day_of_year;
    EXPECT_EQ(hour, c.expected.hour) << c.year << " " << c.day_of_year;
    EXPECT_EQ(minute, c.expected.minute) << c.year << " " << c.day_of_year;
    // Day-of-year inputs near 300 hold the time to about 3e-12 s.
    EXPECT_TRUE(NearL(seconds, c.expected.seconds, 1e-8L)) << c.year << " " << c.day_of_year;
  }
}

TEST(DayOfYearToDate, SecondsCarryIntoMinuteHourAndDayButNotMonth) {
  struct Case {
    std::int16_t year;
    long double day_of_year;
    Fields expected;
  };
  const long double s = 1.0L / 86400.0L;  // one second in days
  const Case cases[] = {
      // 31.99999999999: 23:59:59.99999914, carried to day 32 of January.
      {2000, 31.99999999999L, {1, 32, 0, 0, 0.0L}},
      // End of 31 December carries to day 32 of December, not to January.
      {2001, 365.0L + 86399.99995L * s, {12, 32, 0, 0, 0.0L}},
      // Only the minute carries.
      {2001, 10.0L + 779.99995L * s, {1, 10, 0, 13, 0.0L}},
      // Minute and hour carry, the day does not.
      {2001, 10.0L + 3599.99995L * s, {1, 10, 1, 0, 0.0L}},
      // 59.9998 s is below the threshold: no carry.
      {2001, 10.0L + 86399.9998L * s, {1, 10, 23, 59, 59.9998L}},
  };
  for (const Case& c : cases) {
    std::int16_t month = -1, day = -1, hour = -1, minute = -1;
    long double seconds = -1.0L;
    DayOfYearToDate(c.year, c.day_of_year, month, day, hour, minute, seconds);
    EXPECT_EQ(month, c.expected.month) << c.day_of_year;
    EXPECT_EQ(day, c.expected.day) << c.day_of_year;
    EXPECT_EQ(hour, c.expected.hour) << c.day_of_year;
    EXPECT_EQ(minute, c.expected.minute) << c.day_of_year;
    EXPECT_TRUE(NearL(seconds, c.expected.seconds, 1e-6L)) << c.day_of_year;
    if (c.expected.seconds == 0.0L) {
      EXPECT_EQ(seconds, 0.0L) << c.day_of_year;  // the carry sets exactly 0
    }
  }
}

TEST(DayOfYearToDate, CarryThresholdSitsAt59Point9999Seconds) {
  // Seconds a hair above 59.9999 carry, a hair below stay.
  std::int16_t month, day, hour, minute;
  long double seconds;
  DayOfYearToDate(2001, 1.0L + (59.0L * 60.0L + 59.99991L) / 86400.0L, month, day, hour, minute,
                  seconds);
  EXPECT_EQ(hour, 1);
  EXPECT_EQ(minute, 0);
  EXPECT_EQ(seconds, 0.0L);
  DayOfYearToDate(2001, 1.0L + (59.0L * 60.0L + 59.99989L) / 86400.0L, month, day, hour, minute,
                  seconds);
  EXPECT_EQ(hour, 0);
  EXPECT_EQ(minute, 59);
  EXPECT_TRUE(NearL(seconds, 59.99989L, 1e-9L));
}

TEST(DayOfYearToDate, AbsurdDayOfYearWrapsIn16BitsWithoutOverflow) {
  std::int16_t month, day, hour, minute;
  long double seconds;
  // Trunc(70000.5) = 70000 held in 16 bits is 4464: December, day 4130.
  // t = (70000.5 - 4464) * 24 = 1572876, whose 16 bits are 12 (24 * 65536
  // = 1572864); (t - 12) * 60 = 94371840 = 1440 * 65536 gives minute 0 and
  // seconds 94371840 * 60, which carries into minute 1.
  DayOfYearToDate(2001, 70000.5L, month, day, hour, minute, seconds);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 4130);
  EXPECT_EQ(hour, 12);
  EXPECT_EQ(minute, 1);
  EXPECT_EQ(seconds, 0.0L);

  // No integer part at all: the integer fields come out 0, the seconds NaN.
  DayOfYearToDate(2001, std::nanl(""), month, day, hour, minute, seconds);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 0);
  EXPECT_EQ(hour, 0);
  EXPECT_EQ(minute, 0);
  EXPECT_TRUE(std::isnan(seconds));
}

// ---------------------------------------------------------------- JulianDate

TEST(JulianDate, KnownEpochs) {
  struct Case {
    std::int16_t year, month, day, hour, minute;
    long double seconds, expected;
  };
  const Case cases[] = {
      {2000, 1, 1, 12, 0, 0.0L, 2451545.0L},      // J2000.0
      {1949, 12, 31, 0, 0, 0.0L, 2433281.5L},     // model epoch zero
      {1957, 10, 4, 19, 26, 24.0L, 2436116.31L},  // 1957 Oct 4.81
      {1900, 3, 1, 0, 0, 0.0L, 2415079.5L},
      {2100, 2, 28, 0, 0, 0.0L, 2488127.5L},
      {1980, 1, 6, 0, 0, 0.0L, 2444244.5L},  // GPS time origin
      // Time of day: 18:00 exactly, and 6 h 0 min 36 s = 0.250416666... d.
      {2000, 1, 1, 18, 0, 0.0L, 2451545.25L},
      {2000, 1, 1, 6, 0, 36.0L, 2451544.7504166666666667L},
  };
  for (const Case& c : cases) {
    long double jd = 0.0L;
    JulianDate(c.year, c.month, c.day, c.hour, c.minute, c.seconds, jd);
    // JD near 2.4e6 is held to 2.3e-13 d.
    EXPECT_TRUE(NearL(jd, c.expected, 1e-9L))
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
}

TEST(JulianDate, IntegerStepsTruncateAndWrapAtTheirWidths) {
  struct Case {
    std::int16_t year, month, day;
    long double expected;
  };
  const Case cases[] = {
      // 7 * (year + t1) = 7 * 32768 needs 32 bits: t2 = 57344, t3 = 366.
      // 367 * 32767 - 57344 + 366 + 31 + 1721013.5.
      {32767, 12, 31, 13689555.5L},
      // 275 * 120 = 33000 wraps in 16 bits to -32536: t3 = -3615;
      // t1 = 10, t2 = Trunc(3517.5) = 3517.
      // 734000 - 3517 - 3615 + 1 + 1721013.5.
      {2000, 120, 1, 2447882.5L},
      // Trunc toward zero of 7 * (-1) * 0.25 = -1.75 is -1 (floor: -2).
      // -367 + 1 + 30 + 1 + 1721013.5.
      {-1, 1, 1, 1720678.5L},
  };
  for (const Case& c : cases) {
    long double jd = 0.0L;
    JulianDate(c.year, c.month, c.day, 0, 0, 0.0L, jd);
    EXPECT_EQ(jd, c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

// ---------------------------------------------------------------- JulianDateToCalendar

TEST(JulianDateToCalendar, KnownEpochs) {
  struct Case {
    long double jd;
    std::int16_t year;
    Fields expected;
  };
  const Case cases[] = {
      {2451545.0L, 2000, {1, 1, 12, 0, 0.0L}},
      // day_of_year exactly 1.0 is kept (no correction).
      {2451544.5L, 2000, {1, 1, 0, 0, 0.0L}},
      {2433281.5L, 1949, {12, 31, 0, 0, 0.0L}},
      // 1 March 1900 comes back as 29 February: 1900 counts as a leap year.
      {2415079.5L, 1900, {2, 29, 0, 0, 0.0L}},
      // Late on 31 December the first year guess is one too high.
      {2416845.75L, 1904, {12, 31, 6, 0, 0.0L}},
      {2416846.4375L, 1904, {12, 31, 22, 30, 0.0L}},
      {2415750.25L, 1901, {12, 31, 18, 0, 0.0L}},
      // 12:34:56.789 on 1 January 2000 (45296.789 s after 0 h).
      {2451544.5L + 45296.789L / 86400.0L, 2000, {1, 1, 12, 34, 56.789L}},
  };
  for (const Case& c : cases) {
    std::int16_t year = -1, month = -1, day = -1, hour = -1, minute = -1;
    long double seconds = -1.0L;
    JulianDateToCalendar(c.jd, year, month, day, hour, minute, seconds);
    EXPECT_EQ(year, c.year) << static_cast<double>(c.jd);
    EXPECT_EQ(month, c.expected.month) << static_cast<double>(c.jd);
    EXPECT_EQ(day, c.expected.day) << static_cast<double>(c.jd);
    EXPECT_EQ(hour, c.expected.hour) << static_cast<double>(c.jd);
    EXPECT_EQ(minute, c.expected.minute) << static_cast<double>(c.jd);
    // A JD near 2.4e6 carries its time of day to about 2e-8 s.
    EXPECT_TRUE(NearL(seconds, c.expected.seconds, 1e-6L)) << static_cast<double>(c.jd);
  }
}

// Every day from 1 January 1901 to 28 February 2100, at 0 h and at 18 h
// (the latter in the window where the year guess needs its correction on
// 31 December), both ways.
TEST(JulianDateToCalendar, EveryDayOf1901To2100RoundTrips) {
  const chr::sys_days first = chr::year{1901} / 1 / 1;
  const chr::sys_days last = chr::year{2100} / 2 / 28;
  int failures = 0;
  for (chr::sys_days d = first; d <= last && failures < 10; d += chr::days{1}) {
    const chr::year_month_day date{d};
    const auto y = static_cast<std::int16_t>(static_cast<int>(date.year()));
    const auto m = static_cast<std::int16_t>(static_cast<unsigned>(date.month()));
    const auto dd = static_cast<std::int16_t>(static_cast<unsigned>(date.day()));
    const long double jd0 = JulianDateAt0h(date);

    long double jd = 0.0L;
    JulianDate(y, m, dd, 0, 0, 0.0L, jd);
    if (jd != jd0) {
      ADD_FAILURE() << "JulianDate " << y << "-" << m << "-" << dd;
      ++failures;
    }

    for (int hours : {0, 18}) {
      std::int16_t year, month, day, hour, minute;
      long double seconds;
      JulianDateToCalendar(jd0 + hours / 24.0L, year, month, day, hour, minute, seconds);
      if (year != y || month != m || day != dd || hour != hours || minute != 0 || seconds != 0.0L) {
        ADD_FAILURE() << "JulianDateToCalendar " << y << "-" << m << "-" << dd << " " << hours
                      << "h gave " << year << "-" << month << "-" << day << " " << hour << ":"
                      << minute << ":" << static_cast<double>(seconds);
        ++failures;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// 0.05 ms before midnight the seconds carry into the next day; on the last
// day of a year the carry stops at the day: day 32 of December, not 2002.
TEST(JulianDateToCalendar, SecondsCarryIntoTheDayButNotTheMonthOrYear) {
  struct Case {
    chr::year_month_day midnight;  // the midnight 0.05 ms later
    std::int16_t year, month, day;
  };
  const Case cases[] = {
      {chr::year{2001} / 3 / 15, 2001, 3, 15},
      {chr::year{2002} / 1 / 1, 2001, 12, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
    const long double jd = JulianDateAt0h(c.midnight) - 0.00005L / 86400.0L;
    std::int16_t year, month, day, hour, minute;
    long double seconds;
    JulianDateToCalendar(jd, year, month, day, hour, minute, seconds);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(hour, 0);
    EXPECT_EQ(minute, 0);
    EXPECT_EQ(seconds, 0.0L);
  }
}

}  // namespace
}  // namespace sgp4ephem::detail

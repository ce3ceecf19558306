// Calendar and Julian-date conversions.
//
// Calendar fields are 16-bit signed integers and every integer step below is
// done at the width the model uses, wrapping around like the 16-bit hardware
// arithmetic would: sums and products of 16-bit fields stay 16-bit, while
// anything that involves a truncated real (a 32-bit integer) is 32-bit. The
// wraparound only shows for absurd inputs (months above 119, years beyond
// about +-30000), but it is kept so that every input has one defined answer.

#include "astro/calendar.hpp"

#include <cmath>
#include <cstdint>

#include "astro/truncate.hpp"

namespace sgp4ephem::detail {

namespace {

// Days in each month of a common year; February gains one in a leap year.
constexpr std::int16_t kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Every year divisible by 4 is a leap year (no century rule).
constexpr std::int32_t kLeapCycle = 4;

// Seconds from which the time of day is rounded up to the next whole minute:
// a tenth of a millisecond short of 60 is taken as 60.
constexpr long double kSecondsCarry = 59.9999L;

constexpr long double kHoursPerDay = 24.0L;
constexpr long double kMinutesPerHour = 60.0L;
constexpr long double kSecondsPerMinute = 60.0L;

// Julian date of the zero point of the month-and-year formula (days).
constexpr long double kJulianDateOffset = 1721013.5L;

// Julian date of 1899 December 31, 0 h: day 0 of the year 1900 (days).
constexpr long double kJulianDate1900Jan0 = 2415019.5L;

// Mean length of the year under the every-fourth-year leap rule (days).
constexpr long double kDaysPerYear = 365.25L;
constexpr long double kDaysPerCommonYear = 365.0L;

// The 16-bit integer an integer of any size wraps to (two's complement).
std::int16_t Wrap16(std::int32_t n) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(n)));
}

// Trunc(x), toward zero, stored into a 16-bit integer: the low 16 bits of
// the truncated integer. fmod is exact, so the wrap is exact for any finite
// x without converting a huge real to an integer type; NaN and infinities,
// which have no integer part, give 0.
std::int16_t TruncTo16(long double x) {
  // Within the 32-bit range the conversion truncates exactly; the low 16
  // bits are the same either way.
  if (std::fabs(x) < 2147483648.0L) return Wrap16(TruncToInt32Small(x));
  if (!std::isfinite(x)) return 0;
  const long double low = std::fmod(std::trunc(x), 65536.0L);  // |low| < 2^16
  return Wrap16(static_cast<std::int32_t>(low));
}

// Trunc(x) of a real whose integer part is known to fit a 32-bit integer.
std::int32_t TruncSmall(long double x) { return TruncToInt32Small(x); }

// Day of the year (with its fraction) given the year guess: days since
// 1899 December 31, 0 h, less the whole years before `year`.
long double DayOfYearFromDay0(long double days_since_1900_jan0, std::int16_t year) {
  // (year - 1901) * 0.25 lies within +-8200, so its Trunc fits 16 bits.
  const std::int16_t leap_days = static_cast<std::int16_t>(TruncSmall(Wrap16(year - 1901) * 0.25L));
  return days_since_1900_jan0 - (Wrap16(year - 1900) * kDaysPerCommonYear + leap_days);
}

}  // namespace

bool IsLeapYear(std::int16_t year) { return (year - 1900) % kLeapCycle == 0; }

std::int16_t DaysInMonth(std::int16_t year, std::int16_t month) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return kMonthLength[month - 1];
}

void DayOfYearToDate(std::int16_t year, long double day_of_year, std::int16_t& month,
                     std::int16_t& day, std::int16_t& hour, std::int16_t& minute,
                     long double& seconds) {
  const bool leap = IsLeapYear(year);
  const std::int16_t whole_day = TruncTo16(day_of_year);

  // Walk the months while the day lies beyond the current one; December
  // takes every day past the end of November.
  std::int16_t month_index = 0;  // 0 = January
  std::int16_t days_before = 0;
  while (month_index < 11) {
    std::int16_t length = kMonthLength[month_index];
    if (month_index == 1 && leap) length = 29;
    if (!(days_before + length < whole_day)) break;
    days_before = static_cast<std::int16_t>(days_before + length);  // at most 334
    ++month_index;
  }
  month = static_cast<std::int16_t>(month_index + 1);
  day = Wrap16(whole_day - days_before);

  long double t = (day_of_year - whole_day) * kHoursPerDay;
  hour = TruncTo16(t);
  t = (t - hour) * kMinutesPerHour;
  minute = TruncTo16(t);
  seconds = (t - minute) * kSecondsPerMinute;

  // Seconds this close to 60 would print as 60.000: carry them into the
  // minute, hour and day. The day may pass its month's end; the month and
  // year are never changed.
  if (seconds >= kSecondsCarry) {
    seconds = 0.0L;
    minute = Wrap16(minute + 1);
    if (minute > 59) {
      minute = 0;
      hour = Wrap16(hour + 1);
      if (hour > 23) {
        hour = 0;
        day = Wrap16(day + 1);
      }
    }
  }
  // A day of the year beyond about -1.4e4927 takes the time-of-day products
  // (x 86400 in all) past the 80-bit range, 1.19e4932: the seconds become
  // -infinity (+infinity has been carried above). Such a day has no time of
  // day; 0 seconds keeps the Julian dates formed from it finite. (A NaN day
  // still gives NaN seconds.)
  if (std::isinf(seconds)) seconds = 0.0L;
}

void JulianDate(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
                std::int16_t minute, long double seconds, long double& julian_date) {
  // January and February count as months 13 and 14 of the year before:
  // t1 is 1 from March on. month + 9 is a 16-bit sum.
  const std::int32_t t1 = TruncSmall(Wrap16(month + 9) / 12.0L);
  // Leap days up to the year; 7 * (year + t1) is a 32-bit product (it
  // outgrows 16 bits from year 4681 on).
  const std::int32_t t2 = TruncSmall(static_cast<std::int32_t>(7 * (year + t1)) * 0.25L);
  // Days before the month; 275 * month is a 16-bit product (wraps from 120).
  const std::int32_t t3 = TruncSmall(Wrap16(275 * month) / 9.0L);
  const long double day_fraction =
      ((seconds / kSecondsPerMinute + minute) / kMinutesPerHour + hour) / kHoursPerDay;
  julian_date = 367.0L * year - t2 + t3 + day + kJulianDateOffset + day_fraction;
}

void JulianDateToCalendar(long double julian_date, std::int16_t& year, std::int16_t& month,
                          std::int16_t& day, std::int16_t& hour, std::int16_t& minute,
                          long double& seconds) {
  const long double temp = julian_date - kJulianDate1900Jan0;
  year = Wrap16(1900 + TruncTo16(temp / kDaysPerYear));
  long double day_of_year = DayOfYearFromDay0(temp, year);

  // Late on the last day of a year temp / 365.25 already reaches the next
  // year: the guess is one too high, and one step back is always enough.
  if (day_of_year < 1.0L) {
    year = Wrap16(year - 1);
    day_of_year = DayOfYearFromDay0(temp, year);
  }

  DayOfYearToDate(year, day_of_year, month, day, hour, minute, seconds);
}

}  // namespace sgp4ephem::detail

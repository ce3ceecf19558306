#include "sgp4ephem/astro.hpp"

#include <cmath>
#include <string>

#include "astro/calendar.hpp"
#include "astro/constants.hpp"
#include "astro/shown_elements.hpp"
#include "library/conversions.hpp"
#include "propagation/gravity.hpp"
#include "text/number_format.hpp"

namespace sgp4ephem {

namespace {

// The dates the calendar keeps: from 1901-01-01 (before 1901 the program's
// conversion back from a Julian date is a day off, as it truncates its
// negative leap-day count toward zero) up to 2100-02-28 (its every-fourth-
// year rule would make 2100 a leap year, which it is not).
constexpr std::int16_t kFirstYear = 1901;
constexpr std::int16_t kLastYear = 2100;
constexpr std::int16_t kLastMonthOfLastYear = 2;
constexpr std::int16_t kLastDayOfLastYear = 28;

constexpr long double kSecondsPerMinute = 60.0L;
constexpr std::int16_t kHoursPerDay = 24;
constexpr std::int16_t kMinutesPerHour = 60;
constexpr std::int16_t kMonthsPerYear = 12;

// The range, as Julian dates: the first instant kept and the first after.
long double FirstJulianDate() {
  long double julian_date = 0.0L;
  detail::JulianDate(kFirstYear, 1, 1, 0, 0, 0.0L, julian_date);
  return julian_date;
}
long double EndJulianDate() {
  long double julian_date = 0.0L;
  detail::JulianDate(kLastYear, kLastMonthOfLastYear, kLastDayOfLastYear, 0, 0, 0.0L, julian_date);
  return julian_date + 1.0L;
}

std::string Number(long double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-infinity" : "infinity";
  return detail::FormatFixed(value, 1, 6);
}

std::string DateText(std::int16_t year, std::int16_t month, std::int16_t day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// DateError
// Returned: why year-month-day is no date the calendar keeps; empty when
//           it is one.
std::string DateError(std::int16_t year, std::int16_t month, std::int16_t day) {
  const std::string kept = " is outside the dates kept, 1901-01-01 to 2100-02-28";
  if (year < kFirstYear || year > kLastYear) return "year " + std::to_string(year) + kept;
  if (month < 1 || month > kMonthsPerYear) {
    return "month " + std::to_string(month) + " is not 1 to 12";
  }
  const std::int16_t days = detail::DaysInMonth(year, month);
  if (day < 1 || day > days) {
    return "day " + std::to_string(day) + " is not in " + std::to_string(year) + "-" +
           std::to_string(month) + " (1 to " + std::to_string(days) + ")";
  }
  if (year == kLastYear && (month > kLastMonthOfLastYear ||
                            (month == kLastMonthOfLastYear && day > kLastDayOfLastYear))) {
    return DateText(year, month, day) + kept;
  }
  return "";
}

// CompleteCarry
// Given:    time from the program's conversions, whose carry of the seconds
//           stops at the day: the day may be one past its month's end.
// Returned: time with that day as the 1st of the next month (and year).
void CompleteCarry(CalendarTime& time) {
  if (time.day <= detail::DaysInMonth(time.year, time.month)) return;
  time.day = 1;
  ++time.month;
  if (time.month > kMonthsPerYear) {
    time.month = 1;
    ++time.year;
  }
}

// Kept
// Returned: time, or the refusal of a date past those kept (a carry may
//           reach it).
Checked<CalendarTime> Kept(const CalendarTime& time) {
  Checked<CalendarTime> result;
  result.error = DateError(time.year, time.month, time.day);
  if (result.error.empty()) result.value = time;
  return result;
}

}  // namespace

long double UndefinedAngle() { return detail::kUndefined * detail::kRadToDeg; }

ClassicalElements ElementsOf(const Vector& position, const Vector& velocity, Gravity gravity) {
  ClassicalElements el;
  if (!IsKnown(gravity)) {
    const long double length = detail::kInfinite;
    const long double angle = detail::kInfinite * detail::kRadToDeg;
    el = ClassicalElements{length, length, length, angle, angle, angle,
                           angle,  angle,  angle,  angle, angle};
    return el;
  }
  const long double mu = detail::GravitySets()[static_cast<int>(ModelOf(gravity))].mu;
  detail::ShownElements shown;
  detail::OtherShownElements other;
  detail::ShownElementsOf(ToModel(position), ToModel(velocity), mu, shown, &other);
  el.semi_latus_rectum = other.semi_latus_rectum;
  el.semi_major_axis = shown.semi_major_axis;
  el.eccentricity = shown.eccentricity;
  el.inclination = shown.inclination;
  el.ascending_node = shown.ascending_node;
  el.argument_of_perigee = shown.argument_of_perigee;
  el.true_anomaly = shown.true_anomaly;
  el.mean_anomaly = shown.mean_anomaly;
  el.argument_of_latitude = other.argument_of_latitude;
  el.true_longitude = other.true_longitude;
  el.longitude_of_perigee = other.longitude_of_perigee;
  return el;
}

Checked<long double> JulianDate(const CalendarTime& time) {
  Checked<long double> result;
  result.error = DateError(time.year, time.month, time.day);
  if (!result.error.empty()) return result;
  if (time.hour < 0 || time.hour >= kHoursPerDay) {
    result.error = "hour " + std::to_string(time.hour) + " is not 0 to 23";
  } else if (time.minute < 0 || time.minute >= kMinutesPerHour) {
    result.error = "minute " + std::to_string(time.minute) + " is not 0 to 59";
  } else if (!(time.seconds >= 0.0L && time.seconds < kSecondsPerMinute)) {  // NaN too
    result.error = "seconds " + Number(time.seconds) + " are not 0 to below 60";
  } else {
    long double julian_date = 0.0L;
    detail::JulianDate(time.year, time.month, time.day, time.hour, time.minute, time.seconds,
                       julian_date);
    result.value = julian_date;
  }
  return result;
}

Checked<CalendarTime> CalendarOf(long double julian_date) {
  // Comparisons with NaN are false: it is refused with the dates outside.
  if (!(julian_date >= FirstJulianDate() && julian_date < EndJulianDate())) {
    Checked<CalendarTime> refused;
    refused.error = "Julian date " + Number(julian_date) +
                    " is outside the dates kept, 1901-01-01 to 2100-02-28";
    return refused;
  }
  CalendarTime t;
  detail::JulianDateToCalendar(julian_date, t.year, t.month, t.day, t.hour, t.minute, t.seconds);
  CompleteCarry(t);
  return Kept(t);
}

Checked<CalendarTime> CalendarOfDayOfYear(std::int16_t year, long double day_of_year) {
  Checked<CalendarTime> refused;
  refused.error = DateError(year, 1, 1);
  if (!refused.error.empty()) return refused;
  const long double days_in_year = detail::IsLeapYear(year) ? 366.0L : 365.0L;
  // Comparisons with NaN are false: it is refused here too.
  if (!(day_of_year >= 1.0L && day_of_year < 1.0L + days_in_year)) {
    refused.error = "day of the year " + Number(day_of_year) + " is not 1 to below " +
                    std::to_string(static_cast<int>(days_in_year) + 1) + " in " +
                    std::to_string(year);
    return refused;
  }
  CalendarTime t;
  t.year = year;
  detail::DayOfYearToDate(year, day_of_year, t.month, t.day, t.hour, t.minute, t.seconds);
  CompleteCarry(t);
  return Kept(t);
}

}  // namespace sgp4ephem

// Calendar and Julian-date conversions.
//
// One leap-year rule throughout: every year divisible by 4 is a leap year
// (agrees with the Gregorian calendar from 1 March 1900 to 28 February 2100).
// Integer parts are truncated toward zero; calendar fields are 16-bit.
#pragma once

#include <cstdint>

namespace sgp4ephem::detail {

// IsLeapYear
// Returned: whether year is a leap year under the rule above.
bool IsLeapYear(std::int16_t year);

// DaysInMonth
// Given:    year; month, 1 to 12.
// Returned: the days of the month, February's under the rule above.
std::int16_t DaysInMonth(std::int16_t year, std::int16_t month);

// DayOfYearToDate
// Given:    year; day_of_year, 1.0 = 1 January 0 h, fraction = time of day.
// Returned: month, day, hour, minute, seconds.
// Notes:    seconds of 59.9999 or more carry into the minute, hour and day,
//           never into the month or year.
void DayOfYearToDate(std::int16_t year, long double day_of_year, std::int16_t& month,
                     std::int16_t& day, std::int16_t& hour, std::int16_t& minute,
                     long double& seconds);

// JulianDate
// Given:    calendar date and time of day.
// Returned: julian_date, days (whole numbers fall on noon).
void JulianDate(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
                std::int16_t minute, long double seconds, long double& julian_date);

// JulianDateToCalendar
// Given:    julian_date, days.
// Returned: year, month, day, hour, minute, seconds.
void JulianDateToCalendar(long double julian_date, std::int16_t& year, std::int16_t& month,
                          std::int16_t& day, std::int16_t& hour, std::int16_t& minute,
                          long double& seconds);

}  // namespace sgp4ephem::detail

// Classical orbital elements of a state, and calendar and Julian-date
// conversions, as the ephemeris lines show them.
#pragma once

#include <cstdint>

#include "sgp4ephem/export.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// An element that is undefined for the orbit at hand (for instance the
// argument of perigee of a circular orbit), in degrees: the marker 999999.1
// taken as radians.
SGP4EPHEM_API long double UndefinedAngle();

// Classical elements of a state; lengths in km, angles in degrees.
struct ClassicalElements {
  long double semi_latus_rectum = 0.0L;  // km
  long double semi_major_axis = 0.0L;    // km; 999999.9 for zero energy
  long double eccentricity = 0.0L;
  long double inclination = 0.0L;
  long double ascending_node = 0.0L;
  long double argument_of_perigee = 0.0L;
  long double true_anomaly = 0.0L;
  long double mean_anomaly = 0.0L;
  long double argument_of_latitude = 0.0L;
  long double true_longitude = 0.0L;
  long double longitude_of_perigee = 0.0L;
};

// ElementsOf
// Given:    position (km), velocity (km/s); gravity, whose mu is used.
// Returned: the classical elements, exactly as a step line of the program
//           shows them; undefined angles are UndefinedAngle(), and a value
//           that would not be finite is 999999.9 (degrees for an angle:
//           999999.9 taken as radians).
SGP4EPHEM_API ClassicalElements ElementsOf(const Vector& position, const Vector& velocity,
                                           Gravity gravity);

// Calendar date and time of day, UT. One leap-year rule: every year
// divisible by 4 (right from March 1900 to February 2100). The fields are
// 16-bit, as the program's.
struct CalendarTime {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t hour = 0;
  std::int16_t minute = 0;
  long double seconds = 0.0L;
};

// JulianDate
// Given:    time, a calendar date and time of day.
// Returned: its Julian date, days (whole numbers fall on noon).
SGP4EPHEM_API long double JulianDate(const CalendarTime& time);

// CalendarOf
// Given:    julian_date, days.
// Returned: its calendar date and time, as a step line shows it.
SGP4EPHEM_API CalendarTime CalendarOf(long double julian_date);

// CalendarOfDayOfYear
// Given:    year; day_of_year, 1.0 = 1 January 0 h, the fraction the time of
//           day (the form of an element set's epoch).
// Returned: the calendar date and time; seconds of 59.9999 or more carry
//           into the minute, hour and day, never the month or year.
SGP4EPHEM_API CalendarTime CalendarOfDayOfYear(std::int16_t year, long double day_of_year);

}  // namespace sgp4ephem

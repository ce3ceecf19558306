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
//           999999.9 taken as radians). For a gravity value other than the
//           three, which has no mu, every element is that marker.
SGP4EPHEM_API ClassicalElements ElementsOf(const Vector& position, const Vector& velocity,
                                           Gravity gravity);

// Calendar date and time of day, UTC. The fields are 16-bit, as the
// program's. The calendar is the program's, whose every fourth year is a
// leap year: the conversions keep to the dates where that is the Gregorian
// calendar, 1901-01-01 00:00 up to (not including) 2100-03-01 00:00, and
// refuse the others.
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
// Returned: its Julian date, days (whole numbers fall on noon); refused
//           for a date that does not exist (month 13, 2023-12-32,
//           2026-01-00, 2023-02-29) or lies outside the dates kept, an hour
//           outside 0-23, a minute outside 0-59, and seconds below 0, not
//           below 60, or NaN.
SGP4EPHEM_API Checked<long double> JulianDate(const CalendarTime& time);

// CalendarOf
// Given:    julian_date, days.
// Returned: its calendar date and time; seconds of 59.9999 or more are
//           carried into the next minute, as a step line shows them, and on
//           into the next hour, day, month and year where they reach them.
//           Refused for NaN, infinities and dates outside those kept.
// Notes:    the program, and StepLine(state, gravity), stop that carry at
//           the day: in the last tenth of a millisecond of a month they
//           show a day past its end (January 32) where this gives the 1st
//           of the next month.
SGP4EPHEM_API Checked<CalendarTime> CalendarOf(long double julian_date);

// CalendarOfDayOfYear
// Given:    year; day_of_year, 1.0 = 1 January 0 h, the fraction the time of
//           day (the form of an element set's epoch).
// Returned: the calendar date and time, carried as CalendarOf's; refused
//           for a day of the year below 1 or not below 1 + the days of the
//           year (366, 367 in a leap year), NaN, and dates outside those
//           kept.
SGP4EPHEM_API Checked<CalendarTime> CalendarOfDayOfYear(std::int16_t year, long double day_of_year);

}  // namespace sgp4ephem

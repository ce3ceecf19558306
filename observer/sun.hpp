// The Sun's position from the low-precision series of the Astronomical
// Almanac: 0.01 degree in right ascension and declination from 1950 to
// 2050, the distance to about 1e-4 of itself.
#pragma once

#include "astro/math.hpp"

namespace sgp4ephem::detail {

struct SunPosition {
  Vector3 position;                    // km, geocentric, true equator and mean equinox of date
  long double right_ascension = 0.0L;  // rad, [0, 2pi)
  long double declination = 0.0L;      // rad
  long double distance = 0.0L;         // km
};

// SunAt
// Given:    julian_date, days (UT or TT: the 70 s between them move the Sun
//           by 0.001 degree, a tenth of the series' accuracy).
// Returned: the Sun's geocentric position, aberration included (the
//           direction in which the Sun is seen). The series gives the mean
//           equinox of date; the equation of the equinoxes (at most 1.2
//           arcseconds) that separates it from TEME's is far below its
//           accuracy, so the position may be used with TEME vectors.
SunPosition SunAt(long double julian_date);

}  // namespace sgp4ephem::detail

// Common element initialisation: Kozai to Brouwer mean motion, the
// inclination and eccentricity functions, and Greenwich sidereal time.
#pragma once

#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Working values of initialisation that InitCommon hands back.
struct CommonInitValues {
  long double inv_semi_major_axis = 0.0L;      // 1/a'', per Earth radius
  long double brouwer_semi_major_axis = 0.0L;  // a'', Earth radii
  long double one_minus_five_cos_sq = 0.0L;    // 1 - 5 cos^2 i
  long double cos_incl = 0.0L;
  long double cos_sq_incl = 0.0L;
  long double ecc_sq = 0.0L;
  long double one_minus_ecc_sq = 0.0L;
  long double semi_latus_sq = 0.0L;   // p^2 with p = a''(1 - e^2), Earth radii^2
  long double perigee_radius = 0.0L;  // a''(1 - e), Earth radii from the centre
  long double sqrt_one_minus_ecc_sq = 0.0L;
  long double sin_incl = 0.0L;
  long double three_cos_sq_minus_one = 0.0L;  // 3 cos^2 i - 1
  long double sidereal_time_epoch = 0.0L;     // rad in [0, 2pi]
};

// InitCommon
// Given:    model, the gravity constant set; obsmode, 'a' for the 1970-based
//           sidereal time, any other character for the IAU-82 formula;
//           epoch_since_1950, days from 1949 December 31 0h UT; elements,
//           whose eccentricity, inclination (rad) and mean_motion (the
//           element set's Kozai mean motion, rad/min) are read.
// Returned: elements.mean_motion, replaced by the Brouwer mean motion n''
//           (rad/min); common, the working values, with 3 cos^2 i - 1 and
//           the sidereal time at epoch.
// Notes:    applying it twice to the same elements converts the mean motion
//           twice. A mean motion <= 0 or e >= 1 gives non-finite values; the
//           propagation step reports them through its error code.
void InitCommon(GravityModel model, char obsmode, long double epoch_since_1950,
                MeanElements& elements, CommonInitValues& common);

// GreenwichSiderealTime
// Given:    julian_date, days (UT1).
// Returned: Greenwich mean sidereal time, rad in [0, 2pi].
long double GreenwichSiderealTime(long double julian_date);

// SiderealTime1970
// Given:    epoch_since_1950, days (UT1) from 1949 December 31 0h.
// Returned: the 1970-based sidereal time of the 'a' mode, rad in [0, 2pi]:
//           the value InitCommon stores for that epoch, to the bit.
long double SiderealTime1970(long double epoch_since_1950);

// GreenwichSiderealRate / SiderealRate1970
// Given:    the date as the matching sidereal-time routine takes it.
// Returned: the time derivative of that routine's polynomial, rad per
//           second of UT1 (about 7.2921158553e-5: the Earth's rotation plus
//           the precession of the equinox in right ascension).
long double GreenwichSiderealRate(long double julian_date);
long double SiderealRate1970(long double epoch_since_1950);

}  // namespace sgp4ephem::detail

// The Earth's orientation: sidereal time in the model's two forms, and the
// turn of a position and velocity between the model's true-equator, mean-
// equinox frame (TEME), the pseudo-Earth-fixed frame (PEF: TEME turned by
// the sidereal time) and the terrestrial frame (ITRF: PEF corrected for
// polar motion).
#pragma once

#include "astro/math.hpp"

namespace sgp4ephem::detail {

// What turns TEME into the Earth-fixed frame at a given UTC.
struct EarthOrientation {
  char obsmode = 'i';                // 'a': 1970-based sidereal time; else IAU-82
  long double ut1_minus_utc = 0.0L;  // s
  long double polar_x = 0.0L;        // rad; 0 with polar_y 0 gives PEF
  long double polar_y = 0.0L;        // rad
};

// SiderealAngle
// Given:    ut1_julian_date, days; obsmode, 'a' or another character as in
//           InitCommon.
// Returned: the sidereal time, rad in [0, 2pi]: for an element set's epoch
//           the very value initialisation stores.
long double SiderealAngle(long double ut1_julian_date, char obsmode);

// SiderealAngleRate
// Given:    as SiderealAngle.
// Returned: its time derivative, rad per second.
long double SiderealAngleRate(long double ut1_julian_date, char obsmode);

// TemeToEarthFixed
// Given:    position (km) and velocity (km/s) in TEME; utc_julian_date,
//           days; orientation.
// Returned: position and velocity in the Earth-fixed frame (PEF when both
//           polar-motion angles are 0, else ITRF). The velocity is the time
//           derivative of the Earth-fixed position: the turned velocity
//           less the sidereal rate times the turned position (about z).
// Notes:    polar motion is W^T = R1(-y_p) R2(-x_p), the terrestrial
//           intermediate origin's drift s' (below 0.1 mas a century) left
//           out.
void TemeToEarthFixed(const Vector3& position, const Vector3& velocity, long double utc_julian_date,
                      const EarthOrientation& orientation, Vector3& fixed_position,
                      Vector3& fixed_velocity);

// EarthFixedToTeme
// Given:    as TemeToEarthFixed's results, and the same date and orientation.
// Returned: the TEME position and velocity: TemeToEarthFixed undone.
void EarthFixedToTeme(const Vector3& fixed_position, const Vector3& fixed_velocity,
                      long double utc_julian_date, const EarthOrientation& orientation,
                      Vector3& position, Vector3& velocity);

}  // namespace sgp4ephem::detail

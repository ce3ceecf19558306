// Where a satellite stands in a site's sky: azimuth, elevation, range and
// their rates, from Earth-fixed positions and velocities.
#pragma once

#include "astro/math.hpp"
#include "observer/geodetic.hpp"

namespace sgp4ephem::detail {

// A site on the Earth: its geodetic point, and what the look angles need
// of it, worked out once.
struct Site {
  GeodeticPoint point;
  Vector3 position;  // Earth-fixed, km
  // The local east, north and up (the ellipsoid's normal) unit vectors.
  Vector3 east, north, up;
};

// SiteAt
// Given:    point; ellipsoid.
// Returned: the site with its Earth-fixed position and local axes.
Site SiteAt(const GeodeticPoint& point, const Ellipsoid& ellipsoid);

struct LookAngles {
  long double azimuth = 0.0L;         // rad from north, eastward, [0, 2pi); 0 at the zenith
  long double elevation = 0.0L;       // rad above the horizon plane, [-pi/2, pi/2]
  long double range = 0.0L;           // km
  long double range_rate = 0.0L;      // km/s, positive receding
  long double elevation_rate = 0.0L;  // rad/s; 0 exactly at the zenith
};

// LookAnglesFrom
// Given:    site; position (km) and velocity (km/s) of the target, Earth-
//           fixed in the frame the site is given in.
// Returned: the look angles. The rates come from the velocity (the
//           site moves with the Earth-fixed frame), not from differences.
// Notes:    the elevation is the arc tangent of the up component over the
//           horizontal one, accurate at the zenith too. Its rate has a
//           corner at the zenith (it jumps from +w to -w for a target that
//           passes straight over); there it is 0.
LookAngles LookAnglesFrom(const Site& site, const Vector3& position, const Vector3& velocity);

}  // namespace sgp4ephem::detail

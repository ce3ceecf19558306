// Geodetic latitude, longitude and height on a reference ellipsoid, and the
// Earth-fixed position of such a point.
#pragma once

#include "astro/math.hpp"

namespace sgp4ephem::detail {

// An ellipsoid of revolution about the z axis.
struct Ellipsoid {
  long double equatorial_radius;  // km
  long double flattening;         // (a - b) / a
};

// WGS-84: a = 6378.137 km, 1/f = 298.257223563.
constexpr Ellipsoid kWgs84{6378.137L, 1.0L / 298.257223563L};

// A point given by its geodetic coordinates.
struct GeodeticPoint {
  long double latitude = 0.0L;   // rad, north positive, [-pi/2, pi/2]
  long double longitude = 0.0L;  // rad, east positive, (-pi, pi]
  long double height = 0.0L;     // km above the ellipsoid, along its normal
};

// EarthFixedOfGeodetic
// Given:    point; ellipsoid.
// Returned: the Earth-fixed position, km.
Vector3 EarthFixedOfGeodetic(const GeodeticPoint& point, const Ellipsoid& ellipsoid);

// GeodeticOfEarthFixed
// Given:    position, Earth-fixed, km; ellipsoid.
// Returned: its geodetic coordinates. On the z axis the longitude is 0 and
//           the latitude +-pi/2 (or 0 at the centre itself).
// Notes:    Bowring's iteration on the reduced latitude, carried until the
//           latitude stops changing: two or three passes near the surface,
//           a few more far from it. The height is then taken along the
//           normal in a form that has no loss of accuracy at the poles or
//           at the equator.
GeodeticPoint GeodeticOfEarthFixed(const Vector3& position, const Ellipsoid& ellipsoid);

}  // namespace sgp4ephem::detail

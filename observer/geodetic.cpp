#include "observer/geodetic.hpp"

#include "observer/geometry.hpp"

namespace sgp4ephem::detail {

namespace {

// Bowring's iteration converges to a fixed point within these passes for
// every point outside the ellipsoid's evolute (within about 42 km of the
// centre); it stops as soon as the latitude repeats.
constexpr int kMaxGeodeticPasses = 12;

}  // namespace

Vector3 EarthFixedOfGeodetic(const GeodeticPoint& point, const Ellipsoid& ellipsoid) {
  const long double a = ellipsoid.equatorial_radius;
  const long double f = ellipsoid.flattening;
  const long double e2 = f * (2.0L - f);
  long double sin_lat = 0.0L, cos_lat = 0.0L, sin_lon = 0.0L, cos_lon = 0.0L;
  SineCosine(point.latitude, sin_lat, cos_lat);
  SineCosine(point.longitude, sin_lon, cos_lon);
  // Radius of curvature in the prime vertical.
  const long double n = a / SquareRoot(1.0L - e2 * sin_lat * sin_lat);
  const long double rho = (n + point.height) * cos_lat;
  return Vector3{rho * cos_lon, rho * sin_lon, (n * (1.0L - e2) + point.height) * sin_lat, 0.0L};
}

GeodeticPoint GeodeticOfEarthFixed(const Vector3& position, const Ellipsoid& ellipsoid) {
  const long double a = ellipsoid.equatorial_radius;
  const long double f = ellipsoid.flattening;
  const long double b = a * (1.0L - f);
  const long double e2 = f * (2.0L - f);
  // Second eccentricity squared, e'^2 = e^2 / (1 - e^2).
  const long double ep2 = e2 / ((1.0L - f) * (1.0L - f));
  const long double z = position.z;
  const long double p = SquareRoot(position.x * position.x + position.y * position.y);

  GeodeticPoint point;
  point.longitude = FullArcTangent(position.y, position.x);
  // Start from the reduced latitude of the point seen from the centre.
  long double beta = FullArcTangent(z, (1.0L - f) * p);
  long double lat = FullArcTangent(z, p);
  for (int pass = 0; pass < kMaxGeodeticPasses; ++pass) {
    long double sb = 0.0L, cb = 0.0L;
    SineCosine(beta, sb, cb);
    const long double next = FullArcTangent(z + ep2 * b * sb * sb * sb, p - e2 * a * cb * cb * cb);
    const bool settled = next == lat;
    lat = next;
    if (settled) break;
    long double sl = 0.0L, cl = 0.0L;
    SineCosine(lat, sl, cl);
    beta = FullArcTangent((1.0L - f) * sl, cl);
  }
  point.latitude = lat;
  long double sl = 0.0L, cl = 0.0L;
  SineCosine(lat, sl, cl);
  // h = p cos(lat) + z sin(lat) - a sqrt(1 - e^2 sin^2 lat): the distance
  // along the normal, well conditioned at every latitude.
  point.height = p * cl + z * sl - a * SquareRoot(1.0L - e2 * sl * sl);
  return point;
}

}  // namespace sgp4ephem::detail

#include "observer/look_angles.hpp"

#include "observer/geometry.hpp"

namespace sgp4ephem::detail {

Site SiteAt(const GeodeticPoint& point, const Ellipsoid& ellipsoid) {
  Site site;
  site.point = point;
  site.position = EarthFixedOfGeodetic(point, ellipsoid);
  long double sin_lat = 0.0L, cos_lat = 0.0L, sin_lon = 0.0L, cos_lon = 0.0L;
  SineCosine(point.latitude, sin_lat, cos_lat);
  SineCosine(point.longitude, sin_lon, cos_lon);
  site.east = Vector3{-sin_lon, cos_lon, 0.0L, 0.0L};
  site.north = Vector3{-sin_lat * cos_lon, -sin_lat * sin_lon, cos_lat, 0.0L};
  site.up = Vector3{cos_lat * cos_lon, cos_lat * sin_lon, sin_lat, 0.0L};
  return site;
}

LookAngles LookAnglesFrom(const Site& site, const Vector3& position, const Vector3& velocity) {
  const Vector3 rho = Difference(position, site.position);
  const long double e = Dot(rho, site.east);
  const long double n = Dot(rho, site.north);
  const long double u = Dot(rho, site.up);
  const long double e_rate = Dot(velocity, site.east);
  const long double n_rate = Dot(velocity, site.north);
  const long double u_rate = Dot(velocity, site.up);

  LookAngles look;
  const long double horizontal_sq = e * e + n * n;
  const long double horizontal = SquareRoot(horizontal_sq);
  const long double range_sq = horizontal_sq + u * u;
  look.range = SquareRoot(range_sq);
  look.azimuth = AngleIn0To2Pi(FullArcTangent(e, n));
  look.elevation = FullArcTangent(u, horizontal);
  // Range rate: the velocity's component along the line of sight.
  look.range_rate = look.range > 0.0L ? (e * e_rate + n * n_rate + u * u_rate) / look.range : 0.0L;
  // d/dt atan2(u, h) = (u' h - u h') / (u^2 + h^2), with h' = (e e' + n n') / h;
  // h = 0 is the zenith (or nadir), where the rate has its corner.
  if (horizontal > 0.0L) {
    const long double horizontal_rate = (e * e_rate + n * n_rate) / horizontal;
    look.elevation_rate = (u_rate * horizontal - u * horizontal_rate) / range_sq;
  }
  return look;
}

}  // namespace sgp4ephem::detail

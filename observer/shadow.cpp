#include "observer/shadow.hpp"

#include "astro/constants.hpp"
#include "observer/geometry.hpp"

namespace sgp4ephem::detail {

namespace {

// The Sun's radius, km (IAU 2015 nominal value).
constexpr long double kSunRadius = 695700.0L;

// AngularRadius: the half-angle a sphere of radius r spans at distance d.
long double AngularRadius(long double r, long double d) {
  // From inside the sphere it fills the whole sky.
  if (d <= r) return kPi;
  const long double s = r / d;
  return FullArcTangent(s, SquareRoot((1.0L - s) * (1.0L + s)));
}

}  // namespace

ShadowAngles ShadowAnglesOf(const Vector3& satellite, const Vector3& sun,
                            long double earth_radius) {
  const Vector3 to_sun = Difference(sun, satellite);
  const Vector3 to_earth = Scaled(satellite, -1.0L);
  const long double d_sun = Length(to_sun);
  const long double d_earth = Length(to_earth);
  ShadowAngles angles;
  angles.earth_radius = AngularRadius(earth_radius, d_earth);
  angles.sun_radius = AngularRadius(kSunRadius, d_sun);
  // The angle between the two directions from |a x b| and a . b, accurate
  // at every size.
  Vector3 cross;
  Cross(to_sun, to_earth, cross);
  const long double sine = Length(cross);
  angles.separation = FullArcTangent(sine, Dot(to_sun, to_earth));
  return angles;
}

long double UmbraMargin(const ShadowAngles& angles) {
  return angles.separation - (angles.earth_radius - angles.sun_radius);
}

Illumination IlluminationOf(const ShadowAngles& angles) {
  // Inside the Earth's sphere the Earth fills the sky.
  if (angles.earth_radius >= kPi) return Illumination::kUmbra;
  if (UmbraMargin(angles) <= 0.0L) return Illumination::kUmbra;
  if (angles.separation < angles.earth_radius + angles.sun_radius) return Illumination::kPenumbra;
  return Illumination::kSunlit;
}

}  // namespace sgp4ephem::detail

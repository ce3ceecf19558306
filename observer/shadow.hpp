// Whether a satellite is in the Earth's shadow: the conical model, with the
// Sun and the Earth as spheres.
#pragma once

#include "astro/math.hpp"

namespace sgp4ephem::detail {

enum class Illumination { kSunlit, kPenumbra, kUmbra };

// ShadowAngles: what decides the illumination, as the satellite sees it.
struct ShadowAngles {
  long double separation = 0.0L;    // rad between the Earth's centre and the Sun's
  long double earth_radius = 0.0L;  // rad, the Earth's apparent radius
  long double sun_radius = 0.0L;    // rad, the Sun's apparent radius
};

// ShadowAnglesOf
// Given:    satellite and sun, geocentric positions in one frame, km;
//           earth_radius, km (the shadow-casting sphere).
// Returned: the three angles.
ShadowAngles ShadowAnglesOf(const Vector3& satellite, const Vector3& sun, long double earth_radius);

// UmbraMargin
// Given:    angles.
// Returned: separation - (earth - sun radius), rad: negative in the umbra
//           (the Sun wholly behind the Earth), a continuous function whose
//           zero is the umbra's edge.
long double UmbraMargin(const ShadowAngles& angles);

// IlluminationOf
// Given:    angles.
// Returned: kUmbra when no part of the Sun's disc is seen, kPenumbra when a
//           part is hidden, else kSunlit. A satellite inside the Earth's
//           sphere (a decayed one) is in the umbra.
Illumination IlluminationOf(const ShadowAngles& angles);

}  // namespace sgp4ephem::detail

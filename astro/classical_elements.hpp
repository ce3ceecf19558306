// Classical orbital elements from a position and velocity.
#pragma once

#include "astro/math.hpp"

namespace sgp4ephem::detail {

// StateToElements
// Given:    r, position; v, velocity (copies; their magnitudes need not be
//           set); mu, gravitational parameter in the units of r and v
//           (km^3/s^2 for km and km/s).
// Returned: p, semi-latus rectum; a, semi-major axis (999999.9 at zero
//           energy); ecc; incl; node; arg_perigee; true_anomaly;
//           mean_anomaly; arg_latitude; true_longitude; lon_perigee.
//           Lengths in the unit of r, angles in radians.
// Notes:    an element undefined for the orbit class (elliptical/circular,
//           inclined/equatorial) comes back as 999999.1; with vanishing
//           angular momentum all eleven do. Magnitude counts an
//           eccentricity vector shorter than 1e-6 as zero, so such an orbit
//           comes back with ecc = 0 and is classed circular. An inclination
//           within about 1.4e-4 rad of 0 or pi comes back exactly 0 or pi;
//           the node is still reported when the node vector is long enough.
void StateToElements(Vector3 r, Vector3 v, long double mu, long double& p, long double& a,
                     long double& ecc, long double& incl, long double& node,
                     long double& arg_perigee, long double& true_anomaly, long double& mean_anomaly,
                     long double& arg_latitude, long double& true_longitude,
                     long double& lon_perigee);

// AnomaliesFromTrueAnomaly
// Given:    ecc; nu, true anomaly in radians (may be the marker 999999.1).
// Returned: e0, eccentric / hyperbolic anomaly or tan(nu/2) near e = 1;
//           m, mean anomaly. Both 999999.9 where not computed (a hyperbola
//           beyond its asymptote less 1e-5 rad, or |nu| >= 2.932 rad near
//           e = 1).
// Notes:    for e < 1 a negative m is moved up by 2pi; nothing else is
//           reduced, so markers pass through.
void AnomaliesFromTrueAnomaly(long double ecc, long double nu, long double& e0, long double& m);

}  // namespace sgp4ephem::detail

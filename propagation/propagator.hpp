// The SGP4/SDP4 propagator: initialise a satellite record from its mean
// elements, then evaluate its position and velocity at any time since epoch.
#pragma once

#include "astro/math.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Days from Julian date 2433281.5 (1949 December 31, 0 h UT) count the epoch.
constexpr long double kJulianDate1950 = 2433281.5L;

// InitPropagator
// Given:    model; obsmode ('a' or another character, see InitCommon);
//           epoch_since_1950, days; rec with its element set as read: the
//           mean elements drag_term (B*, per Earth radius), eccentricity,
//           argument_of_perigee, inclination, mean_anomaly (rad),
//           mean_motion (Kozai, rad/min) and ascending_node (rad).
// Returned: rec fully initialised: every derived field of a previous element
//           set cleared, mean_motion made the Brouwer mean motion, drag and
//           secular coefficients, the near-Earth or deep-space decision,
//           init_flag 'n', time_since_epoch 0 and error_code from one
//           propagation step to time 0.
// Notes:    elements that describe no ellipse (a mean motion that is not
//           positive, |e| >= 1, a Kozai semi-major axis that is 0 or
//           infinite in 80 bits) are kept with zero coefficients and not
//           initialised; the step at the epoch reports them.
void InitPropagator(GravityModel model, char obsmode, long double epoch_since_1950,
                    SatelliteRecord& rec);

// Propagate
// Given:    model; obsmode; rec, initialised; t, minutes since epoch
//           (negative propagates backwards).
// Returned: position (km) and velocity (km/s) in the element set's
//           Earth-centred inertial frame, with their magnitudes set;
//           rec.time_since_epoch = t and rec.error_code (0 on success).
// Notes:    codes 2, 1, 3, 4, 6 are tested in that order and a later code
//           replaces an earlier one. Code 4 leaves position and velocity as
//           they were; a step that cannot produce finite values (mean motion
//           not positive or NaN, a perturbed eccentricity of exactly 1, an
//           infinite drag factor, degenerate coefficients) ends with a
//           non-zero code and zero vectors, and so does a resonant orbit
//           beyond kMaxResonantMinutes (code 1).
void Propagate(GravityModel model, char obsmode, SatelliteRecord& rec, long double t,
               Vector3& position, Vector3& velocity);

}  // namespace sgp4ephem::detail

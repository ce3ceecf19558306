// Lunar-solar long-period periodic perturbations of a deep-space orbit.
#pragma once

#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Sine and cosine of the perturbed inclination, as the periodics work them
// out on the way.
struct InclinationTrig {
  long double sin_i = 0.0L;
  long double cos_i = 0.0L;
};

// LunarSolarPeriodics
// Given:    sun and moon, the bodies' periodic coefficients and mean
//           anomalies at epoch; t, minutes since epoch; obsmode, 'a' keeps
//           a reduced node in [0, 2pi) in the small-inclination form;
//           elements, the step's mean elements.
// Returned: elements' eccentricity, inclination, ascending_node,
//           argument_of_perigee and mean_anomaly with the lunar-solar
//           periodic corrections added (angles in rad); trig, when given:
//           sin and cos of the returned inclination, as SineCosine gives
//           them (so that a caller need not work them out again).
// Notes:    below 0.2 rad of perturbed inclination the node and perigee
//           terms are applied in a form that stays regular at i = 0. The
//           inputs are read through references, as in DeepSpaceSecular, and
//           none of them may be part of elements. Only a step applies them:
//           the record's elements at epoch stay the mean elements as read.
void LunarSolarPeriodics(const BodyPeriodics& sun, const BodyPeriodics& moon, const long double& t,
                         char obsmode, CurrentElements& elements, InclinationTrig* trig = nullptr);

}  // namespace sgp4ephem::detail

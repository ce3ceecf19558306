// Lunar-solar long-period periodic perturbations of a deep-space orbit.
#pragma once

#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Sine and cosine of the perturbed inclination, as the periodics work them
// out on the way; valid only when the periodics were applied.
struct InclinationTrig {
  bool valid = false;
  long double sin_i = 0.0L;
  long double cos_i = 0.0L;
};

// LunarSolarPeriodics
// Given:    the record's lunar and solar periodic coefficients and epoch
//           periodic values; time_since_epoch, minutes; the Moon's and Sun's
//           mean anomalies at epoch, rad; init_flag, 'y' during
//           initialisation (nothing changes) or 'n'; obsmode, 'a' keeps a
//           reduced node in [0, 2pi) in the small-inclination form.
// Returned: e, i, node, perigee (argument of perigee), mean_anomaly with the
//           lunar-solar periodic corrections added (angles in rad).
//           trig, when given: sin and cos of the returned i, as SineCosine
//           gives them, when the corrections were applied (so that a caller
//           need not work them out again).
// Notes:    below 0.2 rad of perturbed inclination the node and perigee
//           terms are applied in a form that stays regular at i = 0. The
//           inputs are read through references, as in DeepSpaceSecular, and
//           none of them may be one of the outputs.
void LunarSolarPeriodics(
    const long double& moon_ecc_coef_3, const long double& moon_ecc_coef_2,
    const long double& periodic_ecc_epoch, const long double& periodic_perigee_epoch,
    const long double& periodic_node_epoch, const long double& periodic_incl_epoch,
    const long double& periodic_long_epoch, const long double& sun_ecc_coef_2,
    const long double& sun_ecc_coef_3, const long double& sun_perigee_coef_2,
    const long double& sun_perigee_coef_3, const long double& sun_perigee_coef_4,
    const long double& sun_node_coef_2, const long double& sun_node_coef_3,
    const long double& sun_incl_coef_2, const long double& sun_incl_coef_3,
    const long double& sun_long_coef_2, const long double& sun_long_coef_3,
    const long double& sun_long_coef_4, const long double& time_since_epoch,
    const long double& moon_perigee_coef_2, const long double& moon_perigee_coef_3,
    const long double& moon_perigee_coef_4, const long double& moon_node_coef_2,
    const long double& moon_node_coef_3, const long double& moon_incl_coef_2,
    const long double& moon_incl_coef_3, const long double& moon_long_coef_2,
    const long double& moon_long_coef_3, const long double& moon_long_coef_4,
    const long double& moon_mean_anomaly_epoch, const long double& sun_mean_anomaly_epoch,
    char init_flag, char obsmode, long double& e, long double& i, long double& node,
    long double& perigee, long double& mean_anomaly, InclinationTrig* trig = nullptr);

// ApplyLunarSolarPeriodics
// Given:    rec, whose lunar and solar coefficients, epoch periodic values,
//           mean anomalies at epoch and time_since_epoch are used; init_flag;
//           obsmode.
// Returned: e, i, node, perigee, mean_anomaly (they may be rec's own
//           element fields) and trig as LunarSolarPeriodics leaves them.
void ApplyLunarSolarPeriodics(const SatelliteRecord& rec, char init_flag, char obsmode,
                              long double& e, long double& i, long double& node,
                              long double& perigee, long double& mean_anomaly,
                              InclinationTrig* trig = nullptr);

}  // namespace sgp4ephem::detail

// Deep-space resonance initialisation: lunar-solar secular rates, and for
// orbits in geopotential resonance with the Earth's rotation (one-day or
// half-day) the resonance coefficients and the integrator's start.
#pragma once

#include <cstdint>

#include "propagation/deep_space_common.hpp"
#include "propagation/gravity.hpp"

namespace sgp4ephem::detail {

// DeepSpaceResonanceInit
// Given:    model (for ke); ds_cos_incl, ds_ecc_sq, argument_of_perigee and
//           the per-body sets moon and sun (only k1..k5 and w1, w3, w11, w13,
//           w21, w23, w31, w33 are read); ds_sin_incl; time_since_epoch and
//           ds_time_offset, minutes; sidereal_time_epoch, rad; mean_anomaly,
//           mean_anomaly_rate, mean_motion (rad, rad/min); ascending_node,
//           node_rate, perigee_node_rate; eccentricity and ecc_sq at epoch.
// Returned: the working elements ds_ecc, ds_perigee, ds_incl,
//           ds_mean_anomaly, ds_node advanced by the secular rates over
//           time_since_epoch, ds_mean_motion; resonance_kind (0, 1 one-day,
//           2 half-day); the secular rates (per minute); for a resonant
//           orbit the resonance coefficients, res_freq_factor (rad/min),
//           res_longitude_epoch (rad) and the integrator start.
void DeepSpaceResonanceInit(
    GravityModel model, long double ds_cos_incl, long double ds_ecc_sq,
    long double argument_of_perigee, const BodyCoefficients& moon, long double ds_sin_incl,
    const BodyCoefficients& sun, long double time_since_epoch, long double ds_time_offset,
    long double sidereal_time_epoch, long double mean_anomaly, long double mean_anomaly_rate,
    long double mean_motion, long double ascending_node, long double node_rate,
    long double perigee_node_rate, long double eccentricity, long double ecc_sq,
    long double& ds_ecc, long double& ds_perigee, long double& ds_incl,
    long double& ds_mean_anomaly, long double& ds_mean_motion, long double& ds_node,
    std::int16_t& resonance_kind, long double& res_int_time, long double& res_coef_2201,
    long double& res_coef_2211, long double& res_coef_3210, long double& res_coef_3222,
    long double& res_coef_4410, long double& res_coef_4422, long double& res_coef_5220,
    long double& res_coef_5232, long double& res_coef_5421, long double& res_coef_5433,
    long double& ds_ecc_rate, long double& ds_incl_rate, long double& ds_mean_anomaly_rate,
    long double& ds_mean_motion_rate, long double& ds_node_rate, long double& ds_perigee_rate,
    long double& sync_coef_1, long double& sync_coef_2, long double& sync_coef_3,
    long double& res_freq_factor, long double& res_longitude_epoch, long double& res_int_longitude,
    long double& res_int_mean_motion);

}  // namespace sgp4ephem::detail

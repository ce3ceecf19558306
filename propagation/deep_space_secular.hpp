// Deep-space secular drift and the numerical integration of the resonance
// terms.
#pragma once

#include <cstdint>

#include "propagation/satellite_record.hpp"

namespace sgp4 {

// Resonance integrator steps, minutes.
constexpr long double kResonanceStep = 720.0L;

// Largest |t| (minutes, about 190 years) at which a resonant orbit is
// integrated: the integrator takes |t| / 720 steps and keeps each state.
constexpr long double kMaxResonantMinutes = 1.0e8L;

// DeepSpaceSecular
// Given:    resonance_kind and the resonance coefficients; the lunar-solar
//           secular rates (per minute); argument_of_perigee (rad) and
//           perigee_rate (rad/min) at epoch; t, minutes since epoch; tc,
//           minutes for the sidereal angle (t again); sidereal_time_epoch;
//           res_freq_factor; res_longitude_epoch; mean_motion (rad/min).
// Returned: e, perigee, incl, node, mean_anomaly with the secular drift over
//           t; for a resonant orbit mean_anomaly and n from the resonance
//           integration, with mean_motion_rate = n - mean_motion; the
//           integrator state res_int_time, res_int_longitude,
//           res_int_mean_motion advanced towards t.
// Notes:    integrates in fixed 720-minute steps from the epoch and keeps its
//           place in the record: a later call farther from the epoch on the
//           same side continues; any other call restarts from the epoch.
//           With memo, the states already computed are taken from it
//           instead of being integrated again (the same values, bit for
//           bit); |t| must then be at most kMaxResonantMinutes.
void DeepSpaceSecular(
    std::int16_t resonance_kind, long double res_coef_2201, long double res_coef_2211,
    long double res_coef_3210, long double res_coef_3222, long double res_coef_4410,
    long double res_coef_4422, long double res_coef_5220, long double res_coef_5232,
    long double res_coef_5421, long double res_coef_5433, long double ds_ecc_rate,
    long double sync_coef_1, long double sync_coef_2, long double sync_coef_3,
    long double ds_incl_rate, long double ds_mean_anomaly_rate, long double ds_node_rate,
    long double ds_perigee_rate, long double argument_of_perigee, long double perigee_rate,
    long double t, long double tc, long double sidereal_time_epoch, long double res_freq_factor,
    long double res_longitude_epoch, long double mean_motion, long double& res_int_time,
    long double& e, long double& perigee, long double& incl, long double& res_int_longitude,
    long double& mean_anomaly, long double& res_int_mean_motion, long double& node,
    long double& mean_motion_rate, long double& n, ResonanceMemo* memo = nullptr);

}  // namespace sgp4

// Deep-space secular drift and the numerical integration of the resonance
// terms.
#pragma once

#include <cstdint>

#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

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
//           The inputs are read through references, so none of them may be
//           one of the outputs: inlined into the step, a long double passed
//           by value from the record is first copied to the stack (an
//           80-bit load and store, both slow microcoded operations), whether
//           it is used or not.
void DeepSpaceSecular(std::int16_t resonance_kind, const long double& res_coef_2201,
                      const long double& res_coef_2211, const long double& res_coef_3210,
                      const long double& res_coef_3222, const long double& res_coef_4410,
                      const long double& res_coef_4422, const long double& res_coef_5220,
                      const long double& res_coef_5232, const long double& res_coef_5421,
                      const long double& res_coef_5433, const long double& ds_ecc_rate,
                      const long double& sync_coef_1, const long double& sync_coef_2,
                      const long double& sync_coef_3, const long double& ds_incl_rate,
                      const long double& ds_mean_anomaly_rate, const long double& ds_node_rate,
                      const long double& ds_perigee_rate, const long double& argument_of_perigee,
                      const long double& perigee_rate, const long double& t, const long double& tc,
                      const long double& sidereal_time_epoch, const long double& res_freq_factor,
                      const long double& res_longitude_epoch, const long double& mean_motion,
                      long double& res_int_time, long double& e, long double& perigee,
                      long double& incl, long double& res_int_longitude, long double& mean_anomaly,
                      long double& res_int_mean_motion, long double& node,
                      long double& mean_motion_rate, long double& n, ResonanceMemo* memo = nullptr);

}  // namespace sgp4ephem::detail

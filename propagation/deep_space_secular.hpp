// Deep-space secular drift and the numerical integration of the resonance
// terms.
#pragma once

#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Resonance integrator steps, minutes.
constexpr long double kResonanceStep = 720.0L;

// Largest |t| (minutes, about 190 years) at which a resonant orbit is
// integrated: the integrator takes |t| / 720 steps and keeps each state.
constexpr long double kMaxResonantMinutes = 1.0e8L;

// DeepSpaceSecular
// Given:    epoch, the mean elements at epoch (argument_of_perigee, rad, and
//           mean_motion, rad/min, are read); perigee_rate, rad/min; rates,
//           the lunar-solar secular rates (per minute); resonance;
//           sidereal_time_epoch, rad; t, minutes since epoch; elements and
//           n (rad/min), the step's elements so far.
// Returned: elements' eccentricity, argument_of_perigee, inclination,
//           ascending_node and mean_anomaly with the secular drift over t;
//           for a resonant orbit mean_anomaly and n from the resonance
//           integration (n is left alone otherwise); integrator advanced
//           towards t.
// Notes:    integrates in fixed 720-minute steps from the epoch and keeps its
//           place in integrator: a later call farther from the epoch on the
//           same side continues; any other call restarts from the epoch.
//           With memo, the states already computed are taken from it
//           instead of being integrated again (the same values, bit for
//           bit); |t| must then be at most kMaxResonantMinutes.
//           The inputs are read through references, so none of them may be
//           part of elements or n: inlined into the step, a long double passed
//           by value from the record is first copied to the stack (an
//           80-bit load and store, both slow microcoded operations), whether
//           it is used or not.
void DeepSpaceSecular(const MeanElements& epoch, const long double& perigee_rate,
                      const LunarSolarRates& rates, const ResonanceCoefficients& resonance,
                      const long double& sidereal_time_epoch, const long double& t,
                      ResonanceIntegrator& integrator, CurrentElements& elements, long double& n,
                      ResonanceMemo* memo = nullptr);

}  // namespace sgp4ephem::detail

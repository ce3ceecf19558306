// Deep-space resonance initialisation: lunar-solar secular rates, and for
// orbits in geopotential resonance with the Earth's rotation (one-day or
// half-day) the resonance coefficients and the integrator's start.
#pragma once

#include "propagation/deep_space_common.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// DeepSpaceResonanceInit
// Given:    model (for ke); elements, the mean elements at epoch (mean
//           motion the Brouwer one); near_earth, its secular rates
//           (mean_anomaly_rate, perigee_rate, node_rate, rad/min);
//           sidereal_time_epoch, rad; work, as DeepSpaceCommon left it (of
//           the per-body sets only k1..k5 and w1, w3, w11, w13, w21, w23,
//           w31, w33 are read).
// Returned: rates, the lunar-solar secular rates (per minute); resonance,
//           its kind (0, 1 one-day, 2 half-day) and, for a resonant orbit,
//           its coefficients, frequency factor (rad/min) and longitude at
//           epoch (rad); integrator, for a resonant orbit started at the
//           epoch (left as it was otherwise).
void DeepSpaceResonanceInit(GravityModel model, const MeanElements& elements,
                            const NearEarthCoefficients& near_earth,
                            long double sidereal_time_epoch, const DeepSpaceWorking& work,
                            LunarSolarRates& rates, ResonanceCoefficients& resonance,
                            ResonanceIntegrator& integrator);

}  // namespace sgp4ephem::detail

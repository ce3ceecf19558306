// Deep-space common terms: the geometry of the Sun's and Moon's orbits
// relative to the satellite's orbit at epoch, and from it the lunar-solar
// periodic coefficients and the per-body coefficient sets.
#pragma once

#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// One third body's coefficient set (the Sun's or the Moon's): seven
// k-coefficients and twelve w-weights.
struct BodyCoefficients {
  long double k1 = 0.0L, k2 = 0.0L, k3 = 0.0L, k4 = 0.0L, k5 = 0.0L, k6 = 0.0L, k7 = 0.0L;
  long double w1 = 0.0L, w2 = 0.0L, w3 = 0.0L;
  long double w11 = 0.0L, w12 = 0.0L, w13 = 0.0L;
  long double w21 = 0.0L, w22 = 0.0L, w23 = 0.0L;
  long double w31 = 0.0L, w32 = 0.0L, w33 = 0.0L;
};

// Working values of the deep-space initialisation that DeepSpaceCommon
// returns to the caller, to be handed on to the resonance initialisation.
struct DeepSpaceWorking {
  long double ds_sin_node = 0.0L, ds_cos_node = 0.0L;
  long double ds_sin_incl = 0.0L, ds_cos_incl = 0.0L;
  long double ds_sin_perigee = 0.0L, ds_cos_perigee = 0.0L;
  long double ds_day = 0.0L;  // days since Julian date 2415020.0
  long double ds_ecc = 0.0L, ds_ecc_sq = 0.0L, ds_beta = 0.0L;
  long double ds_mean_motion = 0.0L;      // rad/min
  long double moon_perigee_angle = 0.0L;  // rad
  BodyCoefficients sun;                   // sun_k1 ... sun_w33
  BodyCoefficients moon;                  // moon_k1 ... moon_w33
};

// DeepSpaceCommon
// Given:    epoch_since_1950, days from Julian date 2433281.5; elements, the
//           mean elements at epoch (eccentricity, argument_of_perigee,
//           inclination, ascending_node in rad, mean_motion in rad/min > 0).
// Returned: sun and moon, each body's periodic coefficients (F2, F3 and
//           sin f coefficients of each element) and its mean anomaly at
//           epoch (rad, sign kept by RealMod); the working values in work.
void DeepSpaceCommon(long double epoch_since_1950, const MeanElements& elements,
                     DeepSpaceWorking& work, BodyPeriodics& sun, BodyPeriodics& moon);

}  // namespace sgp4ephem::detail

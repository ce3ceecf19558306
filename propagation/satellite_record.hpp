// The satellite record: one element set with every quantity the SGP4/SDP4
// model derives from it and the state the propagation step carries from one
// call to the next.
//
// Units inside the model: distances in Earth radii (the equatorial radius of
// the run's gravity constant set), times in minutes since the element-set
// epoch, angles in radians, mean motion in radians per minute.
#pragma once

#include <cstdint>
#include <vector>

namespace sgp4ephem::detail {

// Results of a propagation step, kept in SatelliteRecord::error_code.
enum PropagationError : std::int16_t {
  kStepOk = 0,
  kStepEccentricityOrAxisOutOfRange = 1,  // e >= 1, e < -0.001 or a < 0.95
  kStepMeanMotionNotPositive = 2,
  kStepPerturbedEccentricityOutOfRange = 3,  // deep space: e_p < 0 or > 1
  kStepNegativeSemiLatusRectum = 4,
  kStepDecayed = 6,  // position inside the Earth
};

// One state of the resonance integrator: longitude (rad) and mean motion
// (rad/min) at a whole number of 720-minute steps from the epoch.
struct ResonanceState {
  long double longitude;
  long double mean_motion;
};

// The integrator's states at 0, 720, 1440, ... minutes (forward) and at 0,
// -720, -1440, ... (backward). Each state follows from the one before by the
// same arithmetic whatever the call history, so a stored state is exactly
// what integrating again from the epoch would give: a restart can start from
// it instead of from the epoch. Derived from the record's resonance fields;
// InitPropagator clears it, and so must a caller that edits those fields.
struct ResonanceMemo {
  std::vector<ResonanceState> forward;
  std::vector<ResonanceState> backward;
};

// Values the propagation step would otherwise work out afresh at every step
// of a satellite from the same argument: the semi-major axis factor
// (ke/n)^(2/3), the power a^1.5 of the drag-corrected semi-major axis (the
// same at every step when the drag term B* is zero) and the sine and cosine
// of the inclination of a near-Earth orbit. Each is kept with the exact
// bits of its argument and used only when the argument is bit for bit the
// same, so results never change.
struct StepMemo {
  long double axis_base;
  long double axis_factor;
  long double axis;
  long double axis_power;
  long double incl;
  long double sin_incl;
  long double cos_incl;
  bool has_axis = false;
  bool has_axis_power = false;
  bool has_incl = false;
};

struct SatelliteRecord {
  // Group 1: the element set, filled by the element-set reader.
  std::int32_t satellite_number = 0;
  std::uint8_t epoch_year = 0;          // two digits; below 57 means 20xx
  long double semi_major_axis = 0.0L;   // Earth radii, from the Kozai mean motion
  long double perigee_altitude = 0.0L;  // Earth radii above the surface
  long double apogee_altitude = 0.0L;   // Earth radii above the surface
  long double epoch_day = 0.0L;         // day of year, 1.0 = 1 January 0 h UT
  long double epoch_julian_date = 0.0L;
  long double mean_motion_ddot = 0.0L;  // rad/min^3, as the element set states it
  long double mean_motion_dot = 0.0L;   // rad/min^2, as the element set states it
  long double drag_term = 0.0L;         // B*, per Earth radius
  long double inclination = 0.0L;
  long double ascending_node = 0.0L;
  long double eccentricity = 0.0L;
  long double argument_of_perigee = 0.0L;
  long double mean_anomaly = 0.0L;
  long double mean_motion = 0.0L;  // Kozai as read; Brouwer after initialisation

  // Group 2: control fields.
  char init_flag = 'n';           // 'y' while InitPropagator runs
  std::int16_t simple_model = 0;  // 1: simplified drag model
  std::int16_t error_code = 0;    // PropagationError of the last step
  char method = 'n';              // 'n' near-Earth, 'd' deep space

  // Group 3: near-Earth coefficients.
  long double long_period_ay_coef = 0.0L;
  long double three_cos_sq_minus_one = 0.0L;
  long double drag_c1 = 0.0L;
  long double drag_c4 = 0.0L;
  long double drag_c5 = 0.0L;
  long double drag_d2 = 0.0L;
  long double drag_d3 = 0.0L;
  long double drag_d4 = 0.0L;
  long double eta_cos_m0_cubed = 0.0L;
  long double eta_coef = 0.0L;
  long double perigee_rate = 0.0L;
  long double perigee_drag_coef = 0.0L;
  long double sin_mean_anomaly_epoch = 0.0L;
  long double time_since_epoch = 0.0L;
  long double t2_coef = 0.0L;
  long double t3_coef = 0.0L;
  long double t4_coef = 0.0L;
  long double t5_coef = 0.0L;
  long double one_minus_cos_sq = 0.0L;
  long double seven_cos_sq_minus_one = 0.0L;
  long double mean_anomaly_rate = 0.0L;
  long double node_rate = 0.0L;
  long double long_period_l_coef = 0.0L;
  long double mean_anomaly_drag_coef = 0.0L;
  long double node_drag_coef = 0.0L;

  // Group 4: deep-space fields; all but sidereal_time_epoch stay 0 for a
  // near-Earth orbit.
  std::int16_t resonance_kind = 0;  // 0 none, 1 one-day, 2 half-day
  long double res_coef_2201 = 0.0L;
  long double res_coef_2211 = 0.0L;
  long double res_coef_3210 = 0.0L;
  long double res_coef_3222 = 0.0L;
  long double res_coef_4410 = 0.0L;
  long double res_coef_4422 = 0.0L;
  long double res_coef_5220 = 0.0L;
  long double res_coef_5232 = 0.0L;
  long double res_coef_5421 = 0.0L;
  long double res_coef_5433 = 0.0L;
  long double ds_ecc_rate = 0.0L;
  long double sync_coef_1 = 0.0L;
  long double sync_coef_2 = 0.0L;
  long double sync_coef_3 = 0.0L;
  long double ds_incl_rate = 0.0L;
  long double ds_mean_anomaly_rate = 0.0L;
  long double ds_node_rate = 0.0L;
  long double ds_perigee_rate = 0.0L;
  long double moon_ecc_coef_3 = 0.0L;
  long double moon_ecc_coef_2 = 0.0L;
  long double periodic_ecc_epoch = 0.0L;
  long double periodic_perigee_epoch = 0.0L;
  long double periodic_node_epoch = 0.0L;
  long double periodic_incl_epoch = 0.0L;
  long double periodic_long_epoch = 0.0L;
  long double sun_ecc_coef_2 = 0.0L;
  long double sun_ecc_coef_3 = 0.0L;
  long double sun_perigee_coef_2 = 0.0L;
  long double sun_perigee_coef_3 = 0.0L;
  long double sun_perigee_coef_4 = 0.0L;
  long double sun_node_coef_2 = 0.0L;
  long double sun_node_coef_3 = 0.0L;
  long double sun_incl_coef_2 = 0.0L;
  long double sun_incl_coef_3 = 0.0L;
  long double sun_long_coef_2 = 0.0L;
  long double sun_long_coef_3 = 0.0L;
  long double sun_long_coef_4 = 0.0L;
  long double sidereal_time_epoch = 0.0L;  // rad, 0 to 2pi; set for every orbit
  long double res_freq_factor = 0.0L;
  long double moon_perigee_coef_2 = 0.0L;
  long double moon_perigee_coef_3 = 0.0L;
  long double moon_perigee_coef_4 = 0.0L;
  long double moon_node_coef_2 = 0.0L;
  long double moon_node_coef_3 = 0.0L;
  long double moon_incl_coef_2 = 0.0L;
  long double moon_incl_coef_3 = 0.0L;
  long double moon_long_coef_2 = 0.0L;
  long double moon_long_coef_3 = 0.0L;
  long double moon_long_coef_4 = 0.0L;
  long double res_longitude_epoch = 0.0L;
  long double moon_mean_anomaly_epoch = 0.0L;
  long double sun_mean_anomaly_epoch = 0.0L;
  long double res_int_time = 0.0L;         // integrator: minutes reached
  long double res_int_longitude = 0.0L;    // integrator: longitude state, rad
  long double res_int_mean_motion = 0.0L;  // integrator: mean motion, rad/min

  // Not model state: the integrator states computed so far, and values kept
  // from earlier steps (see above).
  ResonanceMemo resonance_memo;
  StepMemo step_memo;
};

}  // namespace sgp4ephem::detail

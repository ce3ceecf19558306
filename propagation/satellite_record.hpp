// The satellite record: one element set with every quantity the SGP4/SDP4
// model derives from it and the state the propagation step carries from one
// call to the next.
//
// Units inside the model: distances in Earth radii (the equatorial radius of
// the run's gravity constant set), times in minutes since the element-set
// epoch, angles in radians, mean motion in radians per minute.
//
// The record is the element set (its seven mean elements as a base part)
// with the control fields and one part per kind of model data: the
// near-Earth coefficients, the Sun's and the Moon's periodic coefficients,
// the lunar-solar secular rates, the resonance coefficients and the
// resonance integrator. Each routine of the model takes the parts it reads
// by const reference and the parts it writes by reference.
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
// it instead of from the epoch. Derived from the record's resonance
// coefficients; InitPropagator clears it, and so must a caller that edits
// them.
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

// The seven mean elements at epoch the model starts from, filled by the
// element-set reader.
struct MeanElements {
  long double drag_term = 0.0L;  // B*, per Earth radius
  long double inclination = 0.0L;
  long double ascending_node = 0.0L;
  long double eccentricity = 0.0L;
  long double argument_of_perigee = 0.0L;
  long double mean_anomaly = 0.0L;
  long double mean_motion = 0.0L;  // Kozai as read; Brouwer after initialisation
};

// The eccentricity and the angles (rad) of the orbit at the time of a step,
// as the secular and periodic terms move them away from the mean elements at
// epoch.
struct CurrentElements {
  long double eccentricity;
  long double inclination;
  long double ascending_node;
  long double argument_of_perigee;
  long double mean_anomaly;
};

// Coefficients of the near-Earth model: drag, secular rates and the
// inclination functions of the long- and short-period terms. Written by
// InitPropagator; for a deep-space orbit the step rewrites the five
// inclination functions (long_period_ay_coef, long_period_l_coef,
// three_cos_sq_minus_one, one_minus_cos_sq, seven_cos_sq_minus_one) from the
// perturbed inclination at every step.
struct NearEarthCoefficients {
  long double long_period_ay_coef = 0.0L;  // -0.5 (J3/J2) sin i
  long double three_cos_sq_minus_one = 0.0L;
  long double drag_c1 = 0.0L;  // per minute
  long double drag_c4 = 0.0L;
  long double drag_c5 = 0.0L;
  long double drag_d2 = 0.0L;  // D2 to D4 and t3 to t5: full drag model only
  long double drag_d3 = 0.0L;
  long double drag_d4 = 0.0L;
  long double eta_cos_m0_cubed = 0.0L;  // (1 + eta cos M0)^3
  long double eta_coef = 0.0L;
  long double perigee_rate = 0.0L;  // rad/min
  long double perigee_drag_coef = 0.0L;
  long double sin_mean_anomaly_epoch = 0.0L;
  long double t2_coef = 0.0L;
  long double t3_coef = 0.0L;
  long double t4_coef = 0.0L;
  long double t5_coef = 0.0L;
  long double one_minus_cos_sq = 0.0L;
  long double seven_cos_sq_minus_one = 0.0L;
  long double mean_anomaly_rate = 0.0L;  // rad/min, the mean motion included
  long double node_rate = 0.0L;          // rad/min
  long double long_period_l_coef = 0.0L;
  long double mean_anomaly_drag_coef = 0.0L;  // 0 for e <= 0.0001
  long double node_drag_coef = 0.0L;
};

// Long-period periodic coefficients of one third body (the Sun or the
// Moon) for the five elements it perturbs. With f the body's approximate
// true anomaly at the step, F2 = 0.5 sin^2 f - 0.25 and F3 = -0.5 sin f
// cos f, each element's periodic term is the sum of its _2 coefficient
// times F2, its _3 coefficient times F3 and, where it has one, its _4
// coefficient times sin f.
struct BodyPeriodics {
  long double ecc_2 = 0.0L, ecc_3 = 0.0L;
  long double incl_2 = 0.0L, incl_3 = 0.0L;
  long double long_2 = 0.0L, long_3 = 0.0L, long_4 = 0.0L;  // mean longitude
  long double perigee_2 = 0.0L, perigee_3 = 0.0L, perigee_4 = 0.0L;
  long double node_2 = 0.0L, node_3 = 0.0L;
  long double mean_anomaly_epoch = 0.0L;  // the body's, rad (sign kept by RealMod)
};

// Secular rates of the elements from the Sun and the Moon, per minute.
struct LunarSolarRates {
  long double eccentricity = 0.0L;
  long double inclination = 0.0L;
  long double mean_anomaly = 0.0L;
  long double ascending_node = 0.0L;
  long double argument_of_perigee = 0.0L;
};

// Geopotential resonance of a deep-space orbit with the Earth's rotation.
struct ResonanceCoefficients {
  std::int16_t kind = 0;  // 0 none, 1 one-day, 2 half-day
  // Half-day resonance: D2201 ... D5433.
  long double d2201 = 0.0L, d2211 = 0.0L, d3210 = 0.0L, d3222 = 0.0L, d4410 = 0.0L;
  long double d4422 = 0.0L, d5220 = 0.0L, d5232 = 0.0L, d5421 = 0.0L, d5433 = 0.0L;
  // One-day resonance: DEL1, DEL2, DEL3.
  long double sync_1 = 0.0L, sync_2 = 0.0L, sync_3 = 0.0L;
  long double freq_factor = 0.0L;      // frequency term of the integration, rad/min
  long double longitude_epoch = 0.0L;  // resonance longitude at epoch, rad
};

// State of the resonance integrator: the time it has reached (minutes since
// epoch) and the longitude (rad) and mean motion (rad/min) there. The only
// model state that one step hands to the next.
struct ResonanceIntegrator {
  long double time = 0.0L;
  long double longitude = 0.0L;
  long double mean_motion = 0.0L;
};

// The record: the element set as read (its mean elements as the base), the
// control fields and the model's parts. Initialisation fills the parts; a
// near-Earth orbit leaves every deep-space part zero.
struct SatelliteRecord : MeanElements {
  // The rest of the element set, filled by the element-set reader.
  std::int32_t satellite_number = 0;
  std::uint8_t epoch_year = 0;          // two digits; below 57 means 20xx
  long double semi_major_axis = 0.0L;   // Earth radii, from the Kozai mean motion
  long double perigee_altitude = 0.0L;  // Earth radii above the surface
  long double apogee_altitude = 0.0L;   // Earth radii above the surface
  long double epoch_day = 0.0L;         // day of year, 1.0 = 1 January 0 h UT
  long double epoch_julian_date = 0.0L;
  long double mean_motion_ddot = 0.0L;  // rad/min^3, as the element set states it
  long double mean_motion_dot = 0.0L;   // rad/min^2, as the element set states it

  // Control fields.
  char init_flag = 'n';                    // 'y' while InitPropagator runs
  std::int16_t simple_model = 0;           // 1: simplified drag model
  std::int16_t error_code = 0;             // PropagationError of the last step
  char method = 'n';                       // 'n' near-Earth, 'd' deep space
  long double time_since_epoch = 0.0L;     // minutes, of the last step
  long double sidereal_time_epoch = 0.0L;  // rad, 0 to 2pi; set for every orbit

  NearEarthCoefficients near_earth;
  // Deep space only.
  BodyPeriodics sun_periodics;
  BodyPeriodics moon_periodics;
  LunarSolarRates lunar_solar_rates;
  ResonanceCoefficients resonance;
  ResonanceIntegrator integrator;

  // Not model state: the integrator states computed so far, and values kept
  // from earlier steps (see above).
  ResonanceMemo resonance_memo;
  StepMemo step_memo;
};

}  // namespace sgp4ephem::detail

// A satellite's insides, shared by Satellite and the batch calls: the
// model's record with what a step needs, and the one routine that turns a
// step into a State.
#pragma once

#include <string>

#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "library/conversions.hpp"
#include "propagation/gravity.hpp"
#include "propagation/propagator.hpp"
#include "propagation/satellite_record.hpp"
#include "sgp4ephem/satellite.hpp"

namespace sgp4ephem {

namespace detail {

// What a step needs and changes: the copy a batch worker steps.
struct SatelliteCore {
  GravityModel model = GravityModel::Wgs72;
  char obsmode = 'i';
  bool initialised = false;  // false: every step reports NotInitialised
  SatelliteRecord rec;
  // The last step's vectors: a step that fails with a negative semi-latus
  // rectum leaves them as they were.
  Vector3 position;
  Vector3 velocity;
};

// StepCore
// Given:    core; minutes_since_epoch.
// Returned: the state there, as Satellite::Propagate returns it; core's
//           record and vectors as the step leaves them.
inline State StepCore(SatelliteCore& core, long double minutes_since_epoch) {
  State state;
  state.minutes_since_epoch = minutes_since_epoch;
  if (!core.initialised) {
    state.julian_date = core.rec.epoch_julian_date + minutes_since_epoch / kMinutesPerDay;
    state.error = StepError::NotInitialised;
    return state;
  }
  Propagate(core.model, core.obsmode, core.rec, minutes_since_epoch, core.position, core.velocity);
  state.julian_date = core.rec.epoch_julian_date + minutes_since_epoch / kMinutesPerDay;
  state.position = FromModel(core.position);
  state.velocity = FromModel(core.velocity);
  state.error = static_cast<StepError>(core.rec.error_code);
  return state;
}

// StepCoreToJulianDate
// Given:    core; julian_date, days.
// Returned: as StepCore at (julian_date - epoch) * 1440 minutes, with
//           julian_date as given.
inline State StepCoreToJulianDate(SatelliteCore& core, long double julian_date) {
  State state = StepCore(core, (julian_date - core.rec.epoch_julian_date) * kMinutesPerDay);
  state.julian_date = julian_date;
  return state;
}

// The batch's way in to a Satellite's core.
struct SatelliteAccess {
  // Returned: the satellite's core; null for a moved-from satellite.
  static const SatelliteCore* CoreOf(const Satellite& satellite);
};

}  // namespace detail

struct Satellite::Impl {
  ElementSet element_set;
  Gravity gravity = Gravity::Wgs72;
  Mode mode = Mode::Improved;
  SatelliteStatus status = SatelliteStatus::Ready;
  StepError epoch_error = StepError::None;
  std::string error_message;
  detail::SatelliteCore core;
};

}  // namespace sgp4ephem

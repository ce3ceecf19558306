// Value types shared by the whole interface: the gravity constant set, the
// operation mode, a 3-vector, a propagated state, the step's error code,
// and a value that may be refused with a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// The Earth gravity constants a satellite is initialised with (the program's
// answers 721, 72 and 84).
enum class Gravity : std::uint8_t {
  Wgs72Old,  // 721: WGS-72 with the historical ke and radius
  Wgs72,     // 72
  Wgs84,     // 84
};

// The operation mode.
enum class Mode : std::uint8_t {
  Afspc,     // 'a': 1970-based sidereal time; the node of low-inclination
             // deep-space orbits kept in 0..2 pi
  Improved,  // 'i': IAU-82 sidereal time
};

// A 3-vector in the element set's true-equator, mean-equinox frame (TEME).
struct Vector {
  long double x = 0.0L;
  long double y = 0.0L;
  long double z = 0.0L;
};

// The outcome of one propagation step; the values 0 to 6 are the program's
// codes.
enum class StepError : std::int16_t {
  None = 0,
  EccentricityOrAxisOutOfRange = 1,  // e >= 1 or < -0.001, or a < 0.95 Earth radii,
                                     // after drag; also numbers that overflow
  MeanMotionNotPositive = 2,
  PerturbedEccentricityOutOfRange = 3,  // deep space, after the lunar-solar terms
  NegativeSemiLatusRectum = 4,          // the state is the previous step's
  Decayed = 6,                          // the position is inside the Earth
  NotInitialised = 100,                 // the satellite could not be made (Satellite::status)
};

// Describe
// Given:    error.
// Returned: a short English sentence saying what it means ("no error" for
//           None); never null, static storage.
SGP4EPHEM_API const char* Describe(StepError error);

// A propagated state.
struct State {
  long double minutes_since_epoch = 0.0L;
  long double julian_date = 0.0L;  // days; of the step, epoch + minutes / 1440
  Vector position;                 // km, TEME
  Vector velocity;                 // km/s, TEME
  StepError error = StepError::None;
};

// A value, or the reason why there is none (one line of English).
template <typename T>
struct Checked {
  std::optional<T> value;
  std::string error;  // empty when value is there

  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

}  // namespace sgp4ephem

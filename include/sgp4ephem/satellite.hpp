// A satellite initialised for a gravity constant set and a mode, and its
// propagation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/export.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

namespace detail {
struct SatelliteAccess;
}  // namespace detail

// Whether a satellite could be made, decided when it is made.
enum class SatelliteStatus : std::uint8_t {
  Ready,            // initialised; its step at the epoch succeeded
  UnknownGravity,   // the gravity value is none of the three sets
  UnknownMode,      // the mode value is none of the two
  NotFinite,        // a value of the element set is NaN or infinite
  EpochStepFailed,  // the model cannot follow the orbit: see epoch_error()
};

// Describe
// Returned: a short English sentence saying what status means; never null,
//           static storage.
SGP4EPHEM_API const char* Describe(SatelliteStatus status);

// A satellite: the model initialised from one element set.
//
// Threads: a Satellite carries the model's state from one step to the next,
// so Propagate is not const; one Satellite per thread needs no lock, and a
// Satellite used by several threads needs the caller's lock (or the batch
// calls of batch.hpp, which work on copies). Copies are independent; a
// moved-from Satellite may only be assigned to or destroyed. Results do not
// depend on the order of the calls: any time gives the same bits whether
// reached directly or after other steps (except NegativeSemiLatusRectum,
// whose state is the previous step's).
class SGP4EPHEM_API Satellite {
 public:
  // Satellite
  // Given:    element_set; gravity; mode.
  // Notes:    initialises the model from element_set exactly as the program
  //           does for a set of its file, writing nothing to the console
  //           unless asked (console.hpp), and takes one step at the epoch.
  //           status() says whether that worked, and why not: a gravity or
  //           mode value outside the enumerations or a value of the set that
  //           is not finite leaves the satellite uninitialised (every step
  //           then reports NotInitialised, with zero vectors); a set the
  //           model cannot follow (EpochStepFailed) is initialised as the
  //           program initialises it, and its steps report what the model
  //           finds.
  Satellite(const ElementSet& element_set, Gravity gravity, Mode mode);
  ~Satellite();
  Satellite(const Satellite& other);
  Satellite& operator=(const Satellite& other);
  Satellite(Satellite&& other) noexcept;
  Satellite& operator=(Satellite&& other) noexcept;

  SatelliteStatus status() const;
  bool ok() const { return status() == SatelliteStatus::Ready; }
  // The step at the epoch's error: None unless status() is EpochStepFailed.
  StepError epoch_error() const;
  // One line saying why the satellite is not Ready (the field that is not
  // finite, the epoch step's error); empty when it is.
  const std::string& error_message() const;

  // Propagate
  // Given:    minutes_since_epoch (negative: before the epoch).
  // Returned: the state: position (km) and velocity (km/s) in TEME, the
  //           step's Julian date (epoch + minutes / 1440) and its error.
  // Notes:    a failed step gives the vectors the program writes for it:
  //           zero for a step with no finite result, the previous step's
  //           state for NegativeSemiLatusRectum (zero before any step).
  State Propagate(long double minutes_since_epoch);

  // PropagateToJulianDate
  // Given:    julian_date, days (UTC).
  // Returned: the state at (julian_date - epoch) * 1440 minutes, with
  //           julian_date as given.
  State PropagateToJulianDate(long double julian_date);

  const ElementSet& element_set() const;
  Gravity gravity() const;
  Mode mode() const;
  long double epoch_julian_date() const;

 private:
  friend struct detail::SatelliteAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sgp4ephem

// A satellite initialised for a gravity constant set and a mode, and its
// propagation.
#pragma once

#include <memory>

#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/export.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// A satellite: the model initialised from one element set.
//
// Threads: a Satellite carries the model's state from one step to the next,
// so Propagate is not const; one Satellite per thread needs no lock, and a
// Satellite used by several threads needs the caller's lock. Copies are
// independent; a moved-from Satellite may only be assigned to or destroyed.
// Results do not depend on the order of the calls: any time gives the same
// bits whether reached directly or after other steps (except
// NegativeSemiLatusRectum, whose state is the previous step's).
class SGP4EPHEM_API Satellite {
 public:
  // Satellite
  // Given:    element_set; gravity; mode.
  // Notes:    initialises the model from element_set.source exactly as the
  //           program does for a set of its file, writing nothing to the
  //           console (except the model's report of an impossible orbit). A set that describes no
  //           orbit the model can follow is not initialised; every step then reports an error.
  Satellite(const ElementSet& element_set, Gravity gravity, Mode mode);
  ~Satellite();
  Satellite(const Satellite& other);
  Satellite& operator=(const Satellite& other);
  Satellite(Satellite&& other) noexcept;
  Satellite& operator=(Satellite&& other) noexcept;

  // Propagate
  // Given:    minutes_since_epoch (negative: before the epoch).
  // Returned: the state: position (km) and velocity (km/s) in TEME, the
  //           step's Julian date (epoch + minutes / 1440) and its error.
  // Notes:    a failed step gives the vectors the program writes for it:
  //           zero for a step with no finite result, the previous step's
  //           state for NegativeSemiLatusRectum (zero before any step).
  State Propagate(long double minutes_since_epoch);

  // PropagateToJulianDate
  // Given:    julian_date, days (UT).
  // Returned: the state at (julian_date - epoch) * 1440 minutes, with
  //           julian_date as given.
  State PropagateToJulianDate(long double julian_date);

  const ElementSet& element_set() const;
  Gravity gravity() const;
  Mode mode() const;
  long double epoch_julian_date() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sgp4ephem

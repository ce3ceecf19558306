/*
 * Maps each StepError to a fixed English phrase for messages; the returned pointer is a string
 * literal, so the caller never frees it.
 */
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

const char* Describe(StepError error) {
  switch (error) {
    case StepError::None: return "no error";
    case StepError::EccentricityOrAxisOutOfRange:
      return "eccentricity or semi-major axis out of range (or numbers that overflow)";
    case StepError::MeanMotionNotPositive: return "mean motion not positive";
    case StepError::PerturbedEccentricityOutOfRange:
      return "perturbed eccentricity outside 0 to 1 after the lunar-solar terms";
    case StepError::NegativeSemiLatusRectum:
      return "negative semi-latus rectum; the state is the previous step's";
    case StepError::Decayed: return "decayed: the position is inside the Earth";
    case StepError::NotInitialised:
      return "the satellite could not be initialised (see its status)";
  }
  // Reached for a value outside the named enumerators, such as a record's error code cast to
  // StepError that names none.
  return "unknown step error";
}

}  // namespace sgp4ephem

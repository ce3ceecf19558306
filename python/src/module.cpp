// The extension module sgp4ephem._core: the library's interface for
// Python. The package sgp4ephem re-exports it.
#include <pybind11/pybind11.h>

#include "python/src/bindings.hpp"
#include "python/src/convert.hpp"
#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

void BindEnums(py::module_& module) {
  py::enum_<Gravity>(module, "Gravity",
                     "The Earth gravity constants a satellite is made with; functions also\n"
                     "take the strings 'wgs72old' ('721'), 'wgs72' ('72'), 'wgs84' ('84').")
      .value("WGS72_OLD", Gravity::Wgs72Old, "WGS-72 with the historical ke and radius (721)")
      .value("WGS72", Gravity::Wgs72, "WGS-72 (72)")
      .value("WGS84", Gravity::Wgs84, "WGS-84 (84)");
  py::enum_<Mode>(module, "Mode",
                  "The operation mode; functions also take 'afspc' ('a') and 'improved' "
                  "('i').")
      .value("AFSPC", Mode::Afspc, "1970-based sidereal time ('a')")
      .value("IMPROVED", Mode::Improved, "IAU-82 sidereal time ('i')");
  py::enum_<StepError>(module, "StepError",
                       "The outcome of a propagation step; the values are those of the\n"
                       "error arrays (int16), 0 to 6 the program's codes.",
                       py::arithmetic())
      .value("NONE", StepError::None)
      .value("ECCENTRICITY_OR_AXIS_OUT_OF_RANGE", StepError::EccentricityOrAxisOutOfRange)
      .value("MEAN_MOTION_NOT_POSITIVE", StepError::MeanMotionNotPositive)
      .value("PERTURBED_ECCENTRICITY_OUT_OF_RANGE", StepError::PerturbedEccentricityOutOfRange)
      .value("NEGATIVE_SEMI_LATUS_RECTUM", StepError::NegativeSemiLatusRectum)
      .value("DECAYED", StepError::Decayed)
      .value("NOT_INITIALISED", StepError::NotInitialised)
      .def_property_readonly(
          "description", [](StepError error) { return std::string(Describe(error)); },
          "A short English sentence saying what the error means.");
  py::enum_<SatelliteStatus>(module, "SatelliteStatus",
                             "Why a satellite could not be made (SatelliteError.status).")
      .value("READY", SatelliteStatus::Ready)
      .value("UNKNOWN_GRAVITY", SatelliteStatus::UnknownGravity)
      .value("UNKNOWN_MODE", SatelliteStatus::UnknownMode)
      .value("NOT_FINITE", SatelliteStatus::NotFinite)
      .value("EPOCH_STEP_FAILED", SatelliteStatus::EpochStepFailed)
      .def_property_readonly(
          "description", [](SatelliteStatus status) { return std::string(Describe(status)); },
          "A short English sentence saying what the status means.");
  py::enum_<Illumination>(module, "Illumination", "How much of the Sun a satellite sees.")
      .value("SUNLIT", Illumination::Sunlit, "the whole disc")
      .value("PENUMBRA", Illumination::Penumbra, "part of it")
      .value("UMBRA", Illumination::Umbra, "none: in the Earth's full shadow");
}

}  // namespace sgp4ephem::detail::python

PYBIND11_MODULE(_core, module) {
  namespace python = sgp4ephem::detail::python;
  module.doc() =
      "The SGP4/SDP4 satellite model in 80-bit extended precision: element sets,\n"
      "satellites, propagation to one time or many (across threads, without the\n"
      "GIL), classical elements, calendar dates, the program's ephemeris text,\n"
      "and where a satellite is in an observer's sky.";
  python::RegisterExceptions(module);
  python::BindEnums(module);
  python::BindElements(module);
  python::BindPropagation(module);
  python::BindObserver(module);
  const sgp4ephem::LibraryVersion version = sgp4ephem::Version();
  module.attr("__version__") = version.text;
}

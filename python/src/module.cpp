// The extension module sgp4ephem._core: the library's interface for
// Python. The package sgp4ephem re-exports it.
#include <pybind11/pybind11.h>

#include "python/src/bindings.hpp"
#include "python/src/convert.hpp"
#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

namespace {

// NewEnum
// Given:    module; base, "Enum" or "IntEnum"; name; members, (NAME, value)
//           pairs; doc.
// Returned: a new class of Python's enum module, added to module (which
//           keeps it alive).
py::handle NewEnum(py::module_& module, const char* base, const char* name,
                   const py::object& members, const char* doc) {
  // Calls the functional API of Python's enum module, e.g. enum.Enum("Gravity", (("WGS72_OLD",
  // "wgs72old"), ...)), which makes one member per (NAME, value) pair, in the tuple's order.
  py::object type = py::module_::import("enum").attr(base)(name, members);
  // pickle and help() go by __module__, so setting it to the package name makes them find and show
  // the class as sgp4ephem.<name>.
  type.attr("__module__") = "sgp4ephem";
  type.attr("__doc__") = doc;
  // The module attribute holds the reference that keeps the class alive, which is what lets the
  // returned borrowed handle stay valid after the local object type is released.
  module.attr(name) = type;
  // The handle does not own the class; it stays usable only while module keeps the attribute set
  // just above.
  return type;
}

// Member: one (NAME, value) pair of an enumeration.
py::tuple Member(const char* name, const py::object& value) { return py::make_tuple(name, value); }

// AddDescription
// Given:    type, an IntEnum of the library's values; describe, the
//           library's Describe for them.
// Returned: type with a property description, the library's sentence.
template <typename Value>
void AddDescription(py::handle type, const char* (*describe)(Value)) {
  // The getter gets the enum member as self and casts it to int, which works because IntEnum
  // members are ints. For example, StepError.DECAYED becomes the int of StepError::Decayed and is
  // then cast back to the C++ enumerator.
  const py::cpp_function getter([describe](const py::object& member) {
    // Copying the C string into a std::string makes pybind11 return a Python str.
    return std::string(describe(static_cast<Value>(member.cast<int>())));
  });
  // builtins.property(fget, None, None, doc) makes a read-only attribute; set on the class, it is
  // read on each member, as in StepError.DECAYED.description.
  type.attr("description") =
      py::module_::import("builtins")
          .attr("property")(getter, py::none(), py::none(),
                            "A short English sentence saying what the value means.");
}

}  // namespace

// Builds five enumeration classes and keeps their handles in the Enums object that PackageEnums
// returns by reference, so the handles outlive this call; the module attributes own the classes.
void BindEnums(py::module_& module) {
  Enums& enums = PackageEnums();
  // Gravity and Mode are plain Enums with string values, so their members do not compare equal to
  // ints.
  enums.gravity =
      NewEnum(module, "Enum", "Gravity",
              py::make_tuple(Member("WGS72_OLD", py::str("wgs72old")),
                             Member("WGS72", py::str("wgs72")), Member("WGS84", py::str("wgs84"))),
              "The Earth gravity constants a satellite is made with: WGS72_OLD (the\n"
              "historical ke and radius, the program's 721), WGS72 (72), WGS84 (84).\n"
              "Functions take a member, its value ('wgs72old', 'wgs72', 'wgs84') or the\n"
              "program's number (721, 72, 84, as int or str).");
  enums.mode = NewEnum(
      module, "Enum", "Mode",
      py::make_tuple(Member("AFSPC", py::str("afspc")), Member("IMPROVED", py::str("improved"))),
      "The operation mode: AFSPC (1970-based sidereal time, 'a') or IMPROVED\n"
      "(IAU-82 sidereal time, 'i'). Functions take a member, its value or\n"
      "the letter.");
  // Each value is cast from its C++ enumerator, so a member compares equal to the library's code,
  // and an int array of codes compares element by element, as the docstring's errors ==
  // StepError.DECAYED shows.
  enums.step_error =
      NewEnum(module, "IntEnum", "StepError",
              py::make_tuple(
                  Member("NONE", py::int_(static_cast<int>(StepError::None))),
                  Member("ECCENTRICITY_OR_AXIS_OUT_OF_RANGE",
                         py::int_(static_cast<int>(StepError::EccentricityOrAxisOutOfRange))),
                  Member("MEAN_MOTION_NOT_POSITIVE",
                         py::int_(static_cast<int>(StepError::MeanMotionNotPositive))),
                  Member("PERTURBED_ECCENTRICITY_OUT_OF_RANGE",
                         py::int_(static_cast<int>(StepError::PerturbedEccentricityOutOfRange))),
                  Member("NEGATIVE_SEMI_LATUS_RECTUM",
                         py::int_(static_cast<int>(StepError::NegativeSemiLatusRectum))),
                  Member("DECAYED", py::int_(static_cast<int>(StepError::Decayed))),
                  Member("NOT_INITIALISED", py::int_(static_cast<int>(StepError::NotInitialised)))),
              "The outcome of a propagation step, an IntEnum of the error arrays'\n"
              "values (0 to 6 the program's codes): errors == StepError.DECAYED works.");
  // The explicit <StepError> picks the Describe overload that takes a StepError; without it,
  // &Describe could not be deduced.
  AddDescription<StepError>(enums.step_error, &Describe);
  enums.satellite_status = NewEnum(
      module, "IntEnum", "SatelliteStatus",
      py::make_tuple(
          Member("READY", py::int_(static_cast<int>(SatelliteStatus::Ready))),
          Member("UNKNOWN_GRAVITY", py::int_(static_cast<int>(SatelliteStatus::UnknownGravity))),
          Member("UNKNOWN_MODE", py::int_(static_cast<int>(SatelliteStatus::UnknownMode))),
          Member("NOT_FINITE", py::int_(static_cast<int>(SatelliteStatus::NotFinite))),
          Member("EPOCH_STEP_FAILED",
                 py::int_(static_cast<int>(SatelliteStatus::EpochStepFailed)))),
      "Why a satellite could not be made (SatelliteError.status).");
  // <SatelliteStatus> picks the Describe overload for that enum, as at the StepError call.
  AddDescription<SatelliteStatus>(enums.satellite_status, &Describe);
  // Illumination gets no description property, unlike StepError and SatelliteStatus.
  enums.illumination =
      NewEnum(module, "IntEnum", "Illumination",
              py::make_tuple(Member("SUNLIT", py::int_(static_cast<int>(Illumination::Sunlit))),
                             Member("PENUMBRA", py::int_(static_cast<int>(Illumination::Penumbra))),
                             Member("UMBRA", py::int_(static_cast<int>(Illumination::Umbra)))),
              "How much of the Sun a satellite sees: SUNLIT (the whole disc), PENUMBRA\n"
              "(part of it), UMBRA (none: the Earth's full shadow).");
}

}  // namespace sgp4ephem::detail::python

// PYBIND11_MODULE defines the module's init entry point, so the name _core has to match the name
// of the built extension file.
PYBIND11_MODULE(_core, module) {
  namespace python = sgp4ephem::detail::python;
  module.doc() =
      "The SGP4/SDP4 satellite model in 80-bit extended precision: element sets,\n"
      "satellites, propagation to one time or many (across threads, without the\n"
      "GIL), classical elements, calendar dates, the program's ephemeris text,\n"
      "and where a satellite is in an observer's sky.";
  // Exceptions and enums are set up first; the other Bind calls then run in the order shown.
  python::RegisterExceptions(module);
  python::BindEnums(module);
  python::BindElements(module);
  python::BindElementFile(module);
  python::BindPropagation(module);
  python::BindObserver(module);
  // Only the text field of the LibraryVersion is exposed, as __version__.
  const sgp4ephem::LibraryVersion version = sgp4ephem::Version();
  module.attr("__version__") = version.text;
}

/*
 * Moves values between Python and the extension: numbers, vectors and arrays become long double
 * data, and results go back as NumPy long double scalars, vectors, or arrays of a chosen dtype.
 * Gravity and mode settings are parsed from enum members, strings or integers, and the package's
 * enums are returned for C++ values. The enum classes and the exception classes live in
 * function-local statics shared by the whole module. RegisterExceptions fills the exception
 * handles, and RaiseReadError depends on that having run first; the conversions depend on
 * PackageEnums already holding the package's enum classes.
 */
#include "python/src/convert.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace sgp4ephem::detail::python {

OutputType OutputTypeFrom(py::handle dtype) {
  // from_args accepts a dtype, a type such as numpy.float64 or a name such as "float64". The
  // identity test is a quick path, and equal() catches an equivalent dtype made another way.
  const py::dtype type = py::dtype::from_args(py::reinterpret_borrow<py::object>(dtype));
  if (type.is(py::dtype::of<double>()) || type.equal(py::dtype::of<double>())) {
    return OutputType::Float64;
  }
  if (type.equal(py::dtype::of<long double>())) return OutputType::LongDouble;
  throw py::value_error("dtype must be numpy.float64 or numpy.longdouble, not " +
                        std::string(py::str(py::handle(type))));
}

LongArray LongArrayFrom(py::handle value, const char* name) {
  // Strings, bytes and None would be taken by NumPy as something else (a
  // parsed number, an object): only numbers are wanted.
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) || value.is_none()) {
    throw py::type_error(std::string(name) + " must be a number or an array of numbers, not " +
                         std::string(py::str(py::type::of(value).attr("__name__"))));
  }
  // ensure returns an empty object with a Python error pending when conversion fails. That error
  // is cleared so that the type_error below is the one raised.
  LongArray array = LongArray::ensure(value);
  if (!array) {
    PyErr_Clear();
    throw py::type_error(std::string(name) + " must be a number or an array of numbers, not " +
                         std::string(py::str(py::type::of(value).attr("__name__"))));
  }
  return array;
}

long double LongFrom(py::handle value, const char* name) {
  const LongArray array = LongArrayFrom(value, name);
  // size() counts every element, so a plain number, shape (1,) or shape (1, 1) is accepted, while
  // an empty array is refused.
  if (array.size() != 1) {
    throw py::type_error(std::string(name) + " must be a single number, not an array of " +
                         std::to_string(array.size()));
  }
  return *array.data();
}

py::object LongScalar(long double value) {
  // An empty shape makes a zero-dimensional array; indexing it with an empty tuple gives a NumPy
  // long double scalar rather than a 0-d array.
  LongArray array{std::vector<py::ssize_t>{}};
  *array.mutable_data() = value;
  return array[py::tuple()];
}

py::array LongVector(const Vector& v) {
  LongArray array{std::vector<py::ssize_t>{3}};
  long double* data = array.mutable_data();
  data[0] = v.x;
  data[1] = v.y;
  data[2] = v.z;
  return array;
}

Vector VectorFrom(py::handle value, const char* name) {
  const LongArray array = LongArrayFrom(value, name);
  // Any shape holding three elements in total passes, for example (3,) or (1, 3).
  if (array.size() != 3) {
    throw py::value_error(std::string(name) + " must hold three numbers (x, y, z), not " +
                          std::to_string(array.size()));
  }
  const long double* data = array.data();
  return Vector{data[0], data[1], data[2]};
}

py::array NewArray(OutputType type, const std::vector<py::ssize_t>& shape) {
  // The array's contents are not initialised; the caller must fill every element.
  if (type == OutputType::Float64) return py::array_t<double>(shape);
  return py::array_t<long double>(shape);
}

std::vector<py::ssize_t> ShapeOf(const py::array& array) {
  return std::vector<py::ssize_t>(array.shape(), array.shape() + array.ndim());
}

namespace {

// Lower
// Given:    text.
// Returned: text in lower case, blanks, '-' and '_' dropped ("WGS-72 old"
//           is "wgs72old").
std::string Lower(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == '-' || c == '_') continue;
    // tolower receives the character as unsigned char, because a negative char value would be
    // outside its allowed range.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

}  // namespace

Enums& PackageEnums() {
  // Created on first use and kept for the life of the process; the conversions below read its
  // members.
  static Enums enums;
  return enums;
}

py::object ToPython(Gravity value) {
  switch (value) {
    case Gravity::Wgs72Old: return PackageEnums().gravity.attr("WGS72_OLD");
    case Gravity::Wgs72: return PackageEnums().gravity.attr("WGS72");
    case Gravity::Wgs84: return PackageEnums().gravity.attr("WGS84");
  }
  return py::none();  // not reached for a known value
}

py::object ToPython(Mode value) {
  // Any value other than Afspc maps to IMPROVED.
  return PackageEnums().mode.attr(value == Mode::Afspc ? "AFSPC" : "IMPROVED");
}

// Looks up the Python member by integer value, so the C++ and Python enum values must agree.
py::object ToPython(StepError value) { return PackageEnums().step_error(static_cast<int>(value)); }

py::object ToPython(SatelliteStatus value) {
  return PackageEnums().satellite_status(static_cast<int>(value));
}

py::object ToPython(Illumination value) {
  return PackageEnums().illumination(static_cast<int>(value));
}

std::string MemberName(py::handle member) {
  // For example, "Gravity.WGS72".
  return py::str(py::type::handle_of(member).attr("__name__")).cast<std::string>() + "." +
         member.attr("name").cast<std::string>();
}

Gravity GravityFrom(py::handle value) {
  // A member of Gravity is taken by its value, the set's name.
  if (py::isinstance(value, PackageEnums().gravity)) value = value.attr("value");
  if (py::isinstance<py::str>(value)) {
    const std::string text = Lower(value.cast<std::string>());
    if (text == "wgs72old" || text == "721") return Gravity::Wgs72Old;
    if (text == "wgs72" || text == "72") return Gravity::Wgs72;
    if (text == "wgs84" || text == "84") return Gravity::Wgs84;
  } else if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value)) {
    const long number = value.cast<long>();
    if (number == 721) return Gravity::Wgs72Old;
    if (number == 72) return Gravity::Wgs72;
    if (number == 84) return Gravity::Wgs84;
  }
  throw py::value_error(
      "gravity must be a Gravity or one of 'wgs72old' (721), 'wgs72' (72), "
      "'wgs84' (84), not " +
      std::string(py::repr(value)));
}

Mode ModeFrom(py::handle value) {
  // Unlike gravity, mode accepts no integers: only a member or its text.
  if (py::isinstance(value, PackageEnums().mode)) value = value.attr("value");
  if (py::isinstance<py::str>(value)) {
    const std::string text = Lower(value.cast<std::string>());
    if (text == "afspc" || text == "a") return Mode::Afspc;
    if (text == "improved" || text == "i") return Mode::Improved;
  }
  throw py::value_error("mode must be a Mode or one of 'afspc' ('a'), 'improved' ('i'), not " +
                        std::string(py::repr(value)));
}

namespace {

Exceptions& MutableExceptions() {
  static Exceptions exceptions;
  return exceptions;
}

// NewException
// Given:    module; name; doc.
// Returned: a new exception class derived from ValueError, added to module
//           (which holds the reference that keeps it alive).
py::handle NewException(py::module_& module, const char* name, const char* doc) {
  const std::string qualified = std::string("sgp4ephem.") + name;
  // The qualified name places the class under the sgp4ephem module. A null result means Python has
  // already set an error, which error_already_set picks up.
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, PyExc_ValueError, nullptr);
  if (type == nullptr) throw py::error_already_set();
  module.add_object(name, py::handle(type));
  Py_DECREF(type);  // the module keeps its own reference
  // The handle is borrowed; it stays valid only while the module holds the class.
  return py::handle(type);
}

}  // namespace

const Exceptions& PackageExceptions() { return MutableExceptions(); }

void RegisterExceptions(py::module_& module) {
  Exceptions& exceptions = MutableExceptions();
  exceptions.element_set_error =
      NewException(module, "ElementSetError",
                   "An element set could not be read or made.\n\n"
                   "Attributes: field (the field's or OMM keyword's name), text (the\n"
                   "characters found there), line (1 or 2 for a two-line set, else 0),\n"
                   "first_column and last_column (the field's columns from 1, else 0).");
  exceptions.satellite_error =
      NewException(module, "SatelliteError",
                   "A satellite could not be made from its element set.\n\n"
                   "Attributes: status (a SatelliteStatus), epoch_error (the StepError of\n"
                   "the step at the epoch, StepError.NONE unless status is\n"
                   "EPOCH_STEP_FAILED), element_set.");
}

void RaiseReadError(const ReadError& error) {
  // The instance is built with the message; the structured fields are then set as attributes on
  // that instance.
  py::object exception = PackageExceptions().element_set_error(error.message);
  exception.attr("field") = error.field;
  exception.attr("text") = error.text;
  exception.attr("line") = error.line;
  exception.attr("first_column") = error.first_column;
  exception.attr("last_column") = error.last_column;
  // The class and the instance become the pending Python error, and error_already_set carries it
  // through C++ until pybind11 restores it at the boundary.
  PyErr_SetObject(PackageExceptions().element_set_error.ptr(), exception.ptr());
  throw py::error_already_set();
}

}  // namespace sgp4ephem::detail::python

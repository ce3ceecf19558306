// Conversions between Python values and the library's: 80-bit reals and
// NumPy arrays, the gravity set and the mode from strings, the output
// element type, and the package's exceptions.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

namespace py = pybind11;

// A C-ordered array of 80-bit reals (numpy.longdouble); forcecast converts
// Python floats, ints and float64 arrays, each exactly (every double is an
// 80-bit value).
using LongArray = py::array_t<long double, py::array::c_style | py::array::forcecast>;

// The element type of an output array.
enum class OutputType {
  Float64,     // numpy.float64: the model's values rounded to the nearest double
  LongDouble,  // numpy.longdouble: every bit of the model
};

// OutputTypeFrom
// Given:    dtype, anything numpy.dtype() takes.
// Returned: the output type; ValueError for any type but float64 and
//           longdouble.
OutputType OutputTypeFrom(py::handle dtype);

// LongArrayFrom
// Given:    value, a number or an array-like of numbers; name, the
//           argument's name for the message.
// Returned: value as a C-ordered numpy.longdouble array (a copy only where
//           needed); TypeError naming the argument when it is not numbers.
LongArray LongArrayFrom(py::handle value, const char* name);

// LongFrom
// Given:    as LongArrayFrom, for a single number.
// Returned: the number as an 80-bit real; TypeError when it is not a
//           single real number.
long double LongFrom(py::handle value, const char* name);

// LongScalar
// Given:    value.
// Returned: a numpy.longdouble holding every bit of value (a Python float
//           would keep only 53 of its 64 mantissa bits).
py::object LongScalar(long double value);

// LongVector
// Given:    v.
// Returned: a numpy.longdouble array of shape (3,): x, y, z.
py::array LongVector(const Vector& v);

// VectorFrom
// Given:    value, three numbers; name, the argument's name.
// Returned: the vector; ValueError when there are not three numbers.
Vector VectorFrom(py::handle value, const char* name);

// NewArray
// Given:    type; shape.
// Returned: an uninitialised C-ordered array of that type and shape.
py::array NewArray(OutputType type, const std::vector<py::ssize_t>& shape);

// Store
// Given:    data, the buffer of an array made by NewArray(type, ...); index
//           of an element; value.
// Returned: value written there, rounded to the nearest double for Float64.
inline void Store(void* data, OutputType type, std::size_t index, long double value) {
  if (type == OutputType::Float64) {
    static_cast<double*>(data)[index] = static_cast<double>(value);
  } else {
    static_cast<long double*>(data)[index] = value;
  }
}

// ShapeOf
// Given:    array.
// Returned: its shape as a vector.
std::vector<py::ssize_t> ShapeOf(const py::array& array);

// The package's enumerations, Python enum classes (made by BindEnums):
// Gravity and Mode are enum.Enum of their names' strings, StepError,
// SatelliteStatus and Illumination enum.IntEnum of the library's values,
// so that they compare equal to the numbers of the error arrays.
struct Enums {
  py::handle gravity;
  py::handle mode;
  py::handle step_error;
  py::handle satellite_status;
  py::handle illumination;
};
Enums& PackageEnums();

// ToPython
// Given:    a value of one of the enumerations.
// Returned: its member of the package's enum class.
py::object ToPython(Gravity value);
py::object ToPython(Mode value);
py::object ToPython(StepError value);
py::object ToPython(SatelliteStatus value);
py::object ToPython(Illumination value);

// MemberName
// Given:    member, of one of the package's enum classes.
// Returned: "Class.NAME", as a repr shows it.
std::string MemberName(py::handle member);

// GravityFrom / ModeFrom
// Given:    value: a Gravity (Mode), or a string: "wgs72old" or "721",
//           "wgs72" or "72", "wgs84" or "84" ("afspc" or "a", "improved" or
//           "i"), any case, or the numbers 721, 72, 84.
// Returned: the value; ValueError listing the accepted ones otherwise.
Gravity GravityFrom(py::handle value);
Mode ModeFrom(py::handle value);

// The package's exception types, made by RegisterExceptions.
struct Exceptions {
  py::handle element_set_error;  // ElementSetError(ValueError)
  py::handle satellite_error;    // SatelliteError(ValueError)
};
const Exceptions& PackageExceptions();

// RegisterExceptions
// Given:    module.
// Returned: ElementSetError and SatelliteError added to it.
void RegisterExceptions(py::module_& module);

// RaiseReadError
// Given:    error, why an element set could not be read.
// Returned: never: throws ElementSetError with error's message and its
//           field, text, line, first_column and last_column as attributes.
[[noreturn]] void RaiseReadError(const ReadError& error);

}  // namespace sgp4ephem::detail::python

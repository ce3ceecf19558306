// Element sets (two lines, one OMM record, decimal text, plain numbers),
// calendar dates and the classical elements of states.
#include <pybind11/stl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "python/src/bindings.hpp"
#include "python/src/convert.hpp"
#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

namespace {

// Text
// Given:    value.
// Returned: its shortest decimal text, as NumPy prints it (every bit of a
//           numpy.longdouble is told apart).
std::string Text(long double value) { return py::str(LongScalar(value)); }

// Checked
// Given:    read, the result of reading or making an element set.
// Returned: its element set; ElementSetError when there is none.
ElementSet Checked(const ReadResult& read) {
  // RaiseReadError never returns; it throws ElementSetError carrying the reader's message and
  // field position. So the dereference on the next line runs only when the result holds a set.
  if (!read) RaiseReadError(read.error);
  return *read.element_set;
}

// DecimalText
// Given:    value, a str, an int or a float (a float's shortest repr, which
//           is the decimal it was typed as); name, its keyword.
// Returned: its text; TypeError for anything else.
std::string DecimalText(py::handle value, const std::string& name) {
  // A str is passed on untouched, so digits the caller typed reach the library's decimal reader
  // with no rounding through a double.
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // bool is tested before int because Python's bool is a subclass of int. Without this test, True
  // would pass the int check and become the text "True".
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(name + " must be a str, int or float, not bool");
  }
  // repr of a float is its shortest round-tripping decimal, so 0.0024457 gives "0.0024457" and not
  // a long binary expansion. An int gives its plain digits.
  if (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value)) {
    return py::repr(value);
  }
  // The message names the actual type, for example "MEAN_MOTION must be a str, int or float, not
  // list".
  throw py::type_error(name + " must be a str, int or float, not " +
                       std::string(py::str(py::type::of(value).attr("__name__"))));
}

// Int16
// Given:    value; name.
// Returned: value as a 16-bit field of a calendar date; ValueError when it
//           does not fit (the library's fields are 16-bit).
std::int16_t Int16(long value, const char* name) {
  // The range is checked before the cast, since static_cast alone would wrap. A year of 40000
  // raises "year out of range: 40000" rather than becoming a negative year.
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw py::value_error(std::string(name) + " out of range: " + std::to_string(value));
  }
  return static_cast<std::int16_t>(value);
}

// The 80-bit values of an element set, in a fixed order, for pickling
// and comparing.
constexpr std::size_t kSetValues = 10;
// The significant bytes of an x87 extended value (the rest of its 16 is
// padding).
constexpr std::size_t kExtendedBytes = 10;

// SetValues
// Given:    s.
// Returned: its epoch and mean elements, in the order of the pickle.
std::array<long double, kSetValues> SetValues(const ElementSet& s) {
  // The order here (epoch, then the nine mean elements) defines both the pickle's byte layout and
  // the equality test. FromPickleState reads the same positions back, so reordering either side
  // breaks unpickling of stored states.
  const MeanElements& e = s.elements;
  return {s.epoch_julian_date, e.mean_motion_dot, e.mean_motion_ddot, e.drag_term,
          e.inclination,       e.ascending_node,  e.eccentricity,     e.argument_of_perigee,
          e.mean_anomaly,      e.mean_motion};
}

// PickleState
// Given:    s.
// Returned: (catalogue_number, bytes): the 10 significant bytes of each of
//           its values, every bit kept.
py::tuple PickleState(const ElementSet& s) {
  // The buffer holds 10 values × 10 bytes = 100 bytes, zero-filled before the copies below.
  std::string bytes(kSetValues * kExtendedBytes, '\0');
  const std::array<long double, kSetValues> values = SetValues(s);
  for (std::size_t i = 0; i < kSetValues; ++i) {
    // Only the first ten bytes of each value are copied, so the padding bytes that follow never
    // enter the pickle.
    std::memcpy(&bytes[i * kExtendedBytes], &values[i], kExtendedBytes);
  }
  // The state is a plain tuple of an int and a bytes object, which the pickle module can store
  // with no reference to this class.
  return py::make_tuple(s.catalogue_number, py::bytes(bytes));
}

// FromPickleState
// Given:    state, as PickleState made it.
// Returned: the element set; ValueError for a state of another shape.
ElementSet FromPickleState(const py::tuple& state) {
  // Any tuple other than a pair is refused before its items are touched, so indexing state[1] and
  // state[0] below stays in bounds.
  if (state.size() != 2) throw py::value_error("not an ElementSet's pickled state");
  const std::string bytes = state[1].cast<std::string>();
  // The byte length must be exactly 100, which is ten values of ten bytes each. A shorter or
  // longer string is refused rather than read past or partly used.
  if (bytes.size() != kSetValues * kExtendedBytes) {
    throw py::value_error("not an ElementSet's pickled state");
  }
  // Zero-initialised, so the bytes of each long double beyond the ten copied in have a defined
  // value.
  std::array<long double, kSetValues> v{};
  for (std::size_t i = 0; i < kSetValues; ++i) {
    std::memcpy(&v[i], &bytes[i * kExtendedBytes], kExtendedBytes);
  }
  ElementSet s;
  // The catalogue number is restored as a 32-bit integer, the type element_set_from_numbers also
  // checks for.
  s.catalogue_number = state[0].cast<std::int32_t>();
  s.epoch_julian_date = v[0];
  // v[1] to v[9] are given positionally. This relies on MeanElements' members lining up with the
  // order in which SetValues lists them.
  s.elements = MeanElements{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
  return s;
}

// CalendarValue
// Given:    checked, a calendar date or why there is none.
// Returned: the date; ValueError with the library's reason otherwise.
CalendarTime CalendarValue(const sgp4ephem::Checked<CalendarTime>& checked) {
  // A failed conversion becomes a ValueError whose text is the library's own reason, for example
  // for a date outside the kept range.
  if (!checked) throw py::value_error(checked.error);
  return *checked;
}

// The classical elements' names, in the order of ClassicalElements.
constexpr const char* kElementNames[] = {
    "semi_latus_rectum",    "semi_major_axis",     "eccentricity",        "inclination",
    "ascending_node",       "argument_of_perigee", "true_anomaly",        "mean_anomaly",
    "argument_of_latitude", "true_longitude",      "longitude_of_perigee"};
// The count is 11, taken from the name table. Adding a name changes it, and ElementValues must
// then fill the new slot too.
constexpr std::size_t kElementCount = sizeof(kElementNames) / sizeof(kElementNames[0]);

// ElementValues
// Given:    e.
// Returned: its members in the order of kElementNames.
void ElementValues(const ClassicalElements& e, long double (&values)[kElementCount]) {
  // Slot i must hold the element named kElementNames[i]. Those names become the ClassicalElements
  // fields, so a mismatch would silently put values under the wrong names.
  values[0] = e.semi_latus_rectum;
  values[1] = e.semi_major_axis;
  values[2] = e.eccentricity;
  values[3] = e.inclination;
  values[4] = e.ascending_node;
  values[5] = e.argument_of_perigee;
  values[6] = e.true_anomaly;
  values[7] = e.mean_anomaly;
  values[8] = e.argument_of_latitude;
  values[9] = e.true_longitude;
  values[10] = e.longitude_of_perigee;
}

// ElementsOfArrays
// Given:    position, velocity: arrays of shape (..., 3), the same; gravity;
//           dtype.
// Returned: a ClassicalElements tuple of arrays of shape (...) (NumPy
//           scalars for one state).
py::object ElementsOfArrays(py::handle position, py::handle velocity, py::handle gravity,
                            py::handle dtype, py::handle tuple_type) {
  // Gravity and dtype are parsed before the arrays, so a bad name raises ValueError before any
  // conversion work is done.
  const Gravity g = GravityFrom(gravity);
  const OutputType type = OutputTypeFrom(dtype);
  // LongArrayFrom yields C-ordered longdouble arrays. That is what lets the loop below read each
  // state as three consecutive values of a flat buffer.
  const LongArray p = LongArrayFrom(position, "position");
  const LongArray v = LongArrayFrom(velocity, "velocity");
  // A scalar (ndim 0) or a last axis other than 3 is refused. Shapes (3,), (5, 3) and (2, 4, 3)
  // pass; (3, 5) does not.
  if (p.ndim() < 1 || p.shape(p.ndim() - 1) != 3) {
    throw py::value_error("position must have shape (..., 3)");
  }
  // Shapes must match exactly; no broadcasting is done, so one velocity cannot serve many
  // positions.
  if (ShapeOf(p) != ShapeOf(v)) {
    throw py::value_error("velocity must have the shape of position");
  }
  // The output shape is the input's without its last axis. (5, 3) gives (5), and (3,) gives (),
  // which is a single state.
  std::vector<py::ssize_t> shape = ShapeOf(p);
  shape.pop_back();
  // The number of states is size / 3. For example (2, 4, 3) has 24 values, giving 8 states; (0, 3)
  // gives 0, and the outputs are empty arrays.
  const std::size_t count = static_cast<std::size_t>(p.size() / 3);
  std::vector<py::array> outputs;
  std::vector<void*> data;
  // Eleven uninitialised arrays are made, one per element. The loop below writes each of their
  // count positions, so no garbage is returned.
  for (std::size_t i = 0; i < kElementCount; ++i) {
    outputs.push_back(NewArray(type, shape));
    // The raw buffers are kept because Store writes by flat index and by the output type, not
    // through NumPy.
    data.push_back(outputs.back().mutable_data());
  }
  const long double* pd = p.data();
  const long double* vd = v.data();
  // State k reads flat positions 3k to 3k+2 of each input; for k = 2 those are positions 6, 7 and
  // 8.
  for (std::size_t k = 0; k < count; ++k) {
    const Vector r{pd[3 * k], pd[3 * k + 1], pd[3 * k + 2]};
    const Vector rdot{vd[3 * k], vd[3 * k + 1], vd[3 * k + 2]};
    long double values[kElementCount];
    ElementValues(ElementsOf(r, rdot, g), values);
    // For Float64 each value is rounded to the nearest double here. For LongDouble every bit is
    // kept.
    for (std::size_t i = 0; i < kElementCount; ++i) Store(data[i], type, k, values[i]);
  }
  py::tuple fields(kElementCount);
  for (std::size_t i = 0; i < kElementCount; ++i) {
    // A 0-d array becomes its NumPy scalar.
    fields[i] = shape.empty() ? py::object(outputs[i][py::tuple()]) : py::object(outputs[i]);
  }
  // The namedtuple is built positionally, so fields[i] lands in the field named kElementNames[i].
  return tuple_type(*fields);
}

}  // namespace

// Binds the element-set classes and functions to the module. The ClassicalElements namedtuple is
// created during this call and captured by elements_of, so it exists before that function can run.
void BindElements(py::module_& module) {
  // Every property returns a numpy.longdouble through LongScalar. A Python float would drop 11 of
  // the 64 mantissa bits.
  py::class_<MeanElements>(module, "MeanElements",
                           "The mean elements at the epoch, in the units a two-line set states\n"
                           "them; each a numpy.longdouble.")
      .def_property_readonly(
          "mean_motion_dot", [](const MeanElements& e) { return LongScalar(e.mean_motion_dot); },
          "rev/day^2: the first derivative of the mean motion / 2")
      .def_property_readonly(
          "mean_motion_ddot", [](const MeanElements& e) { return LongScalar(e.mean_motion_ddot); },
          "rev/day^3: the second derivative / 6")
      .def_property_readonly(
          "drag_term", [](const MeanElements& e) { return LongScalar(e.drag_term); },
          "B*, per Earth radius")
      .def_property_readonly(
          "inclination", [](const MeanElements& e) { return LongScalar(e.inclination); }, "degrees")
      .def_property_readonly(
          "ascending_node", [](const MeanElements& e) { return LongScalar(e.ascending_node); },
          "degrees (right ascension)")
      .def_property_readonly("eccentricity",
                             [](const MeanElements& e) { return LongScalar(e.eccentricity); })
      .def_property_readonly(
          "argument_of_perigee",
          [](const MeanElements& e) { return LongScalar(e.argument_of_perigee); }, "degrees")
      .def_property_readonly(
          "mean_anomaly", [](const MeanElements& e) { return LongScalar(e.mean_anomaly); },
          "degrees")
      .def_property_readonly(
          "mean_motion", [](const MeanElements& e) { return LongScalar(e.mean_motion); },
          "revolutions per day (Kozai)")
      .def("__repr__", [](const MeanElements& e) {
        // The repr lists the angles and mean motion first, not the pickle's order. Text prints the
        // shortest decimal that still tells each longdouble apart.
        return "MeanElements(inclination=" + Text(e.inclination) +
               ", ascending_node=" + Text(e.ascending_node) +
               ", eccentricity=" + Text(e.eccentricity) +
               ", argument_of_perigee=" + Text(e.argument_of_perigee) +
               ", mean_anomaly=" + Text(e.mean_anomaly) + ", mean_motion=" + Text(e.mean_motion) +
               ", drag_term=" + Text(e.drag_term) + ", mean_motion_dot=" + Text(e.mean_motion_dot) +
               ", mean_motion_ddot=" + Text(e.mean_motion_ddot) + ")";
      });

  // No constructor is bound here, so Python code gets an ElementSet from the reading and making
  // functions below or from unpickling.
  py::class_<ElementSet>(module, "ElementSet",
                         "An element set: everything a Satellite is made from. Made by\n"
                         "read_tle, read_omm, element_set_from_text and\n"
                         "element_set_from_numbers.")
      .def_readonly("catalogue_number", &ElementSet::catalogue_number)
      .def_property_readonly(
          "epoch_julian_date", [](const ElementSet& s) { return LongScalar(s.epoch_julian_date); },
          "days, UTC, as a numpy.longdouble")
      .def_readonly("elements", &ElementSet::elements, "the MeanElements")
      .def(
          "__eq__",
          [](const ElementSet& a, const ElementSet& b) {
            // The comparison uses the catalogue number and then the ten values of SetValues,
            // element by element, through std::array's ==.
            return a.catalogue_number == b.catalogue_number && SetValues(a) == SetValues(b);
          },
          "Equal when the catalogue numbers and every value are equal, to the bit.")
      .def(py::pickle(&PickleState, &FromPickleState))
      .def("__repr__", [](const ElementSet& s) {
        // The nested MeanElements part reuses that class's bound repr through py::cast, so both
        // reprs stay in step.
        return "ElementSet(catalogue_number=" + std::to_string(s.catalogue_number) +
               ", epoch_julian_date=" + Text(s.epoch_julian_date) + ", " +
               std::string(py::repr(py::cast(s.elements))) + ")";
      });

  module.def(
      "read_tle",
      [](const std::string& line1, const std::string& line2) {
        // A failed read raises ElementSetError naming the first field that is not a number;
        // otherwise the set is returned.
        return Checked(ReadTwoLineElementSet(line1, line2));
      },
      py::arg("line1"), py::arg("line2"),
      "Reads one two-line element set.\n\n"
      "line1, line2: its two lines (a trailing CR or LF, and columns after 69,\n"
      "are ignored). Returns an ElementSet; raises ElementSetError naming the\n"
      "first field that is not a number, with its line and columns.");

  module.def(
      "read_omm",
      [](const py::dict& record) {
        // Dict keys are unique, so each keyword appears once in the map the library reads.
        std::map<std::string, std::string> keywords;
        for (const auto& item : record) {
          // A non-str key raises TypeError showing its repr; for example a key of 1 gives "OMM
          // keywords must be str, not 1".
          if (!py::isinstance<py::str>(item.first)) {
            throw py::type_error("OMM keywords must be str, not " +
                                 std::string(py::repr(item.first)));
          }
          const std::string name = item.first.cast<std::string>();
          // A keyword without a value (JSON's null) is as good as absent.
          if (item.second.is_none()) continue;
          // Each value becomes decimal text under its keyword's name, so a TypeError names the
          // keyword at fault.
          keywords[name] = DecimalText(item.second, name);
        }
        // The library checks for missing or malformed keywords, and any failure surfaces as
        // ElementSetError.
        return Checked(ReadOmmElementSet(keywords));
      },
      py::arg("record"),
      "Reads one OMM record.\n\n"
      "record: a dict of the record's keywords (\"MEAN_MOTION\", \"EPOCH\", ...) and\n"
      "their values as str (the decimal digits, kept to the last bit), int or\n"
      "float (taken by its shortest repr). Returns an ElementSet; raises\n"
      "ElementSetError naming the keyword that is missing or not a number.");

  module.def(
      "element_set_from_text",
      [](const std::string& catalogue_number, const std::string& epoch,
         const std::string& mean_motion, const std::string& eccentricity,
         const std::string& inclination, const std::string& ascending_node,
         const std::string& argument_of_perigee, const std::string& mean_anomaly,
         const std::string& drag_term, const std::string& mean_motion_dot,
         const std::string& mean_motion_ddot) {
        // The strings are copied as given; parsing and validation happen inside
        // ElementSetFromText.
        ElementSetText text;
        text.catalogue_number = catalogue_number;
        text.epoch = epoch;
        text.mean_motion = mean_motion;
        text.eccentricity = eccentricity;
        text.inclination = inclination;
        text.ascending_node = ascending_node;
        text.argument_of_perigee = argument_of_perigee;
        text.mean_anomaly = mean_anomaly;
        text.drag_term = drag_term;
        text.mean_motion_dot = mean_motion_dot;
        text.mean_motion_ddot = mean_motion_ddot;
        return Checked(ElementSetFromText(text));
      },
      py::kw_only(), py::arg("catalogue_number"), py::arg("epoch"), py::arg("mean_motion"),
      py::arg("eccentricity"), py::arg("inclination"), py::arg("ascending_node"),
      py::arg("argument_of_perigee"), py::arg("mean_anomaly"), py::arg("drag_term") = "0",
      py::arg("mean_motion_dot") = "0", py::arg("mean_motion_ddot") = "0",
      "Makes an element set from decimal text, each value taken from its digits\n"
      "as a two-line set printing them would give it (never through a double).\n\n"
      "epoch: UTC, \"YYYY-MM-DDThh:mm:ss[.s...][Z]\" or \"YYYY-DDDThh:mm:ss...\";\n"
      "angles in degrees, mean_motion in rev/day, drag_term B* per Earth radius.\n"
      "Raises ElementSetError naming the field that is not a number or a date.");

  // The catalogue number arrives as a long and is narrowed to 32 bits only after the range check
  // below.
  module.def(
      "element_set_from_numbers",
      [](long catalogue_number, const py::object& epoch_julian_date, const py::object& mean_motion,
         const py::object& eccentricity, const py::object& inclination,
         const py::object& ascending_node, const py::object& argument_of_perigee,
         const py::object& mean_anomaly, const py::object& drag_term,
         const py::object& mean_motion_dot, const py::object& mean_motion_ddot) {
        // The range is checked before the cast, so 3000000000 raises ValueError instead of
        // wrapping to a negative number.
        if (catalogue_number < std::numeric_limits<std::int32_t>::min() ||
            catalogue_number > std::numeric_limits<std::int32_t>::max()) {
          throw py::value_error("catalogue_number out of range: " +
                                std::to_string(catalogue_number));
        }
        MeanElements e;
        // Each LongFrom raises TypeError naming its argument for anything that is not one real
        // number, before the library sees any value.
        e.mean_motion = LongFrom(mean_motion, "mean_motion");
        e.eccentricity = LongFrom(eccentricity, "eccentricity");
        e.inclination = LongFrom(inclination, "inclination");
        e.ascending_node = LongFrom(ascending_node, "ascending_node");
        e.argument_of_perigee = LongFrom(argument_of_perigee, "argument_of_perigee");
        e.mean_anomaly = LongFrom(mean_anomaly, "mean_anomaly");
        e.drag_term = LongFrom(drag_term, "drag_term");
        e.mean_motion_dot = LongFrom(mean_motion_dot, "mean_motion_dot");
        e.mean_motion_ddot = LongFrom(mean_motion_ddot, "mean_motion_ddot");
        // NaN and infinities pass LongFrom. It is ElementSetFromNumbers that refuses them, and
        // Checked turns that refusal into ElementSetError.
        return Checked(ElementSetFromNumbers(static_cast<std::int32_t>(catalogue_number),
                                             LongFrom(epoch_julian_date, "epoch_julian_date"), e));
      },
      py::kw_only(), py::arg("catalogue_number"), py::arg("epoch_julian_date"),
      py::arg("mean_motion"), py::arg("eccentricity"), py::arg("inclination"),
      py::arg("ascending_node"), py::arg("argument_of_perigee"), py::arg("mean_anomaly"),
      py::arg("drag_term") = 0, py::arg("mean_motion_dot") = 0, py::arg("mean_motion_ddot") = 0,
      "Makes an element set holding exactly the numbers given (floats or\n"
      "numpy.longdouble; a float such as 0.0024457 is not the two-line set's\n"
      "digits: use element_set_from_text to follow a set to the last bit).\n"
      "Raises ElementSetError naming the first value that is NaN or infinite.");

  py::class_<CalendarTime>(module, "CalendarTime",
                           "A UTC calendar date and time of day (the program's calendar, kept\n"
                           "to 1901-01-01 up to 2100-03-01).")
      .def(py::init([](long year, long month, long day, long hour, long minute,
                       const py::object& seconds) {
             // Only the 16-bit range of each field is checked here. Whether the date exists is not
             // tested by this constructor.
             CalendarTime t;
             t.year = Int16(year, "year");
             t.month = Int16(month, "month");
             t.day = Int16(day, "day");
             t.hour = Int16(hour, "hour");
             t.minute = Int16(minute, "minute");
             t.seconds = LongFrom(seconds, "seconds");
             return t;
           }),
           py::arg("year"), py::arg("month"), py::arg("day"), py::arg("hour") = 0,
           py::arg("minute") = 0, py::arg("seconds") = 0)
      .def_readonly("year", &CalendarTime::year)
      .def_readonly("month", &CalendarTime::month)
      .def_readonly("day", &CalendarTime::day)
      .def_readonly("hour", &CalendarTime::hour)
      .def_readonly("minute", &CalendarTime::minute)
      .def_property_readonly(
          "seconds", [](const CalendarTime& t) { return LongScalar(t.seconds); },
          "seconds of the minute, a numpy.longdouble")
      .def("__eq__",
           [](const CalendarTime& a, const CalendarTime& b) {
             // Seconds are compared as exact long doubles, so values differing in the last bit are
             // unequal.
             return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
                    a.minute == b.minute && a.seconds == b.seconds;
           })
      .def("__repr__", [](const CalendarTime& t) {
        // Seconds print through Text, so the repr keeps enough digits to tell any two distinct
        // second values apart.
        return "CalendarTime(year=" + std::to_string(t.year) +
               ", month=" + std::to_string(t.month) + ", day=" + std::to_string(t.day) +
               ", hour=" + std::to_string(t.hour) + ", minute=" + std::to_string(t.minute) +
               ", seconds=" + Text(t.seconds) + ")";
      });

  module.def(
      "julian_date",
      [](long year, long month, long day, long hour, long minute, const py::object& seconds) {
        // The fields are built the same way as in the CalendarTime constructor. Here, though,
        // JulianDate also checks that the date exists and lies in range.
        CalendarTime t;
        t.year = Int16(year, "year");
        t.month = Int16(month, "month");
        t.day = Int16(day, "day");
        t.hour = Int16(hour, "hour");
        t.minute = Int16(minute, "minute");
        t.seconds = LongFrom(seconds, "seconds");
        const sgp4ephem::Checked<long double> jd = JulianDate(t);
        // The ValueError carries the library's reason, for example for 30 February or a date after
        // 2100-03-01.
        if (!jd) throw py::value_error(jd.error);
        // The Julian date is returned as a numpy.longdouble so none of its 64 mantissa bits are
        // lost.
        return LongScalar(*jd);
      },
      py::arg("year"), py::arg("month"), py::arg("day"), py::arg("hour") = 0, py::arg("minute") = 0,
      py::arg("seconds") = 0,
      "The Julian date (days, numpy.longdouble) of a UTC calendar date and time;\n"
      "ValueError for a date that does not exist or lies outside 1901-01-01 to\n"
      "2100-03-01, and for hours, minutes or seconds out of range.");

  module.def(
      "calendar_of",
      [](const py::object& julian_date) {
        // The argument is converted with LongFrom first, so a non-number raises TypeError naming
        // julian_date.
        return CalendarValue(CalendarOf(LongFrom(julian_date, "julian_date")));
      },
      py::arg("julian_date"),
      "The CalendarTime of a Julian date (days, UTC); seconds of 59.9999 or more\n"
      "are carried into the next minute, as a step line shows them. ValueError\n"
      "for NaN, infinities and dates outside those kept.");

  module.def(
      "calendar_of_day_of_year",
      [](long year, const py::object& day_of_year) {
        // The year goes through the 16-bit check before the day of year is converted.
        return CalendarValue(
            CalendarOfDayOfYear(Int16(year, "year"), LongFrom(day_of_year, "day_of_year")));
      },
      py::arg("year"), py::arg("day_of_year"),
      "The CalendarTime of a day of the year (1.0 = 1 January 0 h, the form of\n"
      "an element set's epoch). ValueError for a day outside the year.");

  // The namedtuple type is created once per binding of the module, not once per call.
  py::object namedtuple = py::module_::import("collections").attr("namedtuple");
  py::list names;
  for (const char* name : kElementNames) names.append(name);
  // Field names come from kElementNames, so the field order is the order ElementValues fills.
  py::object elements_type = namedtuple("ClassicalElements", names);
  elements_type.attr("__module__") = "sgp4ephem";
  elements_type.attr("__doc__") =
      "Classical elements of states, exactly as the program's step lines show\n"
      "them: lengths in km, angles in degrees; 999999.1 (taken as radians, in\n"
      "degrees) marks an undefined angle, 999999.9 a value that is not finite.";
  // The type is stored on the module, so it is reachable as sgp4ephem.ClassicalElements for
  // isinstance checks and pickling.
  module.attr("ClassicalElements") = elements_type;
  module.def(
      "elements_of",
      [elements_type](const py::object& position, const py::object& velocity,
                      const py::object& gravity, const py::object& dtype) {
        // elements_type is captured by value, so the lambda holds a reference that keeps the type
        // alive as long as the function exists.
        return ElementsOfArrays(position, velocity, gravity, dtype, elements_type);
      },
      py::arg("position"), py::arg("velocity"), py::arg("gravity") = "wgs72", py::kw_only(),
      py::arg("dtype") = py::module_::import("numpy").attr("float64"),
      "The classical elements of states.\n\n"
      "position (km), velocity (km/s): arrays of shape (..., 3) in TEME;\n"
      "gravity, whose mu is used. Returns a ClassicalElements of arrays of\n"
      "shape (...) in dtype (numpy.float64 or numpy.longdouble).");
}

}  // namespace sgp4ephem::detail::python

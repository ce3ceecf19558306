// Satellites, their states, propagation to one time or to arrays of times
// (one satellite or many, across threads, without the GIL), and the
// program's ephemeris text.
#include <pybind11/stl.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "python/src/bindings.hpp"
#include "python/src/convert.hpp"
#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

namespace {

// Text: as NumPy prints value (every bit told apart).
std::string Text(long double value) { return py::str(LongScalar(value)); }

// RaiseSatelliteError
// Given:    satellite, not Ready.
// Returned: never: throws SatelliteError with the satellite's message and
//           its status, epoch error and element set as attributes.
[[noreturn]] void RaiseSatelliteError(const Satellite& satellite) {
  const py::handle type = PackageExceptions().satellite_error;
  py::object exception = type(satellite.error_message());
  exception.attr("status") = ToPython(satellite.status());
  exception.attr("epoch_error") = ToPython(satellite.epoch_error());
  exception.attr("element_set") = py::cast(satellite.element_set());
  // PyErr_SetObject makes this instance the pending Python error, and throwing error_already_set
  // lets pybind11 pass that same error on to the caller. Without it, pybind11 would build a fresh
  // exception that has none of the attributes set above.
  PyErr_SetObject(type.ptr(), exception.ptr());
  throw py::error_already_set();
}

// ThreadsFrom
// Given:    threads, as the caller gave it.
// Returned: the batch option; ValueError for a negative count.
unsigned ThreadsFrom(long threads) {
  // The accepted range is 0 to the int maximum, so the cast below cannot wrap. For example, -1
  // raises ValueError, and 0 passes through as 0, which the batch takes as every processor.
  if (threads < 0 || threads > std::numeric_limits<int>::max()) {
    throw py::value_error("threads must be 0 (every processor) or more, not " +
                          std::to_string(threads));
  }
  return static_cast<unsigned>(threads);
}

// Times of a batch: flat, in the scale the library takes, and their shape.
struct Times {
  // The times are flat, in C order, and copied into a plain vector. RunBatch reads them after it
  // releases the GIL, so they must not depend on a Python object.
  std::vector<long double> values;
  // This is the shape of the times as the caller gave them. A scalar gives an empty shape, and
  // every output array takes this shape after its leading part.
  std::vector<py::ssize_t> shape;
};

// MinutesFrom
// Given:    minutes, a number or an array of numbers.
// Returned: the flat times and their shape.
Times MinutesFrom(py::handle minutes) {
  // LongArrayFrom converts a number or an array, and the message names the argument as "minutes".
  // The elements are then copied out so that the result owns its values.
  const LongArray array = LongArrayFrom(minutes, "minutes");
  return Times{std::vector<long double>(array.data(), array.data() + array.size()), ShapeOf(array)};
}

// JulianDatesFrom
// Given:    julian_date and fraction: numbers or arrays that broadcast
//           together (whole days and their fraction, as two float64 arrays
//           hold a date to far better than one: the sum is taken in 80 bits).
// Returned: the flat sums and their broadcast shape.
Times JulianDatesFrom(py::handle julian_date, py::handle fraction) {
  const LongArray whole = LongArrayFrom(julian_date, "julian_date");
  const LongArray part = LongArrayFrom(fraction, "fraction");
  // numpy.broadcast_arrays gives both inputs the same shape. For example, a julian_date of shape
  // (4,) with the default fraction 0 gives two arrays of shape (4,), with the fraction repeated.
  const py::tuple both = py::module_::import("numpy").attr("broadcast_arrays")(whole, part);
  const LongArray w = LongArray::ensure(both[0]);
  const LongArray f = LongArray::ensure(both[1]);
  // The size and shape come from the broadcast whole-day array, so both arrays are read with the
  // same flat index k.
  Times times{std::vector<long double>(static_cast<std::size_t>(w.size())), ShapeOf(w)};
  for (std::size_t k = 0; k < times.values.size(); ++k) {
    // The sum is taken in long double. For example, 2460000.5 and 0.25, each exact in float64, add
    // to 2460000.75 with the bits of both parts kept.
    times.values[k] = w.data()[k] + f.data()[k];
  }
  return times;
}

// The namedtuple type Propagation (position, velocity, error).
py::handle& PropagationType() {
  // This handle does not own a reference; BindPropagation fills it in once. RunBatch and
  // StateTuple call through it, so they need BindPropagation to have run first.
  static py::handle type;
  return type;
}

// RunBatch
// Given:    satellites, copies made while the GIL was held (so that no
//           other Python thread steps them meanwhile); times; scale; type;
//           threads; leading, the shape before the times' ((satellites,) for
//           many, empty for one).
// Returned: Propagation(position, velocity, error): arrays of shape
//           leading + times + (3,), the last without the 3, int16. The
//           propagation and the copying out run without the GIL.
py::object RunBatch(const std::vector<Satellite>& satellites, const Times& times, TimeScale scale,
                    OutputType type, unsigned threads, const std::vector<py::ssize_t>& leading) {
  // The error shape is the leading shape followed by the times' shape. For example, 2 satellites
  // and minutes of shape (5,) give an error shape of (2, 5), and position and velocity of shape
  // (2, 5, 3).
  std::vector<py::ssize_t> error_shape = leading;
  error_shape.insert(error_shape.end(), times.shape.begin(), times.shape.end());
  std::vector<py::ssize_t> vector_shape = error_shape;
  vector_shape.push_back(3);
  // The output arrays are allocated while the GIL is still held. Only their raw pointers are used
  // inside the block that runs without it.
  py::array position = NewArray(type, vector_shape);
  py::array velocity = NewArray(type, vector_shape);
  py::array_t<std::int16_t> error(error_shape);
  void* p = position.mutable_data();
  void* v = velocity.mutable_data();
  std::int16_t* e = error.mutable_data();
  // If the batch is never reached, the status keeps this value. After the block, it alone decides
  // between returning and raising.
  BatchStatus status = BatchStatus::Done;
  {
    // Once the GIL is released, no Python object may be touched until the end of the block. This
    // is why the satellites are copies, the times are a vector, and the outputs are raw pointers.
    py::gil_scoped_release release;
    // One State is allocated per satellite and time. For example, 2 satellites at 5 times give 10
    // states.
    std::vector<State> states(satellites.size() * times.values.size());
    status = PropagateBatch(satellites.data(), satellites.size(), times.values.data(),
                            times.values.size(), scale, states.data(), BatchOptions{threads});
    // The arrays are filled only when the batch succeeded. On any other status they are left
    // unfilled and discarded when the error is raised below.
    if (status == BatchStatus::Done) {
      // State k goes to element k of the flat C-ordered error array, and its vectors go to
      // elements 3k, 3k+1 and 3k+2. For example, state 4 fills position elements 12 to 14.
      for (std::size_t k = 0; k < states.size(); ++k) {
        const State& s = states[k];
        Store(p, type, 3 * k, s.position.x);
        Store(p, type, 3 * k + 1, s.position.y);
        Store(p, type, 3 * k + 2, s.position.z);
        Store(v, type, 3 * k, s.velocity.x);
        Store(v, type, 3 * k + 1, s.velocity.y);
        Store(v, type, 3 * k + 2, s.velocity.z);
        e[k] = static_cast<std::int16_t>(s.error);
      }
    }
  }
  // The error is raised only after the GIL is held again, when the release block ends. pybind11
  // turns std::bad_alloc into MemoryError.
  if (status == BatchStatus::OutOfMemory) throw std::bad_alloc();
  if (status != BatchStatus::Done) throw py::value_error(Describe(status));
  // The result is built by calling the Propagation namedtuple type with the three arrays.
  return PropagationType()(position, velocity, error);
}

// StateTuple
// Given:    state; type.
// Returned: Propagation(position, velocity, error) of the one state:
//           arrays of shape (3,) and a 0-d int16 array, as an array call
//           gives them for a single time.
py::object StateTuple(const State& state, OutputType type) {
  // These are the same shapes an array call gives for a scalar time: (3,) for the vectors, and a
  // 0-d error array made from an empty shape.
  py::array position = NewArray(type, {3});
  py::array velocity = NewArray(type, {3});
  py::array_t<std::int16_t> error(std::vector<py::ssize_t>{});
  void* p = position.mutable_data();
  void* v = velocity.mutable_data();
  Store(p, type, 0, state.position.x);
  Store(p, type, 1, state.position.y);
  Store(p, type, 2, state.position.z);
  Store(v, type, 0, state.velocity.x);
  Store(v, type, 1, state.velocity.y);
  Store(v, type, 2, state.velocity.z);
  *error.mutable_data() = static_cast<std::int16_t>(state.error);
  // This returns the same namedtuple type that RunBatch returns, so callers see one result type
  // for both paths.
  return PropagationType()(position, velocity, error);
}

// SatellitesFrom
// Given:    satellites, a sequence of Satellite.
// Returned: copies of them; TypeError naming the first item that is not a
//           Satellite.
std::vector<Satellite> SatellitesFrom(const py::sequence& satellites) {
  std::vector<Satellite> copies;
  // The copies are collected with no Python call between items that could change the satellites
  // being copied.
  copies.reserve(satellites.size());
  for (std::size_t i = 0; i < satellites.size(); ++i) {
    const py::object item = satellites[i];
    // The type is checked before the cast. A wrong item then raises a TypeError that gives its
    // index and type name, rather than a generic cast error.
    if (!py::isinstance<Satellite>(item)) {
      throw py::type_error("satellites[" + std::to_string(i) + "] is a " +
                           std::string(py::str(py::type::of(item).attr("__name__"))) +
                           ", not a Satellite");
    }
    // push_back stores a copy of the bound Satellite, made while the GIL is held, as RunBatch
    // requires.
    copies.push_back(item.cast<const Satellite&>());
  }
  return copies;
}

// The {shape} placeholder is filled in for each function with str.format, so the four propagating
// functions share one description.
constexpr const char* kPropagationDoc =
    "Returns Propagation(position, velocity, error): position (km) and velocity\n"
    "(km/s) in TEME, arrays of shape {shape} + (3,) in dtype (numpy.float64, or\n"
    "numpy.longdouble for every bit of the model), and error, the StepError\n"
    "values (int16) of shape {shape}. A failed step's vectors are those the\n"
    "program writes for it (zero, or the previous step's for\n"
    "NEGATIVE_SEMI_LATUS_RECTUM). threads: 0 for every processor (a small\n"
    "batch runs on fewer). The results are the bits of one call at a time.";

}  // namespace

// This registers the Propagation namedtuple first, so that PropagationType is set before any
// propagating function can be called. It then registers State, Satellite, the many-satellite
// functions and the ephemeris line functions.
void BindPropagation(py::module_& module) {
  py::object namedtuple = py::module_::import("collections").attr("namedtuple");
  py::object propagation_type =
      namedtuple("Propagation", py::make_tuple("position", "velocity", "error"));
  // Setting __module__ makes the repr and pickle find the type as sgp4ephem.Propagation, not under
  // collections.
  propagation_type.attr("__module__") = "sgp4ephem";
  propagation_type.attr("__doc__") =
      "The states of a propagation: position (km) and velocity (km/s) arrays\n"
      "in TEME, and the error array (int16 StepError values).";
  module.attr("Propagation") = propagation_type;
  // The handle holds no reference of its own. The module attribute set just above is what keeps
  // the type alive.
  PropagationType() = propagation_type;  // the module keeps it alive
  // numpy.float64 is the default dtype, shared by the four propagating functions.
  const py::object float64 = py::module_::import("numpy").attr("float64");

  py::class_<State>(module, "State", "One propagated state, every value in 80 bits.")
      .def_property_readonly("minutes_since_epoch",
                             [](const State& s) { return LongScalar(s.minutes_since_epoch); })
      .def_property_readonly(
          "julian_date", [](const State& s) { return LongScalar(s.julian_date); },
          "days, UTC: the epoch + minutes / 1440")
      .def_property_readonly(
          "position", [](const State& s) { return LongVector(s.position); },
          "km, TEME, numpy.longdouble array of shape (3,)")
      .def_property_readonly(
          "velocity", [](const State& s) { return LongVector(s.velocity); },
          "km/s, TEME, numpy.longdouble array of shape (3,)")
      .def_property_readonly(
          "error", [](const State& s) { return ToPython(s.error); }, "the step's StepError")
      .def("__repr__", [](const State& s) {
        // Every value goes through Text, so two states whose long double values differ in any bit
        // print differently.
        return "State(minutes_since_epoch=" + Text(s.minutes_since_epoch) +
               ", julian_date=" + Text(s.julian_date) + ", position=[" + Text(s.position.x) + ", " +
               Text(s.position.y) + ", " + Text(s.position.z) + "], velocity=[" +
               Text(s.velocity.x) + ", " + Text(s.velocity.y) + ", " + Text(s.velocity.z) +
               "], error=" + MemberName(ToPython(s.error)) + ")";
      });

  py::class_<Satellite>(module, "Satellite",
                        "A satellite: the model initialised from one element set for a\n"
                        "gravity set and a mode.\n\n"
                        "Satellite(element_set, gravity='wgs72', mode='improved') raises\n"
                        "SatelliteError when the model cannot follow the orbit (its step at\n"
                        "the epoch fails) or a value is not finite.")
      .def(py::init([](const ElementSet& element_set, const py::object& gravity,
                       const py::object& mode) {
             // Gravity and mode arrive as Python objects, and GravityFrom and ModeFrom convert
             // them. The defaults are the strings "wgs72" and "improved".
             Satellite satellite(element_set, GravityFrom(gravity), ModeFrom(mode));
             // A failed model raises here. As a result, every Satellite that Python holds was ok
             // when it was constructed.
             if (!satellite.ok()) RaiseSatelliteError(satellite);
             return satellite;
           }),
           py::arg("element_set"), py::arg("gravity") = "wgs72", py::arg("mode") = "improved")
      .def_property_readonly("element_set", &Satellite::element_set)
      .def_property_readonly("gravity", [](const Satellite& s) { return ToPython(s.gravity()); })
      .def_property_readonly("mode", [](const Satellite& s) { return ToPython(s.mode()); })
      .def_property_readonly("catalogue_number",
                             [](const Satellite& s) { return s.element_set().catalogue_number; })
      .def_property_readonly(
          "epoch_julian_date", [](const Satellite& s) { return LongScalar(s.epoch_julian_date()); },
          "days, UTC, numpy.longdouble")
      .def(
          "state",
          [](Satellite& s, const py::object& minutes) {
            // This takes a non-const Satellite, so the call steps this satellite's carried state.
            // propagate, by contrast, works on a copy.
            return s.Propagate(LongFrom(minutes, "minutes"));
          },
          py::arg("minutes"),
          "The State at minutes since the epoch (negative: before it). Steps this\n"
          "satellite, whose carried state only a NEGATIVE_SEMI_LATUS_RECTUM step\n"
          "shows (it repeats the previous step's vectors).")
      .def(
          "state_at",
          [](Satellite& s, const py::object& julian_date, const py::object& fraction) {
            // The two parts are added in long double before the date is passed on, which keeps the
            // fraction's bits that a single float64 date would lose.
            return s.PropagateToJulianDate(LongFrom(julian_date, "julian_date") +
                                           LongFrom(fraction, "fraction"));
          },
          py::arg("julian_date"), py::arg("fraction") = 0,
          "The State at a Julian date (UTC), given as one number or as whole days\n"
          "and a fraction added in 80 bits.")
      .def(
          "propagate",
          [](const Satellite& s, const py::object& minutes, const py::object& dtype, long threads) {
            // One Python number: the step on a copy, without the batch's
            // arrays of times and states (the call of a Python loop).
            if (PyFloat_CheckExact(minutes.ptr())) {
              // The dtype is checked and ThreadsFrom is called only to validate the input. This
              // path steps a single copy, so no threads are used and the thread count is
              // discarded.
              const OutputType type = OutputTypeFrom(dtype);
              ThreadsFrom(threads);
              // The copy is stepped so that the satellite itself stays unchanged, as the batch
              // path does.
              Satellite copy = s;
              return StateTuple(copy.Propagate(PyFloat_AS_DOUBLE(minutes.ptr())), type);
            }
            // Every input that is not exactly a Python float takes this path, including ints,
            // subclasses of float, NumPy scalars and arrays. The leading shape is empty.
            const Times times = MinutesFrom(minutes);
            const OutputType type = OutputTypeFrom(dtype);
            // {s} builds a vector holding one copy of the satellite, made while the GIL is held.
            return RunBatch({s}, times, TimeScale::MinutesSinceEpoch, type, ThreadsFrom(threads),
                            {});
          },
          py::arg("minutes"), py::kw_only(), py::arg("dtype") = float64, py::arg("threads") = 0,
          (std::string("Propagates to minutes since the epoch (a number or an array of\n"
                       "any shape), leaving the satellite unchanged.\n\n") +
           py::str(kPropagationDoc).format(py::arg("shape") = "minutes.shape").cast<std::string>())
              .c_str())
      .def(
          "propagate_jd",
          [](const Satellite& s, const py::object& julian_date, const py::object& fraction,
             const py::object& dtype, long threads) {
            const Times times = JulianDatesFrom(julian_date, fraction);
            const OutputType type = OutputTypeFrom(dtype);
            // This is the same as propagate's batch path, but the times are Julian dates summed
            // from both arguments.
            return RunBatch({s}, times, TimeScale::JulianDate, type, ThreadsFrom(threads), {});
          },
          py::arg("julian_date"), py::arg("fraction") = 0, py::kw_only(),
          py::arg("dtype") = float64, py::arg("threads") = 0,
          (std::string("Propagates to Julian dates (UTC): julian_date and fraction are\n"
                       "numbers or arrays that broadcast together, added in 80 bits. Leaves\n"
                       "the satellite unchanged.\n\n") +
           py::str(kPropagationDoc)
               .format(py::arg("shape") = "the broadcast shape")
               .cast<std::string>())
              .c_str())
      .def(py::pickle(
          // A pickled satellite is made again from its element set, gravity
          // and mode; the state carried from its last step is not kept.
          [](const Satellite& s) {
            return py::make_tuple(s.element_set(), ToPython(s.gravity()), ToPython(s.mode()));
          },
          [](const py::tuple& state) {
            // The state must be the three-item tuple written above. Any other length raises
            // ValueError before a cast is tried.
            if (state.size() != 3) throw py::value_error("not a Satellite's pickled state");
            Satellite satellite(state[0].cast<ElementSet>(), GravityFrom(state[1]),
                                ModeFrom(state[2]));
            // Unpickling checks the rebuilt model, as the constructor does, so a state that now
            // fails raises SatelliteError.
            if (!satellite.ok()) RaiseSatelliteError(satellite);
            return satellite;
          }))
      .def("__copy__", [](const Satellite& s) { return Satellite(s); })
      .def("__deepcopy__", [](const Satellite& s, const py::dict&) { return Satellite(s); })
      .def("__repr__", [](const Satellite& s) {
        // The catalogue number comes from the element set, and the epoch is printed through Text
        // in full long double.
        return "Satellite(catalogue_number=" + std::to_string(s.element_set().catalogue_number) +
               ", epoch_julian_date=" + Text(s.epoch_julian_date()) +
               ", gravity=" + MemberName(ToPython(s.gravity())) +
               ", mode=" + MemberName(ToPython(s.mode())) + ")";
      });

  module.def(
      "propagate_many",
      [](const py::sequence& satellites, const py::object& minutes, const py::object& dtype,
         long threads) {
        // The satellites are copied and type-checked first. A bad item therefore raises before the
        // times, dtype or threads are examined.
        const std::vector<Satellite> copies = SatellitesFrom(satellites);
        const Times times = MinutesFrom(minutes);
        const OutputType type = OutputTypeFrom(dtype);
        // The leading shape is the satellite count. For example, 3 satellites and minutes of shape
        // (4,) give error (3, 4) and position (3, 4, 3).
        return RunBatch(copies, times, TimeScale::MinutesSinceEpoch, type, ThreadsFrom(threads),
                        {static_cast<py::ssize_t>(copies.size())});
      },
      py::arg("satellites"), py::arg("minutes"), py::kw_only(), py::arg("dtype") = float64,
      py::arg("threads") = 0,
      (std::string("Propagates many satellites to the same minutes since each one's\n"
                   "epoch, in one call across threads, without the GIL.\n\n") +
       py::str(kPropagationDoc)
           .format(py::arg("shape") = "(len(satellites),) + minutes.shape")
           .cast<std::string>())
          .c_str());

  module.def(
      "propagate_many_jd",
      [](const py::sequence& satellites, const py::object& julian_date, const py::object& fraction,
         const py::object& dtype, long threads) {
        const std::vector<Satellite> copies = SatellitesFrom(satellites);
        const Times times = JulianDatesFrom(julian_date, fraction);
        const OutputType type = OutputTypeFrom(dtype);
        // This is the same as propagate_many, but with the broadcast Julian dates and the
        // JulianDate scale.
        return RunBatch(copies, times, TimeScale::JulianDate, type, ThreadsFrom(threads),
                        {static_cast<py::ssize_t>(copies.size())});
      },
      py::arg("satellites"), py::arg("julian_date"), py::arg("fraction") = 0, py::kw_only(),
      py::arg("dtype") = float64, py::arg("threads") = 0,
      (std::string("Propagates many satellites to the same Julian dates (UTC; whole\n"
                   "days and fraction added in 80 bits), in one call across threads,\n"
                   "without the GIL.\n\n") +
       py::str(kPropagationDoc)
           .format(py::arg("shape") = "(len(satellites),) + the dates' shape")
           .cast<std::string>())
          .c_str());

  module.def(
      "satellite_line",
      [](long catalogue_number) {
        // The number is checked against the int32 range before the cast, so a Python int outside
        // it raises ValueError instead of wrapping.
        if (catalogue_number < std::numeric_limits<std::int32_t>::min() ||
            catalogue_number > std::numeric_limits<std::int32_t>::max()) {
          throw py::value_error("catalogue_number out of range: " +
                                std::to_string(catalogue_number));
        }
        return SatelliteLine(static_cast<std::int32_t>(catalogue_number));
      },
      py::arg("catalogue_number"),
      "The ephemeris file's satellite line: the number in width 6, \" xx\", CR LF.");
  // EpochLine is bound directly, and pybind11 converts its State argument and its string result.
  module.def("epoch_line", &EpochLine, py::arg("state"),
             "The ephemeris file's epoch line of a State (normally at 0 minutes),\n"
             "CR LF included.");
  module.def(
      "step_line",
      [](const State& state, const py::object& gravity) {
        // The gravity name is converted first, because the step line works out the classical
        // elements with that gravity set's mu.
        return StepLine(state, GravityFrom(gravity));
      },
      py::arg("state"), py::arg("gravity") = "wgs72",
      "The ephemeris file's step line of a State: time, position, velocity, the\n"
      "classical elements (worked out with gravity's mu) and the calendar date,\n"
      "exactly as the program writes it, CR LF included.");
}

}  // namespace sgp4ephem::detail::python

// Where a satellite is in an observer's sky: sidereal time, TEME to
// Earth-fixed and back, geodetic coordinates, look angles, the Sun, the
// Earth's shadow and passes. The vector functions take arrays of shape
// (..., 3) and return arrays of the leading shape (NumPy scalars for one
// point).
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "python/src/bindings.hpp"
#include "python/src/convert.hpp"
#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

namespace {

// The namedtuple types of the results, kept alive by the module.
struct ResultTypes {
  // These are borrowed handles, set once by BindObserver. The module attribute of the same name
  // owns each class, and BindObserver has to run before any function below calls one of them.
  py::handle geodetic;      // Geodetic(latitude, longitude, height)
  py::handle ellipsoid;     // Ellipsoid(equatorial_radius, flattening)
  py::handle look_angles;   // LookAngles(azimuth, elevation, range, ...)
  py::handle sun_position;  // SunPosition(position, right_ascension, ...)
};
// A function-local static: one ResultTypes for the process, with null handles until BindObserver
// fills them.
ResultTypes& Types() {
  static ResultTypes types;
  return types;
}

// Points of an array of shape (..., 3), flat, with the leading shape.
struct Points {
  // at() reads data() as packed triples, so point k is elements 3k to 3k+2 in row-major order.
  LongArray array;
  // The shape without its trailing axis of 3; it is empty for a single point of shape (3,), which
  // makes Outputs return NumPy scalars.
  std::vector<py::ssize_t> leading;
  // For example, shape (4, 5, 3) gives leading (4, 5) and count 20.
  std::size_t count = 0;
  Vector at(std::size_t k) const {
    const long double* d = array.data() + 3 * k;
    return Vector{d[0], d[1], d[2]};
  }
};

// PointsFrom
// Given:    value, an array-like of shape (..., 3); name.
// Returned: its points; ValueError for another shape.
Points PointsFrom(py::handle value, const char* name) {
  Points points{LongArrayFrom(value, name), {}, 0};
  // The ndim check comes first because a 0-d array would otherwise make shape(ndim - 1) ask for
  // axis -1.
  if (points.array.ndim() < 1 || points.array.shape(points.array.ndim() - 1) != 3) {
    throw py::value_error(std::string(name) + " must have shape (..., 3)");
  }
  points.leading = ShapeOf(points.array);
  // Drops the trailing 3.
  points.leading.pop_back();
  // The division is exact because the last axis is 3. Shape (0, 3) gives count 0, so every loop
  // over the points runs zero times.
  points.count = static_cast<std::size_t>(points.array.size() / 3);
  return points;
}

// SameShape: ValueError unless b has a's points' shape.
void RequireSameShape(const Points& a, const Points& b, const char* name) {
  // Only the leading shapes are compared and no broadcasting is done, so a velocity of shape (1,
  // 3) is rejected against positions of shape (5, 3).
  if (a.leading != b.leading)
    throw py::value_error(std::string(name) + " must have the shape of position");
}

// DatesFor
// Given:    julian_date, a number or an array that broadcasts to shape.
// Returned: the dates, flat, one per point.
std::vector<long double> DatesFor(py::handle julian_date, const std::vector<py::ssize_t>& shape) {
  const LongArray dates = LongArrayFrom(julian_date, "julian_date");
  // numpy.broadcast_to repeats a single date for every point and raises ValueError for dates that
  // cannot broadcast, e.g. shape (2,) against leading (5,). For one point, the shape () yields
  // exactly one date.
  const LongArray spread = LongArray::ensure(
      py::module_::import("numpy").attr("broadcast_to")(dates, py::tuple(py::cast(shape))));
  // The dates are read flat, so dates[k] pairs with point k of Points::at.
  return std::vector<long double>(spread.data(), spread.data() + spread.size());
}

// Outputs: arrays of one shape and type being filled.
struct Outputs {
  OutputType type;
  std::vector<py::array> arrays;
  std::vector<void*> data;
  std::vector<py::ssize_t> shape;
  // Makes n arrays of the same shape and dtype and caches their data pointers. The buffers do not
  // move when the vector of py::array handles grows, so the cached pointers stay valid while
  // arrays holds them.
  Outputs(OutputType t, std::size_t n, const std::vector<py::ssize_t>& s) : type(t), shape(s) {
    for (std::size_t i = 0; i < n; ++i) {
      arrays.push_back(NewArray(type, shape));
      data.push_back(arrays.back().mutable_data());
    }
  }
  // k is a flat element index, not a point index: VectorOutputs passes 3k, 3k + 1 and 3k + 2.
  void set(std::size_t array, std::size_t k, long double value) {
    Store(data[array], type, k, value);
  }
  // Each array, or its NumPy scalar when the shape is empty (one point).
  py::object item(std::size_t array) const {
    // Indexing a 0-d array with the empty tuple makes NumPy return a scalar of the array's dtype,
    // e.g. numpy.float64.
    if (shape.empty()) return arrays[array][py::tuple()];
    return arrays[array];
  }
};

// VectorOutputs: arrays of shape leading + (3,), and setting a vector.
struct VectorOutputs : Outputs {
  // The comma expression appends 3 to the by-value copy of leading before the base constructor
  // gets it, so (4,) becomes (4, 3) and the caller's vector is unchanged. The shape is never empty
  // here, so item() always returns arrays.
  VectorOutputs(OutputType t, std::size_t n, std::vector<py::ssize_t> leading)
      : Outputs(t, n, (leading.push_back(3), leading)) {}
  // Writes the same packed layout that Points::at reads.
  void set_vector(std::size_t array, std::size_t k, const Vector& v) {
    set(array, 3 * k, v.x);
    set(array, 3 * k + 1, v.y);
    set(array, 3 * k + 2, v.z);
  }
};

// OrientationFrom: the Earth orientation of the keyword arguments.
EarthOrientation OrientationFrom(py::handle ut1_minus_utc, py::handle polar_x, py::handle polar_y) {
  // Each value is read as a single number; the name given to LongFrom is the one used in its error
  // messages.
  return EarthOrientation{LongFrom(ut1_minus_utc, "ut1_minus_utc"), LongFrom(polar_x, "polar_x"),
                          LongFrom(polar_y, "polar_y")};
}

// EllipsoidFrom: None for WGS-84, or (equatorial_radius km, flattening).
Ellipsoid EllipsoidFrom(py::handle value) {
  // Any other value has to hold exactly two numbers. Only the size is checked, so [[6378.137, f]]
  // is accepted as well as a flat pair.
  if (value.is_none()) return kWgs84Ellipsoid;
  const LongArray a = LongArrayFrom(value, "ellipsoid");
  if (a.size() != 2) {
    throw py::value_error("ellipsoid must be (equatorial_radius, flattening)");
  }
  return Ellipsoid{a.data()[0], a.data()[1]};
}

// SiteFrom: (latitude deg, longitude deg, height km), e.g. a Geodetic.
Geodetic SiteFrom(py::handle value) {
  // A Geodetic namedtuple is accepted because it is a sequence of three numbers; several sites
  // raise here, since the size has to be exactly 3.
  const LongArray a = LongArrayFrom(value, "site");
  if (a.size() != 3) throw py::value_error("site must be (latitude, longitude, height)");
  return Geodetic{a.data()[0], a.data()[1], a.data()[2]};
}

// LookTuple: a LookAngles of NumPy longdouble scalars.
py::object LookTuple(const LookAngles& look) {
  // Used for the single look of a pass point, so the fields are scalars rather than arrays.
  return Types().look_angles(LongScalar(look.azimuth), LongScalar(look.elevation),
                             LongScalar(look.range), LongScalar(look.range_rate),
                             LongScalar(look.elevation_rate));
}

// StoreLook: the five look angles of point k.
void StoreLook(Outputs& out, std::size_t k, const LookAngles& look) {
  // Indices 0 to 4 follow the LookAngles field order that LookResult passes positionally.
  out.set(0, k, look.azimuth);
  out.set(1, k, look.elevation);
  out.set(2, k, look.range);
  out.set(3, k, look.range_rate);
  out.set(4, k, look.elevation_rate);
}

py::object LookResult(const Outputs& out) {
  return Types().look_angles(out.item(0), out.item(1), out.item(2), out.item(3), out.item(4));
}

// Frame
// Given:    the arguments of teme_to_earth_fixed / earth_fixed_to_teme;
//           to_earth_fixed, the direction.
// Returned: (position, velocity) turned.
py::tuple Frame(py::handle position, py::handle velocity, py::handle julian_date, py::handle mode,
                py::handle ut1_minus_utc, py::handle polar_x, py::handle polar_y, py::handle dtype,
                bool to_earth_fixed) {
  const Points r = PointsFrom(position, "position");
  const Points v = PointsFrom(velocity, "velocity");
  // Each point needs its own velocity, so the two leading shapes have to match exactly.
  RequireSameShape(r, v, "velocity");
  // Dates are spread to the leading shape, so dates[k] belongs to point k.
  const std::vector<long double> dates = DatesFor(julian_date, r.leading);
  const Mode m = ModeFrom(mode);
  const EarthOrientation orientation = OrientationFrom(ut1_minus_utc, polar_x, polar_y);
  // Array 0 takes positions and array 1 takes velocities, each of shape leading + (3,).
  VectorOutputs out(OutputTypeFrom(dtype), 2, r.leading);
  for (std::size_t k = 0; k < r.count; ++k) {
    // The flag only picks the direction; the inputs and outputs are the same either way.
    const StateVectors turned = to_earth_fixed
                                    ? TemeToEarthFixed(r.at(k), v.at(k), dates[k], m, orientation)
                                    : EarthFixedToTeme(r.at(k), v.at(k), dates[k], m, orientation);
    out.set_vector(0, k, turned.position);
    out.set_vector(1, k, turned.velocity);
  }
  // Arrays are returned even for one point, which gives two arrays of shape (3,), not scalars.
  return py::make_tuple(out.arrays[0], out.arrays[1]);
}

// SiderealArray
// Given:    ut1_julian_date, a number or array; mode; dtype; rate, whether
//           the rate is wanted rather than the angle.
// Returned: the values, of the dates' shape (a NumPy scalar for one).
py::object SiderealArray(py::handle ut1_julian_date, py::handle mode, py::handle dtype, bool rate) {
  // The dates can have any shape. The output takes that shape, so a plain number yields a 0-d
  // array and, from item(), a NumPy scalar.
  const LongArray dates = LongArrayFrom(ut1_julian_date, "ut1_julian_date");
  const Mode m = ModeFrom(mode);
  Outputs out(OutputTypeFrom(dtype), 1, ShapeOf(dates));
  for (py::ssize_t k = 0; k < dates.size(); ++k) {
    const long double jd = dates.data()[k];
    // rate picks SiderealRate; otherwise SiderealTime gives the angle.
    out.set(0, static_cast<std::size_t>(k), rate ? SiderealRate(jd, m) : SiderealTime(jd, m));
  }
  return out.item(0);
}

// PassPointObject: a PassPoint as a dict-like object of Python values.
py::object PassPointObject(const PassPoint& point) {
  py::object types = py::module_::import("types");
  // The fields are read by attribute, e.g. point.look.elevation; look is a LookAngles of scalars.
  return types.attr("SimpleNamespace")(py::arg("julian_date") = LongScalar(point.julian_date),
                                       py::arg("look") = LookTuple(point.look),
                                       py::arg("illumination") = ToPython(point.illumination),
                                       py::arg("sun_elevation") = LongScalar(point.sun_elevation));
}

}  // namespace

void BindObserver(py::module_& module) {
  // float64 is the default dtype of every function below that takes one.
  const py::object float64 = py::module_::import("numpy").attr("float64");
  const py::object namedtuple = py::module_::import("collections").attr("namedtuple");
  // Makes namedtuple classes the same way NewEnum makes enums: __module__ and __doc__ are set, the
  // module attribute owns the class, and the borrowed handle goes into Types().
  auto make_type = [&](const char* name, const py::tuple& fields, const char* doc) {
    py::object type = namedtuple(name, fields);
    type.attr("__module__") = "sgp4ephem";
    type.attr("__doc__") = doc;
    module.attr(name) = type;
    return py::handle(type);
  };
  Types().geodetic =
      make_type("Geodetic", py::make_tuple("latitude", "longitude", "height"),
                "Geodetic coordinates: latitude and longitude in degrees (north and east\n"
                "positive), height in km above the ellipsoid. A site is any such triple.");
  Types().ellipsoid =
      make_type("Ellipsoid", py::make_tuple("equatorial_radius", "flattening"),
                "An ellipsoid of revolution: equatorial radius (km) and flattening.");
  Types().look_angles = make_type(
      "LookAngles", py::make_tuple("azimuth", "elevation", "range", "range_rate", "elevation_rate"),
      "Look angles from a site: azimuth (degrees from north, eastward, [0, 360)),\n"
      "elevation (degrees), range (km), range_rate (km/s, positive receding),\n"
      "elevation_rate (degrees/s).");
  Types().sun_position = make_type(
      "SunPosition", py::make_tuple("position", "right_ascension", "declination", "distance"),
      "The Sun's apparent geocentric position: position (km, true equator and\n"
      "mean equinox of date), right ascension and declination (degrees),\n"
      "distance (km).");
  // This has to come after Types().ellipsoid is set, since it calls that class; the constant holds
  // longdouble scalars.
  module.attr("WGS84_ELLIPSOID") = Types().ellipsoid(LongScalar(kWgs84Ellipsoid.equatorial_radius),
                                                     LongScalar(kWgs84Ellipsoid.flattening));

  module.def(
      "sidereal_time",
      [](const py::object& jd, const py::object& mode, const py::object& dtype) {
        // false asks SiderealArray for the angle rather than the rate.
        return SiderealArray(jd, mode, dtype, false);
      },
      py::arg("ut1_julian_date"), py::arg("mode") = "improved", py::kw_only(),
      py::arg("dtype") = float64,
      "Greenwich sidereal time, radians in [0, 2 pi], of UT1 Julian dates: the\n"
      "IAU-82 mean sidereal time for 'improved', the 1970-based form for\n"
      "'afspc'; at an epoch, the very value the model initialises with.");
  module.def(
      "sidereal_rate",
      [](const py::object& jd, const py::object& mode, const py::object& dtype) {
        return SiderealArray(jd, mode, dtype, true);
      },
      py::arg("ut1_julian_date"), py::arg("mode") = "improved", py::kw_only(),
      py::arg("dtype") = float64, "The sidereal time's rate, radians per second of UT1.");

  // The shared tail of both frame docstrings, appended after each one's first line.
  const char* frame_doc =
      "position (km) and velocity (km/s): arrays of shape (..., 3); julian_date\n"
      "(UTC): a number or an array of the leading shape; mode, the sidereal\n"
      "time's form; ut1_minus_utc (s), polar_x and polar_y (arcseconds): the\n"
      "Earth's orientation (all zero: the pseudo-Earth-fixed frame). Returns\n"
      "(position, velocity) arrays in dtype.";
  module.def(
      "teme_to_earth_fixed",
      [](const py::object& position, const py::object& velocity, const py::object& julian_date,
         const py::object& mode, const py::object& ut1_minus_utc, const py::object& polar_x,
         const py::object& polar_y, const py::object& dtype) {
        // true turns TEME into Earth-fixed; the other binding passes false with the same
        // arguments.
        return Frame(position, velocity, julian_date, mode, ut1_minus_utc, polar_x, polar_y, dtype,
                     true);
      },
      py::arg("position"), py::arg("velocity"), py::arg("julian_date"),
      py::arg("mode") = "improved", py::kw_only(), py::arg("ut1_minus_utc") = 0,
      py::arg("polar_x") = 0, py::arg("polar_y") = 0, py::arg("dtype") = float64,
      (std::string("Turns TEME states into the Earth-fixed frame.\n\n") + frame_doc).c_str());
  module.def(
      "earth_fixed_to_teme",
      [](const py::object& position, const py::object& velocity, const py::object& julian_date,
         const py::object& mode, const py::object& ut1_minus_utc, const py::object& polar_x,
         const py::object& polar_y, const py::object& dtype) {
        return Frame(position, velocity, julian_date, mode, ut1_minus_utc, polar_x, polar_y, dtype,
                     false);
      },
      py::arg("position"), py::arg("velocity"), py::arg("julian_date"),
      py::arg("mode") = "improved", py::kw_only(), py::arg("ut1_minus_utc") = 0,
      py::arg("polar_x") = 0, py::arg("polar_y") = 0, py::arg("dtype") = float64,
      (std::string("Turns Earth-fixed states into TEME (teme_to_earth_fixed undone).\n\n") +
       frame_doc)
          .c_str());

  module.def(
      "geodetic_of",
      [](const py::object& position, const py::object& ellipsoid, const py::object& dtype) {
        // The ellipsoid is taken once for all points, and each point is converted on its own.
        const Points r = PointsFrom(position, "position");
        const Ellipsoid e = EllipsoidFrom(ellipsoid);
        Outputs out(OutputTypeFrom(dtype), 3, r.leading);
        for (std::size_t k = 0; k < r.count; ++k) {
          const Geodetic g = GeodeticOf(r.at(k), e);
          out.set(0, k, g.latitude);
          out.set(1, k, g.longitude);
          out.set(2, k, g.height);
        }
        // With leading shape (), item() gives scalars, so a single position yields a Geodetic of
        // NumPy scalars.
        return Types().geodetic(out.item(0), out.item(1), out.item(2));
      },
      py::arg("position"), py::kw_only(), py::arg("ellipsoid") = py::none(),
      py::arg("dtype") = float64,
      "Geodetic coordinates of Earth-fixed positions (km, shape (..., 3)) on the\n"
      "ellipsoid (None: WGS-84). Returns a Geodetic of arrays of shape (...).");
  module.def(
      "earth_fixed_of",
      [](const py::object& site, const py::object& ellipsoid, const py::object& dtype) {
        // Sites are read as Points, so latitude, longitude and height arrive as a Vector's x, y
        // and z and are unpacked in that order below.
        const Points points = PointsFrom(site, "site");
        const Ellipsoid e = EllipsoidFrom(ellipsoid);
        VectorOutputs out(OutputTypeFrom(dtype), 1, points.leading);
        for (std::size_t k = 0; k < points.count; ++k) {
          const Vector p = points.at(k);
          out.set_vector(0, k, EarthFixedOf(Geodetic{p.x, p.y, p.z}, e));
        }
        // Always an array of shape leading + (3,), even for one site.
        return out.arrays[0];
      },
      py::arg("site"), py::kw_only(), py::arg("ellipsoid") = py::none(), py::arg("dtype") = float64,
      "Earth-fixed positions (km, shape (..., 3)) of geodetic points given as\n"
      "(latitude, longitude, height) triples of shape (..., 3).");

  module.def(
      "look_angles",
      [](const py::object& site, const py::object& position, const py::object& velocity,
         const py::object& ellipsoid, const py::object& dtype) {
        // One site serves every target; it is not broadcast against the positions.
        const Geodetic s = SiteFrom(site);
        const Points r = PointsFrom(position, "position");
        const Points v = PointsFrom(velocity, "velocity");
        RequireSameShape(r, v, "velocity");
        const Ellipsoid e = EllipsoidFrom(ellipsoid);
        Outputs out(OutputTypeFrom(dtype), 5, r.leading);
        for (std::size_t k = 0; k < r.count; ++k) {
          // Each target's Earth-fixed state is paired with the one site, and the five values go to
          // the same flat index k.
          StoreLook(out, k, LookAnglesOf(s, StateVectors{r.at(k), v.at(k)}, e));
        }
        return LookResult(out);
      },
      py::arg("site"), py::arg("position"), py::arg("velocity"), py::kw_only(),
      py::arg("ellipsoid") = py::none(), py::arg("dtype") = float64,
      "Look angles from site (latitude, longitude, height) of targets given by\n"
      "Earth-fixed position and velocity (shape (..., 3)). Returns a LookAngles\n"
      "of arrays of shape (...).");
  module.def(
      "look_angles_teme",
      [](const py::object& site, const py::object& position, const py::object& velocity,
         const py::object& julian_date, const py::object& mode, const py::object& ut1_minus_utc,
         const py::object& polar_x, const py::object& polar_y, const py::object& ellipsoid,
         const py::object& dtype) {
        const Geodetic s = SiteFrom(site);
        const Points r = PointsFrom(position, "position");
        const Points v = PointsFrom(velocity, "velocity");
        RequireSameShape(r, v, "velocity");
        // Unlike look_angles, this needs dates, because turning TEME into Earth-fixed depends on
        // the time.
        const std::vector<long double> dates = DatesFor(julian_date, r.leading);
        const Mode m = ModeFrom(mode);
        const EarthOrientation orientation = OrientationFrom(ut1_minus_utc, polar_x, polar_y);
        const Ellipsoid e = EllipsoidFrom(ellipsoid);
        Outputs out(OutputTypeFrom(dtype), 5, r.leading);
        for (std::size_t k = 0; k < r.count; ++k) {
          // The State is filled field by field; only julian_date, position and velocity are set
          // here.
          State state;
          state.julian_date = dates[k];
          state.position = r.at(k);
          state.velocity = v.at(k);
          // This overload gets the mode and orientation, unlike the Earth-fixed one in
          // look_angles.
          StoreLook(out, k, LookAnglesOf(s, state, m, orientation, e));
        }
        return LookResult(out);
      },
      py::arg("site"), py::arg("position"), py::arg("velocity"), py::arg("julian_date"),
      py::arg("mode") = "improved", py::kw_only(), py::arg("ut1_minus_utc") = 0,
      py::arg("polar_x") = 0, py::arg("polar_y") = 0, py::arg("ellipsoid") = py::none(),
      py::arg("dtype") = float64,
      "Look angles from site of TEME states (as propagate gives them) at Julian\n"
      "dates (UTC), turned with mode's sidereal time and the Earth's orientation.");

  module.def(
      "sun_at",
      [](const py::object& julian_date) {
        // Takes one date only: LongFrom reads a single number, so arrays are not accepted here.
        const SunPosition sun = SunAt(LongFrom(julian_date, "julian_date"));
        return Types().sun_position(LongVector(sun.position), LongScalar(sun.right_ascension),
                                    LongScalar(sun.declination), LongScalar(sun.distance));
      },
      py::arg("julian_date"),
      "The Sun's apparent geocentric position at a Julian date (UTC), by the\n"
      "Astronomical Almanac's low-precision series (0.01 degree, 1950-2050).");
  module.def(
      "illumination_of",
      [](const py::object& position, const py::object& julian_date) -> py::object {
        const Points r = PointsFrom(position, "position");
        const std::vector<long double> dates = DatesFor(julian_date, r.leading);
        // A single point, of shape (3,), returns one Illumination member. Shape (0, 3) has a
        // non-empty leading shape and yields an empty array.
        if (r.leading.empty()) return ToPython(IlluminationOf(r.at(0), dates[0]));
        py::array_t<std::uint8_t> out(r.leading);
        for (std::size_t k = 0; k < r.count; ++k) {
          // The enum is stored as its integer value, which fits in uint8.
          out.mutable_data()[k] = static_cast<std::uint8_t>(IlluminationOf(r.at(k), dates[k]));
        }
        return py::object(std::move(out));
      },
      py::arg("position"), py::arg("julian_date"),
      "How much of the Sun TEME positions (km) see at Julian dates (UTC): an\n"
      "Illumination for one position, an array of its values (uint8) for more.");

  // rise, culmination and set are rebuilt as SimpleNamespace objects on each access, so two reads
  // give different objects.
  py::class_<Pass>(module, "Pass", "One pass of a satellite over a site.")
      .def_property_readonly(
          "rise", [](const Pass& p) { return PassPointObject(p.rise); },
          "the rise (the window's start when rises_in_window is False): "
          "julian_date, look, illumination, sun_elevation")
      .def_property_readonly(
          "culmination", [](const Pass& p) { return PassPointObject(p.culmination); },
          "the highest point within the window")
      .def_property_readonly(
          "set", [](const Pass& p) { return PassPointObject(p.set); },
          "the set (the window's end when sets_in_window is False)")
      .def_readonly("rises_in_window", &Pass::rises_in_window)
      .def_readonly("sets_in_window", &Pass::sets_in_window)
      .def_readonly("visible", &Pass::visible,
                    "sunlit at some moment while the Sun is 6 degrees or more below the "
                    "site's horizon")
      .def("__repr__", [](const Pass& p) {
        // py::str of LongScalar formats each date with NumPy's longdouble repr.
        return "Pass(rise=" + std::string(py::str(LongScalar(p.rise.julian_date))) +
               ", culmination=" + std::string(py::str(LongScalar(p.culmination.julian_date))) +
               ", set=" + std::string(py::str(LongScalar(p.set.julian_date))) +
               ", max_elevation=" + std::string(py::str(LongScalar(p.culmination.look.elevation))) +
               ", visible=" + (p.visible ? "True" : "False") + ")";
      });
  py::class_<PassList>(module, "PassList", "The passes found, and the step that failed if any.")
      .def_readonly("passes", &PassList::passes, "the passes, in time order")
      .def_property_readonly(
          "error", [](const PassList& l) { return ToPython(l.error); },
          "the StepError after which nothing was searched")
      .def_property_readonly("error_julian_date",
                             [](const PassList& l) { return LongScalar(l.error_julian_date); })
      .def("__len__", [](const PassList& l) { return l.passes.size(); })
      .def(
          "__iter__",
          [](const PassList& l) { return py::make_iterator(l.passes.begin(), l.passes.end()); },
          py::keep_alive<0, 1>())
      .def("__repr__", [](const PassList& l) {
        // MemberName gives the name of the StepError member made by ToPython.
        return "PassList(" + std::to_string(l.passes.size()) +
               " passes, error=" + MemberName(ToPython(l.error)) + ")";
      });
  module.def(
      "find_passes",
      [](const Satellite& satellite, const py::object& site, const py::object& start,
         const py::object& stop, const py::object& min_elevation, const py::object& ut1_minus_utc,
         const py::object& polar_x, const py::object& polar_y, const py::object& ellipsoid) {
        // All Python arguments are converted here, while the GIL is still held.
        PassOptions options;
        options.min_elevation = LongFrom(min_elevation, "min_elevation");
        options.orientation = OrientationFrom(ut1_minus_utc, polar_x, polar_y);
        options.ellipsoid = EllipsoidFrom(ellipsoid);
        const Geodetic s = SiteFrom(site);
        const long double from = LongFrom(start, "start_julian_date");
        const long double to = LongFrom(stop, "stop_julian_date");
        Satellite copy = satellite;  // copied with the GIL held: see propagate_many
        // From here to the end of the scope, no Python object may be touched. The PassList is
        // built while the GIL is released; it is then reacquired when release is destroyed, before
        // pybind11 converts the result.
        const py::gil_scoped_release release;
        // FindPasses works on the copy, so the caller's satellite stays as it was.
        return FindPasses(copy, s, from, to, options);
      },
      py::arg("satellite"), py::arg("site"), py::arg("start_julian_date"),
      py::arg("stop_julian_date"), py::kw_only(), py::arg("min_elevation") = 0,
      py::arg("ut1_minus_utc") = 0, py::arg("polar_x") = 0, py::arg("polar_y") = 0,
      py::arg("ellipsoid") = py::none(),
      "Every pass of satellite above min_elevation (degrees) over site\n"
      "(latitude, longitude, height) between two Julian dates (UTC). Rise and\n"
      "set are roots of the elevation, the culmination a root of its rate, each\n"
      "to 0.1 ms. Runs without the GIL; the satellite is not changed.");
}

}  // namespace sgp4ephem::detail::python

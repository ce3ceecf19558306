// Where a satellite is in an observer's sky: the Earth's orientation
// (sidereal time, TEME to Earth-fixed and back), geodetic coordinates on
// an ellipsoid, look angles from a site, the Sun and the Earth's shadow,
// and the passes of a satellite over a site.
//
// Units: angles in degrees (the sidereal time and its rate in radians),
// lengths in km, velocities in km/s, times as Julian dates (days). Times
// are UTC, as element-set epochs are, except where UT1 is named.
#pragma once

#include <cstdint>
#include <vector>

#include "sgp4ephem/export.hpp"
#include "sgp4ephem/satellite.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// ---- The Earth's orientation ----

// SiderealTime
// Given:    ut1_julian_date, days; mode.
// Returned: Greenwich sidereal time, rad in [0, 2 pi]: the IAU-82 mean
//           sidereal time for Mode::Improved, the 1970-based form for
//           Mode::Afspc. For an element set's epoch it is the very value the
//           model initialises with, to the bit.
SGP4EPHEM_API long double SiderealTime(long double ut1_julian_date, Mode mode);

// SiderealRate
// Given:    as SiderealTime.
// Returned: its time derivative, rad per second of UT1 (about
//           7.2921158553e-5: the Earth's rotation plus the precession of the
//           equinox).
SGP4EPHEM_API long double SiderealRate(long double ut1_julian_date, Mode mode);

// What turns TEME into the Earth-fixed frame besides the sidereal time. All
// zero gives the pseudo-Earth-fixed frame (PEF) of the UTC date; the
// published polar motion and UT1-UTC of the date (IERS Bulletin A or B)
// give the terrestrial frame (ITRF).
struct EarthOrientation {
  long double ut1_minus_utc = 0.0L;  // s
  long double polar_x = 0.0L;        // arcseconds
  long double polar_y = 0.0L;        // arcseconds
};

// A position and a velocity in one frame.
struct StateVectors {
  Vector position;  // km
  Vector velocity;  // km/s
};

// TemeToEarthFixed
// Given:    position (km) and velocity (km/s) in TEME, as Satellite gives
//           them; utc_julian_date; mode, the sidereal-time form;
//           orientation.
// Returned: Earth-fixed position and velocity. The velocity is the time
//           derivative of the Earth-fixed position: the turned velocity less
//           the sidereal rate times the turned position.
// Notes:    polar motion turns PEF into ITRF by R1(-y_p) R2(-x_p) (the tiny
//           drift s' of the terrestrial origin left out).
SGP4EPHEM_API StateVectors TemeToEarthFixed(const Vector& position, const Vector& velocity,
                                            long double utc_julian_date, Mode mode,
                                            const EarthOrientation& orientation = {});

// EarthFixedToTeme
// Given:    Earth-fixed position and velocity; the date, mode and orientation
//           they were turned with.
// Returned: the TEME position and velocity (TemeToEarthFixed undone).
SGP4EPHEM_API StateVectors EarthFixedToTeme(const Vector& position, const Vector& velocity,
                                            long double utc_julian_date, Mode mode,
                                            const EarthOrientation& orientation = {});

// ---- Geodetic coordinates ----

// An ellipsoid of revolution about the Earth's axis.
struct Ellipsoid {
  long double equatorial_radius;  // km
  long double flattening;         // (a - b) / a
};

// WGS-84, the ellipsoid of GPS and of most published site coordinates.
inline constexpr Ellipsoid kWgs84Ellipsoid{6378.137L, 1.0L / 298.257223563L};

// A point by its geodetic coordinates.
struct Geodetic {
  long double latitude = 0.0L;   // degrees, north positive
  long double longitude = 0.0L;  // degrees, east positive; (-180, 180] when computed
  long double height = 0.0L;     // km above the ellipsoid
};

// EarthFixedOf
// Given:    point; ellipsoid.
// Returned: its Earth-fixed position, km.
SGP4EPHEM_API Vector EarthFixedOf(const Geodetic& point,
                                  const Ellipsoid& ellipsoid = kWgs84Ellipsoid);

// GeodeticOf
// Given:    position, Earth-fixed, km; ellipsoid.
// Returned: its geodetic coordinates, to far better than 0.1 mm at any
//           height, the poles and the equator included (on the axis the
//           longitude is 0).
SGP4EPHEM_API Geodetic GeodeticOf(const Vector& position,
                                  const Ellipsoid& ellipsoid = kWgs84Ellipsoid);

// ---- Look angles ----

struct LookAngles {
  long double azimuth = 0.0L;         // degrees from north, eastward, [0, 360); 0 at the zenith
  long double elevation = 0.0L;       // degrees above the horizon plane (normal to the ellipsoid)
  long double range = 0.0L;           // km
  long double range_rate = 0.0L;      // km/s, positive receding
  long double elevation_rate = 0.0L;  // degrees/s; 0 exactly at the zenith
};

// LookAnglesOf
// Given:    site; target, Earth-fixed position and velocity (in the frame
//           the site is given in); ellipsoid.
// Returned: the target's look angles from the site; the rates come from the
//           velocity, not from differences.
SGP4EPHEM_API LookAngles LookAnglesOf(const Geodetic& site, const StateVectors& target,
                                      const Ellipsoid& ellipsoid = kWgs84Ellipsoid);

// LookAnglesOf
// Given:    site; state, a TEME state from Satellite::Propagate; mode;
//           orientation; ellipsoid.
// Returned: the look angles at the state's Julian date (taken as UTC).
SGP4EPHEM_API LookAngles LookAnglesOf(const Geodetic& site, const State& state, Mode mode,
                                      const EarthOrientation& orientation = {},
                                      const Ellipsoid& ellipsoid = kWgs84Ellipsoid);

// ---- The Sun and the shadow ----

struct SunPosition {
  Vector position;                     // km, geocentric, true equator and mean equinox of date
  long double right_ascension = 0.0L;  // degrees, [0, 360)
  long double declination = 0.0L;      // degrees
  long double distance = 0.0L;         // km
};

// SunAt
// Given:    julian_date (UTC).
// Returned: the Sun's apparent geocentric position, by the Astronomical
//           Almanac's low-precision series: 0.01 degree from 1950 to 2050.
//           Close enough to TEME to be used with the model's vectors.
SGP4EPHEM_API SunPosition SunAt(long double julian_date);

// How much of the Sun a satellite sees.
enum class Illumination : std::uint8_t {
  Sunlit,    // the whole disc
  Penumbra,  // part of it
  Umbra,     // none: in the Earth's full shadow
};

// IlluminationOf
// Given:    position, TEME, km; julian_date (UTC).
// Returned: the satellite's illumination by the conical shadow model: the
//           Sun (radius 695700 km) and the Earth (a sphere of the WGS-84
//           equatorial radius) as spheres, no atmosphere.
SGP4EPHEM_API Illumination IlluminationOf(const Vector& position, long double julian_date);

// ---- Passes ----

struct PassOptions {
  long double min_elevation = 0.0L;  // degrees: the mask
  EarthOrientation orientation;
  Ellipsoid ellipsoid = kWgs84Ellipsoid;  // the site's
};

// One moment of a pass.
struct PassPoint {
  long double julian_date = 0.0L;  // UTC
  LookAngles look;
  Illumination illumination = Illumination::Sunlit;
  long double sun_elevation = 0.0L;  // degrees, at the site
};

struct Pass {
  PassPoint rise;         // the window's start when rises_in_window is false
  PassPoint culmination;  // the highest point within the window
  PassPoint set;          // the window's end (or the last good step) when sets_in_window is false
  bool rises_in_window = true;  // false: already up when the window begins
  bool sets_in_window = true;   // false: still up when it ends, or propagation failed
  // Outside the umbra at some moment while the Sun is at least 6 degrees
  // below the site's horizon.
  bool visible = false;
};

struct PassList {
  std::vector<Pass> passes;              // in time order
  StepError error = StepError::None;     // the failed step, after which nothing is searched
  long double error_julian_date = 0.0L;  // when it failed
};

// FindPasses
// Given:    satellite; site; start and stop, UTC Julian dates; options.
// Returned: every pass above the mask between start and stop. Rise and set
//           are roots of the elevation, the culmination a root of its rate,
//           each to 0.1 ms; the sidereal time is the satellite's mode's.
// Notes:    the time steps are bounded by the satellite's motion, so that
//           no pass is stepped over, however short. A satellite that never
//           sets gives one pass, neither rising nor setting in the window;
//           one that never rises gives none. Propagates the satellite, so
//           it is not const (see Satellite about threads).
SGP4EPHEM_API PassList FindPasses(Satellite& satellite, const Geodetic& site,
                                  long double start_julian_date, long double stop_julian_date,
                                  const PassOptions& options = {});

}  // namespace sgp4ephem

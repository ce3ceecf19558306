/*
 * Exposes the observer computations over public types in degrees and arcseconds: frame changes,
 * geodetic points, look angles, sun position, shadow and pass search. Each boundary converts to
 * and from the model's radian-based types. The anonymous-namespace helpers do the unit and
 * enumeration conversions, and each public function calls one model routine and maps its result
 * back. Look angles for a TEME state first go through TemeToEarthFixed at the state's Julian date.
 * FindPasses wraps the satellite's propagation in a callback that the model's search calls at the
 * dates it picks, so the satellite is propagated along the way.
 */
#include "sgp4ephem/observer.hpp"

#include "astro/constants.hpp"
#include "library/conversions.hpp"
#include "observer/earth_fixed.hpp"
#include "observer/geodetic.hpp"
#include "observer/look_angles.hpp"
#include "observer/pass_search.hpp"
#include "observer/shadow.hpp"
#include "observer/sun.hpp"

namespace sgp4ephem {

namespace {

namespace d = sgp4ephem::detail;

// Arcseconds to radians.
constexpr long double kArcsecondToRad = d::kDegToRad / 3600.0L;

// The mode becomes its character, UT1-UTC passes unchanged, and polar motion turns from arcseconds
// to radians; for example, 0.2 arcsec becomes about 9.70e-7 rad.
d::EarthOrientation OrientationOf(Mode mode, const EarthOrientation& orientation) {
  d::EarthOrientation o;
  o.obsmode = ObsmodeOf(mode);
  o.ut1_minus_utc = orientation.ut1_minus_utc;
  o.polar_x = orientation.polar_x * kArcsecondToRad;
  o.polar_y = orientation.polar_y * kArcsecondToRad;
  return o;
}

d::Ellipsoid EllipsoidOf(const Ellipsoid& e) {
  return d::Ellipsoid{e.equatorial_radius, e.flattening};
}

// Latitude and longitude go from degrees to radians; the height passes unchanged.
d::GeodeticPoint PointOf(const Geodetic& g) {
  return d::GeodeticPoint{g.latitude * d::kDegToRad, g.longitude * d::kDegToRad, g.height};
}

// Azimuth, elevation and elevation rate turn from radians to degrees; range and range rate keep
// the model's units.
LookAngles LookOf(const d::LookAngles& l) {
  LookAngles out;
  out.azimuth = l.azimuth * d::kRadToDeg;
  out.elevation = l.elevation * d::kRadToDeg;
  out.range = l.range;
  out.range_rate = l.range_rate;
  out.elevation_rate = l.elevation_rate * d::kRadToDeg;
  return out;
}

Illumination IlluminationOf(d::Illumination i) {
  switch (i) {
    case d::Illumination::kSunlit: return Illumination::Sunlit;
    case d::Illumination::kPenumbra: return Illumination::Penumbra;
    case d::Illumination::kUmbra: return Illumination::Umbra;
  }
  // Reached only for a value outside the enumeration, which then reads as sunlit.
  return Illumination::Sunlit;
}

PassPoint PassPointOf(const d::PassPoint& p) {
  PassPoint out;
  out.julian_date = p.julian_date;
  out.look = LookOf(p.look);
  out.illumination = IlluminationOf(p.illumination);
  // The sun's elevation is turned from radians to degrees like the look angles.
  out.sun_elevation = p.sun_elevation * d::kRadToDeg;
  return out;
}

}  // namespace

// The angle is returned as the model gives it, with no degree conversion; only the mode is mapped
// to its character.
long double SiderealTime(long double ut1_julian_date, Mode mode) {
  return d::SiderealAngle(ut1_julian_date, ObsmodeOf(mode));
}

long double SiderealRate(long double ut1_julian_date, Mode mode) {
  return d::SiderealAngleRate(ut1_julian_date, ObsmodeOf(mode));
}

StateVectors TemeToEarthFixed(const Vector& position, const Vector& velocity,
                              long double utc_julian_date, Mode mode,
                              const EarthOrientation& orientation) {
  // The model writes the results through these output parameters; FromModel drops the fourth
  // component that ToModel set to zero.
  d::Vector3 r, v;
  d::TemeToEarthFixed(ToModel(position), ToModel(velocity), utc_julian_date,
                      OrientationOf(mode, orientation), r, v);
  return StateVectors{FromModel(r), FromModel(v)};
}

StateVectors EarthFixedToTeme(const Vector& position, const Vector& velocity,
                              long double utc_julian_date, Mode mode,
                              const EarthOrientation& orientation) {
  d::Vector3 r, v;
  d::EarthFixedToTeme(ToModel(position), ToModel(velocity), utc_julian_date,
                      OrientationOf(mode, orientation), r, v);
  return StateVectors{FromModel(r), FromModel(v)};
}

Vector EarthFixedOf(const Geodetic& point, const Ellipsoid& ellipsoid) {
  return FromModel(d::EarthFixedOfGeodetic(PointOf(point), EllipsoidOf(ellipsoid)));
}

Geodetic GeodeticOf(const Vector& position, const Ellipsoid& ellipsoid) {
  const d::GeodeticPoint p = d::GeodeticOfEarthFixed(ToModel(position), EllipsoidOf(ellipsoid));
  // The model's latitude and longitude come back in radians and are turned to degrees; the height
  // is unchanged.
  return Geodetic{p.latitude * d::kRadToDeg, p.longitude * d::kRadToDeg, p.height};
}

LookAngles LookAnglesOf(const Geodetic& site, const StateVectors& target,
                        const Ellipsoid& ellipsoid) {
  // The site is rebuilt from the geodetic point and ellipsoid on every call.
  const d::Site s = d::SiteAt(PointOf(site), EllipsoidOf(ellipsoid));
  return LookOf(d::LookAnglesFrom(s, ToModel(target.position), ToModel(target.velocity)));
}

LookAngles LookAnglesOf(const Geodetic& site, const State& state, Mode mode,
                        const EarthOrientation& orientation, const Ellipsoid& ellipsoid) {
  // The state's Julian date serves as the UTC date of the frame change, so the orientation's
  // UT1-UTC applies to it.
  return LookAnglesOf(
      site, TemeToEarthFixed(state.position, state.velocity, state.julian_date, mode, orientation),
      ellipsoid);
}

SunPosition SunAt(long double julian_date) {
  const d::SunPosition s = d::SunAt(julian_date);
  SunPosition out;
  out.position = FromModel(s.position);
  out.right_ascension = s.right_ascension * d::kRadToDeg;
  out.declination = s.declination * d::kRadToDeg;
  out.distance = s.distance;
  return out;
}

Illumination IlluminationOf(const Vector& position, long double julian_date) {
  // Shadow is judged against the WGS-84 equatorial radius, whatever ellipsoid is used elsewhere,
  // with the sun's position at the same date.
  return IlluminationOf(d::IlluminationOf(d::ShadowAnglesOf(
      ToModel(position), d::SunAt(julian_date).position, d::kWgs84.equatorial_radius)));
}

PassList FindPasses(Satellite& satellite, const Geodetic& site, long double start_julian_date,
                    long double stop_julian_date, const PassOptions& options) {
  d::PassSearchSettings settings;
  settings.site = d::SiteAt(PointOf(site), EllipsoidOf(options.ellipsoid));
  // The minimum elevation turns from degrees to radians for the model's search.
  settings.min_elevation = options.min_elevation * d::kDegToRad;
  // The orientation takes the satellite's own mode, not one given in the options.
  settings.orientation = OrientationOf(satellite.mode(), options.orientation);
  const d::TemeStateAt state_at = [&satellite](long double julian_date) {
    const State state = satellite.PropagateToJulianDate(julian_date);
    // The step error is carried to the search as an int and cast back to StepError with the
    // result.
    return d::TemeState{ToModel(state.position), ToModel(state.velocity),
                        static_cast<int>(state.error)};
  };
  const d::PassSearchResult found =
      d::FindPasses(state_at, settings, start_julian_date, stop_julian_date);
  PassList list;
  // Each found pass keeps its rise, culmination and set points converted to public units, and
  // flags telling whether the rise and set fall inside the window.
  for (const d::FoundPass& p : found.passes) {
    Pass pass;
    pass.rise = PassPointOf(p.rise);
    pass.culmination = PassPointOf(p.culmination);
    pass.set = PassPointOf(p.set);
    pass.rises_in_window = p.rises_in_window;
    pass.sets_in_window = p.sets_in_window;
    pass.visible = p.visible;
    list.passes.push_back(pass);
  }
  // The error and its date are copied however many passes were found.
  list.error = static_cast<StepError>(found.error);
  list.error_julian_date = found.error_julian_date;
  return list;
}

}  // namespace sgp4ephem

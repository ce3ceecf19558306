// Passes of a satellite over a site: rise, culmination and set above an
// elevation mask, found by root finding, and whether each pass can be seen.
#pragma once

#include <functional>
#include <vector>

#include "astro/math.hpp"
#include "observer/earth_fixed.hpp"
#include "observer/look_angles.hpp"
#include "observer/shadow.hpp"

namespace sgp4ephem::detail {

// A satellite's TEME state at a time, as the search asks for it.
struct TemeState {
  Vector3 position;  // km
  Vector3 velocity;  // km/s
  int error = 0;     // the propagation's error code; 0 when the state is good
};

// TemeStateAt
// Given:    utc_julian_date, days. Returned: the state then.
// Notes:    called in no particular order of time; the search needs the
//           same state for the same time whatever came before.
using TemeStateAt = std::function<TemeState(long double utc_julian_date)>;

struct PassSearchSettings {
  Site site;
  long double min_elevation = 0.0L;  // rad
  EarthOrientation orientation;
  // The radius of the sphere that casts the shadow, km.
  long double shadow_radius = kWgs84.equatorial_radius;
};

// One moment of a pass.
struct PassPoint {
  long double julian_date = 0.0L;  // UTC
  LookAngles look;
  Illumination illumination = Illumination::kSunlit;
  long double sun_elevation = 0.0L;  // rad, at the site
};

struct FoundPass {
  PassPoint rise;         // where the search window begins when rises_in_window is false
  PassPoint culmination;  // the highest point within the window
  PassPoint set;          // where the window (or the propagation) ends when sets_in_window is false
  bool rises_in_window = true;  // false: already above the mask at the window's start
  bool sets_in_window = true;   // false: still above it at the end (or when propagation failed)
  // Sunlit (outside the umbra) at some moment while the Sun is at least 6
  // degrees below the site's horizon.
  bool visible = false;
};

struct PassSearchResult {
  std::vector<FoundPass> passes;
  int error = 0;                         // the failed step's code; 0 when none failed
  long double error_julian_date = 0.0L;  // when it failed (the search ends there)
};

// Times are found to within this many seconds.
constexpr long double kPassTimeTolerance = 1.0e-4L;

// FindPasses
// Given:    state_at; settings; start and stop, UTC Julian dates.
// Returned: the passes between start and stop in time order, and the first
//           propagation failure, after which nothing is searched.
// Notes:    the time steps are bounded by the satellite's motion: from each
//           sample the next is put no later than the elevation can reach
//           the mask, given the distance to the satellite, its speed and a
//           bound on its acceleration in the Earth-fixed frame; no pass is
//           stepped over. Crossings of the mask are roots of the elevation,
//           culminations roots of its rate (computed from the velocity).
//           A pass shorter than kMinimumStep is found when the elevation's
//           rate changes sign between two samples, as it does over any
//           single maximum.
PassSearchResult FindPasses(const TemeStateAt& state_at, const PassSearchSettings& settings,
                            long double start, long double stop);

}  // namespace sgp4ephem::detail

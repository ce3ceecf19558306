#include "observer/pass_search.hpp"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/constants.hpp"
#include "observer/geometry.hpp"
#include "observer/sun.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr long double kSecondsPerDay = 86400.0L;
// The shortest time step, s. Where the elevation is within rounding of the
// mask the motion bound allows no step at all; a pass this short is still
// found through the sign change of the elevation's rate over its maximum.
constexpr long double kMinimumStep = 1.0L;
// The largest gravitational parameter of the model's constant sets (WGS-72,
// km^3/s^2): the acceleration bound may only err upward.
constexpr long double kMuBound = 398600.8L;
// An upper bound of the Earth-fixed frame's turn rate, rad/s (the sidereal
// rate is 7.2921159e-5).
constexpr long double kEarthRateBound = 7.3e-5L;
// The osculating orbit of one sample stands for the whole step: this factor
// covers what the model's perturbations (J2 short-period terms, drag) change
// in the perigee radius and speed within a step, a few per cent at most.
constexpr long double kMotionSafety = 1.25L;
// The step bound holds for elevation margins up to 1 rad (see SafeStep).
constexpr long double kMaxMargin = 1.0L;
// Inside a pass the samples are also kept this dense per orbital period, so
// that every maximum of the elevation sits alone between two samples and
// the highest is the culmination.
constexpr long double kPassSamplesPerPeriod = 16.0L;
// Visibility: the Sun at least 6 degrees below the horizon (civil twilight
// over), rad.
constexpr long double kDarkSunElevation = -6.0L * kDegToRad;
// The Sun's elevation at a site changes by at most the Earth's rotation plus
// its own daily motion, rad/s.
constexpr long double kSunElevationRateBound = 7.5e-5L;
// Illumination is sampled along a pass this many times per orbital period,
// at least every kShortestLightStep and at most every kLongestLightStep
// seconds: the satellite leaves or enters the shadow once per revolution.
constexpr long double kLightSamplesPerPeriod = 100.0L;
constexpr long double kShortestLightStep = 5.0L;
constexpr long double kLongestLightStep = 300.0L;
// A root finder's iterations: a bracket of a day shrinks below the time
// tolerance in far fewer.
constexpr std::uintmax_t kMaxRootIterations = 200;
// Brent's search for the highest elevation stops at 2^-40 of the time from
// the search's start: below 1e-7 s for a window of days. The bracket is
// moved on by its own width when the maximum sits on its edge, this many
// times at most.
constexpr int kMaximumBits = 40;
constexpr int kMaximumBracketMoves = 4;
// The step's error code reported for a state that is not finite although
// the step reported none ("numbers that overflow").
constexpr int kNonFiniteState = 1;

// A propagation failure inside the search, at t seconds from its start.
struct Failure {
  int code;
  long double t;
};

struct Sample {
  long double t = 0.0L;  // s from the search's start
  Vector3 teme_position, teme_velocity;
  Vector3 position, velocity;  // Earth-fixed
  LookAngles look;
};

struct SearchContext {
  const TemeStateAt& state_at;
  const PassSearchSettings& settings;
  long double start;  // UTC Julian date
};

long double JulianDateAt(const SearchContext& c, long double t) {
  return c.start + t / kSecondsPerDay;
}

bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// SampleAt: the satellite at t seconds from the start, as the site sees it;
// throws Failure when the propagation fails.
Sample SampleAt(const SearchContext& c, long double t) {
  const long double jd = JulianDateAt(c, t);
  const TemeState state = c.state_at(jd);
  if (state.error != 0) throw Failure{state.error, t};
  if (!IsFinite(state.position) || !IsFinite(state.velocity)) throw Failure{kNonFiniteState, t};
  Sample s;
  s.t = t;
  s.teme_position = state.position;
  s.teme_velocity = state.velocity;
  TemeToEarthFixed(state.position, state.velocity, jd, c.settings.orientation, s.position,
                   s.velocity);
  s.look = LookAnglesFrom(c.settings.site, s.position, s.velocity);
  return s;
}

bool Above(const SearchContext& c, const Sample& s) {
  return s.look.elevation >= c.settings.min_elevation;
}

// What one sample's osculating orbit bounds for the time that follows.
struct MotionBound {
  long double acceleration;  // km/s^2, of the satellite in the Earth-fixed frame
  long double period;        // s; infinite for an unbound state
};

MotionBound MotionBoundOf(const Sample& s) {
  const long double r = Length(s.teme_position);
  const long double v = Length(s.teme_velocity);
  const long double energy = 0.5L * v * v - kMuBound / r;
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // An unbound state has no apogee to bound the Earth-fixed motion by: only
  // the shortest steps are safe.
  if (!(energy < 0.0L)) return MotionBound{kInfinity, kInfinity};
  const long double a = -kMuBound / (2.0L * energy);
  Vector3 h_vector;
  Cross(s.teme_position, s.teme_velocity, h_vector);
  const long double h = Length(h_vector);
  // 1 - e^2 = h^2 / (mu a), clamped at 0 against rounding.
  const long double one_minus_e2 = std::max(0.0L, h * h / (kMuBound * a));
  const long double e = SquareRoot(std::max(0.0L, 1.0L - one_minus_e2));
  const long double perigee = a * (1.0L - e);
  const long double apogee = a * (1.0L + e);
  // A degenerate (radial) orbit has no perigee speed to bound by.
  if (!(perigee > 0.0L)) return MotionBound{kInfinity, kInfinity};
  const long double perigee_speed = h / perigee;
  const long double fixed_speed = perigee_speed + kEarthRateBound * apogee;
  // Gravity, the centrifugal and the Coriolis terms of the turning frame.
  const long double acceleration =
      kMotionSafety * (kMuBound / (perigee * perigee) + kEarthRateBound * kEarthRateBound * apogee +
                       2.0L * kEarthRateBound * fixed_speed);
  return MotionBound{acceleration, kTwoPi * SquareRoot(a * a * a / kMuBound)};
}

// SafeStep
// Given:    s; mask, rad; acceleration, a bound of the satellite's Earth-
//           fixed acceleration.
// Returned: a time step (s) within which the elevation cannot reach the
//           mask from where it is.
// Notes:    with the distance rho, speed V and acceleration bound A, after
//           tau the distance is at least rho - (V tau + A tau^2 / 2) and the
//           line of sight turns at most at (V + A tau) over that, so the
//           elevation moves by at most -ln(1 - x), x = (V tau + A tau^2/2) /
//           rho. Taking x = m/2 with m the margin to the mask (m <= 1 rad)
//           keeps that below m.
long double SafeStep(const Sample& s, long double mask, long double acceleration) {
  const long double m = std::min(std::fabs(s.look.elevation - mask), kMaxMargin);
  const long double v0 = Length(s.velocity);
  const long double rho_m = s.look.range * m;
  // The root of A tau^2 / 2 + V tau - rho m / 2 = 0, in the form that has
  // no cancellation.
  return rho_m / (v0 + SquareRoot(v0 * v0 + acceleration * rho_m));
}

// Root
// Given:    c; a, b, samples whose values of f (a function of a sample)
//           have opposite signs or a zero.
// Returned: the sample at the root of f between them, to kPassTimeTolerance.
template <typename Value>
Sample Root(const SearchContext& c, const Sample& a, const Sample& b, Value f) {
  const long double fa = f(a), fb = f(b);
  if (fa == 0.0L) return a;
  if (fb == 0.0L) return b;
  std::uintmax_t iterations = kMaxRootIterations;
  const auto bracket = boost::math::tools::toms748_solve(
      [&](long double t) { return f(SampleAt(c, t)); }, a.t, b.t, fa, fb,
      [](long double lo, long double hi) { return hi - lo <= kPassTimeTolerance; }, iterations);
  return SampleAt(c, 0.5L * (bracket.first + bracket.second));
}

// The pass being followed: its samples, made points when it closes.
struct OpenPass {
  bool open = false;
  Sample rise, best, set;
  bool rises_in_window = true, sets_in_window = true;
};

void Consider(OpenPass& pass, const Sample& s) {
  if (pass.open && s.look.elevation > pass.best.look.elevation) pass.best = s;
}

void Open(OpenPass& pass, const Sample& s, bool in_window) {
  pass = OpenPass{};
  pass.open = true;
  pass.rise = pass.best = s;
  pass.rises_in_window = in_window;
}

// Closed passes, before their points and visibility are worked out.
struct ClosedPass {
  Sample rise, best, set;
  bool rises_in_window, sets_in_window;
};

void Close(OpenPass& pass, const Sample& s, bool in_window, std::vector<ClosedPass>& closed) {
  Consider(pass, s);
  closed.push_back(ClosedPass{pass.rise, pass.best, s, pass.rises_in_window, in_window});
  pass.open = false;
}

// Crossing: the mask crossed between p and q, if it is, opens or closes
// the pass.
void Crossing(const SearchContext& c, const Sample& p, const Sample& q, OpenPass& pass,
              std::vector<ClosedPass>& closed) {
  const bool above_p = Above(c, p);
  if (above_p == Above(c, q)) {
    Consider(pass, q);
    return;
  }
  const long double mask = c.settings.min_elevation;
  const Sample x = Root(c, p, q, [mask](const Sample& s) { return s.look.elevation - mask; });
  if (above_p) {
    Close(pass, x, true, closed);
  } else {
    Open(pass, x, true);
    Consider(pass, q);
  }
}

// HighestBetween
// Given:    c; lo, hi, times (s) around a maximum of the elevation; span,
//           the window's length.
// Returned: the sample at the highest elevation the positions give.
// Notes:    the elevation rate comes from the model's velocity, which for
//           deep-space orbits is not quite the derivative of its position
//           (by up to 1e-4 km/s): where a maximum is flat, as for a
//           geostationary satellite, the rate's root can lie an hour from
//           the highest point. The culmination is therefore the maximum of
//           the elevation itself, by Brent's method.
Sample HighestBetween(const SearchContext& c, long double lo, long double hi, long double span) {
  const auto depth = [&c](long double t) { return -SampleAt(c, t).look.elevation; };
  long double t = 0.5L * (lo + hi);
  for (int move = 0; move < kMaximumBracketMoves; ++move) {
    std::uintmax_t iterations = kMaxRootIterations;
    t = boost::math::tools::brent_find_minima(depth, lo, hi, kMaximumBits, iterations).first;
    const long double width = hi - lo;
    if (t - lo <= kPassTimeTolerance && lo > 0.0L) {
      hi = lo;
      lo = std::max(0.0L, lo - width);
    } else if (hi - t <= kPassTimeTolerance && hi < span) {
      lo = hi;
      hi = std::min(span, hi + width);
    } else {
      break;
    }
  }
  return SampleAt(c, t);
}

// Step: the events between two consecutive samples a and b, in time order.
void Step(const SearchContext& c, const Sample& a, const Sample& b, long double span,
          OpenPass& pass, std::vector<ClosedPass>& closed) {
  const long double ga = a.look.elevation_rate, gb = b.look.elevation_rate;
  const bool maximum = ga > 0.0L && gb <= 0.0L;
  const bool minimum = ga < 0.0L && gb >= 0.0L;
  if (!maximum && !minimum) {
    Crossing(c, a, b, pass, closed);
    return;
  }
  // An extremum of the elevation lies between: the mask may be crossed on
  // either side of it, even within one short step.
  const Sample extremum = Root(c, a, b, [](const Sample& s) { return s.look.elevation_rate; });
  Crossing(c, a, extremum, pass, closed);
  if (maximum && pass.open) Consider(pass, HighestBetween(c, a.t, b.t, span));
  Crossing(c, extremum, b, pass, closed);
}

// ---- What the Sun shows of a pass ----

// Dark: the margin of the Sun below the visibility threshold, rad (>= 0:
// dark enough).
long double DarkMargin(const SearchContext& c, long double jd) {
  const SunPosition sun = SunAt(jd);
  Vector3 fixed, fixed_velocity;
  TemeToEarthFixed(sun.position, Vector3{}, jd, c.settings.orientation, fixed, fixed_velocity);
  const LookAngles look = LookAnglesFrom(c.settings.site, fixed, Vector3{});
  return kDarkSunElevation - look.elevation;
}

ShadowAngles ShadowAt(const SearchContext& c, const Vector3& teme_position, long double jd) {
  return ShadowAnglesOf(teme_position, SunAt(jd).position, c.settings.shadow_radius);
}

PassPoint PointOf(const SearchContext& c, const Sample& s) {
  PassPoint p;
  p.julian_date = JulianDateAt(c, s.t);
  p.look = s.look;
  p.illumination = IlluminationOf(ShadowAt(c, s.teme_position, p.julian_date));
  p.sun_elevation = kDarkSunElevation - DarkMargin(c, p.julian_date);
  return p;
}

// LitMargin: the umbra margin at t (> 0: sunlit).
long double LitMargin(const SearchContext& c, long double t) {
  const Sample s = SampleAt(c, t);
  return UmbraMargin(ShadowAt(c, s.teme_position, JulianDateAt(c, s.t)));
}

// BisectRoot: a root of a continuous f between lo and hi (values of
// opposite signs), to kPassTimeTolerance.
template <typename F>
long double BisectRoot(F f, long double lo, long double hi, long double f_lo) {
  while (hi - lo > kPassTimeTolerance) {
    const long double mid = 0.5L * (lo + hi);
    const long double f_mid = f(mid);
    if ((f_mid > 0.0L) == (f_lo > 0.0L)) {
      lo = mid;
      f_lo = f_mid;
    } else {
      hi = mid;
    }
  }
  return 0.5L * (lo + hi);
}

// Visible: whether between t0 and t1 (s) the satellite is sunlit at some
// moment while the Sun is dark enough at the site.
bool Visible(const SearchContext& c, long double t0, long double t1, long double period) {
  const auto dark = [&c](long double t) { return DarkMargin(c, JulianDateAt(c, t)); };
  const auto lit = [&c](long double t) { return LitMargin(c, t); };
  const long double d0 = dark(t0), d1 = dark(t1);
  const long double duration = t1 - t0;
  // The margin can rise at most this much between the two ends.
  if (0.5L * (d0 + d1 + kSunElevationRateBound * duration) < 0.0L) return false;
  const long double step =
      std::clamp(period / kLightSamplesPerPeriod, kShortestLightStep, kLongestLightStep);
  const long double count = std::ceil(duration / step);
  const int n = std::isfinite(count) && count > 0.0L ? static_cast<int>(count) : 0;
  std::vector<long double> times, dark_values, lit_values;
  for (int i = 0; i <= n; ++i) {
    const long double t = n == 0 ? t0 : (i == n ? t1 : t0 + duration * i / n);
    const long double dm = i == 0 ? d0 : (i == n ? d1 : dark(t));
    const long double lm = lit(t);
    if (dm >= 0.0L && lm > 0.0L) return true;
    times.push_back(t);
    dark_values.push_back(dm);
    lit_values.push_back(lm);
  }
  // No sample has both: the conditions may still overlap between samples
  // where one of them changes. Cut there and try each piece's middle.
  std::vector<long double> cuts = times;
  for (std::size_t i = 0; i + 1 < times.size(); ++i) {
    if ((dark_values[i] >= 0.0L) != (dark_values[i + 1] >= 0.0L)) {
      cuts.push_back(BisectRoot(dark, times[i], times[i + 1], dark_values[i]));
    }
    if ((lit_values[i] > 0.0L) != (lit_values[i + 1] > 0.0L)) {
      cuts.push_back(BisectRoot(lit, times[i], times[i + 1], lit_values[i]));
    }
  }
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const long double mid = 0.5L * (cuts[i] + cuts[i + 1]);
    if (dark(mid) >= 0.0L && lit(mid) > 0.0L) return true;
  }
  return false;
}

FoundPass Finished(const SearchContext& c, const ClosedPass& closed, long double period) {
  FoundPass pass;
  pass.rise = PointOf(c, closed.rise);
  pass.culmination = PointOf(c, closed.best);
  pass.set = PointOf(c, closed.set);
  pass.rises_in_window = closed.rises_in_window;
  pass.sets_in_window = closed.sets_in_window;
  try {
    pass.visible = Visible(c, closed.rise.t, closed.set.t, period);
  } catch (const Failure&) {
    // A step that fails inside a pass whose ends propagated: the pass is
    // reported without the light it cannot be checked for.
    pass.visible = false;
  }
  return pass;
}

}  // namespace

PassSearchResult FindPasses(const TemeStateAt& state_at, const PassSearchSettings& settings,
                            long double start, long double stop) {
  PassSearchResult result;
  // A window of no length (or NaN ends) holds no pass.
  if (!(stop > start)) return result;
  const SearchContext c{state_at, settings, start};
  const long double span = (stop - start) * kSecondsPerDay;
  const long double mask = settings.min_elevation;
  std::vector<ClosedPass> closed;
  OpenPass pass;
  long double period = std::numeric_limits<long double>::infinity();
  Sample a;
  bool have_a = false;
  try {
    a = SampleAt(c, 0.0L);
    have_a = true;
    if (Above(c, a)) Open(pass, a, false);
    while (a.t < span) {
      const MotionBound bound = MotionBoundOf(a);
      period = bound.period;
      long double h = SafeStep(a, mask, bound.acceleration);
      if (pass.open) h = std::min(h, bound.period / kPassSamplesPerPeriod);
      // NaN (an unbound state's infinite bound) falls to the shortest step.
      if (!(h >= kMinimumStep)) h = kMinimumStep;
      const Sample b = SampleAt(c, std::min(a.t + h, span));
      Step(c, a, b, span, pass, closed);
      a = b;
    }
    if (pass.open) Close(pass, a, false, closed);
  } catch (const Failure& failure) {
    result.error = failure.code;
    result.error_julian_date = JulianDateAt(c, failure.t);
    if (have_a && pass.open) Close(pass, a, false, closed);
  }
  for (const ClosedPass& p : closed) result.passes.push_back(Finished(c, p, period));
  return result;
}

}  // namespace sgp4ephem::detail

// A propagated state as the ephemeris shows it: its classical elements in
// km and degrees and its calendar date and time. The program's step lines
// and the library's ElementsOf and StepLine all go through these, so that
// they show the same values to the last bit.
#pragma once

#include <cmath>
#include <cstdint>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "astro/constants.hpp"
#include "astro/math.hpp"

namespace sgp4ephem::detail {

// The classical elements a step line shows, in km and degrees.
struct ShownElements {
  long double semi_major_axis;  // km
  long double eccentricity;
  long double inclination;  // degrees, as all the angles
  long double ascending_node;
  long double argument_of_perigee;
  long double true_anomaly;
  long double mean_anomaly;
};

// The other elements of a state, which the line does not show.
struct OtherShownElements {
  long double semi_latus_rectum;     // km
  long double argument_of_latitude;  // degrees, as all the angles
  long double true_longitude;
  long double longitude_of_perigee;
};

// The calendar date and time of a step.
struct ShownCalendar {
  std::int16_t year, month, day, hour, minute;
  long double seconds;
};

// Showable
// Returned: value when it is finite, else the marker of an infinite value,
//           999999.9. The elements are finite for every state the model
//           produces; the marker stands in should that ever fail.
inline long double Showable(long double value) { return std::isfinite(value) ? value : kInfinite; }

// ShownElementsOf
// Given:    position (km), velocity (km/s); mu, km^3/s^2; other, where the
//           elements the line does not show go, or null.
// Returned: el (and *other), the state's classical elements
//           (StateToElements), each made Showable, the angles then turned
//           into degrees.
// Notes:    flattened, so that the element routines take their 80-bit
//           arguments in registers rather than through the stack; with
//           other null the work for those elements is left out.
[[gnu::flatten]] inline void ShownElementsOf(const Vector3& position, const Vector3& velocity,
                                             long double mu, ShownElements& el,
                                             OtherShownElements* other = nullptr) {
  long double p = 0.0L, arg_latitude = 0.0L, true_longitude = 0.0L, lon_perigee = 0.0L;
  StateToElements(position, velocity, mu, p, el.semi_major_axis, el.eccentricity, el.inclination,
                  el.ascending_node, el.argument_of_perigee, el.true_anomaly, el.mean_anomaly,
                  arg_latitude, true_longitude, lon_perigee);
  el.semi_major_axis = Showable(el.semi_major_axis);
  el.eccentricity = Showable(el.eccentricity);
  el.inclination = Showable(el.inclination) * kRadToDeg;
  el.ascending_node = Showable(el.ascending_node) * kRadToDeg;
  el.argument_of_perigee = Showable(el.argument_of_perigee) * kRadToDeg;
  el.true_anomaly = Showable(el.true_anomaly) * kRadToDeg;
  el.mean_anomaly = Showable(el.mean_anomaly) * kRadToDeg;
  if (other == nullptr) return;
  other->semi_latus_rectum = Showable(p);
  other->argument_of_latitude = Showable(arg_latitude) * kRadToDeg;
  other->true_longitude = Showable(true_longitude) * kRadToDeg;
  other->longitude_of_perigee = Showable(lon_perigee) * kRadToDeg;
}

// ShownStep
// Given:    position (km), velocity (km/s) and julian_date of a step; mu,
//           km^3/s^2.
// Returned: the step's classical elements (ShownElementsOf) and its
//           calendar date and time (JulianDateToCalendar), as its line
//           shows them.
// Notes:    flattened, as ShownElementsOf.
[[gnu::flatten]] inline void ShownStep(const Vector3& position, const Vector3& velocity,
                                       long double julian_date, long double mu, ShownElements& el,
                                       ShownCalendar& calendar) {
  JulianDateToCalendar(julian_date, calendar.year, calendar.month, calendar.day, calendar.hour,
                       calendar.minute, calendar.seconds);
  ShownElementsOf(position, velocity, mu, el);
}

}  // namespace sgp4ephem::detail

// Conversions between the public value types and the model's own, member
// for member (no arithmetic), and the checks of public values.
#pragma once

#include <cmath>

#include "astro/math.hpp"
#include "elements/element_values.hpp"
#include "propagation/gravity.hpp"
#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// IsKnown: whether a gravity or mode value is one of its enumeration's.
inline bool IsKnown(Gravity gravity) {
  return gravity == Gravity::Wgs72Old || gravity == Gravity::Wgs72 || gravity == Gravity::Wgs84;
}
inline bool IsKnown(Mode mode) { return mode == Mode::Afspc || mode == Mode::Improved; }

// ModelOf: the model's gravity set for a public one (IsKnown).
inline detail::GravityModel ModelOf(Gravity gravity) {
  switch (gravity) {
    case Gravity::Wgs72Old: return detail::GravityModel::Wgs72Old;
    case Gravity::Wgs72: return detail::GravityModel::Wgs72;
    case Gravity::Wgs84: return detail::GravityModel::Wgs84;
  }
  return detail::GravityModel::Wgs72;  // not reached for a known value
}

// ObsmodeOf: the model's mode character.
inline char ObsmodeOf(Mode mode) { return mode == Mode::Afspc ? 'a' : 'i'; }

inline detail::Vector3 ToModel(const Vector& v) { return detail::Vector3{v.x, v.y, v.z, 0.0L}; }
inline Vector FromModel(const detail::Vector3& v) { return Vector{v.x, v.y, v.z}; }

// PublicSet / ModelValues: an element set between the model's form and
// the public one.
inline ElementSet PublicSet(const detail::ElementValues& m) {
  ElementSet set;
  set.catalogue_number = m.satellite_number;
  set.epoch_julian_date = m.epoch_julian_date;
  set.elements.mean_motion_dot = m.mean_motion_dot;
  set.elements.mean_motion_ddot = m.mean_motion_ddot;
  set.elements.drag_term = m.drag_term;
  set.elements.inclination = m.inclination_deg;
  set.elements.ascending_node = m.ascending_node_deg;
  set.elements.eccentricity = m.eccentricity;
  set.elements.argument_of_perigee = m.argument_of_perigee_deg;
  set.elements.mean_anomaly = m.mean_anomaly_deg;
  set.elements.mean_motion = m.revs_per_day;
  return set;
}

inline detail::ElementValues ModelValues(const ElementSet& set) {
  detail::ElementValues m;
  m.satellite_number = set.catalogue_number;
  m.epoch_julian_date = set.epoch_julian_date;
  m.mean_motion_dot = set.elements.mean_motion_dot;
  m.mean_motion_ddot = set.elements.mean_motion_ddot;
  m.drag_term = set.elements.drag_term;
  m.inclination_deg = set.elements.inclination;
  m.ascending_node_deg = set.elements.ascending_node;
  m.eccentricity = set.elements.eccentricity;
  m.argument_of_perigee_deg = set.elements.argument_of_perigee;
  m.mean_anomaly_deg = set.elements.mean_anomaly;
  m.revs_per_day = set.elements.mean_motion;
  return m;
}

// FirstNotFinite
// Returned: the name of the set's first value that is NaN or infinite, or
//           null when every value is finite.
inline const char* FirstNotFinite(const ElementSet& set) {
  const MeanElements& e = set.elements;
  const struct {
    const char* name;
    long double value;
  } values[] = {{"epoch_julian_date", set.epoch_julian_date},
                {"mean_motion_dot", e.mean_motion_dot},
                {"mean_motion_ddot", e.mean_motion_ddot},
                {"drag_term", e.drag_term},
                {"inclination", e.inclination},
                {"ascending_node", e.ascending_node},
                {"eccentricity", e.eccentricity},
                {"argument_of_perigee", e.argument_of_perigee},
                {"mean_anomaly", e.mean_anomaly},
                {"mean_motion", e.mean_motion}};
  for (const auto& v : values) {
    if (!std::isfinite(v.value)) return v.name;
  }
  return nullptr;
}

}  // namespace sgp4ephem

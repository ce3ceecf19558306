// Conversions between the public value types and the model's own.
#pragma once

#include <cstdint>

#include "astro/math.hpp"
#include "elements/element_fields.hpp"
#include "propagation/gravity.hpp"
#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// ModelOf: the model's gravity set for a public one.
inline sgp4ephem::detail::GravityModel ModelOf(Gravity gravity) {
  switch (gravity) {
    case Gravity::Wgs72Old: return sgp4ephem::detail::GravityModel::Wgs72Old;
    case Gravity::Wgs72: return sgp4ephem::detail::GravityModel::Wgs72;
    case Gravity::Wgs84: return sgp4ephem::detail::GravityModel::Wgs84;
  }
  // An enum value outside the three: the model reports it as an unknown
  // gravity option on the console.
  return static_cast<sgp4ephem::detail::GravityModel>(gravity);
}

// ObsmodeOf: the model's mode character.
inline char ObsmodeOf(Mode mode) { return mode == Mode::Afspc ? 'a' : 'i'; }

inline sgp4ephem::detail::Vector3 ToModel(const Vector& v) {
  return sgp4ephem::detail::Vector3{v.x, v.y, v.z, 0.0L};
}
inline Vector FromModel(const sgp4ephem::detail::Vector3& v) { return Vector{v.x, v.y, v.z}; }

// SourceOf / FieldsOf: an element set's values between the reader's form
// and the public one, member for member (no arithmetic).
inline SourceFields SourceOf(const sgp4ephem::detail::ElementFields& f) {
  SourceFields s;
  s.catalogue_number = f.satellite_number;
  s.two_digit_year = f.epoch_year;
  s.epoch_year = f.full_year;
  s.epoch_day = f.epoch_day;
  s.mean_motion_dot = f.mean_motion_dot;
  s.ddot_mantissa = f.ddot_mantissa;
  s.ddot_exponent = f.ddot_exponent;
  s.bstar_mantissa = f.bstar_mantissa;
  s.bstar_exponent = f.bstar_exponent;
  s.eccentricity_digits = f.eccentricity_digits;
  s.inclination = f.inclination_deg;
  s.ascending_node = f.ascending_node_deg;
  s.argument_of_perigee = f.argument_of_perigee_deg;
  s.mean_anomaly = f.mean_anomaly_deg;
  s.mean_motion = f.revs_per_day;
  return s;
}

inline sgp4ephem::detail::ElementFields FieldsOf(const SourceFields& s) {
  sgp4ephem::detail::ElementFields f;
  f.satellite_number = s.catalogue_number;
  f.epoch_year = static_cast<std::uint8_t>(s.two_digit_year);
  f.full_year = static_cast<std::int16_t>(s.epoch_year);
  f.epoch_day = s.epoch_day;
  f.mean_motion_dot = s.mean_motion_dot;
  f.ddot_mantissa = s.ddot_mantissa;
  f.ddot_exponent = s.ddot_exponent;
  f.bstar_mantissa = s.bstar_mantissa;
  f.bstar_exponent = s.bstar_exponent;
  f.eccentricity_digits = s.eccentricity_digits;
  f.inclination_deg = s.inclination;
  f.ascending_node_deg = s.ascending_node;
  f.argument_of_perigee_deg = s.argument_of_perigee;
  f.mean_anomaly_deg = s.mean_anomaly;
  f.revs_per_day = s.mean_motion;
  return f;
}

}  // namespace sgp4ephem

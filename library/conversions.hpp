// Conversions between the public value types and the model's own.
#pragma once

#include "astro/math.hpp"
#include "propagation/gravity.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// ModelOf: the model's gravity set for a public one.
inline sgp4::GravityModel ModelOf(Gravity gravity) {
  switch (gravity) {
    case Gravity::Wgs72Old:
      return sgp4::GravityModel::Wgs72Old;
    case Gravity::Wgs72:
      return sgp4::GravityModel::Wgs72;
    case Gravity::Wgs84:
      return sgp4::GravityModel::Wgs84;
  }
  // An enum value outside the three: the model reports it as an unknown
  // gravity option on the console.
  return static_cast<sgp4::GravityModel>(gravity);
}

// ObsmodeOf: the model's mode character.
inline char ObsmodeOf(Mode mode) { return mode == Mode::Afspc ? 'a' : 'i'; }

inline sgp4::Vector3 ToModel(const Vector& v) { return sgp4::Vector3{v.x, v.y, v.z, 0.0L}; }
inline Vector FromModel(const sgp4::Vector3& v) { return Vector{v.x, v.y, v.z}; }

}  // namespace sgp4ephem

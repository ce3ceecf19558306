// The text of the three line kinds of the ephemeris file: the satellite
// line, the epoch line and the step line, each ended by CR LF. Written into
// a caller's buffer, so that the program's file writer and the library's
// string functions produce the same bytes. Inline: the writer formats each
// field with its width and decimals as constants.
#pragma once

#include <cstdint>
#include <cstring>

#include "astro/math.hpp"
#include "astro/shown_elements.hpp"
#include "text/number_format.hpp"

namespace sgp4ephem::detail {

// Room a buffer needs for any one line: 21 fields of at most 26 characters
// (a fixed field of 10^36 or more falls back to 18 significant digits in the
// scientific form), the line end, and the 64 characters of scratch space the
// last field's format may use, with room to spare.
constexpr std::size_t kEphemerisLineCapacity = 1024;

namespace ephemeris_line {

constexpr int kTimeWidth = 17;
constexpr int kPositionWidth = 17;
constexpr int kPositionDecimals = 8;
constexpr int kFirstVelocityWidth = 14;
constexpr int kVelocityWidth = 15;
constexpr int kVelocityDecimals = 9;
constexpr int kAxisWidth = 15;
constexpr int kAxisDecimals = 4;
constexpr int kEccentricityWidth = 9;
constexpr int kEccentricityDecimals = 6;
constexpr int kAngleWidth = 11;
constexpr int kAngleDecimals = 5;
constexpr int kSecondsWidth = 5;
constexpr int kSecondsDecimals = 2;

inline char* PutText(char* out, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

// Time, position and velocity: the first 112 columns of the epoch and step
// lines.
// The values are formatted where they lie in memory (see
// AppendFixedStored).
inline char* PutState(char* out, const long double& time, const Vector3& position,
                      const Vector3& velocity) {
  out += AppendFixedStored(out, &time, kTimeWidth, kPositionDecimals);
  out += AppendFixedStored(out, &position.x, kPositionWidth, kPositionDecimals);
  out += AppendFixedStored(out, &position.y, kPositionWidth, kPositionDecimals);
  out += AppendFixedStored(out, &position.z, kPositionWidth, kPositionDecimals);
  out += AppendFixedStored(out, &velocity.x, kFirstVelocityWidth, kVelocityDecimals);
  out += AppendFixedStored(out, &velocity.y, kVelocityWidth, kVelocityDecimals);
  out += AppendFixedStored(out, &velocity.z, kVelocityWidth, kVelocityDecimals);
  return out;
}

inline char* PutAngle(char* out, const long double& degrees) {
  return out + AppendFixedStored(out, &degrees, kAngleWidth, kAngleDecimals);
}

}  // namespace ephemeris_line

// PutSatelliteLine
// Given:    out, room for kEphemerisLineCapacity characters; satellite_number.
// Returned: one past the line written: the number in width 6, " xx", CR LF.
inline char* PutSatelliteLine(char* out, std::int32_t satellite_number) {
  out += AppendInteger(out, satellite_number, 6);
  return ephemeris_line::PutText(out, " xx\r\n");
}

// PutEpochLine
// Given:    out, as above; time, minutes since epoch; position, km;
//           velocity, km/s.
// Returned: one past the line written.
// Notes:    time and position in width 17 with 8 decimals; velocity in
//           widths 14, 15, 15 with 9 decimals.
inline char* PutEpochLine(char* out, const long double& time, const Vector3& position,
                          const Vector3& velocity) {
  out = ephemeris_line::PutState(out, time, position, velocity);
  return ephemeris_line::PutText(out, "\r\n");
}

// PutStepLine
// Given:    as PutEpochLine, plus the elements and the step's calendar date
//           (day before month).
// Returned: one past the line written.
inline char* PutStepLine(char* out, const long double& time, const Vector3& position,
                         const Vector3& velocity, const ShownElements& elements,
                         const ShownCalendar& calendar) {
  using namespace ephemeris_line;
  out = PutState(out, time, position, velocity);
  out += AppendFixedStored(out, &elements.semi_major_axis, kAxisWidth, kAxisDecimals);
  out += AppendFixedStored(out, &elements.eccentricity, kEccentricityWidth, kEccentricityDecimals);
  out = PutAngle(out, elements.inclination);
  out = PutAngle(out, elements.ascending_node);
  out = PutAngle(out, elements.argument_of_perigee);
  out = PutAngle(out, elements.true_anomaly);
  out = PutAngle(out, elements.mean_anomaly);
  out += AppendInteger(out, calendar.year, 5);
  out += AppendInteger(out, calendar.day, 4);
  out += AppendInteger(out, calendar.month, 4);
  out += AppendInteger(out, calendar.hour, 3);
  *out++ = ':';
  // The minute is written with two digits: a leading zero below 10.
  if (calendar.minute < 10) {
    *out++ = '0';
    out += AppendInteger(out, calendar.minute, 1);
  } else {
    out += AppendInteger(out, calendar.minute, 2);
  }
  *out++ = ':';
  out += AppendFixedStored(out, &calendar.seconds, kSecondsWidth, kSecondsDecimals);
  return PutText(out, "\r\n");
}

}  // namespace sgp4ephem::detail

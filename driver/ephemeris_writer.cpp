#include "driver/ephemeris_writer.hpp"

#include <cstring>

#include "astro/constants.hpp"
#include "text/number_format.hpp"

namespace sgp4 {

namespace {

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

char* PutText(char* out, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

// Time, position and velocity: the first 112 columns of the epoch and step
// lines.
// The values are formatted where they lie in memory (see
// AppendFixedStored).
char* PutState(char* out, const long double& time, const Vector3& position,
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

char* PutAngle(char* out, const long double& degrees) {
  return out + AppendFixedStored(out, &degrees, kAngleWidth, kAngleDecimals);
}

}  // namespace

void WriteSatelliteLine(OutputFile& file, std::int32_t satellite_number) {
  char* out = ReserveLine(file);
  out += AppendInteger(out, satellite_number, 6);
  out = PutText(out, " xx\r\n");
  CommitLine(file, out);
}

void WriteEpochLine(OutputFile& file, const long double& time, const Vector3& position,
                    const Vector3& velocity) {
  char* out = ReserveLine(file);
  out = PutState(out, time, position, velocity);
  out = PutText(out, "\r\n");
  CommitLine(file, out);
}

// Flattened: each field's width and decimals are constants in the inlined
// number format, and the 80-bit values stay off the stack.
[[gnu::flatten]] void WriteStepLine(OutputFile& file, const long double& time,
                                    const Vector3& position,
                   const Vector3& velocity, const StepElements& elements,
                   const StepCalendar& calendar) {
  char* out = ReserveLine(file);
  out = PutState(out, time, position, velocity);
  out += AppendFixedStored(out, &elements.semi_major_axis, kAxisWidth, kAxisDecimals);
  out += AppendFixedStored(out, &elements.eccentricity, kEccentricityWidth,
                           kEccentricityDecimals);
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
  out = PutText(out, "\r\n");
  CommitLine(file, out);
}

}  // namespace sgp4

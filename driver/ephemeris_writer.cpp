#include "driver/ephemeris_writer.hpp"

namespace sgp4ephem::detail {

// The line's room: ReserveLine gives kMaxLineLength characters.
static_assert(kEphemerisLineCapacity <= kMaxLineLength);

void WriteSatelliteLine(OutputFile& file, std::int32_t satellite_number) {
  CommitLine(file, PutSatelliteLine(ReserveLine(file), satellite_number));
}

void WriteEpochLine(OutputFile& file, const long double& time, const Vector3& position,
                    const Vector3& velocity) {
  CommitLine(file, PutEpochLine(ReserveLine(file), time, position, velocity));
}

// Flattened: each field's width and decimals are constants in the inlined
// number format, and the 80-bit values stay off the stack.
[[gnu::flatten]] void WriteStepLine(OutputFile& file, const long double& time,
                                    const Vector3& position, const Vector3& velocity,
                                    const ShownElements& elements, const ShownCalendar& calendar) {
  CommitLine(file, PutStepLine(ReserveLine(file), time, position, velocity, elements, calendar));
}

}  // namespace sgp4ephem::detail

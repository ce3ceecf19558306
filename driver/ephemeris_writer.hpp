// The three line kinds of the ephemeris file: the satellite line, the epoch
// line and the step line, each ended by CR LF. Their text is built by
// text/ephemeris_line.hpp; these write it to the output file.
#pragma once

#include <cstdint>

#include "astro/math.hpp"
#include "driver/output_file.hpp"
#include "text/ephemeris_line.hpp"

namespace sgp4ephem::detail {

// WriteSatelliteLine
// Given:    satellite_number. Writes it in width 6, then " xx".
void WriteSatelliteLine(OutputFile& file, std::int32_t satellite_number);

// WriteEpochLine
// Given:    time, minutes since epoch; position, km; velocity, km/s.
// Notes:    time and position in width 17 with 8 decimals; velocity in
//           widths 14, 15, 15 with 9 decimals.
void WriteEpochLine(OutputFile& file, const long double& time, const Vector3& position,
                    const Vector3& velocity);

// WriteStepLine
// Given:    as WriteEpochLine, plus the elements and the step's calendar
//           date (day before month).
void WriteStepLine(OutputFile& file, const long double& time, const Vector3& position,
                   const Vector3& velocity, const ShownElements& elements,
                   const ShownCalendar& calendar);

}  // namespace sgp4ephem::detail

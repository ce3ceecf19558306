// The two-line element set reader: columns of the two lines into the
// satellite record in the model's units, the epoch as a Julian date, the run
// window, and the propagator's initialisation.
#pragma once

#include <cstdint>
#include <string_view>

#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/console_input.hpp"

namespace sgp4 {

// Element-set lines are read to this many columns.
constexpr std::size_t kElementLineLength = 69;

// RealField / IntegerField
// Given:    line; first_column (from 1); length.
// Returned: the number in the field: the characters from first_column on, at
//           most length of them (fewer when the line is shorter), leading
//           blanks skipped, the rest a number in its entirety. A field that
//           is empty or malformed (a trailing blank or stray character
//           included) reads as 0.
long double RealField(std::string_view line, std::size_t first_column, std::size_t length);
std::int64_t IntegerField(std::string_view line, std::size_t first_column, std::size_t length);

// ReadElementSet
// Given:    model; obsmode; the run window by reference; line1, line2 (the
//           first 69 characters of each line); run_type, time_input (run
//           settings); rec; console for the satellite echo and the window
//           dialogue of a manual run.
// Returned: rec's element fields in rad, rad/min and Earth radii, its epoch
//           Julian date, and rec initialised for propagation; the run window
//           asked for (run types other than 'v' and 'c') and then forced to
//           the catalogue window for 'c' and 'C'.
// Notes:    writes the satellite number (width 6) as one console line.
void ReadElementSet(GravityModel model, char obsmode, long double& window_start,
                    long double& window_stop, long double& window_step,
                    std::string_view line1, std::string_view line2, char run_type,
                    char time_input, SatelliteRecord& rec, ConsoleInput& console);

}  // namespace sgp4

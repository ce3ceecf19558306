// The two-line element set reader: columns of the two lines into the
// satellite record in the model's units, the epoch as a Julian date, the run
// window, and the propagator's initialisation.
#pragma once

#include <cstdint>
#include <string_view>

#include "elements/element_fields.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

// StartElementSet
// Given:    model; obsmode; the run window by reference; fields, one element
//           set's values; run_type, time_input (run settings); rec; console
//           for the satellite echo and the window dialogue of a manual run.
// Returned: rec's element fields in rad, rad/min and Earth radii, its epoch
//           Julian date, and rec initialised for propagation; the run window
//           asked for (run types other than 'v' and 'c') and then forced to
//           the catalogue window for 'c' and 'C'.
// Notes:    writes the satellite number (width 6) as one console line.
void StartElementSet(GravityModel model, char obsmode, long double& window_start,
                     long double& window_stop, long double& window_step,
                     const ElementFields& fields, char run_type, char time_input,
                     SatelliteRecord& rec, ConsoleInput& console);

// ReadElementSet
// Given:    as StartElementSet, with line1 and line2 (the first 69
//           characters of each line) in place of the fields.
// Returned: as StartElementSet.
void ReadElementSet(GravityModel model, char obsmode, long double& window_start,
                    long double& window_stop, long double& window_step, std::string_view line1,
                    std::string_view line2, char run_type, char time_input, SatelliteRecord& rec,
                    ConsoleInput& console);

}  // namespace sgp4ephem::detail

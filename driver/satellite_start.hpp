// The start of one satellite of a run: its element set into the record,
// the echo of its number, its run window, and the propagator's
// initialisation.
#pragma once

#include "elements/element_fields.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

// StartElementSet
// Given:    model; obsmode; the run window by reference; fields, one element
//           set's values; run_type, time_input (run settings); rec; console
//           for the window dialogue of a manual run.
// Returned: rec's element fields in rad, rad/min and Earth radii, its epoch
//           Julian date, and rec initialised for propagation; the run window
//           asked for (run types other than 'v' and 'c') and then forced to
//           the catalogue window for 'c' and 'C'.
// Notes:    writes the satellite number (width 6) as one console line
//           before any window question.
void StartElementSet(GravityModel model, char obsmode, long double& window_start,
                     long double& window_stop, long double& window_step,
                     const ElementFields& fields, char run_type, char time_input,
                     SatelliteRecord& rec, ConsoleInput& console);

}  // namespace sgp4ephem::detail

// The loop over the element sets of a run and over each satellite's steps.
#pragma once

#include "driver/dialogue.hpp"
#include "driver/element_source.hpp"
#include "driver/output_file.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

// RunElementSets
// Given:    settings; elements, the open element-set file; ephemeris, the
//           open output file; console for the window dialogue of a manual
//           run. The echo and the error lines go to the calling thread's
//           console stream.
// Returned: when the element-set file is exhausted. Every set gets a
//           satellite line, an epoch line and a step line per time step; a
//           failed step is reported on the console and ends that satellite.
//           The satellites are stepped on settings.threads workers; the
//           output is the same for any number of them.
// Notes:    the element sets come from NextElementSet (two-line or OMM).
void RunElementSets(const RunSettings& settings, ElementSource& elements, OutputFile& ephemeris,
                    ConsoleInput& console);

}  // namespace sgp4ephem::detail

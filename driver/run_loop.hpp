// The loop over the element sets of a run and over each satellite's steps.
#pragma once

#include "driver/dialogue.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/element_source.hpp"
#include "driver/output_file.hpp"
#include "text/console_input.hpp"

namespace sgp4 {

// RunElementSets
// Given:    settings; elements, the open element-set file; ephemeris, the
//           open output file; pipeline, started, writing to the console the
//           run's console lines go to; console for the echo, the window
//           dialogue of a manual run and the error lines.
// Returned: when the element-set file is exhausted. Every set gets a
//           satellite line, an epoch line and a step line per time step; a
//           failed step is reported on the console and ends that satellite.
// Notes:    the element sets come from NextElementSet (two-line or OMM).
void RunElementSets(const RunSettings& settings, ElementSource& elements, OutputFile& ephemeris,
                    EphemerisPipeline& pipeline, ConsoleInput& console);

}  // namespace sgp4

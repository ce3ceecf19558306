// An sgp4passes run: the element-set file read, every satellite's passes
// searched on the threads the run may use, the report written in the
// file's order.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "passes/pass_report.hpp"
#include "passes/passes_command_line.hpp"
#include "sgp4ephem/element_file.hpp"

namespace sgp4ephem::detail {

// SatelliteFound
// Given:    settings; named, one element set of a file.
// Returned: its passes in the window (only the visible ones when asked),
//           their tracks when asked, and a propagation failure; model
//           console lines, should any come, in console.
SatellitePasses SatelliteFound(const PassesSettings& settings,
                               const sgp4ephem::ElementFileEntry& named, std::string& console);

// RunPasses
// Given:    settings; out, where the report goes; err, for the sets that
//           cannot be read, the model's console lines and failures.
// Returned: the exit code: 0, or the I/O error number of a file fault (its
//           line on err): 101 when out cannot be written, 203 when memory
//           runs out.
int RunPasses(const PassesSettings& settings, std::ostream& out, std::ostream& err);

// RunPassesCommandLine
// Given:    args, the arguments after the program name; out; err.
// Returned: the exit code: 0 after --help or --version, 64 after a usage
//           error (its line on err), else RunPasses'.
int RunPassesCommandLine(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err);

}  // namespace sgp4ephem::detail

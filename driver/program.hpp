// The console program's body, callable in process (tests, fuzzing).
#pragma once

#include <iosfwd>

#include "driver/dialogue.hpp"

namespace sgp4ephem::detail {

// RunProgram
// Given:    given, what the command line fixed (nothing: the whole dialogue
//           is asked); in, the operator's answers; out, the console; err,
//           where a run-time or usage error is reported. The element-set
//           file is opened relative to the current directory, the output
//           files are created in given.output_dir (made if missing), or in
//           the current directory when it is empty.
// Returned: the exit code: 0 after a normal run, the run-time error number
//           after a failed file or console operation, kExitUsage when a
//           window was given for a run type answered at the console that
//           takes none (nothing is opened or created then).
int RunProgram(const GivenSettings& given, std::istream& in, std::ostream& out, std::ostream& err);
int RunProgram(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace sgp4ephem::detail

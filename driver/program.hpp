// The console program's body, callable in process (tests, fuzzing).
#pragma once

#include <iosfwd>

namespace sgp4 {

// RunProgram
// Given:    in, the operator's answers; out, the console; err, where a
//           run-time error is reported. Files are opened relative to the
//           current directory.
// Returned: the exit code: 0 after a normal run, the run-time error number
//           after a failed file or console operation.
int RunProgram(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace sgp4

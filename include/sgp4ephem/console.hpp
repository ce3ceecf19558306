// Where the model's few console lines go.
//
// An impossible argument to a guarded math routine ("Error in POWER ...",
// for instance) or an unknown gravity set ("unknown gravity option ") is
// reported with one line, and the computation carries on. These lines go to
// standard output unless redirected. The destination is per thread: a new
// thread starts with std::cout.
#pragma once

#include <iosfwd>

#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// SetConsoleStream
// Given:    stream, where the calling thread's console lines go from now
//           on; it must outlive its use.
// Returned: the previous destination, so that the caller can restore it.
SGP4EPHEM_API std::ostream& SetConsoleStream(std::ostream& stream);

}  // namespace sgp4ephem

// Where the model's few console lines go.
//
// An impossible argument to a guarded math routine ("Error in POWER ...",
// for instance) is reported with one line, and the computation carries on.
// The library writes these lines nowhere unless the caller asks for them.
// The destination is per thread: a thread starts with none. Making a
// Satellite and working out elements (ElementsOf, StepLine) can write such
// a line; a propagation step, and so a batch, writes none.
#pragma once

#include <iosfwd>

#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// SetConsoleStream
// Given:    stream, where the calling thread's console lines go from now
//           on, or nullptr for nowhere (the default); it must outlive its
//           use.
// Returned: the previous destination (nullptr: nowhere), so that the
//           caller can restore it.
SGP4EPHEM_API std::ostream* SetConsoleStream(std::ostream* stream);

}  // namespace sgp4ephem

// How many processors the process may run on, for work spread over threads.
#pragma once

namespace sgp4ephem::detail {

// ProcessorsAvailable
// Returned: the number of processors the process may run on (its affinity
//           mask), at least 1.
unsigned ProcessorsAvailable();

}  // namespace sgp4ephem::detail

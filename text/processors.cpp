/*
 * Counts the processors in the process's affinity mask, falling back to the reported hardware
 * thread count and then to 1.
 */
#include "text/processors.hpp"

#include <sched.h>

#include <thread>

namespace sgp4ephem::detail {

unsigned ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1;
}

}  // namespace sgp4ephem::detail

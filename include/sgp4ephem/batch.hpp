// Many propagations in one call: one satellite or many, to many times, into
// the caller's buffer, spread over threads, with the same bits as one call
// at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sgp4ephem/export.hpp"
#include "sgp4ephem/satellite.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// What the times of a batch count.
enum class TimeScale : std::uint8_t {
  MinutesSinceEpoch,  // each satellite's own epoch (Satellite::Propagate)
  JulianDate,         // days, UTC: the same instants for every satellite
                      // (Satellite::PropagateToJulianDate)
};

struct BatchOptions {
  // Threads to spread the work over, the calling thread included; 0: the
  // processors the process may run on. A batch too small to gain from more
  // threads runs on fewer (down to the calling thread alone).
  unsigned threads = 0;
};

// The outcome of a batch call. The states say how each step went.
enum class BatchStatus : std::uint8_t {
  Done,             // every state is written
  InvalidArgument,  // a null pointer with a count above 0, a moved-from
                    // satellite, or more states than memory can address:
                    // nothing is written
  OutOfMemory,      // copies of the satellites could not be made: some
                    // states may be missing
};

// Describe
// Returned: a short English sentence saying what status means; never null,
//           static storage.
SGP4EPHEM_API const char* Describe(BatchStatus status);

// PropagateBatch
// Given:    satellites[0 .. satellite_count) (or one satellite); times[0 ..
//           time_count) in scale; states, room for satellite_count x
//           time_count states; options.
// Returned: states[s * time_count + t], the state of satellite s at
//           times[t]: the same bits as a copy of the satellite propagated to
//           times[0], times[1], ... one call at a time. The satellites are
//           not changed.
// Notes:    may be called from any thread, and from several at once; it
//           throws nothing and takes no lock of the caller's. A step writes
//           no console line (console.hpp), and neither does a batch.
SGP4EPHEM_API BatchStatus PropagateBatch(const Satellite& satellite, const long double* times,
                                         std::size_t time_count, TimeScale scale, State* states,
                                         const BatchOptions& options = {}) noexcept;
SGP4EPHEM_API BatchStatus PropagateBatch(const Satellite* satellites, std::size_t satellite_count,
                                         const long double* times, std::size_t time_count,
                                         TimeScale scale, State* states,
                                         const BatchOptions& options = {}) noexcept;
SGP4EPHEM_API BatchStatus PropagateBatch(const Satellite* const* satellites,
                                         std::size_t satellite_count, const long double* times,
                                         std::size_t time_count, TimeScale scale, State* states,
                                         const BatchOptions& options = {}) noexcept;

}  // namespace sgp4ephem

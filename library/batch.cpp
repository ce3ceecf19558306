#include "sgp4ephem/batch.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "library/satellite_impl.hpp"
#include "text/console.hpp"
#include "text/processors.hpp"

namespace sgp4ephem {

namespace {

// Below this many steps per thread, starting a thread (some tens of
// microseconds) would cost more than a few per cent of the thread's work
// (a step takes about a microsecond): smaller batches use fewer threads.
constexpr std::size_t kMinStepsPerThread = 4096;
// Chunks per thread: the threads take chunks as they finish the last, so a
// thread that drew slow deep-space satellites does not hold up the rest.
constexpr std::size_t kChunksPerThread = 8;
// A chunk starts from a fresh copy of its satellite (a record of a few
// kilobytes); this many steps at least keep that copy's cost small.
constexpr std::size_t kMinChunkSteps = 64;
// More threads than this are not started, whatever was asked: far more
// than any machine this runs on has processors, and each costs a stack.
constexpr unsigned kMaxThreads = 256;

// One batch: its input, its output and how its work is cut into chunks of
// consecutive states (satellite by satellite, time by time).
struct Batch {
  const std::vector<const detail::SatelliteCore*>* cores = nullptr;
  const long double* times = nullptr;
  std::size_t time_count = 0;
  TimeScale scale = TimeScale::MinutesSinceEpoch;
  State* states = nullptr;
  std::size_t total = 0;  // states
  std::size_t chunk_steps = 0;
  std::size_t chunk_count = 0;
  std::atomic<std::size_t> next_chunk{0};
  std::atomic<bool> out_of_memory{false};
};

// StepChunk
// Given:    batch; chunk, its number.
// Returned: the chunk's states, each satellite stepped through its times in
//           order on a copy made at the chunk's start (or at the satellite's
//           first state within the chunk).
void StepChunk(Batch& batch, std::size_t chunk) {
  const std::size_t begin = chunk * batch.chunk_steps;
  const std::size_t end = std::min(begin + batch.chunk_steps, batch.total);
  std::optional<detail::SatelliteCore> work;
  for (std::size_t k = begin; k < end; ++k) {
    const std::size_t satellite = k / batch.time_count;
    const std::size_t time = k % batch.time_count;
    if (k == begin || time == 0) work = *(*batch.cores)[satellite];
    batch.states[k] = batch.scale == TimeScale::MinutesSinceEpoch
                          ? detail::StepCore(*work, batch.times[time])
                          : detail::StepCoreToJulianDate(*work, batch.times[time]);
  }
}

// Work
// Given:    batch.
// Returned: when no chunk is left, each chunk taken stepped. Throws
//           nothing: memory that runs out is noted in the batch.
void Work(Batch& batch) noexcept {
  try {
    for (;;) {
      const std::size_t chunk = batch.next_chunk.fetch_add(1);
      if (chunk >= batch.chunk_count) return;
      StepChunk(batch, chunk);
    }
  } catch (...) {
    // Only memory can run out here (the copies of a satellite).
    batch.out_of_memory = true;
  }
}

// ThreadsFor
// Returned: the threads to spread total steps over, the calling thread
//           included.
unsigned ThreadsFor(std::size_t total, const BatchOptions& options) {
  unsigned threads = options.threads > 0 ? options.threads : detail::ProcessorsAvailable();
  threads = std::min(threads, kMaxThreads);
  const std::size_t useful = std::max<std::size_t>(1, total / kMinStepsPerThread);
  return static_cast<unsigned>(std::min<std::size_t>(threads, useful));
}

// RunBatch
// Given:    cores, one per satellite (none null); the rest as PropagateBatch.
// Returned: every state written; OutOfMemory when a worker could not go
//           on.
BatchStatus RunBatch(const std::vector<const detail::SatelliteCore*>& cores,
                     const long double* times, std::size_t time_count, TimeScale scale,
                     State* states, const BatchOptions& options) {
  Batch batch;
  batch.cores = &cores;
  batch.times = times;
  batch.time_count = time_count;
  batch.scale = scale;
  batch.states = states;
  batch.total = cores.size() * time_count;
  if (batch.total == 0) return BatchStatus::Done;
  const unsigned threads = ThreadsFor(batch.total, options);
  batch.chunk_steps = std::max(kMinChunkSteps, batch.total / (threads * kChunksPerThread));
  batch.chunk_count = (batch.total + batch.chunk_steps - 1) / batch.chunk_steps;

  // A step writes no console line (only the initialisation of a satellite
  // can); should one ever, it would go nowhere from the threads started
  // here, and so it goes nowhere from the calling thread either.
  const detail::ConsoleRedirect silent(detail::SilentConsole());

  std::vector<std::thread> started;
  started.reserve(threads - 1);
  for (unsigned i = 1; i < threads; ++i) {
    try {
      started.emplace_back(Work, std::ref(batch));
    } catch (...) {
      break;  // no more threads (or memory for one): those running do the work
    }
  }
  Work(batch);
  for (std::thread& thread : started) thread.join();
  if (batch.out_of_memory) return BatchStatus::OutOfMemory;

  // A step that finds a negative semi-latus rectum keeps the vectors of the
  // step before it: in a row of one call at a time, those of the previous
  // time, or the satellite's own for the first. A chunk that starts on such
  // a step had only the satellite's own at hand.
  for (std::size_t s = 0; s < cores.size(); ++s) {
    Vector position = FromModel(cores[s]->position);
    Vector velocity = FromModel(cores[s]->velocity);
    for (std::size_t t = 0; t < time_count; ++t) {
      State& state = states[s * time_count + t];
      if (state.error == StepError::NegativeSemiLatusRectum) {
        state.position = position;
        state.velocity = velocity;
      }
      position = state.position;
      velocity = state.velocity;
    }
  }
  return BatchStatus::Done;
}

// CheckedBatch
// Given:    the arguments of PropagateBatch, core_of giving satellite i's
//           core (null for a moved-from satellite).
// Returned: InvalidArgument for a null pointer with a count, a null or
//           moved-from satellite, or more states than can be addressed;
//           else the batch's outcome.
template <typename CoreOf>
BatchStatus CheckedBatch(std::size_t satellite_count, CoreOf core_of, const long double* times,
                         std::size_t time_count, TimeScale scale, State* states,
                         const BatchOptions& options) noexcept {
  if (scale != TimeScale::MinutesSinceEpoch && scale != TimeScale::JulianDate) {
    return BatchStatus::InvalidArgument;
  }
  if (time_count > 0 && times == nullptr) return BatchStatus::InvalidArgument;
  // satellite_count x time_count states of sizeof(State) bytes must be
  // addressable.
  const std::size_t max_states = std::numeric_limits<std::size_t>::max() / sizeof(State);
  if (time_count > 0 && satellite_count > max_states / time_count) {
    return BatchStatus::InvalidArgument;
  }
  if (satellite_count * time_count > 0 && states == nullptr) return BatchStatus::InvalidArgument;
  try {
    std::vector<const detail::SatelliteCore*> cores(satellite_count);
    for (std::size_t i = 0; i < satellite_count; ++i) {
      cores[i] = core_of(i);
      if (cores[i] == nullptr) return BatchStatus::InvalidArgument;
    }
    return RunBatch(cores, times, time_count, scale, states, options);
  } catch (const std::bad_alloc&) {
    // Only memory can run out on the way (the list of satellites); a
    // worker's own shortage is noted in the batch.
    return BatchStatus::OutOfMemory;
  }
}

}  // namespace

const char* Describe(BatchStatus status) {
  switch (status) {
    case BatchStatus::Done: return "done";
    case BatchStatus::InvalidArgument:
      return "invalid argument: a null pointer, a moved-from satellite or too many states";
    case BatchStatus::OutOfMemory: return "out of memory: some states may be missing";
  }
  return "unknown batch status";
}

BatchStatus PropagateBatch(const Satellite& satellite, const long double* times,
                           std::size_t time_count, TimeScale scale, State* states,
                           const BatchOptions& options) noexcept {
  return CheckedBatch(
      1, [&](std::size_t) { return detail::SatelliteAccess::CoreOf(satellite); }, times, time_count,
      scale, states, options);
}

BatchStatus PropagateBatch(const Satellite* satellites, std::size_t satellite_count,
                           const long double* times, std::size_t time_count, TimeScale scale,
                           State* states, const BatchOptions& options) noexcept {
  if (satellite_count > 0 && satellites == nullptr) return BatchStatus::InvalidArgument;
  return CheckedBatch(
      satellite_count,
      [&](std::size_t i) { return detail::SatelliteAccess::CoreOf(satellites[i]); }, times,
      time_count, scale, states, options);
}

BatchStatus PropagateBatch(const Satellite* const* satellites, std::size_t satellite_count,
                           const long double* times, std::size_t time_count, TimeScale scale,
                           State* states, const BatchOptions& options) noexcept {
  if (satellite_count > 0 && satellites == nullptr) return BatchStatus::InvalidArgument;
  return CheckedBatch(
      satellite_count,
      [&](std::size_t i) -> const detail::SatelliteCore* {
        return satellites[i] == nullptr ? nullptr : detail::SatelliteAccess::CoreOf(*satellites[i]);
      },
      times, time_count, scale, states, options);
}

}  // namespace sgp4ephem

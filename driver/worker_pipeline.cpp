#include "driver/worker_pipeline.hpp"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <exception>
#include <optional>

namespace sgp4ephem::detail {

namespace {

// Stack of a worker thread: the stages need a few kilobytes; the library's
// default of several megabytes would only make a run under a memory limit
// fail for want of address space.
constexpr std::size_t kWorkerStackBytes = 1 << 20;

// The workers of a run: the calling thread and count - 1 more, even beyond
// the processors there are when asked for.
struct Workers {
  explicit Workers(unsigned count)
      : threads(count),
        allowed(oneapi::tbb::global_control::max_allowed_parallelism, count),
        stack(oneapi::tbb::global_control::thread_stack_size, kWorkerStackBytes),
        arena(static_cast<int>(count)) {}
  unsigned threads;
  oneapi::tbb::global_control allowed;
  oneapi::tbb::global_control stack;
  oneapi::tbb::task_arena arena;
};

// StartWorkers
// Given:    workers, not yet used.
// Returned: whether the workers' threads could be started: they are started
//           here, before anything is read, by a little work for all of them.
//           The library raises its failure to create a thread (a process or
//           memory limit) in the thread that asked for them.
bool StartWorkers(Workers& workers) {
  if (workers.threads == 1) return true;  // the calling thread alone
  try {
    workers.arena.execute([&] { oneapi::tbb::parallel_for(0u, workers.threads, [](unsigned) {}); });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void RunOnWorkers(PipelineStages& stages, unsigned threads, std::size_t in_flight_per_worker) {
  std::optional<Workers> workers(std::in_place, threads);
  if (!StartWorkers(*workers)) {
    // The system gives no thread: the calling thread does all the work
    // (the same work, so the same output).
    workers.reset();
    workers.emplace(1u);
  }
  const std::size_t in_flight =
      in_flight_per_worker == 0 ? 1 : in_flight_per_worker * workers->threads;
  workers->arena.execute([&] {
    oneapi::tbb::parallel_pipeline(in_flight,
                                   oneapi::tbb::make_filter<void, SatelliteWork*>(
                                       oneapi::tbb::filter_mode::serial_in_order,
                                       [&](oneapi::tbb::flow_control& control) -> SatelliteWork* {
                                         SatelliteWork* work = stages.Read();
                                         if (work == nullptr) control.stop();
                                         return work;
                                       }) &
                                       oneapi::tbb::make_filter<SatelliteWork*, SatelliteWork*>(
                                           oneapi::tbb::filter_mode::parallel,
                                           [&](SatelliteWork* work) -> SatelliteWork* {
                                             stages.Step(*work);
                                             return work;
                                           }) &
                                       oneapi::tbb::make_filter<SatelliteWork*, void>(
                                           oneapi::tbb::filter_mode::serial_in_order,
                                           [&](SatelliteWork* work) { stages.Write(*work); }));
  });
}

}  // namespace sgp4ephem::detail

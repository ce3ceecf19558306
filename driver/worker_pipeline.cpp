#include "driver/worker_pipeline.hpp"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>
#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace sgp4ephem::detail {

namespace {

// Stack of a worker thread: the stages need a few kilobytes; the system's
// default of several megabytes would only make a run under a memory limit
// fail for want of address space.
constexpr std::size_t kWorkerStackBytes = 1 << 20;

// The pipeline library is given no threads of its own: it would start them
// from its worker threads, where a refusal of the system (a process or
// memory limit) cannot be caught and ends the process. The workers are
// started here instead, from the calling thread, each refusal caught, and
// join the library's arena, whose every slot is kept for them.
// The setting lives as long as the process (it is never destroyed, so that
// no exit of the program finds the library gone before it).
void ForbidLibraryThreads() {
  static const oneapi::tbb::global_control* const none =
      new oneapi::tbb::global_control(oneapi::tbb::global_control::max_allowed_parallelism, 1);
  (void)none;
}

// What the workers started for a run wait for, then do: join the arena and
// work on the run's tasks until they are done.
class Helpers {
 public:
  Helpers() = default;
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  ~Helpers() { Join(); }

  // Start
  // Given:    wanted, the threads to start; bytes_per_worker, the memory
  //           each worker (the calling thread too) will want besides its
  //           stack.
  // Returned: how many the system gave; they wait for Release.
  unsigned Start(unsigned wanted, std::size_t bytes_per_worker) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return 0;
    pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
    threads_.reserve(wanted);
    for (unsigned i = 0; i < wanted; ++i) {
      // Under a memory limit each stack takes address space the satellites
      // will want: no worker is started whose satellites, with everyone
      // else's, would not fit (asked for and given back at once: large
      // blocks come straight from the system). A stack's worth more per
      // worker is left for the library's own per-worker structures and for
      // buffers that grow.
      if (bytes_per_worker > 0) {
        void* room = std::malloc((i + 2) * (bytes_per_worker + kWorkerStackBytes));
        if (room == nullptr) break;
        std::free(room);
      }
      pthread_t thread;
      if (pthread_create(&thread, &attributes, &Helpers::Main, this) != 0) break;
      threads_.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    return static_cast<unsigned>(threads_.size());
  }

  // Join
  // Returned: when every started thread has ended (released with no work
  //           if it was not released yet).
  void Join() {
    Release(nullptr, nullptr);
    for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
    threads_.clear();
  }

  // Release
  // Given:    arena and group of the run, or nullptr for no work.
  // Notes:    each started thread joins arena and helps with group's tasks
  //           until they are done, then ends. Only the first call counts.
  void Release(oneapi::tbb::task_arena* arena, oneapi::tbb::task_group* group) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (released_) return;
      released_ = true;
      arena_ = arena;
      group_ = group;
    }
    released_signal_.notify_all();
  }

 private:
  static void* Main(void* self) {
    static_cast<Helpers*>(self)->Help();
    return nullptr;
  }

  void Help() {
    oneapi::tbb::task_arena* arena = nullptr;
    oneapi::tbb::task_group* group = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      released_signal_.wait(lock, [this] { return released_; });
      arena = arena_;
      group = group_;
    }
    if (arena == nullptr) return;
    // The run's failures are caught inside its task; nothing is raised here.
    try {
      arena->execute([group] { group->wait(); });
    } catch (...) {
    }
  }

  std::vector<pthread_t> threads_;
  std::mutex mutex_;
  std::condition_variable released_signal_;
  bool released_ = false;
  oneapi::tbb::task_arena* arena_ = nullptr;
  oneapi::tbb::task_group* group_ = nullptr;
};

// RunPipeline
// Given:    stages; in_flight, the satellites between reading and writing.
// Returned: when the pipeline has ended; its failure, if any, not raised
//           but returned.
std::exception_ptr RunPipeline(PipelineStages& stages, std::size_t in_flight) {
  try {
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
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunOnWorkers(PipelineStages& stages, unsigned threads, std::size_t in_flight_per_worker,
                  std::size_t bytes_per_worker) {
  ForbidLibraryThreads();
  // Declared before the helpers, so that the helpers have left them when
  // they go away.
  std::optional<oneapi::tbb::task_arena> arena;
  std::optional<oneapi::tbb::task_group> group;
  Helpers helpers;
  const unsigned workers = 1 + (threads > 1 ? helpers.Start(threads - 1, bytes_per_worker) : 0);
  // Every slot of the arena is for the calling thread and the helpers.
  arena.emplace(static_cast<int>(workers), static_cast<int>(workers));
  group.emplace();
  const std::size_t in_flight = in_flight_per_worker == 0 ? 1 : in_flight_per_worker * workers;
  std::exception_ptr failure;
  arena->execute([&] {
    group->run([&stages, &failure, in_flight] { failure = RunPipeline(stages, in_flight); });
  });
  helpers.Release(&*arena, &*group);
  arena->execute([&] { group->wait(); });
  helpers.Join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace sgp4ephem::detail

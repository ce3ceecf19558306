#include "driver/worker_pipeline.hpp"

#include <pthread.h>
#include <sys/mman.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace sgp4ephem::detail {

namespace {

// Stack of a worker thread: the stages need a few kilobytes; the system's
// default of several megabytes would only make a run under a memory limit
// fail for want of address space.
constexpr std::size_t kWorkerStackBytes = 1 << 20;

// AddressSpaceFree
// Given:    bytes, a size of memory.
// Returned: whether the process could map that much more address space now.
// Notes:    a mapping asked for and given back at once, straight from the
//           system: a malloc and free of the same block may be optimised
//           away by the compiler, and would then prove nothing.
bool AddressSpaceFree(std::size_t bytes) {
  void* room = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, bytes);
  return true;
}

// A satellite read, with its place in the input.
struct Item {
  std::size_t position;
  SatelliteWork* work;
};

// The stages of one run and what every worker needs to know to take its
// next piece of work, behind one lock. Each worker, the calling thread
// among them, runs Work: it writes the next satellite in input order when
// it has been stepped, else steps a satellite read, else reads the next
// one when the satellites in flight leave room, else waits for a change.
// Writing first keeps the satellites in flight few; reading last lets a
// free worker always find a satellite to step when there is one.
class Pipeline {
 public:
  explicit Pipeline(PipelineStages& stages) : stages_(stages) {}

  // Begin
  // Given:    in_flight, the satellites between reading and writing at
  //           once (at least 1).
  // Notes:    the workers wait for it before they take any work.
  void Begin(std::size_t in_flight) {
    try {
      const std::lock_guard<std::mutex> lock(mutex_);
      stepped_.assign(in_flight, nullptr);
      in_flight_limit_ = in_flight;
      begun_ = true;
    } catch (...) {
      Fail(std::current_exception());
    }
    changed_.notify_all();
  }

  // Work
  // Returned: when every satellite read is written and the input has
  //           ended, or after a failure, once this worker's stage is done.
  // Notes:    a failure in a stage, or of the pipeline's own memory, is kept
  //           (the first one) for Failure; nothing is started after it.
  void Work() {
    try {
      Loop();
    } catch (...) {
      Fail(std::current_exception());
    }
  }

  std::exception_ptr Failure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return begun_ || failure_; });
    for (;;) {
      if (failure_) return;
      SatelliteWork*& next = stepped_[written_ % in_flight_limit_];
      if (!writing_ && next != nullptr) {
        SatelliteWork* work = next;
        next = nullptr;
        writing_ = true;
        lock.unlock();
        const bool done = Run([&] { stages_.Write(*work); });
        lock.lock();
        writing_ = false;
        if (done) {
          ++written_;
          --in_flight_;
        }
      } else if (!to_step_.empty()) {
        const Item item = to_step_.front();
        to_step_.pop_front();
        lock.unlock();
        const bool done = Run([&] { stages_.Step(*item.work); });
        lock.lock();
        if (done) stepped_[item.position % in_flight_limit_] = item.work;
      } else if (!reading_ && !input_ended_ && in_flight_ < in_flight_limit_) {
        reading_ = true;
        lock.unlock();
        SatelliteWork* work = nullptr;
        const bool done = Run([&] { work = stages_.Read(); });
        lock.lock();
        reading_ = false;
        if (done && work == nullptr) input_ended_ = true;
        if (done && work != nullptr) {
          to_step_.push_back({read_, work});
          ++read_;
          ++in_flight_;
        }
      } else if (input_ended_ && in_flight_ == 0) {
        changed_.notify_all();
        return;
      } else {
        changed_.wait(lock);
        continue;
      }
      changed_.notify_all();
    }
  }

  // Runs stage; false if it failed (its failure kept).
  template <typename Stage>
  bool Run(const Stage& stage) {
    try {
      stage();
      return true;
    } catch (...) {
      Fail(std::current_exception());
      return false;
    }
  }

  void Fail(std::exception_ptr failure) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::move(failure);
    }
    changed_.notify_all();
  }

  PipelineStages& stages_;
  std::size_t in_flight_limit_ = 1;
  bool begun_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> to_step_;             // read, not yet taken to be stepped
  std::vector<SatelliteWork*> stepped_;  // stepped, by input position modulo the limit
  std::size_t read_ = 0;                 // satellites read
  std::size_t written_ = 0;              // satellites written
  std::size_t in_flight_ = 0;            // read and not yet written
  bool reading_ = false;
  bool writing_ = false;
  bool input_ended_ = false;
  std::exception_ptr failure_;
};

// The threads a run starts besides the calling thread, each a worker of
// the pipeline.
class Helpers {
 public:
  explicit Helpers(Pipeline& pipeline) : pipeline_(pipeline) {}
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  ~Helpers() { Join(); }

  // Start
  // Given:    wanted, the threads to start; bytes_per_worker, the memory
  //           each worker (the calling thread too) will want besides its
  //           stack.
  // Returned: how many the system gave; each waits for the pipeline's
  //           Begin, then works.
  unsigned Start(unsigned wanted, std::size_t bytes_per_worker) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return 0;
    pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
    threads_.reserve(wanted);
    for (unsigned i = 0; i < wanted; ++i) {
      // Under a memory limit each stack takes address space the satellites
      // will want: no worker is started whose satellites, with everyone
      // else's, would not fit. A stack's worth more per worker is left for
      // buffers that grow.
      if (bytes_per_worker > 0 &&
          !AddressSpaceFree((i + 2) * (bytes_per_worker + kWorkerStackBytes))) {
        break;
      }
      pthread_t thread;
      if (pthread_create(&thread, &attributes, &Helpers::Main, &pipeline_) != 0) break;
      threads_.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    return static_cast<unsigned>(threads_.size());
  }

  // Join
  // Returned: when every started thread has ended.
  void Join() {
    for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
    threads_.clear();
  }

 private:
  static void* Main(void* pipeline) {
    static_cast<Pipeline*>(pipeline)->Work();
    return nullptr;
  }

  Pipeline& pipeline_;
  std::vector<pthread_t> threads_;
};

}  // namespace

unsigned RunOnWorkers(PipelineStages& stages, unsigned threads, std::size_t in_flight_per_worker,
                      std::size_t bytes_per_worker) {
  Pipeline pipeline(stages);
  unsigned workers = 1;
  {
    // Started before the satellites in flight are counted, which depend on
    // how many workers there are; the helpers wait for Begin.
    Helpers helpers(pipeline);
    if (threads > 1) workers += helpers.Start(threads - 1, bytes_per_worker);
    pipeline.Begin(in_flight_per_worker == 0 ? 1 : in_flight_per_worker * workers);
    pipeline.Work();
  }
  if (const std::exception_ptr failure = pipeline.Failure()) std::rethrow_exception(failure);
  return workers;
}

}  // namespace sgp4ephem::detail

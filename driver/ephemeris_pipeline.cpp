#include "driver/ephemeris_pipeline.hpp"

#include <cmath>
#include <cstring>
#include <ostream>
#include <system_error>
#include <utility>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "astro/constants.hpp"
#include "driver/ephemeris_writer.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

namespace sgp4 {

namespace {

// Polls of an empty or full ring before sleeping: the other side usually
// catches up within a few microseconds.
constexpr int kSpinsBeforeSleep = 2000;
// A sleeping side is woken once per this many jobs, not for every one: a
// wake-up is a system call, dearer than writing a line.
constexpr std::uint64_t kWakeBatch = 512;

// Tells the processor this is a wait loop, so it spins gently.
inline void SpinPause() { __builtin_ia32_pause(); }

// A value the line can show: the elements are finite for every state the
// step produces, but a marker stands in should that ever fail.
long double Printable(long double value) { return std::isfinite(value) ? value : kInfinite; }

// DigestStep
// Given:    position (km), velocity (km/s) and julian_date of a step; mu,
//           km^3/s^2.
// Returned: the step's classical elements and calendar date, as its line
//           shows them.
// Notes:    flattened, so that the element and calendar routines take their
//           80-bit arguments in registers rather than through the stack.
[[gnu::flatten]] void DigestStep(const Vector3& position, const Vector3& velocity,
                                 long double julian_date, long double mu, StepElements& el,
                                 StepCalendar& calendar) {
  JulianDateToCalendar(julian_date, calendar.year, calendar.month, calendar.day, calendar.hour,
                       calendar.minute, calendar.seconds);
  long double p = 0.0L, arg_latitude = 0.0L, true_longitude = 0.0L, lon_perigee = 0.0L;
  StateToElements(position, velocity, mu, p, el.semi_major_axis, el.eccentricity,
                  el.inclination, el.ascending_node, el.argument_of_perigee, el.true_anomaly,
                  el.mean_anomaly, arg_latitude, true_longitude, lon_perigee);
  el.semi_major_axis = Printable(el.semi_major_axis);
  el.eccentricity = Printable(el.eccentricity);
  // The angles in degrees, as the line shows them.
  el.inclination = Printable(el.inclination) * kRadToDeg;
  el.ascending_node = Printable(el.ascending_node) * kRadToDeg;
  el.argument_of_perigee = Printable(el.argument_of_perigee) * kRadToDeg;
  el.true_anomaly = Printable(el.true_anomaly) * kRadToDeg;
  el.mean_anomaly = Printable(el.mean_anomaly) * kRadToDeg;
}

// WriteStep
// Given:    time (minutes), position (km), velocity (km/s) and julian_date of
//           a step; mu, km^3/s^2.
// Returned: its line, with the classical elements and calendar date, in file.
void WriteStep(OutputFile& file, long double time, const Vector3& position,
               const Vector3& velocity, long double julian_date, long double mu) {
  StepCalendar calendar;
  StepElements el;
  DigestStep(position, velocity, julian_date, mu, el, calendar);
  WriteStepLine(file, time, position, velocity, el, calendar);
}

// Where the writer sends the steps of a satellite it steps itself.
struct DirectSteps {
  OutputFile* file;
  long double mu;
};

void WriteStepDirectly(void* context, long double time, const Vector3& position,
                       const Vector3& velocity, long double julian_date) {
  const DirectSteps& direct = *static_cast<const DirectSteps*>(context);
  WriteStep(*direct.file, time, position, velocity, julian_date, direct.mu);
}

// Frees what a job owns.
void Release(EphemerisJob& job) {
  if (job.kind == EphemerisJob::kConsole) delete job.text;
  if (job.kind == EphemerisJob::kTask) delete job.task;
  job.text = nullptr;
  job.task = nullptr;
}

}  // namespace

EphemerisPipeline::EphemerisPipeline(std::ostream& console, std::uint64_t share_backlog)
    : console_(console), ring_(new EphemerisJob[kCapacity]), share_backlog_(share_backlog) {
  try {
    writer_ = std::thread([this] { WriterLoop(); });
  } catch (const std::system_error&) {
    // The system has no thread to give (a process or memory limit): the run
    // loop does the writer's work itself.
    synchronous_ = true;
  }
}

void EphemerisPipeline::Begin(OutputFile& file, long double mu, GravityModel model,
                              char obsmode) {
  file_ = &file;
  mu_ = mu;
  model_ = model;
  obsmode_ = obsmode;
}

EphemerisPipeline::~EphemerisPipeline() {
  try {
    Finish();
  } catch (...) {
    // The run is already ending through another error.
  }
}

EphemerisJob& EphemerisPipeline::NextSlot() {
  if (synchronous_) return ring_[0];
  const std::uint64_t index = pushed_.load(std::memory_order_relaxed);
  // Room by the last look at the writer's counter: no need to look again.
  if (index - known_written_ < kCapacity) return ring_[index % kCapacity];
  int spins = 0;
  for (;;) {
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
    const std::uint64_t taken = written_.load(std::memory_order_acquire);
    known_written_ = taken;
    if (index - taken < kCapacity) break;
    if (++spins < kSpinsBeforeSleep) {
      SpinPause();
      continue;
    }
    written_.wait(taken, std::memory_order_acquire);
  }
  return ring_[index % kCapacity];
}

void EphemerisPipeline::Publish(EphemerisJob::Kind kind) {
  if (synchronous_) {
    EphemerisJob& job = ring_[0];
    try {
      if (kind != EphemerisJob::kStop) ProcessJob(job);
    } catch (...) {
      Release(job);
      throw;
    }
    Release(job);
    return;
  }
  // A write error is looked for once per wake batch, and when the ring
  // is full (NextSlot).
  const std::uint64_t index = pushed_.load(std::memory_order_relaxed);
  if ((index + 1) % kWakeBatch == 0 && failed_.load(std::memory_order_acquire)) {
    std::rethrow_exception(error_);
  }
  pushed_.store(index + 1, std::memory_order_release);
  // Work the run loop may wait for is announced at once.
  if ((index + 1) % kWakeBatch == 0 || kind == EphemerisJob::kStop ||
      kind == EphemerisJob::kTask) {
    pushed_.notify_one();
  }
}

void EphemerisPipeline::Push(const EphemerisJob& job) {
  NextSlot() = job;
  Publish(job.kind);
}

void EphemerisPipeline::Satellite(std::int32_t satellite_number) {
  EphemerisJob job{};
  job.kind = EphemerisJob::kSatellite;
  job.satellite_number = satellite_number;
  Push(job);
}

void EphemerisPipeline::Epoch(long double time, const Vector3& position,
                              const Vector3& velocity) {
  EphemerisJob job{};
  job.kind = EphemerisJob::kEpoch;
  job.time = time;
  job.position = position;
  job.velocity = velocity;
  Push(job);
}

void EphemerisPipeline::Step(long double time, const Vector3& position, const Vector3& velocity,
                             long double julian_date) {
  // Filled in place, and the reals copied as bytes: the x87 would load and
  // store each 80-bit value one at a time.
  EphemerisJob& job = NextSlot();
  job.kind = EphemerisJob::kStep;
  std::memcpy(&job.time, &time, sizeof time);
  std::memcpy(&job.position, &position, sizeof position);
  std::memcpy(&job.velocity, &velocity, sizeof velocity);
  std::memcpy(&job.julian_date, &julian_date, sizeof julian_date);
  job.digested = !synchronous_ && WriterIsBehind();
  if (job.digested) {
    // The writer has more than it can do: take the elements and calendar
    // off its hands (the same arithmetic, so the same digits).
    DigestStep(position, velocity, julian_date, mu_, job.elements, job.calendar);
  }
  Publish(job.kind);
}

bool EphemerisPipeline::WriterIsBehind() {
  // The writer's counter is read only now and then: reading it means
  // fetching a cache line the writer keeps changing.
  if (++steps_since_look_ >= kBacklogLookInterval) {
    steps_since_look_ = 0;
    known_written_ = written_.load(std::memory_order_acquire);
    digesting_ = pushed_.load(std::memory_order_relaxed) - known_written_ >= share_backlog_;
  }
  return digesting_;
}

void EphemerisPipeline::Console(std::string text) {
  EphemerisJob& slot = NextSlot();
  slot = EphemerisJob{};
  slot.kind = EphemerisJob::kConsole;
  slot.text = new std::string(std::move(text));
  Publish(slot.kind);
}

void EphemerisPipeline::StepSatellite(const SatelliteTask& task) {
  EphemerisJob& slot = NextSlot();
  slot = EphemerisJob{};
  slot.kind = EphemerisJob::kTask;
  slot.task = new SatelliteTask(task);
  last_task_ = synchronous_ ? 0 : pushed_.load(std::memory_order_relaxed) + 1;
  Publish(slot.kind);
}

std::uint64_t EphemerisPipeline::Backlog() const {
  if (synchronous_) return 0;
  return pushed_.load(std::memory_order_relaxed) - written_.load(std::memory_order_acquire);
}

void EphemerisPipeline::WaitUntilTaken(std::uint64_t count) {
  int spins = 0;
  for (;;) {
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
    const std::uint64_t taken = written_.load(std::memory_order_acquire);
    if (taken >= count) return;
    if (++spins < kSpinsBeforeSleep) {
      SpinPause();
      continue;
    }
    written_.wait(taken, std::memory_order_acquire);
  }
}

void EphemerisPipeline::LastStepState(Vector3& position, Vector3& velocity) {
  WaitUntilTaken(last_task_);
  position = last_position_;
  velocity = last_velocity_;
}

void EphemerisPipeline::Finish() {
  if (finished_) return;
  finished_ = true;
  if (synchronous_) return;
  if (!failed_.load(std::memory_order_acquire)) {
    EphemerisJob stop{};
    stop.kind = EphemerisJob::kStop;
    try {
      Push(stop);
    } catch (...) {
      // The writer failed meanwhile; it has stopped and its error follows.
    }
  }
  writer_.join();
  // Jobs the writer never reached (it failed) still own their payloads.
  for (std::uint64_t index = done_; index < pushed_.load(std::memory_order_relaxed); ++index) {
    Release(ring_[index % kCapacity]);
  }
  if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
}

bool EphemerisPipeline::ProcessJob(EphemerisJob& job) {
  switch (job.kind) {
    case EphemerisJob::kSatellite:
      WriteSatelliteLine(*file_, job.satellite_number);
      return false;
    case EphemerisJob::kEpoch:
      WriteEpochLine(*file_, job.time, job.position, job.velocity);
      return false;
    case EphemerisJob::kStep:
      // Unless the run loop has done it already.
      if (!job.digested) {
        DigestStep(job.position, job.velocity, job.julian_date, mu_, job.elements, job.calendar);
      }
      WriteStepLine(*file_, job.time, job.position, job.velocity, job.elements, job.calendar);
      return false;
    case EphemerisJob::kConsole:
      console_ << *job.text;
      Release(job);
      if (!console_) ThrowIoError(kIoWriteFailed, "cannot write to the console");
      return false;
    case EphemerisJob::kTask: {
      SatelliteTask& task = *job.task;
      DirectSteps direct{file_, mu_};
      StepThroughWindow(model_, obsmode_, task.window, task.rec, task.position, task.velocity,
                        StepSink{&WriteStepDirectly, &direct});
      if (!ConsoleStream()) ThrowIoError(kIoWriteFailed, "cannot write to the console");
      last_position_ = task.position;
      last_velocity_ = task.velocity;
      Release(job);
      return true;  // the run loop may be waiting for this satellite
    }
    case EphemerisJob::kStop:
      return true;
  }
  return false;
}

void EphemerisPipeline::WriterLoop() {
  SetConsoleStream(console_);
  std::uint64_t index = 0;
  try {
    for (;;) {
      std::uint64_t available = pushed_.load(std::memory_order_acquire);
      int spins = 0;
      while (available == index) {
        if (++spins >= kSpinsBeforeSleep) {
          pushed_.wait(available, std::memory_order_acquire);
        } else {
          SpinPause();
        }
        available = pushed_.load(std::memory_order_acquire);
      }
      for (; index < available; ++index) {
        EphemerisJob& job = ring_[index % kCapacity];
        if (job.kind == EphemerisJob::kStop) {
          done_ = index + 1;
          written_.store(index + 1, std::memory_order_release);
          written_.notify_one();
          return;
        }
        const bool urgent = ProcessJob(job);
        // The run loop needs the count only when the ring fills, or when it
        // waits for a satellite: it is published once per batch.
        if (urgent || (index + 1) % kWakeBatch == 0) {
          written_.store(index + 1, std::memory_order_release);
          written_.notify_one();
        }
      }
      written_.store(index, std::memory_order_release);
    }
  } catch (...) {
    done_ = index;
    error_ = std::current_exception();
    failed_.store(true, std::memory_order_release);
    // Change the counter a waiting run loop sleeps on, so that it wakes and
    // sees the failure.
    written_.fetch_add(1, std::memory_order_release);
    written_.notify_all();
  }
}

}  // namespace sgp4

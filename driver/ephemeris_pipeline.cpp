#include "driver/ephemeris_pipeline.hpp"

#include <cmath>
#include <cstring>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "astro/constants.hpp"
#include "driver/ephemeris_writer.hpp"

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

// WriteStep
// Given:    job, a step; mu, km^3/s^2.
// Returned: its line, with the classical elements and calendar date, in file.
void WriteStep(OutputFile& file, const EphemerisJob& job, long double mu) {
  StepCalendar calendar;
  JulianDateToCalendar(job.julian_date, calendar.year, calendar.month, calendar.day,
                       calendar.hour, calendar.minute, calendar.seconds);
  long double p = 0.0L, arg_latitude = 0.0L, true_longitude = 0.0L, lon_perigee = 0.0L;
  StepElements el;
  StateToElements(job.position, job.velocity, mu, p, el.semi_major_axis, el.eccentricity,
                  el.inclination, el.ascending_node, el.argument_of_perigee, el.true_anomaly,
                  el.mean_anomaly, arg_latitude, true_longitude, lon_perigee);
  el.semi_major_axis = Printable(el.semi_major_axis);
  el.eccentricity = Printable(el.eccentricity);
  el.inclination = Printable(el.inclination);
  el.ascending_node = Printable(el.ascending_node);
  el.argument_of_perigee = Printable(el.argument_of_perigee);
  el.true_anomaly = Printable(el.true_anomaly);
  el.mean_anomaly = Printable(el.mean_anomaly);
  WriteStepLine(file, job.time, job.position, job.velocity, el, calendar);
}

}  // namespace

EphemerisPipeline::EphemerisPipeline(OutputFile& file, long double mu)
    : file_(file), mu_(mu), ring_(new EphemerisJob[kCapacity]) {
  writer_ = std::thread([this] { WriterLoop(); });
}

EphemerisPipeline::~EphemerisPipeline() {
  try {
    Finish();
  } catch (...) {
    // The run is already ending through another error.
  }
}

EphemerisJob& EphemerisPipeline::NextSlot() {
  const std::uint64_t index = pushed_.load(std::memory_order_relaxed);
  int spins = 0;
  for (;;) {
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
    const std::uint64_t taken = written_.load(std::memory_order_acquire);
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
  const std::uint64_t index = pushed_.load(std::memory_order_relaxed);
  pushed_.store(index + 1, std::memory_order_release);
  if ((index + 1) % kWakeBatch == 0 || kind == EphemerisJob::kStop) pushed_.notify_one();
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
  Publish(job.kind);
}

void EphemerisPipeline::Finish() {
  if (finished_) return;
  finished_ = true;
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
  if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(error_);
}

void EphemerisPipeline::WriterLoop() {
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
        const EphemerisJob& job = ring_[index % kCapacity];
        switch (job.kind) {
          case EphemerisJob::kSatellite:
            WriteSatelliteLine(file_, job.satellite_number);
            break;
          case EphemerisJob::kEpoch:
            WriteEpochLine(file_, job.time, job.position, job.velocity);
            break;
          case EphemerisJob::kStep:
            WriteStep(file_, job, mu_);
            break;
          case EphemerisJob::kStop:
            written_.store(index + 1, std::memory_order_release);
            written_.notify_one();
            return;
        }
        written_.store(index + 1, std::memory_order_release);
        if ((index + 1) % kWakeBatch == 0) written_.notify_one();
      }
    }
  } catch (...) {
    error_ = std::current_exception();
    failed_.store(true, std::memory_order_release);
    // Change the counter a waiting producer sleeps on, so that it wakes and
    // sees the failure.
    written_.fetch_add(1, std::memory_order_release);
    written_.notify_all();
  }
}

}  // namespace sgp4

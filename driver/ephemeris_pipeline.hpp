// Hands the ephemeris lines to a writer thread.
//
// The run loop propagates; turning each state into classical elements, a
// calendar date and text, and writing the file, is done on a second thread,
// so the two halves of the work overlap on two processors. The lines reach
// the file in the order they were handed over, and the writer uses only pure
// functions of what it is given, so the file is the same byte for byte as if
// one thread had done everything. The console stays with the calling thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>

#include "astro/math.hpp"
#include "driver/output_file.hpp"

namespace sgp4 {

// One line to write: its kind and what it is made from.
struct EphemerisJob {
  enum Kind : std::uint8_t { kSatellite, kEpoch, kStep, kStop } kind;
  std::int32_t satellite_number;
  long double time;  // minutes since epoch
  Vector3 position;  // km
  Vector3 velocity;  // km/s
  long double julian_date;  // of a step
};

struct EphemerisPipeline {
  // Starts the writer thread on file, with mu (km^3/s^2) for the elements.
  EphemerisPipeline(OutputFile& file, long double mu);
  // Finishes (see Finish) if that has not happened; errors are dropped here.
  ~EphemerisPipeline();
  EphemerisPipeline(const EphemerisPipeline&) = delete;
  EphemerisPipeline& operator=(const EphemerisPipeline&) = delete;

  // Queue a satellite, epoch or step line. A write error the writer met
  // earlier is raised here (as the IoError it was).
  void Satellite(std::int32_t satellite_number);
  void Epoch(long double time, const Vector3& position, const Vector3& velocity);
  void Step(long double time, const Vector3& position, const Vector3& velocity,
            long double julian_date);

  // Waits until every queued line is written and the writer has stopped;
  // raises a write error it met.
  void Finish();

 private:
  // Jobs in flight at most: a few hundred kilobytes, whatever the run's size.
  static constexpr std::uint64_t kCapacity = 4096;

  void Push(const EphemerisJob& job);
  // The free slot the next job goes to (waits while the ring is full), and
  // handing it over once filled.
  EphemerisJob& NextSlot();
  void Publish(EphemerisJob::Kind kind);
  void WriterLoop();

  OutputFile& file_;
  long double mu_;
  std::unique_ptr<EphemerisJob[]> ring_;
  std::atomic<std::uint64_t> pushed_{0};   // jobs handed over
  std::atomic<std::uint64_t> written_{0};  // jobs taken by the writer
  std::atomic<bool> failed_{false};
  std::exception_ptr error_;
  std::thread writer_;
  bool finished_ = false;
};

}  // namespace sgp4

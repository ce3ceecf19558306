// Hands the ephemeris lines, and in non-interactive runs whole satellites
// and the console text, to a writer thread.
//
// The run loop propagates; turning each state into classical elements, a
// calendar date and text, and writing the file, is done on a second thread,
// so the two halves of the work overlap on two processors. When the writer
// has little left to do, the run loop can also hand it a whole satellite to
// step, so that neither thread waits for the other. Everything reaches the
// file, and the console, in the order it was handed over, and the work is
// the same arithmetic whichever thread does it, so the output is the same
// byte for byte as if one thread had done everything.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>

#include "astro/math.hpp"
#include "driver/ephemeris_writer.hpp"
#include "driver/output_file.hpp"
#include "driver/stepping.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4 {

// A satellite handed over to be stepped by the writer.
struct SatelliteTask {
  SatelliteRecord rec;  // initialised and propagated to the epoch
  RunWindow window;
  Vector3 position;  // as the epoch step left them
  Vector3 velocity;
};

// One piece of work for the writer: a line and what it is made from, a
// console text, or a satellite to step.
struct EphemerisJob {
  enum Kind : std::uint8_t { kSatellite, kEpoch, kStep, kConsole, kTask, kStop } kind;
  std::int32_t satellite_number;
  long double time;  // minutes since epoch
  Vector3 position;  // km
  Vector3 velocity;  // km/s
  long double julian_date;  // of a step
  // kStep: set when the run loop has already worked out the elements and
  // calendar date below (it does when the writer falls behind).
  bool digested;
  StepElements elements;
  StepCalendar calendar;
  std::string* text;    // kConsole: owned by the job
  SatelliteTask* task;  // kTask: owned by the job
};

struct EphemerisPipeline {
  // Jobs in flight at most: about six megabytes, whatever the run's size.
  // A deep ring lets each thread run on through the other's slow stretches
  // (a satellite handed over whole, a burst of writes): measured on a
  // catalogue run, 4096 jobs left a tenth of the wall time in waits.
  static constexpr std::uint64_t kCapacity = 16384;
  // The run loop shares the writer's work from half a ring of backlog on:
  // with two processors, each then does about half of it, instead of one
  // of them waiting.
  static constexpr std::uint64_t kDefaultShareBacklog = kCapacity / 2;

  // Starts the writer thread; console is where console texts and the
  // console lines of handed-over satellites go. The thread is started before
  // the run opens its files, so that it cannot fail for want of a file
  // descriptor; if no thread can be started at all, every job is done at
  // once on the calling thread instead (the same work, in the same order).
  // share_backlog: the backlog from which the run loop takes the elements
  // and calendar of its steps off the writer's hands (0: always; the
  // default suits two processors).
  explicit EphemerisPipeline(std::ostream& console,
                             std::uint64_t share_backlog = kDefaultShareBacklog);
  // Sets what the jobs need, before the first is queued: the ephemeris file,
  // mu (km^3/s^2) for the elements, and the run's model and obsmode for
  // stepping satellites.
  void Begin(OutputFile& file, long double mu, GravityModel model, char obsmode);
  // Finishes (see Finish) if that has not happened; errors are dropped here.
  ~EphemerisPipeline();
  EphemerisPipeline(const EphemerisPipeline&) = delete;
  EphemerisPipeline& operator=(const EphemerisPipeline&) = delete;

  // Queue a satellite, epoch or step line, a console text, or a satellite
  // to step. A write error the writer met earlier is raised here (as the
  // IoError it was).
  void Satellite(std::int32_t satellite_number);
  void Epoch(long double time, const Vector3& position, const Vector3& velocity);
  void Step(long double time, const Vector3& position, const Vector3& velocity,
            long double julian_date);
  void Console(std::string text);
  void StepSatellite(const SatelliteTask& task);

  // Jobs queued and not yet taken by the writer.
  std::uint64_t Backlog() const;

  // LastStepState
  // Returned: the position and velocity the last satellite handed over was
  //           left with, once the writer has stepped it (waits for that).
  void LastStepState(Vector3& position, Vector3& velocity);

  // Waits until every queued job is done and the writer has stopped; raises
  // a write error it met.
  void Finish();

 private:
  // Steps between two looks at the writer's progress.
  static constexpr int kBacklogLookInterval = 32;

  EphemerisJob& NextSlot();
  // Whether the run loop should take the elements of a step off the
  // writer's hands (decided anew every kBacklogLookInterval steps).
  bool WriterIsBehind();
  void Publish(EphemerisJob::Kind kind);
  void Push(const EphemerisJob& job);
  void WriterLoop();
  // Does one job (not kStop); returns true when a waiting run loop should
  // be told at once.
  bool ProcessJob(EphemerisJob& job);
  void WaitUntilTaken(std::uint64_t count);

  OutputFile* file_ = nullptr;
  long double mu_ = 0.0L;
  std::ostream& console_;
  GravityModel model_ = GravityModel::Wgs72;
  char obsmode_ = 'i';
  bool synchronous_ = false;  // no writer thread: jobs done as they come
  std::unique_ptr<EphemerisJob[]> ring_;
  // The two counters live on cache lines of their own: each is written by
  // one thread only, and sharing a line would move it between the two
  // processors at every job.
  alignas(64) std::atomic<std::uint64_t> pushed_{0};   // jobs handed over
  alignas(64) std::atomic<std::uint64_t> written_{0};  // jobs done by the writer
  alignas(64) std::uint64_t known_written_ = 0;  // run loop's last look at written_
  std::uint64_t share_backlog_;
  int steps_since_look_ = 0;  // run loop's, for WriterIsBehind
  bool digesting_ = false;
  std::uint64_t last_task_ = 0;            // number of the last task job, plus one
  Vector3 last_position_;                  // left by the last task (writer's)
  Vector3 last_velocity_;
  std::uint64_t done_ = 0;  // jobs the writer finished; read after it stopped
  alignas(64) std::atomic<bool> failed_{false};
  std::exception_ptr error_;
  std::thread writer_;
  bool finished_ = false;
};

}  // namespace sgp4

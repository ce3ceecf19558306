// The threads of a run and the order they work in: a serial reading stage,
// a parallel stepping stage and a serial writing stage, each satellite
// passing through the three in turn and the serial stages taking the
// satellites in input order.
#pragma once

#include <cstddef>

namespace sgp4ephem::detail {

struct SatelliteWork;

// The three stages of a run.
struct PipelineStages {
  // One at a time, in input order; nullptr at the end of the input.
  virtual SatelliteWork* Read() = 0;
  // Any number at once, each on a satellite of its own.
  virtual void Step(SatelliteWork& work) = 0;
  // One at a time, in input order.
  virtual void Write(SatelliteWork& work) = 0;

 protected:
  ~PipelineStages() = default;
};

// RunOnWorkers
// Given:    stages; threads, the workers to use (the calling thread is one);
//           in_flight_per_worker, the satellites between reading and
//           writing at once, per worker (0: one in all, so that each is
//           written before the next is read); bytes_per_worker, the memory
//           a worker's satellites in flight will hold.
// Returned: the number of workers the run had, when Read returned nullptr
//           and every satellite read is written. A failure in a stage is
//           raised here, and no satellite is read, stepped or written after
//           it (those being stepped are finished).
// Notes:    the workers are started here, from the calling thread: those
//           the system refuses (a process or memory limit) are done
//           without, down to the calling thread alone, and so is a worker
//           for whose satellites no memory would be left (one is started
//           only while the memory of every worker's satellites, its own
//           included, can still be had). The work is the same, so is the
//           output. Each call starts its workers afresh and ends them.
unsigned RunOnWorkers(PipelineStages& stages, unsigned threads, std::size_t in_flight_per_worker,
                      std::size_t bytes_per_worker = 0);

}  // namespace sgp4ephem::detail

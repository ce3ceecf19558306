// Spreads the satellites of a run over worker threads and writes their lines
// and console text in input order.
//
// Satellites are independent of each other: each is initialised by the
// reading stage (one at a time, in input order), then propagated, turned
// into elements, dates and text by whichever worker is free, and handed to
// the writing stage, which writes the satellites' console text and lines in
// input order. A satellite is always stepped by one thread from its epoch to
// its stop, the same arithmetic whichever thread that is, so the ephemeris
// and the console are the same byte for byte for any number of threads.
// The stages run on the workers of driver/worker_pipeline.hpp: a serial
// in-order reading stage, a parallel stepping stage and a serial in-order
// writing stage.
#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <sstream>

#include "astro/math.hpp"
#include "driver/output_file.hpp"
#include "driver/stepping.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/processors.hpp"

namespace sgp4ephem::detail {

// One satellite on its way through the pipeline.
struct SatelliteWork {
  SatelliteRecord rec;  // initialised by the reading stage
  RunWindow window;
  Vector3 position;  // after the last step taken
  Vector3 velocity;
  // The window has more steps than a satellite may hold in memory: the
  // writing stage steps it, straight into the file, when its turn comes.
  bool steps_in_order = false;
  // No satellite: only the console text the input had after its last set
  // (a report of a set that could not be read), written in its turn.
  bool console_only = false;
  std::ostringstream console;  // console text, in the order it was produced
  OutputFile lines;            // the satellite's lines (held in memory)
  // The reading stage failed here: raised when this satellite's turn to be
  // written comes, after everything before it is written.
  std::exception_ptr error;
};

// ReadSatellite
// Given:    work, to fill; called from one thread at a time, in input order.
// Returned: false at the end of the input; else true with work.rec
//           initialised and work.window set, and the console text of the
//           reading (the echo, the window dialogue) written to the calling
//           thread's console stream. An error is raised.
using ReadSatellite = std::function<bool(SatelliteWork& work)>;

// How a run goes through the pipeline.
struct PipelineSettings {
  GravityModel model = GravityModel::Wgs72;
  char obsmode = 'i';
  long double mu = 0.0L;  // km^3/s^2, for the classical elements
  unsigned threads = 0;   // 0: the processors the process may use
  // The reading of a satellite writes to the console directly (it asks for
  // the window, as in a manual run): each satellite is then written before
  // the next is read, so that the dialogue and the error lines keep their
  // order.
  bool interactive = false;
};

// More workers than this are not started, whatever was asked: far more than
// any machine this runs on has processors, and each costs a thread's stack.
constexpr unsigned kMaxThreads = 256;

// RunPipeline
// Given:    settings; read, the reading stage; file, the open ephemeris
//           file; console, where the console text of the satellites goes.
// Returned: when read reports the end and every satellite is written.
// Notes:    a failure (reading, a write error) is raised after the lines
//           and console text of every satellite before it are written, and
//           nothing after it.
void RunPipeline(const PipelineSettings& settings, const ReadSatellite& read, OutputFile& file,
                 std::ostream& console);

}  // namespace sgp4ephem::detail

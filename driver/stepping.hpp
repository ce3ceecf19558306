// Stepping one satellite through its run window.
#pragma once

#include <cstdint>

#include "astro/math.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Where the states of the steps go: emit(context, time in minutes since
// epoch, position km, velocity km/s, Julian date of the step).
struct StepSink {
  void (*emit)(void* context, long double time, const Vector3& position, const Vector3& velocity,
               long double julian_date);
  void* context;
};

// The run window of a satellite, minutes from its epoch.
struct RunWindow {
  long double start;
  long double stop;
  long double step;
};

// A window of more steps than this for one satellite (over 2 GB of lines)
// is refused rather than written: only a garbled or mistyped window asks
// for it, and it would run for hours.
constexpr long double kMaxStepsPerSatellite = 1.0e7L;

// WindowStepCount
// Given:    window.
// Returned: the number of steps StepThroughWindow takes through it, as it
//           counts them before starting (the last may be a fraction); 0
//           for a window with no step to take or a step that is not
//           positive.
long double WindowStepCount(const RunWindow& window);

// WriteStepErrorLine
// Given:    step_time, minutes since epoch; error_code, the failed step's.
// Notes:    writes "*** Error: t:= " with the time in the scientific form of
//           width 23, "*** code = " and the code in width 3 as one console
//           line.
void WriteStepErrorLine(long double step_time, std::int16_t error_code);

// StepThroughWindow
// Given:    model, obsmode; window; rec, initialised and propagated to the
//           epoch; position, velocity as the epoch step left them; sink.
// Returned: one state per time step handed to sink, from the window start
//           (or one step after the epoch for a start at the epoch) to the
//           stop, the last step clamped to the stop, until a step fails;
//           position and velocity as the last step left them.
// Notes:    writes the console line of a failed step, and a line for a
//           window that would never end (a step that is zero, negative or
//           too small to move the time) or that asks for more than ten
//           million steps, in which cases no step is taken.
void StepThroughWindow(GravityModel model, char obsmode, const RunWindow& window,
                       SatelliteRecord& rec, Vector3& position, Vector3& velocity,
                       const StepSink& sink);

}  // namespace sgp4ephem::detail
